/* A function with two arguments, 1,000 calls. noipa keeps it a real call, as if it were in
   another file: GCC would otherwise inline it or specialise it for the constant argument. */
#include "genesis.h"

__attribute__((noipa)) static short add_pair(short first, short second) {
    return first * 2 + second;
}

int main(void) {
    kernel_results_clear();
    long total = 0;
    KERNEL_START();
    for (short i = 1; i <= 1000; i++) total += add_pair(i, 3);
    KERNEL_END();
    kernel_result(0, 1000);
    kernel_result(1, (unsigned long)total);
    kernel_done();
    return 0;
}
