/* What the C kernels share: the VDP ports, a VRAM write command, and the marker and result
   addresses that the benchmark's taps watch (the BASIC kernels use the same addresses). */
#ifndef GENESIS_H
#define GENESIS_H

#define VDP_DATA (*(volatile unsigned short *)0xC00000)
#define VDP_CTRL (*(volatile unsigned short *)0xC00004)
#define VDP_CTRL_LONG (*(volatile unsigned long *)0xC00004)

/* The control-port command that writes VRAM from byte address `address` on. */
#define VRAM_WRITE(address) (0x40000000UL | (((unsigned long)(address) & 0x3FFF) << 16) | ((unsigned long)(address) >> 14))

/* Plane A and the sprite table where the BASIC runtime keeps them. */
#define PLANE_A 0xC000
#define SPRITE_TABLE 0xAC00
#define PLANE_WIDTH 64

/* Start and end of the timed loop: the taps take the time of the first write to each. */
#define KERNEL_START_MARK 0xFFF100UL
#define KERNEL_END_MARK 0xFFF104UL
#define KERNEL_DONE_FLAG 0xFFF108UL
#define KERNEL_DONE 0x600D600DUL
#define KERNEL_RESULTS 0xFFF110UL
#define KERNEL_RESULT_LONGS 16

/* The memory barriers keep the compiler from moving the kernel's work across a marker. */
#define KERNEL_MARK(address) do { \
        __asm__ volatile ("" ::: "memory"); \
        *(volatile unsigned long *)(address) = 1; \
        __asm__ volatile ("" ::: "memory"); \
    } while (0)
#define KERNEL_START() KERNEL_MARK(KERNEL_START_MARK)
#define KERNEL_END() KERNEL_MARK(KERNEL_END_MARK)

/* Hides a value from the optimiser, so that a "variable" operand stays a variable. */
#define OPAQUE(value) __asm__ ("" : "+g"(value))

typedef __SIZE_TYPE__ size_t;
size_t strlen(const char *text);

void vdp_init(void);
void kernel_results_clear(void);
void kernel_result(int index, unsigned long value);
void kernel_result_text(int firstIndex, const char *text);
void kernel_done(void);

#endif
