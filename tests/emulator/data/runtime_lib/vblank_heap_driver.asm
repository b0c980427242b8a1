; A vertical-blank routine stores and prints a string of its own while the main program is in
; the middle of building one; both must come out whole.
VBL_INNER	equ	$FF9800
VBL_OUTER	equ	$FF9820
VBL_FLAG	equ	$FF9840
VBL_DONE	equ	$FF9844
	bra	vbl_main

vbl_routine:
	tst.w	(VBL_FLAG)
	bne.s	@done
	move.l	#txt_irq,a0
	jsr	push_string
	move.l	#VBL_INNER,a0
	jsr	popstring
	move.l	#txt_irq,a0
	jsr	push_string
	jsr	popdisplay
	move.w	#1,(VBL_FLAG)
@done	rts

vbl_main:
	movea.l	#HEAPSTART,a5
	move.l	#txt_main,a0
	jsr	push_string
	move.l	#vbl_routine,(VBLANK_JUMP)
	move.w	#$8100,d0
	move.b	(VDP_MODE2),d0
	ori.b	#$20,d0
	move.b	d0,(VDP_MODE2)
	move.w	d0,($C00004)
@wait	tst.w	(VBL_FLAG)
	beq.s	@wait
	clr.l	(VBLANK_JUMP)
	move.l	#txt_plus,a0
	jsr	push_string
	move.l	#VBL_OUTER,a0
	jsr	popstring
	move.l	#$600D600D,(VBL_DONE)
	bra	vbl_end

txt_irq:	dc.b	'IRQ',0
txt_main:	dc.b	'MAIN',0
txt_plus:	dc.b	'+',0
	even
vbl_end:
