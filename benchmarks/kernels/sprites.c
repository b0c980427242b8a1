/* 64 sprites, 16 frames: x and y move by their velocity, a velocity turns round outside the
   visible picture (x 128 to 432, y 128 to 336), and the sprite's y and x words are written to
   its sprite-table entry. One iteration is one sprite in one frame. */
#include "genesis.h"

static short sx[64], sy[64], vx[64], vy[64];

static inline void move_sprite(unsigned short sprite, short x, short y) {
    unsigned short entry = SPRITE_TABLE + sprite * 8;
    VDP_CTRL_LONG = VRAM_WRITE(entry);
    VDP_DATA = (unsigned short)y;
    VDP_CTRL_LONG = VRAM_WRITE(entry + 6);
    VDP_DATA = (unsigned short)x;
}

int main(void) {
    kernel_results_clear();
    for (short s = 0; s < 64; s++) {
        sx[s] = 128 + ((s * 37) & 255) + (s & 7) * 6;
        sy[s] = 128 + ((s * 53) & 127) + (s & 3) * 20;
        vx[s] = 1 + (s & 3);
        vy[s] = 4 - ((s / 4) & 3);
    }
    KERNEL_START();
    for (short frame = 1; frame <= 16; frame++) {
        for (short s = 0; s < 64; s++) {
            short x = sx[s] + vx[s];
            if (x < 128 || x > 432) vx[s] = -vx[s];
            sx[s] = x;
            short y = sy[s] + vy[s];
            if (y < 128 || y > 336) vy[s] = -vy[s];
            sy[s] = y;
            move_sprite(s, x, y);
        }
    }
    KERNEL_END();
    long sumx = 0, sumy = 0;
    unsigned short sumvx = 0, sumvy = 0;
    for (short s = 0; s < 64; s++) {
        sumx += sx[s];
        sumy += sy[s];
        sumvx += vx[s];
        sumvy += vy[s];
    }
    kernel_result(0, 1024);
    kernel_result(1, (unsigned long)sumx);
    kernel_result(2, (unsigned long)sumy);
    kernel_result(3, (unsigned long)sumvx << 16 | sumvy);
    kernel_done();
    return 0;
}
