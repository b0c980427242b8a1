; Scrolling of the planes: the H-scroll table and VSRAM.
; Called by generated code: vscroll_up, vscroll_down, vscroll_up_abs, hscroll_left, hscroll_right,
; hscroll_right_abs.

; Scrolling: d0 = amount (or value), d2 = byte offset in VSRAM or in the H-scroll table; both
; tables hold plane A's word and then plane B's, so SCROLL_PLANE (0 or 2) is added to the offset.
; The caller's interrupt mask is put back at the end, but interrupts stay masked between the
; VDP command and its data: a VBLANK routine that prints or draws would otherwise move the VDP
; address there, and the scroll value would land in the text.
vscroll_up:
	pea	(1).w
	bra.s	scroll_entry
vscroll_down:
	pea	(2).w
	bra.s	scroll_entry
vscroll_up_abs:
	pea	(0).w
	bra.s	scroll_entry
hscroll_left:
	pea	(4+2).w
	bra.s	scroll_entry
hscroll_right:
	pea	(4+1).w
	bra.s	scroll_entry
hscroll_right_abs:
	pea	(4+0).w
; The entries push the change (see scroll_apply), plus 4 for the H-scroll table.
; Vertical: the VSRAM word at d2 + SCROLL_PLANE. Horizontal: the H-scroll word at $A800 + d2 +
; SCROLL_PLANE, kept inside the 1 KB table (a line past its end must not reach the sprite table
; right after it).
scroll_entry:
	movem.l	d1-d3,-(sp)
	move.l	12(sp),d3
	irq_mask
	bclr	#2,d3
	bne.s	@horizontal
	add.w	SCROLL_PLANE,d2
	andi.l	#$7E,d2
	swap	d2
	move.l	d2,d1
	ori.w	#$0010,d1
	ori.l	#$40000010,d2
	bra.s	@apply
@horizontal:
	move.l	d0,-(sp)
	move.w	d2,d0
	add.w	SCROLL_PLANE,d0
	andi.w	#$03FE,d0
	addi.w	#$A800,d0
	bsr	vram_write_command
	move.l	d0,d2
	move.l	d0,d1
	subi.l	#$40000000,d1
	move.l	(sp)+,d0
@apply:
	bsr.s	scroll_apply
	irq_restore
	movem.l	(sp)+,d1-d3
	addq.l	#4,sp
	rts

; d1 = read command, d2 = write command of one scroll word, d0 = amount; d3 = 0: the word
; becomes d0, 1: d0 is added to it, 2: d0 is subtracted from it (16-bit arithmetic). Uses d1.
scroll_apply:
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	tst.b	d3
	beq.s	@set
	move.l	d1,VDP_CTRL
	move.w	VDP_DATA,d1
	cmpi.b	#1,d3
	bne.s	@subtract
	add.w	d0,d1
	bra.s	@write
@subtract:
	sub.w	d0,d1
	bra.s	@write
@set:
	move.w	d0,d1
@write:
	move.l	d2,VDP_CTRL
	move.w	d1,VDP_DATA
	rts
