/* A 40 x 28 screen of tiles written into plane A's name table in a nested loop (rows, then
   columns); the pattern depends on the cell. One iteration is one cell. */
#include "genesis.h"

static inline void draw_tile(unsigned short tile, unsigned short x, unsigned short y) {
    VDP_CTRL_LONG = VRAM_WRITE(PLANE_A + (y * PLANE_WIDTH + x) * 2);
    VDP_DATA = tile;
}

int main(void) {
    kernel_results_clear();
    unsigned short x = 0, y = 0;
    KERNEL_START();
    for (y = 0; y < 28; y++)
        for (x = 0; x < 40; x++) draw_tile(256 + ((x + y * 3) & 63), x, y);
    KERNEL_END();
    /* BASIC's FOR leaves the variable at its last value. */
    kernel_result(0, 1120);
    kernel_result(1, x - 1);
    kernel_result(2, y - 1);
    kernel_done();
    return 0;
}
