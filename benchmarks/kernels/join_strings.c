/* Joining short strings, 500 times: two variables and two constants into one, each length added
   up; the result goes to the result block from its third long on. */
#include "genesis.h"

static char first[128] = "PLAYER", second[128] = "ONE", joined[128];

static char *append(char *out, const char *text) {
    while ((*out = *text++) != 0) out++;
    return out;
}

int main(void) {
    kernel_results_clear();
    long total = 0;
    KERNEL_START();
    for (short i = 1; i <= 500; i++) {
        char *end = append(joined, first);
        end = append(end, " ");
        end = append(end, second);
        append(end, "!");
        total += strlen(joined);
    }
    KERNEL_END();
    kernel_result(0, 500);
    kernel_result(1, (unsigned long)total);
    kernel_result_text(2, joined);
    kernel_done();
    return 0;
}
