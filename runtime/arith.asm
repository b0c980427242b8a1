; 32-bit multiplication and division, random numbers, block copies.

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
; A divisor above $FFFF leaves a quotient below $10000, so the first sixteen steps of the
; shift-and-subtract division only move the high word into the remainder: start after them.
@wide	move.l	d3,-(a7)
	moveq	#0,d2
	swap	d0
	move.w	d0,d2
	clr.w	d0
	moveq	#15,d3
@step	add.l	d0,d0
	addx.l	d2,d2
	bcs.s	@subtract
	cmp.l	d1,d2
	blo.s	@next
@subtract	sub.l	d1,d2
	addq.l	#1,d0
@next	dbra	d3,@step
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

divide_by_zero:
	lea	divide_by_zero_message(pc),a0
	jmp	vector_do

divide_by_zero_message:
	dc.b	'68K Divide by Zero      (START:reset)',0
	even

; Seeds the generator with d0 and d0 + d1, then continues as longrnd.
RandomSeed:
	add.l	d0,d1
	move.l	d0,(rnd_seed)
	move.l	d1,(rnd_seed+4)

; d0 = next random long: the 64-bit state, its low byte replaced by (byte AND $0E) OR $20, is
; multiplied by 131075 (3x + (2x << 16)); the high long of the new state is returned.
longrnd:
	movem.l	d1-d5,-(a7)
	movem.l	(rnd_seed),d0-d1
	andi.b	#$0E,d1
	ori.b	#$20,d1
	move.l	d0,d2
	move.l	d1,d3
	add.l	d3,d3
	addx.l	d2,d2
	move.l	d2,d4
	swap	d4
	move.l	d3,d5
	swap	d5
	move.w	d5,d4
	clr.w	d5
	add.l	d3,d1
	addx.l	d2,d0
	add.l	d5,d1
	addx.l	d4,d0
	movem.l	d0-d1,(rnd_seed)
	movem.l	(a7)+,d1-d5
	rts

; d0 = random number from 0 to (low word of d0) - 1; a range of 0 gives 0 and leaves the
; generator alone.
GenRandom:
	move.l	d1,-(a7)
	moveq	#0,d1
	move.w	d0,d1
	beq.s	@zero
	bsr.s	longrnd
	clr.w	d0
	swap	d0
	divu	d1,d0
	clr.w	d0
	swap	d0
	move.l	(a7)+,d1
	rts
@zero	moveq	#0,d0
	move.l	(a7)+,d1
	rts

; Copies d0 bytes from a0 to a1 (uses d1-d7 and a2): single bytes up to a long-aligned source,
; then blocks by the destination's alignment, then the remaining bytes.
mem_cpy:
	cmpi.l	#3,d0
	blo.s	@tail
@align	move.l	a0,d1
	andi.w	#3,d1
	beq.s	@aligned
	move.b	(a0)+,(a1)+
	subq.l	#1,d0
	bra.s	@align
@aligned	move.l	a1,d1
	btst	#0,d1
	bne.s	@odd
	btst	#1,d1
	bne.s	@half
@block64	cmpi.l	#64,d0
	blo.s	@tail
	movem.l	(a0)+,d1-d7/a2
	movem.l	d1-d7/a2,(a1)
	movem.l	(a0)+,d1-d7/a2
	movem.l	d1-d7/a2,32(a1)
	lea	64(a1),a1
	subi.l	#64,d0
	bra.s	@block64
@half	cmpi.l	#32,d0
	blo.s	@tail
	movem.l	(a0)+,d1-d7/a2
	movem.l	d1-d7/a2,(a1)
	lea	32(a1),a1
	subi.l	#32,d0
	bra.s	@half
@odd	cmpi.l	#16,d0
	blo.s	@tail
	moveq	#15,d1
@odd16	move.b	(a0)+,(a1)+
	dbra	d1,@odd16
	subi.l	#16,d0
	bra.s	@odd
@tail	tst.l	d0
	beq.s	@done
	move.b	(a0)+,(a1)+
	subq.l	#1,d0
	bra.s	@tail
@done	rts

; Copies d0 tiles of 32 bytes from a0 to a1 (both even; uses d1-d7 and a2).
fast_tile_cpy:
@tile	tst.l	d0
	beq.s	@done
	movem.l	(a0)+,d1-d7/a2
	lea	32(a1),a1
	movem.l	d1-d7/a2,-(a1)
	lea	32(a1),a1
	subq.l	#1,d0
	bra.s	@tile
@done	rts
