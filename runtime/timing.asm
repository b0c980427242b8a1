; Frame and line timing: waits on the VDP's blanking periods.
; Called by generated code: delay, delay2, wait_vblank, wait_hblank, wait_activedisplay.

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
	move.w	VDP_CTRL,d1
	andi.w	#$0008,d1
	rts
@counter	move.b	VDP_HV_COUNTER,d1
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
@enter	move.w	VDP_CTRL,d1
	btst	#2,d1
	beq.s	@enter
@leave	move.w	VDP_CTRL,d1
	btst	#2,d1
	bne.s	@leave
	subq.l	#1,d0
	bra.s	@line
@done	movem.l	(a7)+,d0-d1
	rts

; Returns when the VDP is in vertical blanking (uses d0).
wait_vblank:
	move.w	VDP_CTRL,d0
	btst	#3,d0
	beq.s	wait_vblank
	rts

; Returns when the VDP is in horizontal blanking (uses d0).
wait_hblank:
	move.w	VDP_CTRL,d0
	btst	#2,d0
	beq.s	wait_hblank
	rts

; Returns when the VDP is in neither blanking period (uses d0; with the display off, when the
; vertical counter is on a displayed line outside horizontal blanking).
wait_activedisplay:
	move.l	d1,-(a7)
@wait	bsr.s	in_vblank
	bne.s	@wait
	move.w	VDP_CTRL,d0
	btst	#2,d0
	bne.s	@wait
	move.l	(a7)+,d1
	rts
