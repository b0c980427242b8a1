; ---------------------------------------------------------------------------------------------
; Cold start; falls into the generated program at its last label.
; Called by generated code: nothing (the reset vector leads here).
; ---------------------------------------------------------------------------------------------

; Built-in colour chart, at half intensity (load_colors doubles it): colour 1 of each palette is
; white, yellow, green and magenta; everything else black.
colour_chart:
	dc.w	$0000,$0777,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0000,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0770,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0000,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0070,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0000,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0707,$0000,$0000,$0000,$0000,$0000,$0000
	dc.w	$0000,$0000,$0000,$0000,$0000,$0000,$0000,$0000

; Z80 stub: di, im 1, ld sp,$2000, jp $0080.
z80_stub:
	dc.b	$F3,$ED,$56,$31,$00,$20,$C3,$80,$00,$00,$00,$00,$00,$00,$00,$00

; VDP registers of the first set-up, in the order written.
vdp_init_registers:
	dc.w	$8004,$8104,$8210,$8314,$8403,$853C,$8600,$8700
	dc.w	$8800,$8900,$8AFF,$8B00,$8C81,$8D1C,$8E00,$8F02
	dc.w	$9001,$9100,$9200,$9300,$9400,$9500,$9600

; Plane, window, sprite and scroll addresses of the running program.
vdp_program_registers:
	dc.w	$8700,$8800,$8900,$8230,$832C,$8407,$9011,$9100
	dc.w	$9200,$8556,$8600,$8D2A,$8E00

__init_start:
	move.b	$A10001,d0
	andi.b	#$0F,d0
	beq.s	@no_tmss
	move.l	#$53454741,$A14000
@no_tmss:
	move.w	#$0100,$A11200
	move.w	#$0100,$A11100
@wait_z80:
	btst	#0,$A11100
	bne.s	@wait_z80
	lea	$FF0000,a0
	moveq	#0,d1
	move.w	#$3800-1,d0
@clear_ram:
	move.l	d1,(a0)+
	dbra	d0,@clear_ram
	lea	z80_stub(pc),a0
	lea	$A00000,a1
	moveq	#16-1,d0
@z80:
	move.b	(a0)+,(a1)+
	dbra	d0,@z80
	movem.l	$FF0000,d0-d7/a0-a6
	movea.l	$0,sp
	bsr	_vdp_init
	if def(SoundDriver)
	bsr	sound_reset
	endif
	jmp	__proggy_start

; First VDP set-up: the register list, then VRAM, CRAM and VSRAM cleared.
_vdp_init:
	move.w	VDP_CTRL,d0
	lea	vdp_init_registers(pc),a0
	moveq	#23-1,d1
@register:
	move.w	(a0)+,VDP_CTRL
	dbra	d1,@register
	moveq	#0,d0
	move.l	#$40000000,VDP_CTRL
	move.w	#$4000-1,d1
@vram:
	move.l	d0,VDP_DATA
	dbra	d1,@vram
	move.l	#$C0000000,VDP_CTRL
	moveq	#32-1,d1
@cram:
	move.l	d0,VDP_DATA
	dbra	d1,@cram
	move.l	#$40000010,VDP_CTRL
	moveq	#32-1,d1
@vsram:
	move.l	d0,VDP_DATA
	dbra	d1,@vsram
	rts

__proggy_start:
	move.w	#$2700,sr
	move.b	#$04,VDP_MODE1
	move.b	#$54,VDP_MODE2
	move.b	#$00,VDP_MODE3
	move.b	#$81,VDP_MODE4
	moveq	#0,d0
	move.b	VDP_MODE1,d0
	ori.w	#VDP_REG_MODE1,d0
	move.w	d0,VDP_CTRL
	move.b	VDP_MODE2,d0
	ori.w	#VDP_REG_MODE2,d0
	move.w	d0,VDP_CTRL
	move.w	#VDP_REG_MODE3,d0
	move.b	VDP_MODE3,d0
	move.w	d0,VDP_CTRL
	move.w	#VDP_REG_MODE4,d0
	move.b	VDP_MODE4,d0
	move.w	d0,VDP_CTRL
	lea	vdp_program_registers(pc),a0
	moveq	#13-1,d1
@register:
	move.w	(a0)+,VDP_CTRL
	dbra	d1,@register
	bsr	screen_init_scroll
	clr.l	CURSORX
	move.b	#$00,$A10003
	move.b	#$00,$A10005
	move.b	#$00,$A10007
	move.b	#$40,$A10009
	move.b	#$40,$A1000B
	move.b	#$40,$A1000D
	clr.b	$A10013
	clr.b	$A10019
	clr.b	$A1001F
	lea	colour_chart(pc),a0
	moveq	#64,d0
	moveq	#0,d1
	bsr	load_colors
	lea	font_glyphs,a0
	move.w	#256,d0
	moveq	#0,d1
	bsr	load_tiles_1bit
	clr.w	CURSORX
	clr.w	CURSORX2
	clr.w	COLOR
	bsr	sprites_init
	move.l	#$40000003,TEXT_PLANE
	move.l	#$40000003,GFX_PLANE
	clr.w	SCROLL_PLANE

; Warm entry: the program's pointers and interrupt routines reset, interrupts on.
segacd_jump_in_program:
	lea	__DATASTART,a6
	lea	HEAPSTART,a5
	clr.l	VBLANK_JUMP
	clr.l	HBLANK_JUMP
	clr.l	EXTINT_JUMP
	move.w	#$2000,sr
begin_soft_start:
