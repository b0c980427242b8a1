| Start-up of the C kernels: the 68000 vector table, the console's cartridge header, and the
| cold start (TMSS, Z80 held, .data copied, .bss cleared, the VDP set up like the BASIC runtime
| leaves it) before main. GNU syntax, registers with the % prefix.

	.section .vectors, "a"
	.long	__stack_top, _start
	.rept	62
	.long	unexpected_exception
	.endr

	.section .header, "a"
	.ascii	"SEGA MEGA DRIVE "
	.ascii	"(C)TWK  2026.JAN"
	.ascii	"TARNWICK BENCHMARK KERNEL (C)                   "
	.ascii	"TARNWICK BENCHMARK KERNEL (C)                   "
	.ascii	"GM 00000000-00"
	.word	0
	.ascii	"J               "
	.long	0x00000000, 0x003FFFFF
	.long	0x00FF0000, 0x00FFFFFF
	.ascii	"                "
	.ascii	"                "
	.ascii	"                "
	.ascii	"                "
	.ascii	"JUE             "

	.text
	.globl	_start
_start:
	move.w	#0x2700, %sr
	move.b	0xA10001, %d0
	andi.b	#0x0F, %d0
	beq.s	1f
	move.l	#0x53454741, 0xA14000
1:
	| The Z80 stays held off the bus, as the BASIC runtime leaves it.
	move.w	#0x0100, 0xA11200
	move.w	#0x0100, 0xA11100
2:
	btst	#0, 0xA11100
	bne.s	2b
	lea	__stack_top, %sp
	lea	__data_load, %a0
	lea	__data_start, %a1
	lea	__data_end, %a2
3:
	cmpa.l	%a2, %a1
	bhs.s	4f
	move.w	(%a0)+, (%a1)+
	bra.s	3b
4:
	lea	__bss_start, %a1
	lea	__bss_end, %a2
5:
	cmpa.l	%a2, %a1
	bhs.s	6f
	clr.w	(%a1)+
	bra.s	5b
6:
	jsr	vdp_init
	jsr	main
7:
	bra.s	7b

| No kernel enables an interrupt; anything else that arrives here stops the machine.
unexpected_exception:
	stop	#0x2700
	bra.s	unexpected_exception

	.section .note.GNU-stack, "", @progbits
