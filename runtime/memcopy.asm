; Block copies in work RAM and ROM.
; Called by generated code: mem_cpy, fast_tile_cpy.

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
