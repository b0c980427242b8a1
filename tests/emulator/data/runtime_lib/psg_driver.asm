; Programs the PSG through psg_sound and psg_volume; the writes to the PSG port are logged by
; the emulator. PSG_DONE marks the end.
PSG_DONE	equ	$FF8FF0
	moveq	#0,d7
	moveq	#15,d0
	jsr	psg_volume
	moveq	#0,d0
	jsr	psg_volume
	moveq	#2,d7
	moveq	#9,d0
	jsr	psg_volume
	moveq	#0,d7
	move.w	#$0FE,d0
	jsr	psg_sound
	moveq	#1,d7
	move.w	#$3C0,d0
	jsr	psg_sound
	moveq	#3,d7
	moveq	#$0D,d0
	jsr	psg_sound
	move.l	#$600D600D,(PSG_DONE)
