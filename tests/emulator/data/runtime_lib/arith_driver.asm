; Drives the multiplication, division, random-number and block-copy routines and records the
; results as consecutive longs from ARITH_RESULTS.
ARITH_RESULTS	equ	$FFA000
COPY_SOURCE	equ	$FFB000
COPY_AREAS	equ	$FFC000
TILE_AREA	equ	$FFD400
	movea.l	#ARITH_RESULTS,a4
	move.l	#$D1D1D1D1,d1
	move.l	#$D2D2D2D2,d2
	move.l	#$D3D3D3D3,d3
	move.l	#$D4D4D4D4,d4
	move.l	#$D5D5D5D5,d5
; products, then d1-d4 as they were
	lea	mul_cases,a3
	moveq	#7,d6
@mul	move.l	(a3)+,d0
	move.l	(a3)+,-(a7)
	jsr	mulu32_32
	addq.l	#4,a7
	move.l	d0,(a4)+
	dbra	d6,@mul
	movem.l	d1-d4,(a4)
	lea	16(a4),a4
; quotient and remainder of each pair, then d1-d5 as they were
	lea	div_cases,a3
	moveq	#9,d6
@div	move.l	(a3),d0
	move.l	4(a3),-(a7)
	jsr	divu64_2
	addq.l	#4,a7
	move.l	d0,(a4)+
	move.l	(a3)+,d0
	move.l	(a3)+,-(a7)
	jsr	divu64_r
	addq.l	#4,a7
	move.l	d0,(a4)+
	dbra	d6,@div
	movem.l	d1-d5,(a4)
	lea	20(a4),a4
; RANDOMIZE 12345: the first long, eight RND(100), three RND(1), d2-d3 kept
	move.l	#12345,d0
	moveq	#0,d1
	jsr	RandomSeed
	move.l	d0,(a4)+
	moveq	#7,d6
@rnd100	moveq	#100,d0
	jsr	GenRandom
	move.l	d0,(a4)+
	dbra	d6,@rnd100
	moveq	#2,d6
@rnd1	moveq	#1,d0
	jsr	GenRandom
	move.l	d0,(a4)+
	dbra	d6,@rnd1
	move.l	#$D2D2D2D2,d2
	move.l	#$D3D3D3D3,d3
	jsr	longrnd
	move.l	d2,(a4)+
	move.l	d3,(a4)+
; RND(0): the state before, the result, the state after
	move.l	(rnd_seed),(a4)+
	move.l	(rnd_seed+4),(a4)+
	move.l	#$12340000,d0
	jsr	GenRandom
	move.l	d0,(a4)+
	move.l	(rnd_seed),(a4)+
	move.l	(rnd_seed+4),(a4)+
; block copies: source bytes 0..255 twice; each destination area of 512 bytes starts as $EE
	movea.l	#COPY_SOURCE,a0
	move.w	#511,d0
@source	move.b	d0,d1
	not.b	d1
	move.b	d1,(a0)+
	dbra	d0,@source
	movea.l	#COPY_AREAS,a0
	move.w	#(512*10+128)/4-1,d0
@guard	move.l	#$EEEEEEEE,(a0)+
	dbra	d0,@guard
	lea	copy_cases,a3
	movea.l	#COPY_AREAS+16,a4
	moveq	#9,d6
@copy	movea.l	#COPY_SOURCE,a0
	adda.w	(a3)+,a0
	movea.l	a4,a1
	adda.w	(a3)+,a1
	moveq	#0,d0
	move.w	(a3)+,d0
	movem.l	d6/a3-a4,-(a7)
	jsr	mem_cpy
	movem.l	(a7)+,d6/a3-a4
	lea	512(a4),a4
	dbra	d6,@copy
	movea.l	#COPY_SOURCE+4,a0
	movea.l	#TILE_AREA+16,a1
	moveq	#3,d0
	jsr	fast_tile_cpy
	movea.l	#COPY_SOURCE,a0
	movea.l	#TILE_AREA,a1
	moveq	#0,d0
	jsr	fast_tile_cpy
	move.l	#$600D600D,(ARITH_RESULTS+$FFC)
	bra	arith_end

mul_cases:
	dc.l	0,5, 65535,65535, 123456789,1000, $FFFFFFFF,$FFFFFFFF
	dc.l	100000,100000, 7,$10000, $10001,$10001, 3,1431655765
div_cases:
	dc.l	100,7, $FFFFFFFF,1, $FFFFFFFF,$10000, $FFFFFFFF,$FFFFFFFF, 1000000000,3
	dc.l	12345678,123456789, $FFFFFFFF,$80000001, 3000000000,2999999999, 0,5, 70000,$FFFF
; source offset, destination offset, byte count
copy_cases:
	dc.w	0,0,200, 1,0,131, 2,3,77, 0,2,100, 3,1,2
	dc.w	0,0,0, 1,1,1, 0,0,64, 0,2,32, 0,1,16
arith_end:
