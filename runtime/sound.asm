; PSG sound and frame timing.

; Programs PSG channel d7: 0-2 tone with the complemented period in d0, 3 noise with mode d0.
psg_sound:
	movem.l	d0-d2,-(a7)
	move.b	d7,d1
	andi.b	#3,d1
	cmpi.b	#3,d1
	bne.s	@tone
	andi.b	#7,d0
	ori.b	#$E0,d0
	move.b	d0,($C00011)
	bra.s	@done
@tone	not.w	d0
	lsl.b	#5,d1
	ori.b	#$80,d1
	move.b	d0,d2
	andi.b	#$0F,d2
	or.b	d2,d1
	move.b	d1,($C00011)
	lsr.w	#4,d0
	andi.b	#$3F,d0
	move.b	d0,($C00011)
@done	movem.l	(a7)+,d0-d2
	rts

; Sets the volume of PSG channel d7 to d0 (15 loudest, 0 silent).
psg_volume:
	movem.l	d0-d1,-(a7)
	move.b	d7,d1
	andi.b	#3,d1
	lsl.b	#5,d1
	ori.b	#$90,d1
	not.b	d0
	andi.b	#$0F,d0
	or.b	d0,d1
	move.b	d1,($C00011)
	movem.l	(a7)+,d0-d1
	rts

; Waits for d0 vertical blanking periods (0 returns at once).
delay:
	movem.l	d0-d1,-(a7)
@frame	tst.l	d0
	beq.s	@done
@enter	bsr.s	in_vblank
	beq.s	@enter
@leave	bsr.s	in_vblank
	bne.s	@leave
	subq.l	#1,d0
	bra.s	@frame
@done	movem.l	(a7)+,d0-d1
	rts

; Z clear when the VDP is in vertical blanking (uses d1). With the display switched off the
; status bit reports blanking all the time, which would stop delay for good; the vertical
; counter stands in for it then: lines $10 to $BF are displayed in every mode, the counter's
; blanking stretch (up to its wrap and the first lines after it) lies outside them.
in_vblank:
	btst	#6,(VDP_MODE2)
	beq.s	@counter
	move.w	($C00004),d1
	andi.w	#$0008,d1
	rts
@counter	move.b	($C00008),d1
	cmpi.b	#$10,d1
	blo.s	@blank
	cmpi.b	#$C0,d1
	bhs.s	@blank
	moveq	#0,d1
	rts
@blank	moveq	#1,d1
	rts

; Waits for d0 horizontal blanking periods (0 returns at once).
delay2:
	movem.l	d0-d1,-(a7)
@line	tst.l	d0
	beq.s	@done
@enter	move.w	($C00004),d1
	btst	#2,d1
	beq.s	@enter
@leave	move.w	($C00004),d1
	btst	#2,d1
	bne.s	@leave
	subq.l	#1,d0
	bra.s	@line
@done	movem.l	(a7)+,d0-d1
	rts

; Returns when the VDP is in vertical blanking (uses d0).
wait_vblank:
	move.w	($C00004),d0
	btst	#3,d0
	beq.s	wait_vblank
	rts

; Returns when the VDP is in horizontal blanking (uses d0).
wait_hblank:
	move.w	($C00004),d0
	btst	#2,d0
	beq.s	wait_hblank
	rts

; Returns when the VDP is in neither blanking period (uses d0; with the display off, when the
; vertical counter is on a displayed line outside horizontal blanking).
wait_activedisplay:
	move.l	d1,-(a7)
@wait	bsr.s	in_vblank
	bne.s	@wait
	move.w	($C00004),d0
	btst	#2,d0
	bne.s	@wait
	move.l	(a7)+,d1
	rts
