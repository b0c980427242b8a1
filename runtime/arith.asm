; 32-bit multiplication and division, random numbers, block copies.
