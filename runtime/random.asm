; Random numbers: a 64-bit state stepped by multiplication.
; Called by generated code: RandomSeed, GenRandom.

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
