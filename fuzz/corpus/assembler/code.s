start:
	move.l	#$12345678,d0
	lea	data(pc),a0
	movem.l	d0-d7/a0-a6,-(sp)
	bra.s	start
data:	dc.b	"AB",0
	even
	dcb.w	4,$FF
