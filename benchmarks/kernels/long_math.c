/* LONG (32-bit) multiply and divide, by constants and by variables: two of each per iteration,
   500 iterations. Unsigned, as Tarnwick's arithmetic is; the "variables" are hidden from the
   optimiser, as values read at run time would be. */
#include "genesis.h"

int main(void) {
    kernel_results_clear();
    unsigned long b = 123457, k = 37, m = 7, chk = 0, e = 0;
    OPAQUE(b);
    OPAQUE(k);
    OPAQUE(m);
    KERNEL_START();
    for (short i = 1; i <= 500; i++) {
        unsigned long a = b * 3 + i;
        unsigned long c = a / 10;
        unsigned long d = c * k;
        e = d / m;
        chk = chk + e - c;
    }
    KERNEL_END();
    kernel_result(0, 500);
    kernel_result(1, chk);
    kernel_result(2, e);
    kernel_done();
    return 0;
}
