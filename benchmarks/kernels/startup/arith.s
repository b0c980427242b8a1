| 32-bit multiply and divide for the 68000, which GCC calls for long operands. Debian's libgcc
| is built for the 68020 (its __divsi3 reaches __udivsi3 with a bsr.l the 68000 does not have),
| so the kernels link these instead. Divisors below 65536 take two divu steps; larger ones a
| shift-and-subtract loop (the quotient then fits in 16 bits).

	.text
	.globl	__mulsi3, __udivsi3, __umodsi3, __divsi3, __modsi3

| a * b (low 32 bits): a.hi * b.lo and a.lo * b.hi go to the high word, a.lo * b.lo is added.
__mulsi3:
	move.w	4(%sp), %d0
	mulu.w	10(%sp), %d0
	move.w	6(%sp), %d1
	mulu.w	8(%sp), %d1
	add.w	%d1, %d0
	swap	%d0
	clr.w	%d0
	move.w	6(%sp), %d1
	mulu.w	10(%sp), %d1
	add.l	%d1, %d0
	rts

| d0 / d1 unsigned: quotient in d0, remainder in d1; d2 is used, d3 kept.
unsigned_divide:
	cmpi.l	#0x10000, %d1
	bcc.s	2f
	move.l	%d0, %d2
	clr.w	%d2
	swap	%d2
	divu.w	%d1, %d2
	swap	%d0
	move.w	%d2, %d0
	swap	%d0
	move.w	%d0, %d2
	divu.w	%d1, %d2
	move.w	%d2, %d0
	clr.w	%d2
	swap	%d2
	move.l	%d2, %d1
	rts
2:
	move.l	%d3, -(%sp)
	moveq	#0, %d2
	moveq	#31, %d3
3:
	add.l	%d0, %d0
	addx.l	%d2, %d2
	bcs.s	4f
	cmp.l	%d1, %d2
	bcs.s	5f
4:
	sub.l	%d1, %d2
	addq.l	#1, %d0
5:
	dbra	%d3, 3b
	move.l	%d2, %d1
	move.l	(%sp)+, %d3
	rts

__udivsi3:
	move.l	%d2, -(%sp)
	move.l	8(%sp), %d0
	move.l	12(%sp), %d1
	bsr.s	unsigned_divide
	move.l	(%sp)+, %d2
	rts

__umodsi3:
	move.l	%d2, -(%sp)
	move.l	8(%sp), %d0
	move.l	12(%sp), %d1
	bsr.s	unsigned_divide
	move.l	%d1, %d0
	move.l	(%sp)+, %d2
	rts

| Signed: the magnitudes divided; the quotient negative when the signs differ, the remainder
| taking the dividend's sign. d3 holds the two signs.
signed_divide:
	move.l	%d3, -(%sp)
	moveq	#0, %d3
	tst.l	%d0
	bpl.s	1f
	neg.l	%d0
	moveq	#3, %d3
1:
	tst.l	%d1
	bpl.s	2f
	neg.l	%d1
	eori.b	#1, %d3
2:
	bsr.s	unsigned_divide
	btst	#0, %d3
	beq.s	3f
	neg.l	%d0
3:
	btst	#1, %d3
	beq.s	4f
	neg.l	%d1
4:
	move.l	(%sp)+, %d3
	rts

__divsi3:
	move.l	%d2, -(%sp)
	move.l	8(%sp), %d0
	move.l	12(%sp), %d1
	bsr.s	signed_divide
	move.l	(%sp)+, %d2
	rts

__modsi3:
	move.l	%d2, -(%sp)
	move.l	8(%sp), %d0
	move.l	12(%sp), %d1
	bsr.s	signed_divide
	move.l	%d1, %d0
	move.l	(%sp)+, %d2
	rts

	.section .note.GNU-stack, "", @progbits
