; The 256-glyph 8x8 font, one bit per pixel.
