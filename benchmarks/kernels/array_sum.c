/* Sum of a 1,000-element INTEGER (16-bit) array, one pass, into a 16-bit running sum. */
#include "genesis.h"

static short values[1000];

int main(void) {
    kernel_results_clear();
    for (int i = 0; i < 1000; i++) values[i] = (short)((i * 7) & 31);
    short total = 0;
    KERNEL_START();
    for (int i = 0; i < 1000; i++) total += values[i];
    KERNEL_END();
    kernel_result(0, 1000);
    kernel_result(1, (unsigned long)total);
    kernel_done();
    return 0;
}
