/* A number as decimal text, 500 times (1 to 5 digits), each length added up; the last text goes
   to the result block from its third long on. */
#include "genesis.h"

static char text[8];

static char *number_text(char *out, unsigned short value) {
    char digits[6];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
    *out = 0;
    return out;
}

int main(void) {
    kernel_results_clear();
    long total = 0;
    KERNEL_START();
    for (short i = 1; i <= 500; i++) {
        number_text(text, (unsigned short)(i * 61));
        total += strlen(text);
    }
    KERNEL_END();
    kernel_result(0, 500);
    kernel_result(1, (unsigned long)total);
    kernel_result_text(2, text);
    kernel_done();
    return 0;
}
