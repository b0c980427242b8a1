; ---------------------------------------------------------------------------------------------
; Main-side Sega CD routines: each posts one command to the sub program's command loop in one
; "Q"-"P"-"P"-"Q" exchange. Every target holds them; without the "B" signature of this
; system's sub program (a cartridge, or a disc with another sub program) they return at once.
; Called by generated code: segacd_play_track, segacd_play_track2, segacd_stop_play, segacd_load.
; ---------------------------------------------------------------------------------------------

; d0 = track (word): play it once.
segacd_play_track:
	move.l	d1,-(sp)
	move.w	#'CA',d1
	bra.s	segacd_post_command

; d0 = track (word): play it over and over.
segacd_play_track2:
	move.l	d1,-(sp)
	move.w	#'CB',d1
	bra.s	segacd_post_command

segacd_stop_play:
	move.l	d1,-(sp)
	move.w	#'CC',d1

; d1 = command word, d0 = its parameter (word); the caller pushed d1.
segacd_post_command:
	cmpi.b	#'B',MCOMMR+1
	bne.s	@done
@wait_idle:
	cmpi.b	#'Q',MCOMMR
	bne.s	@wait_idle
	move.w	d1,MCOMMW+2
	move.w	d0,MCOMMW+4
	move.b	#'P',MCOMMW
@wait_accepted:
	cmpi.b	#'P',MCOMMR
	bne.s	@wait_accepted
	move.b	#'Q',MCOMMW
@done:
	move.l	(sp)+,d1
	rts

; d0 = cluster (long): loads that cluster's program into Word RAM and starts it at its warm
; entry. The running program lives in Word RAM, which the load overwrites, so the exchange runs
; from a copy of segacd_loader at HEAPSTART in work RAM. The interrupt routines of the old
; program are cleared first: they would jump into Word RAM while it is being overwritten.
segacd_load:
	cmpi.b	#'B',MCOMMR+1
	bne.s	@done
	move.w	#$2700,sr
	clr.l	VBLANK_JUMP
	clr.l	HBLANK_JUMP
	clr.l	EXTINT_JUMP
	lea	segacd_loader(pc),a0
	lea	HEAPSTART,a1
	move.w	#(segacd_loader_end-segacd_loader)/2-1,d1
@copy:
	move.w	(a0)+,(a1)+
	dbra	d1,@copy
	jmp	HEAPSTART
@done:
	rts

; Position-independent: it runs from HEAPSTART.
segacd_loader:
	bset	#1,$A12003
@wait_idle:
	cmpi.b	#'Q',MCOMMR
	bne.s	@wait_idle
	move.w	#'CD',MCOMMW+2
	move.l	d0,MCOMMW+4
	move.b	#'P',MCOMMW
@wait_loaded:
	cmpi.b	#'P',MCOMMR
	bne.s	@wait_loaded
	move.b	#'Q',MCOMMW
	jmp	$200002
segacd_loader_end:

