; Colours, tiles and sprites.
