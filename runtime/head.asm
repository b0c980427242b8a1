; Tarnwick 0.1.0

; ---------------------------------------------------------------------------------------------
; Assembler set-up, work-RAM equates, the target heads, vector table and cartridge header.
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
TEXT_PLANE	equ	$FF001C
GFX_PLANE	equ	$FF0020
SCROLL_PLANE	equ	$FF0024
EXTINT_JUMP	equ	$FF0026

; VDP ports.
VDP_DATA	equ	$C00000
VDP_CTRL	equ	$C00004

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
