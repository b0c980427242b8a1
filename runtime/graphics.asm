; ---------------------------------------------------------------------------------------------
; Colours, tiles and sprites.
; ---------------------------------------------------------------------------------------------

; d0 = VDP VRAM-write command for the VRAM byte address in d0 (low 16 bits).
vram_write_command:
	andi.l	#$FFFF,d0
	lsl.l	#2,d0
	lsr.w	#2,d0
	swap	d0
	ori.l	#$40000000,d0
	rts

; a0 = colour words, d0 = count, d1 = first entry: each word is written doubled (the built-in
; chart holds colours at half intensity).
load_colors:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d2/a0,-(sp)
	move.w	#$8F02,VDP_CTRL
	moveq	#0,d2
	move.w	d1,d2
	add.w	d2,d2
	swap	d2
	ori.l	#$C0000000,d2
	move.l	d2,VDP_CTRL
	bra.s	@count
@next:
	move.w	(a0)+,d2
	add.w	d2,d2
	move.w	d2,VDP_DATA
@count:
	dbra	d0,@next
	movem.l	(sp)+,d0-d2/a0
	move.w	(sp)+,sr
	rts

; a0 = one-bit glyphs (8 bytes each, most significant bit leftmost), d0 = count, d1 = VRAM byte
; address: each set bit becomes colour 1, each clear bit colour 0.
load_tiles_1bit:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d4/a0-a1,-(sp)
	move.w	d0,d3
	move.w	d1,d0
	bsr	vram_write_command
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	lea	one_bit_nibbles(pc),a1
	mulu	#8,d3
	bra.s	@count
@row:
	moveq	#0,d0
	move.b	(a0)+,d0
	move.w	d0,d4
	lsr.w	#4,d4
	add.w	d4,d4
	move.w	(a1,d4.w),VDP_DATA
	andi.w	#$0F,d0
	add.w	d0,d0
	move.w	(a1,d0.w),VDP_DATA
@count:
	subq.l	#1,d3
	bpl.s	@row
	movem.l	(sp)+,d0-d4/a0-a1
	move.w	(sp)+,sr
	rts

; Four pixels of one-bit data as four nibbles of colour 0 or 1.
one_bit_nibbles:
	dc.w	$0000,$0001,$0010,$0011,$0100,$0101,$0110,$0111
	dc.w	$1000,$1001,$1010,$1011,$1100,$1101,$1110,$1111

; All 80 sprite-table entries free (bit 15 of word 1) and chained 1, 2, ..., 79, 0.
sprites_init:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d1,-(sp)
	move.w	#$8F02,VDP_CTRL
	move.l	#$6C000002,VDP_CTRL
	move.w	#$8001,d1
	moveq	#79-1,d0
@entry:
	move.w	#0,VDP_DATA
	move.w	d1,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	addq.w	#1,d1
	dbra	d0,@entry
	move.w	#0,VDP_DATA
	move.w	#$8000,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	movem.l	(sp)+,d0-d1
	move.w	(sp)+,sr
	rts
