/* Cartridge layout of the C kernels: vectors at 0, header at $100, code and constants after;
   initialised data copied to work RAM at $FF0000, the stack at its top. The kernels' marker and
   result addresses ($FFF100 on) lie above everything placed here. */
OUTPUT_FORMAT("elf32-m68k")
OUTPUT_ARCH(m68k)
ENTRY(_start)

MEMORY
{
    rom (rx) : ORIGIN = 0x000000, LENGTH = 0x400000
    ram (rwx) : ORIGIN = 0xFF0000, LENGTH = 0xF000
}

__stack_top = 0x01000000;

SECTIONS
{
    .text : {
        KEEP(*(.vectors))
        . = 0x100;
        KEEP(*(.header))
        . = 0x200;
        *(.text .text.*)
        *(.rodata .rodata.*)
        . = ALIGN(2);
    } > rom

    .data : {
        __data_start = .;
        *(.data .data.*)
        . = ALIGN(2);
        __data_end = .;
    } > ram AT > rom
    __data_load = LOADADDR(.data);

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(2);
        __bss_end = .;
    } > ram

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
