/* The C half of the kernels' start-up: the VDP set up with the register values the BASIC runtime
   ends its start-up with (so planes and sprite table lie at the same addresses), the result
   block, and the few library routines GCC may call on its own. */
#include "genesis.h"

static const unsigned short vdp_registers[] = {
    0x8004, 0x8154, 0x8230, 0x832C, 0x8407, 0x8556, 0x8600, 0x8700, 0x8800, 0x8900,
    0x8AFF, 0x8B00, 0x8C81, 0x8D2A, 0x8E00, 0x8F02, 0x9011, 0x9100, 0x9200,
};

void vdp_init(void) {
    (void)VDP_CTRL;
    for (unsigned i = 0; i < sizeof vdp_registers / sizeof vdp_registers[0]; i++) VDP_CTRL = vdp_registers[i];
    VDP_CTRL_LONG = VRAM_WRITE(0);
    for (unsigned i = 0; i < 0x8000; i++) VDP_DATA = 0;
}

void kernel_results_clear(void) {
    volatile unsigned long *results = (volatile unsigned long *)KERNEL_RESULTS;
    for (int i = 0; i < KERNEL_RESULT_LONGS; i++) results[i] = 0;
}

void kernel_result(int index, unsigned long value) {
    ((volatile unsigned long *)KERNEL_RESULTS)[index] = value;
}

/* The text's bytes from result long `firstIndex` on (the BASIC kernels POKE them the same way). */
void kernel_result_text(int firstIndex, const char *text) {
    volatile unsigned char *out = (volatile unsigned char *)(KERNEL_RESULTS + 4 * firstIndex);
    while (*text) *out++ = (unsigned char)*text++;
}

void kernel_done(void) {
    *(volatile unsigned long *)KERNEL_DONE_FLAG = KERNEL_DONE;
}

/* Built without loop-pattern recognition: GCC would turn these loops into calls of themselves. */
#define LIBRARY_ROUTINE __attribute__((optimize("no-tree-loop-distribute-patterns")))

LIBRARY_ROUTINE void *memcpy(void *destination, const void *source, size_t count) {
    unsigned char *to = destination;
    const unsigned char *from = source;
    while (count--) *to++ = *from++;
    return destination;
}

LIBRARY_ROUTINE void *memset(void *destination, int value, size_t count) {
    unsigned char *to = destination;
    while (count--) *to++ = (unsigned char)value;
    return destination;
}

LIBRARY_ROUTINE size_t strlen(const char *text) {
    const char *end = text;
    while (*end) end++;
    return (size_t)(end - text);
}
