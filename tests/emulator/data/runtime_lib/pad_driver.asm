; Drives the joypad and timing routines and records the results as consecutive longs from
; PAD_RESULTS; ends with a division by zero, which must show the fatal screen.
PAD_RESULTS	equ	$FF8000
FRAME_COUNT	equ	$FF8F00
PAD_DONE	equ	$FF8FF0
	bra	pad_main

count_frame:
	addq.w	#1,(FRAME_COUNT)
	rts

pad_main:
	movea.l	#PAD_RESULTS,a4
; port 0 with nothing held: pad word, d0, d1, a5 and SR as the routine left them;
; the heap bytes around a5 hold $A5 and must stay so
	movea.l	#HEAPSTART,a0
	moveq	#2,d0
@fill	move.l	#$A5A5A5A5,(a0)+
	dbra	d0,@fill
	move	#$2300,sr
	moveq	#0,d0
	move.l	#$D1D1D1D1,d1
	moveq	#-1,d2
	movea.l	#HEAPSTART+1,a5
	jsr	joypad
	move	sr,d7
	move.l	d2,(a4)+
	move.l	d0,(a4)+
	move.l	d1,(a4)+
	move.l	a5,(a4)+
	move.l	d7,(a4)+
	move	#$2000,sr
; port 3 reads 0; port 1 (pad 2, nothing held) reads 0
	moveq	#3,d0
	moveq	#-1,d2
	jsr	joypad
	move.l	d2,(a4)+
	moveq	#1,d0
	moveq	#-1,d2
	jsr	joypad
	move.l	d2,(a4)+
; frames counted by a vertical-blank routine during delay 0 and delay 10
	move.l	#count_frame,(VBLANK_JUMP)
	move.w	#$8100,d0
	move.b	(VDP_MODE2),d0
	ori.b	#$20,d0
	move.w	d0,($C00004)
	jsr	wait_vblank
	jsr	wait_activedisplay
	move.w	(FRAME_COUNT),d5
	moveq	#0,d0
	jsr	delay
	move.w	(FRAME_COUNT),d6
	sub.w	d5,d6
	move.l	d6,(a4)+
	move.w	(FRAME_COUNT),d5
	moveq	#10,d0
	move.l	#$D1D1D1D1,d1
	jsr	delay
	move.w	(FRAME_COUNT),d6
	sub.w	d5,d6
	move.l	d6,(a4)+
	move.l	d0,(a4)+
	move.l	d1,(a4)+
; scan lines passed during delay2 40, read from the vertical counter
	jsr	wait_vblank
	jsr	wait_activedisplay
	moveq	#0,d5
	move.b	($C00008),d5
	moveq	#40,d0
	jsr	delay2
	moveq	#0,d6
	move.b	($C00008),d6
	sub.l	d5,d6
	move.l	d6,(a4)+
; the tone and volume writes must simply return
	moveq	#0,d7
	move.w	#$0FE,d0
	jsr	psg_sound
	moveq	#15,d0
	jsr	psg_volume
	moveq	#0,d0
	jsr	psg_volume
; Start and A held: the pad word once something is pressed, then waitpadup until released
@poll	moveq	#0,d0
	jsr	joypad
	tst.w	d2
	bne.s	@pressed
	moveq	#1,d0
	jsr	delay
	bra.s	@poll
@pressed	moveq	#2,d0
	jsr	delay
	moveq	#0,d0
	jsr	joypad
	move.l	d2,(a4)+
	move.w	(FRAME_COUNT),d5
	moveq	#0,d0
	jsr	waitpadup
	move.l	d0,(a4)+
	move.l	d2,(a4)+
	move.w	(FRAME_COUNT),d6
	sub.w	d5,d6
	move.l	d6,(a4)+
; Up and Right held on the three-button pad: bits 8-11 (Z, Y, X, Mode) stay 0
@poll2	moveq	#0,d0
	jsr	joypad
	tst.w	d2
	bne.s	@pressed2
	moveq	#1,d0
	jsr	delay
	bra.s	@poll2
@pressed2	moveq	#2,d0
	jsr	delay
	moveq	#0,d0
	jsr	joypad
	move.l	d2,(a4)+
; display switched off (the VDP then reports vertical blanking all the time): wait_activedisplay
; returns and delay 10 still lasts ten frames
	move.b	(VDP_MODE2),d0
	andi.b	#$BF,d0
	ori.b	#$20,d0
	move.b	d0,(VDP_MODE2)
	move.w	#$8100,d1
	move.b	d0,d1
	move.w	d1,($C00004)
	jsr	wait_activedisplay
	move.w	(FRAME_COUNT),d5
	moveq	#10,d0
	jsr	delay
	move.w	(FRAME_COUNT),d6
	sub.w	d5,d6
	move.l	d6,(a4)+
	ori.b	#$40,(VDP_MODE2)
	move.w	#$8100,d1
	move.b	(VDP_MODE2),d1
	move.w	d1,($C00004)
	move.l	#$600D600D,(PAD_DONE)
; 1 / 0
	moveq	#0,d0
	move.l	d0,-(a7)
	moveq	#1,d0
	jsr	divu64_2
	addq.l	#4,a7
	move.l	#$BAD0BAD0,(PAD_DONE)
