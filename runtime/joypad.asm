; Joypad reading and pad-driven waits.
; Called by generated code: joypad, waitpadup.

; d2 = buttons held on pad port d0 (0..2; low two bits used), 1 = pressed: bits 0-7 Up, Down,
; Left, Right, B, C, A, Start; bits 8-11 Z, Y, X, Mode of a six-button pad, 0 for any other pad.
; Port 3 has no data port and reads 0. A six-button pad answers the third TH-low read with 0000
; in the low nibble and the fourth with 1111; a three-button pad repeats its directions there
; (Up and Down held together also read 0000, hence both tests), and its fourth TH-high read
; would give the directions again, not Z, Y, X and Mode. The eight reads are kept on the stack
; rather than at a5, so a string being built on the heap (whose zero sits at a5) is left intact;
; d0 and d1 are preserved.
joypad:
	movem.l	d0-d1,-(a7)
	move.w	sr,-(a7)
	moveq	#0,d2
	andi.w	#3,d0
	cmpi.w	#3,d0
	beq.s	@done
	ori.w	#$0700,sr
	add.w	d0,d0
	movea.l	#$A10003,a0
	adda.w	d0,a0
	subq.l	#8,a7
	movea.l	a7,a1
	moveq	#3,d0
@cycle	move.b	(a0),(a1)+
	move.b	#$00,(a0)
	moveq	#10,d1
@settle1	dbra	d1,@settle1
	move.b	(a0),(a1)+
	move.b	#$40,(a0)
	moveq	#10,d1
@settle2	dbra	d1,@settle2
	dbra	d0,@cycle
	move.b	2(a7),d2
	andi.w	#$3F,d2
	move.b	3(a7),d0
	andi.w	#$30,d0
	lsl.w	#2,d0
	or.w	d0,d2
	ori.w	#$0F00,d2
	moveq	#$0F,d0
	and.b	5(a7),d0
	bne.s	@invert
	moveq	#$0F,d0
	and.b	7(a7),d0
	cmpi.b	#$0F,d0
	bne.s	@invert
	move.b	6(a7),d0
	andi.w	#$0F,d0
	lsl.w	#8,d0
	andi.w	#$00FF,d2
	or.w	d0,d2
@invert	not.w	d2
	andi.w	#$0FFF,d2
	addq.l	#8,a7
@done	move.w	(a7)+,sr
	movem.l	(a7)+,d0-d1
	rts

; Returns once no button of pad port d0 is held (d0 preserved, d2 = 0).
waitpadup:
	bsr.w	joypad
	tst.w	d2
	bne.s	waitpadup
	rts
