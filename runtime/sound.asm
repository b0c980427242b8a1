; PSG sound.
; Called by generated code: psg_sound, psg_volume.
; Interrupts are masked while a routine writes, so a sound driver in the vertical-blank
; interrupt never puts its bytes between a latch and its data byte.

; Programs PSG channel d7: 0-2 tone with the complemented period in d0, 3 noise with mode d0.
psg_sound:
	irq_mask
	movem.l	d0-d2,-(a7)
	move.b	d7,d1
	andi.b	#3,d1
	cmpi.b	#3,d1
	bne.s	@tone
	andi.b	#7,d0
	ori.b	#$E0,d0
	move.b	d0,PSG_PORT
	bra.s	@done
@tone	not.w	d0
	lsl.b	#5,d1
	ori.b	#$80,d1
	move.b	d0,d2
	andi.b	#$0F,d2
	or.b	d2,d1
	move.b	d1,PSG_PORT
	lsr.w	#4,d0
	andi.b	#$3F,d0
	move.b	d0,PSG_PORT
@done	movem.l	(a7)+,d0-d2
	irq_restore
	rts

; Sets the volume of PSG channel d7 to d0 (15 loudest, 0 silent).
psg_volume:
	irq_mask
	movem.l	d0-d1,-(a7)
	move.b	d7,d1
	andi.b	#3,d1
	lsl.b	#5,d1
	ori.b	#$90,d1
	not.b	d0
	andi.b	#$0F,d0
	or.b	d0,d1
	move.b	d1,PSG_PORT
	movem.l	(a7)+,d0-d1
	irq_restore
	rts
