; 32-bit multiplication and division.
; Called by generated code: mulu32_32, divu64_2, divu64_r.

; d0 = low long of d0 x the long pushed before the call (the caller removes it). The high words
; only meet in bits past 31, so three word products at most: hi x lo and lo x hi land in the
; high word, and each is skipped when its high word is zero.
mulu32_32:
	movem.l	d1-d2,-(a7)
	move.l	12(a7),d1
	move.l	d0,d2
	swap	d2
	tst.w	d2
	beq.s	@low_a
	mulu	d1,d2
@low_a	swap	d1
	tst.w	d1
	beq.s	@low_b
	mulu	d0,d1
	add.w	d1,d2
@low_b	swap	d2
	clr.w	d2
	mulu	14(a7),d0
	add.l	d2,d0
	movem.l	(a7)+,d1-d2
	rts

; d0 = d0 / the long pushed before the call (unsigned); a zero divisor ends on the fatal screen.
divu64_2:
	movem.l	d1-d2,-(a7)
	move.l	12(a7),d1
	bsr.s	divide_long
	movem.l	(a7)+,d1-d2
	rts

; d0 = d0 modulo the long pushed before the call (unsigned).
divu64_r:
	movem.l	d1-d2,-(a7)
	move.l	12(a7),d1
	bsr.s	divide_long
	move.l	d2,d0
	movem.l	(a7)+,d1-d2
	rts

; Here, before divide_long, within reach of its short branch.
divide_by_zero:
	lea	divide_by_zero_message(pc),a0
	jmp	vector_do

divide_by_zero_message:
	dc.b	'68K Divide by Zero      (START:reset)',0
	even

; d0 / d1: quotient in d0, remainder in d2.
divide_long:
	tst.l	d1
	beq.s	divide_by_zero
	cmpi.l	#$FFFF,d1
	bhi.s	@wide
	cmp.l	d1,d0
	bhs.s	divide_by_word
	move.l	d0,d2
	moveq	#0,d0
	rts
; A divisor above $FFFF leaves a quotient below $10000, estimated in one DIVU: the divisor's top
; sixteen bits, once shifted up until bit 31 is set, divide half the dividend, and that quotient
; shifted back and lowered by one (unless zero) is the quotient or one below it; the remainder
; then settles which. d3 counts 15 less the places the divisor moved up.
@wide	move.l	d3,-(a7)
	move.l	d1,d2
	moveq	#15,d3
	cmpi.l	#$00FFFFFF,d2
	bhi.s	@top4
	lsl.l	#8,d2
	subq.w	#8,d3
@top4	cmpi.l	#$0FFFFFFF,d2
	bhi.s	@top2
	lsl.l	#4,d2
	subq.w	#4,d3
@top2	cmpi.l	#$3FFFFFFF,d2
	bhi.s	@top1
	lsl.l	#2,d2
	subq.w	#2,d3
@top1	tst.l	d2
	bmi.s	@estimate
	add.l	d2,d2
	subq.w	#1,d3
@estimate	swap	d2
	move.w	d2,-(a7)
	move.l	d0,d2
	lsr.l	#1,d2
	divu	(a7)+,d2
	swap	d2
	clr.w	d2
	swap	d2
	lsr.l	d3,d2
	beq.s	@product
	subq.w	#1,d2
; dividend - estimate x divisor; the high word's product fits a word, as the whole fits a long.
@product	move.l	d1,d3
	swap	d3
	mulu	d2,d3
	swap	d3
	sub.l	d3,d0
	move.w	d1,d3
	mulu	d2,d3
	sub.l	d3,d0
	cmp.l	d1,d0
	blo.s	@settled
	sub.l	d1,d0
	addq.w	#1,d2
@settled	exg	d0,d2
	move.l	(a7)+,d3
	rts

; d0 / d1.w (not zero) in two DIVU, each quotient fitting a word (the high word first, then its
; remainder with the low word; one DIVU when the high word is below the divisor): quotient in
; d0, remainder in d2.
divide_by_word:
	moveq	#0,d2
	swap	d0
	move.w	d0,d2
	cmp.w	d1,d2
	bhs.s	@high
	clr.w	d0
	swap	d2
	bra.s	@low
@high	divu	d1,d2
	move.w	d2,d0
@low	swap	d0
	move.w	d0,d2
	divu	d1,d2
	move.w	d2,d0
	clr.w	d2
	swap	d2
	rts
