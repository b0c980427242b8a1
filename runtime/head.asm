; Tarnwick 0.1.0

; ---------------------------------------------------------------------------------------------
; Assembler set-up, the work-RAM map, hardware equates, the runtime's macros, the target heads,
; vector table and cartridge header.
; Used by generated code: __START_CODE_ and the work-RAM names CURSORX, CURSORY, COLOR,
; VBLANK_JUMP, HBLANK_JUMP, EXTINT_JUMP, VDP_MODE1-3, HEAP_OFFSET, TEXT_PLANE, GFX_PLANE,
; SCROLL_PLANE.
; ---------------------------------------------------------------------------------------------

; Sega CD gate-array communication registers: main CPU side (flag high byte, command words
; written, status words read) and the same registers seen from the sub CPU.
MCOMMH	equ	$A1200E
MCOMMW	equ	$A12010
MCOMMR	equ	$A12020
SCOMMH	equ	$FF800E
SCOMMR	equ	$FF8010
SCOMMW	equ	$FF8020

	OPT	OP+,OS+,OW+,OZ+,OAQ+,OSQ+,OMQ+

; Work-RAM variables of the runtime; the compiler's variables follow at $FF002A.
CURSORX	equ	$FF0000
CURSORY	equ	$FF0001
COLOR	equ	$FF0002
CURSORX2	equ	$FF0004
CURSORY2	equ	$FF0005
VBLANK_JUMP	equ	$FF0006
rnd_seed	equ	$FF000A
HBLANK_JUMP	equ	$FF0012
VDP_MODE1	equ	$FF0016
VDP_MODE2	equ	$FF0017
VDP_MODE3	equ	$FF0018
VDP_MODE4	equ	$FF0019
; Offset of the current heap base from HEAPSTART: 0 in the main program; while an interrupt
; routine (vertical blank, horizontal blank, external) runs, the interrupt entry sets it to its moved-up a5 so that the routine's strings are
; consumed from there and the interrupted program's string under construction survives. The
; entry pushes the word, stores (new a5 - HEAPSTART) and pops it back after the routine. Cleared
; at cold start and read sign-extended, so offsets stay below 32 KB.
HEAP_OFFSET	equ	$FF001A
TEXT_PLANE	equ	$FF001C
GFX_PLANE	equ	$FF0020
SCROLL_PLANE	equ	$FF0024
EXTINT_JUMP	equ	$FF0026

; VDP and PSG ports.
VDP_DATA	equ	$C00000
VDP_CTRL	equ	$C00004
VDP_HV_COUNTER	equ	$C00008
PSG_PORT	equ	$C00011

; VDP register writes (a word to VDP_CTRL): the register in the high byte, the value added to it.
VDP_REG_MODE1	equ	$8000
VDP_REG_MODE2	equ	$8100
VDP_REG_MODE3	equ	$8B00
VDP_REG_MODE4	equ	$8C00
VDP_REG_AUTOINC	equ	$8F00
VDP_REG_DMALEN_LOW	equ	$9300
VDP_REG_DMALEN_HIGH	equ	$9400
VDP_REG_DMASRC_LOW	equ	$9500
VDP_REG_DMASRC_MID	equ	$9600
VDP_REG_DMASRC_HIGH	equ	$9700

; The interrupt guard of routines that program the VDP: irq_mask keeps the caller's status
; register on the stack and masks every interrupt, irq_restore puts it back.
irq_mask	macro
	move.w	sr,-(sp)
	move.w	#$2700,sr
	endm

irq_restore	macro
	move.w	(sp)+,sr
	endm

; ---------------------------------------------------------------------------------------------
; Cartridge: the 68000 vector table at 0 and the console's cartridge header at $100.
; ---------------------------------------------------------------------------------------------
	if def(SegaCart)
	org	$000
__START_CODE_:
	dc.l	$01000000,__start,vector_buserror,vector_addresserror
	dc.l	vector_illegalinstr,vector_dividezero,vector_chk,vector_trapv
	dc.l	vector_privilegeviolation,vector_trace,vector_line1010,vector_line1111
	dc.l	__start,__start,__start,__start,__start,__start,__start,__start
	dc.l	__start,__start,__start,__start,__start,__start,__extint,__start
	dc.l	__hblank,__start,__vblank,__start
	dc.l	braekpoin,vector_trap1,vector_trap2,vector_trap3
	dc.l	vector_trap4,vector_trap5,vector_trap6,vector_trap7
	dc.l	vector_trap8,vector_trap9,vector_trap10,vector_trap11
	dc.l	vector_trap12,vector_trap13,vector_trap14,vector_trap15
	dc.l	__start,__start,__start,__start,__start,__start,__start,__start
	dc.l	__start,__start,__start,__start,__start,__start,__start,__start

	dc.b	'SEGA MEGA DRIVE '
	dc.b	'(C)TWK  2026.JAN'
	dc.b	'                                                '
	dc.b	'                                                '
	dc.b	'GM MK-0000 -00'
	dc.w	$0000
	dc.b	'J               '
	dc.l	$00000000,$003FFFFF
	dc.l	$00E00000,$00FFFFFF
	dc.b	'                '
	dc.b	'                '
	dc.b	'                '
	dc.b	'                '
	dc.b	'JUE             '

__start:
	move.w	#$2700,sr
	jmp	__init_start

__initialize_reset:
	move.w	#$2700,sr
	jmp	__init_start
	endif

; ---------------------------------------------------------------------------------------------
; Sega CD program (loaded by a boot CD into Word RAM): a short branch to the cold entry, then
; 2 bytes on the branch to the warm entry that LOADSCD jumps to.
; ---------------------------------------------------------------------------------------------
	if def(SegaCDProg)
	include	basicorg.asm
__START_CODE_:
	bra.s	__cd_cold_entry
	bra.w	__cd_warm_entry

__cd_cold_entry:
	move.w	#$2700,sr
	movea.l	#$01000000,sp
	bsr	reset_reset_vectors
	jmp	__init_start

; Interrupts stay masked until segacd_jump_in_program has cleared the old program's interrupt
; routines; it unmasks them.
__cd_warm_entry:
	move.w	#$2700,sr
	bsr	reset_reset_vectors
	movea.l	#$01000000,sp
	jmp	segacd_jump_in_program

__initialize_reset:
	move.w	#$2700,sr
	movea.l	#$01000000,sp
	bsr	reset_reset_vectors
	jmp	__init_start
	endif
