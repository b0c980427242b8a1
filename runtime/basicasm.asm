; Tarnwick runtime library: start-up, interrupts and the routines generated code calls.
