; ---------------------------------------------------------------------------------------------
; The sound driver: songs and effects in the compiler's compact stream (see DATAMUSIC) played
; from the vertical-blank interrupt on the YM2612 and the PSG, FM patches and notes.
; Called by generated code: music_play, music_stop, music_pause, music_resume, music_volume,
; sfx_play, fm_patch, fm_note. Assembled only into programs that use them (SoundDriver); its
; work RAM (SOUND_RAM_BYTES at SOUND_RAM) is placed by the compiler among the variables.
;
; Timing: each frame adds the frame's length in 44,100 Hz samples (735.9 NTSC, 887.3 PAL) to what
; the song is owed and plays its commands while it owes nothing; the remainder carries over, so
; each write lands in the first frame at or after its time on both kinds of console.
; Channels 0-5 are the YM2612's, 6-9 the PSG's (tones 0-2, noise). An effect or a note takes
; its channel: the song's writes to it go only to the driver's copy of the song's registers,
; from which the channel is put back when the effect or note ends.
; Every routine that touches the YM2612 holds the Z80's bus (the chip sits on it), taking it
; when the Z80 has it and giving it back afterwards.
; ---------------------------------------------------------------------------------------------
	if def(SoundDriver)

YM_PORT0	equ	$A04000
YM_PORT1	equ	$A04002
Z80_BUSREQ	equ	$A11100
VERSION_PORT	equ	$A10001

SONG_END	equ	0
SONG_FM0	equ	1
SONG_FM1	equ	2
SONG_PSG	equ	3
SONG_WAIT	equ	4

SND_STATE	equ	0	; byte: 0 no song, 1 playing, 2 paused
SND_FM_ATT	equ	1	; byte: music volume as attenuation of FM carriers (0.75 dB steps)
SND_PSG_ATT	equ	2	; byte: the same for the PSG (2 dB steps)
SND_BUS	equ	3	; byte: $FF when the bus was the 68000's already
SND_SONG	equ	4	; long: next command of the song
SND_LOOP	equ	8	; long: the song's loop point, 0 for none
SND_DUE	equ	12	; long: 1/256 samples the song is owed (negative: still waiting)
SND_RATE	equ	16	; long: 1/256 samples in one frame
SND_LATCH	equ	20	; byte: the song's last PSG latch byte
SND_EFFECT_CH	equ	21	; byte: the effect's channel
SND_EFFECT	equ	22	; long: next command of the effect, 0 for none
SND_EFFECT_DUE	equ	26	; long
SND_TAKEN	equ	30	; 10 bytes: 0 the song's, 1 an effect's, 2 a note's
SND_NOTE_LEFT	equ	40	; 6 words: frames left of each FM channel's note
SND_PATCH	equ	52	; 6 longs: the patch FMPATCH last loaded, 0 for none
SND_KEYS	equ	76	; 6 bytes: the song's last key-on byte of each FM channel
SND_PSG	equ	82	; 4 x 3 bytes: the song's tone latch, tone data and volume bytes
SND_FM	equ	94	; 2 x $88 bytes: the song's YM2612 registers $30-$B7, port 0 then 1
SOUND_RAM_BYTES	equ	SND_FM+2*$88

; 44,100 Hz samples in a frame, in 1/256 samples: 262 lines of 3420 master clocks at
; 53,693,175 Hz (59.92 frames a second), 313 lines at 53,203,424 Hz on a PAL console (49.70).
FRAME_SAMPLES_NTSC	equ	188403
FRAME_SAMPLES_PAL	equ	227151

TAKEN_EFFECT	equ	1
TAKEN_NOTE	equ	2

; The YM2612's key-on channel codes of channels 0-5.
key_codes:
	dc.b	0,1,2,4,5,6
; FM attenuation of music volumes 0-15 (about 2 dB a step, 0 silent).
fm_attenuation:
	dc.b	127,37,35,32,29,27,24,21,19,16,13,11,8,5,3,0
; A patch's register groups after its first byte ($B0), four operators each.
patch_groups:
	dc.b	$30,$50,$60,$70,$80,$40
	even
; F-numbers of C to B in any block (A = 440 Hz in block 4 on an NTSC console).
note_fnums:
	dc.w	644,682,723,766,811,859,910,965,1022,1083,1147,1215

; ---------------------------------------------------------------------------------------------
; The frame: run by __vblank before the program's own routine; every register kept.
; ---------------------------------------------------------------------------------------------
sound_frame:
	movem.l	d0-d7/a0-a3,-(sp)
	lea	SOUND_RAM,a2
	bsr	sound_bus_take
	bsr.s	song_frame
	bsr	effect_frame
	bsr	notes_frame
	bsr	sound_bus_give
	movem.l	(sp)+,d0-d7/a0-a3
	rts

; Plays the song's commands that are due (a2 = SOUND_RAM). MUSICPLAY starts the count one
; frame behind, so the first frame plays the commands at time 0 and frame n those up to n frames.
song_frame:
	cmpi.b	#1,SND_STATE(a2)
	bne.s	@done
	movea.l	SND_SONG(a2),a0
	move.l	SND_DUE(a2),d2
	add.l	SND_RATE(a2),d2
@next	tst.l	d2
	bmi.s	@save
	moveq	#0,d0
	moveq	#0,d1
	move.b	(a0)+,d6
	beq.s	@end
	cmpi.b	#SONG_WAIT,d6
	beq.s	@wait
	cmpi.b	#SONG_PSG,d6
	beq.s	@psg
	move.b	(a0)+,d0
	move.b	(a0)+,d1
	moveq	#0,d5
	cmpi.b	#SONG_FM0,d6
	beq.s	@fm
	moveq	#1,d5
@fm	bsr	song_fm
	bra.s	@next
@psg	move.b	(a0)+,d1
	bsr	song_psg
	bra.s	@next
@wait	move.b	(a0)+,d0
	lsl.w	#8,d0
	move.b	(a0)+,d0
	lsl.l	#8,d0
	sub.l	d0,d2
	bra.s	@next
@end	move.l	SND_LOOP(a2),d0
	beq.s	@over
	movea.l	d0,a0
	bra.s	@next
@over	clr.b	SND_STATE(a2)
	clr.l	SND_SONG(a2)
	rts
@save	move.l	a0,SND_SONG(a2)
	move.l	d2,SND_DUE(a2)
@done	rts

; The song's YM2612 write: d0 = register, d1 = value, d5 = port. Kept in the copy; reaches the
; chip unless its channel is taken, a carrier's level lowered by the music volume.
song_fm:
	bsr	fm_port
	cmpi.b	#$30,d0
	blo.s	@global
	cmpi.b	#$B8,d0
	bhs.s	@through
	move.b	d1,0(a3,d0.w)
	cmpi.b	#$A8,d0
	blo.s	@channel
	cmpi.b	#$B0,d0
	blo.s	@through
@channel	moveq	#3,d7
	and.b	d0,d7
	cmpi.b	#3,d7
	beq.s	@through
	tst.b	d5
	beq.s	@port0
	addq.w	#3,d7
@port0	tst.b	SND_TAKEN(a2,d7.w)
	bne.s	@skip
	bsr	fm_attenuate
	bra	ym_put
@global	tst.b	d5
	bne.s	@through
	cmpi.b	#$28,d0
	bne.s	@through
	bsr	key_channel
	bmi.s	@through
	move.b	d1,SND_KEYS(a2,d7.w)
	tst.b	SND_TAKEN(a2,d7.w)
	bne.s	@skip
@through	bra	ym_put
@skip	rts

; The song's PSG byte d1: a latch names its channel and register, a data byte belongs to the
; song's last latch. Kept in the copy; reaches the chip unless the channel is taken.
song_psg:
	move.b	SND_LATCH(a2),d0
	tst.b	d1
	bpl.s	@data
	move.b	d1,SND_LATCH(a2)
	move.b	d1,d0
	bsr	psg_copy
	btst	#4,d1
	bne.s	@volume
	move.b	d1,(a3)
	bra.s	@put
@volume	move.b	d1,2(a3)
	bsr	psg_attenuate
	bra.s	@put
@data	bsr	psg_copy
	btst	#4,d0
	bne.s	@put
	move.b	d1,1(a3)
@put	tst.b	SND_TAKEN+6(a2,d7.w)
	bne.s	@skip
	move.b	d1,PSG_PORT
@skip	rts

; Plays the effect's commands that are due; at its end the channel goes back to the song.
effect_frame:
	move.l	SND_EFFECT(a2),d0
	beq.s	@done
	movea.l	d0,a0
	move.l	SND_EFFECT_DUE(a2),d2
	add.l	SND_RATE(a2),d2
@next	tst.l	d2
	bmi.s	@save
	moveq	#0,d0
	moveq	#0,d1
	move.b	(a0)+,d6
	beq.s	@end
	cmpi.b	#SONG_WAIT,d6
	beq.s	@wait
	cmpi.b	#SONG_PSG,d6
	beq.s	@psg
	move.b	(a0)+,d0
	move.b	(a0)+,d1
	moveq	#0,d5
	cmpi.b	#SONG_FM0,d6
	beq.s	@fm
	moveq	#1,d5
@fm	bsr	effect_fm
	bra.s	@next
@psg	move.b	(a0)+,d1
	bsr	effect_psg
	bra.s	@next
@wait	move.b	(a0)+,d0
	lsl.w	#8,d0
	move.b	(a0)+,d0
	lsl.l	#8,d0
	sub.l	d0,d2
	bra.s	@next
@end	clr.l	SND_EFFECT(a2)
	moveq	#0,d7
	move.b	SND_EFFECT_CH(a2),d7
	bra	give_back
@save	move.l	a0,SND_EFFECT(a2)
	move.l	d2,SND_EFFECT_DUE(a2)
@done	rts

; The effect's YM2612 write (d0 register, d1 value, d5 port), moved onto the effect's channel:
; its channel registers and key-on byte; global registers and writes meant for a PSG channel
; are left out.
effect_fm:
	moveq	#0,d7
	move.b	SND_EFFECT_CH(a2),d7
	cmpi.b	#6,d7
	bhs.s	@drop
	cmpi.b	#$28,d0
	beq.s	@key
	cmpi.b	#$30,d0
	blo.s	@drop
	cmpi.b	#$A8,d0
	blo.s	@channel
	cmpi.b	#$B0,d0
	blo.s	@drop
	cmpi.b	#$B8,d0
	bhs.s	@drop
@channel	moveq	#3,d3
	and.b	d0,d3
	cmpi.b	#3,d3
	beq.s	@drop
	andi.b	#$FC,d0
	bsr	fm_channel_port
	or.b	d3,d0
	bra	ym_put
@key	tst.b	d5
	bne.s	@drop
	andi.b	#$F0,d1
	lea	key_codes(pc),a1
	or.b	0(a1,d7.w),d1
	lea	YM_PORT0,a1
	bra	ym_put
@drop	rts

; The effect's PSG byte d1, its latches moved onto the effect's PSG channel.
effect_psg:
	move.b	SND_EFFECT_CH(a2),d7
	subq.b	#6,d7
	bcs.s	@drop
	tst.b	d1
	bpl.s	@put
	andi.b	#$9F,d1
	lsl.b	#5,d7
	or.b	d7,d1
@put	move.b	d1,PSG_PORT
@drop	rts

; Counts down the notes of FMNOTE; a note that ends gives its channel back.
notes_frame:
	moveq	#0,d7
@channel	cmpi.b	#TAKEN_NOTE,SND_TAKEN(a2,d7.w)
	bne.s	@next
	move.w	d7,d0
	add.w	d0,d0
	subq.w	#1,SND_NOTE_LEFT(a2,d0.w)
	bne.s	@next
	bsr	give_back
@next	addq.w	#1,d7
	cmpi.w	#6,d7
	blo.s	@channel
	rts

; ---------------------------------------------------------------------------------------------
; Channels: taking, silencing and putting back (a2 = SOUND_RAM, d7 = channel 0-9, kept).
; ---------------------------------------------------------------------------------------------

; Channel d7 back to the song: keyed off, then its registers from the song's copy (the key
; and the volume only while the song plays).
give_back:
	clr.b	SND_TAKEN(a2,d7.w)
	cmpi.w	#6,d7
	bhs.s	@psg
	bsr	fm_silence
	tst.b	SND_STATE(a2)
	bne	fm_restore
	rts
@psg	cmpi.b	#1,SND_STATE(a2)
	beq	psg_restore
	bra	psg_silence

; Keys off FM channel d7 (0-5).
fm_silence:
	moveq	#$28,d0
	lea	key_codes(pc),a1
	move.b	0(a1,d7.w),d1
	lea	YM_PORT0,a1
	bra	ym_put

; Mutes PSG channel d7 (6-9).
psg_silence:
	move.b	d7,d1
	subq.b	#6,d1
	lsl.b	#5,d1
	ori.b	#$9F,d1
	move.b	d1,PSG_PORT
	rts

; Rewrites FM channel d7's registers from the song's copy.
fm_restore:
	bsr	fm_channel_port
	moveq	#$30,d0
	add.b	d3,d0
@operator	move.b	0(a3,d0.w),d1
	bsr	fm_attenuate
	bsr	ym_put
	addq.w	#4,d0
	cmpi.w	#$A0,d0
	blo.s	@operator
	move.w	#$A4,d0
	bsr.s	@register
	move.w	#$A0,d0
	bsr.s	@register
	move.w	#$B0,d0
	bsr.s	@register
	move.w	#$B4,d0
	bsr.s	@register
	cmpi.b	#1,SND_STATE(a2)
	bne.s	@done
	moveq	#$28,d0
	move.b	SND_KEYS(a2,d7.w),d1
	lea	YM_PORT0,a1
	bra	ym_put
@register	add.b	d3,d0
	move.b	0(a3,d0.w),d1
	bra	ym_put
@done	rts

; Rewrites PSG channel d7's tone (or noise mode) and volume from the song's copy.
psg_restore:
	move.w	d7,-(sp)
	move.b	d7,d0
	subq.b	#6,d0
	lsl.b	#5,d0
	bsr	psg_copy
	move.b	(a3),PSG_PORT
	cmpi.w	#3,d7
	beq.s	@volume
	move.b	1(a3),PSG_PORT
@volume	move.b	2(a3),d1
	bsr	psg_attenuate
	move.b	d1,PSG_PORT
	move.w	(sp)+,d7
	rts

; Every channel the song holds: keyed off or muted.
song_silence:
	moveq	#0,d7
@channel	tst.b	SND_TAKEN(a2,d7.w)
	bne.s	@next
	cmpi.w	#6,d7
	bhs.s	@psg
	bsr	fm_silence
	bra.s	@next
@psg	bsr	psg_silence
@next	addq.w	#1,d7
	cmpi.w	#10,d7
	blo.s	@channel
	rts

; Every channel the song holds: put back from the song's copy.
song_restore:
	moveq	#0,d7
@channel	tst.b	SND_TAKEN(a2,d7.w)
	bne.s	@next
	cmpi.w	#6,d7
	bhs.s	@psg
	bsr	fm_restore
	bra.s	@next
@psg	bsr	psg_restore
@next	addq.w	#1,d7
	cmpi.w	#10,d7
	blo.s	@channel
	rts

; ---------------------------------------------------------------------------------------------
; Small helpers.
; ---------------------------------------------------------------------------------------------

; d0 = register, d1 = value, a1 = the port's address register: one YM2612 write, once the chip
; is no longer busy with the last one.
ym_put:
@busy	btst	#7,YM_PORT0
	bne.s	@busy
	move.b	d0,(a1)
	move.b	d1,1(a1)
	rts

; d5 = port: a1 = its address register, a3 = the song's copy of it indexed by register number.
fm_port:
	lea	YM_PORT0,a1
	lea	SND_FM-$30(a2),a3
	tst.b	d5
	beq.s	@done
	addq.l	#2,a1
	lea	$88(a3),a3
@done	rts

; d7 = FM channel 0-5: d3 = its number within its port, a1 and a3 as fm_port gives them.
fm_channel_port:
	moveq	#0,d5
	move.w	d7,d3
	cmpi.w	#3,d3
	blo.s	@port
	subq.w	#3,d3
	moveq	#1,d5
@port	bra.s	fm_port

; d1 = a key-on byte: d7 = its channel 0-5, or -1 (flags from d7).
key_channel:
	moveq	#7,d7
	and.b	d1,d7
	cmpi.b	#3,d7
	beq.s	@none
	cmpi.b	#7,d7
	beq.s	@none
	cmpi.b	#4,d7
	blo.s	@found
	subq.b	#1,d7
@found	tst.w	d7
	rts
@none	moveq	#-1,d7
	rts

; d0 = register, d1 = value, a3 = the port's copy: a carrier's total level ($40-$4F) lowered by
; the music volume (uses d4 and d6).
fm_attenuate:
	cmpi.w	#$40,d0
	blo.s	@done
	cmpi.w	#$50,d0
	bhs.s	@done
	tst.b	SND_FM_ATT(a2)
	beq.s	@done
	moveq	#3,d4
	and.w	d0,d4
	addi.w	#$B0,d4
	moveq	#7,d6
	and.b	0(a3,d4.w),d6
	move.b	carrier_masks(pc,d6.w),d6
	move.w	d0,d4
	lsr.w	#2,d4
	andi.w	#3,d4
	btst	d4,d6
	beq.s	@done
	andi.b	#$7F,d1
	add.b	SND_FM_ATT(a2),d1
	cmpi.b	#127,d1
	bls.s	@done
	moveq	#127,d1
@done	rts

; Carrier operators of each algorithm, bit n for the operator at register offset 4n.
carrier_masks:
	dc.b	$08,$08,$08,$08,$0C,$0E,$0E,$0F

; d0 = a PSG latch byte: d7 = its channel 0-3, a3 = the song's copy of that channel.
psg_copy:
	moveq	#0,d7
	move.b	d0,d7
	lsr.b	#5,d7
	andi.w	#3,d7
	move.w	d7,d3
	add.w	d3,d3
	add.w	d7,d3
	lea	SND_PSG(a2,d3.w),a3
	rts

; d1 = a PSG volume latch: its level lowered by the music volume.
psg_attenuate:
	moveq	#$0F,d3
	and.b	d1,d3
	add.b	SND_PSG_ATT(a2),d3
	cmpi.b	#15,d3
	bls.s	@level
	moveq	#15,d3
@level	andi.b	#$F0,d1
	or.b	d3,d1
	rts

; Takes the Z80's bus unless the 68000 has it already (SND_BUS remembers which).
sound_bus_take:
	btst	#0,Z80_BUSREQ
	seq	SND_BUS(a2)
	beq.s	@held
	move.w	#$0100,Z80_BUSREQ
@wait	btst	#0,Z80_BUSREQ
	bne.s	@wait
@held	rts

sound_bus_give:
	tst.b	SND_BUS(a2)
	bne.s	@kept
	move.w	#$0000,Z80_BUSREQ
@kept	rts

; Samples in one frame of this console (uses d0 and d1), and the vertical-blank interrupt on.
; The video chip holds a frame's interrupt while it is switched off and raises it as soon as it
; is switched on: so that the driver's first frame is a frame's start, it is switched on at one.
sound_start:
	move.l	#FRAME_SAMPLES_NTSC,d0
	btst	#6,VERSION_PORT
	beq.s	@ntsc
	move.l	#FRAME_SAMPLES_PAL,d0
@ntsc	move.l	d0,SND_RATE(a2)
	btst	#5,VDP_MODE2
	bne.s	@on
@leave	bsr	in_vblank
	bne.s	@leave
@enter	bsr	in_vblank
	beq.s	@enter
@on	ori.b	#$20,VDP_MODE2
	moveq	#0,d0
	move.b	VDP_MODE2,d0
	ori.w	#VDP_REG_MODE2,d0
	move.w	d0,VDP_CTRL
	rts

; The song's copy at rest: registers 0, keys off, PSG tones 0 and volumes off.
song_copy_clear:
	lea	SND_FM(a2),a3
	move.w	#2*$88-1,d0
@fm	clr.b	(a3)+
	dbra	d0,@fm
	moveq	#6-1,d0
	lea	key_codes(pc),a1
	lea	SND_KEYS(a2),a3
@key	move.b	(a1)+,(a3)+
	dbra	d0,@key
	lea	SND_PSG(a2),a3
	move.b	#$80,d0
@psg	move.b	d0,(a3)+
	clr.b	(a3)+
	move.b	d0,d1
	ori.b	#$1F,d1
	move.b	d1,(a3)+
	addi.b	#$20,d0
	bcc.s	@psg
	rts

; Entry and exit of the routines generated code calls: interrupts masked, registers kept,
; a2 = SOUND_RAM, the bus taken.
sound_enter	macro
	irq_mask
	movem.l	d0-d7/a0-a3,-(sp)
	lea	SOUND_RAM,a2
	bsr	sound_bus_take
	endm

sound_leave	macro
	bsr	sound_bus_give
	movem.l	(sp)+,d0-d7/a0-a3
	irq_restore
	rts
	endm

; At cold start: every channel silent.
sound_reset:
	sound_enter
	bsr	song_silence
	sound_leave

; ---------------------------------------------------------------------------------------------
; The routines of the statements.
; ---------------------------------------------------------------------------------------------

; MUSICPLAY: plays the song at a0 (its stream header) from its start.
music_play:
	sound_enter
	bsr	sound_start
	bsr	song_silence
	bsr	song_copy_clear
	move.l	(a0)+,d0
	move.l	a0,SND_SONG(a2)
	clr.l	SND_LOOP(a2)
	tst.l	d0
	bmi.s	@once
	add.l	a0,d0
	move.l	d0,SND_LOOP(a2)
@once	move.l	SND_RATE(a2),d0
	neg.l	d0
	move.l	d0,SND_DUE(a2)
	move.b	#1,SND_STATE(a2)
	sound_leave

; MUSICSTOP: the song ends, its channels silent.
music_stop:
	sound_enter
	bsr	song_silence
	clr.b	SND_STATE(a2)
	clr.l	SND_SONG(a2)
	sound_leave

; MUSICPAUSE: the song holds where it is, its channels silent.
music_pause:
	sound_enter
	cmpi.b	#1,SND_STATE(a2)
	bne.s	@done
	move.b	#2,SND_STATE(a2)
	bsr	song_silence
@done	sound_leave

; MUSICRESUME: a paused song goes on, its channels as they were.
music_resume:
	sound_enter
	cmpi.b	#2,SND_STATE(a2)
	bne.s	@done
	move.b	#1,SND_STATE(a2)
	bsr	song_restore
@done	sound_leave

; MUSICVOL: d0 = music volume 0 (silent) to 15 (as written); the song's channels take it at once.
music_volume:
	sound_enter
	tst.l	d0
	bpl.s	@high
	moveq	#0,d0
@high	cmpi.l	#15,d0
	bls.s	@level
	moveq	#15,d0
@level	lea	fm_attenuation(pc),a0
	move.b	0(a0,d0.w),SND_FM_ATT(a2)
	moveq	#15,d1
	sub.b	d0,d1
	move.b	d1,SND_PSG_ATT(a2)
	cmpi.b	#1,SND_STATE(a2)
	bne.s	@done
	bsr	song_restore
@done	sound_leave

; SFXPLAY: plays the effect at a0 on channel d7 (0-9); an effect still playing gives its
; channel back first, a note on the channel ends.
sfx_play:
	sound_enter
	cmpi.l	#9,d7
	bhi.s	@done
	move.w	d7,-(sp)
	bsr	sound_start
	move.l	SND_EFFECT(a2),d0
	beq.s	@free
	clr.l	SND_EFFECT(a2)
	moveq	#0,d7
	move.b	SND_EFFECT_CH(a2),d7
	bsr	give_back
@free	move.w	(sp)+,d7
	move.b	#TAKEN_EFFECT,SND_TAKEN(a2,d7.w)
	cmpi.w	#6,d7
	bhs.s	@psg
	bsr	fm_silence
	bra.s	@take
@psg	bsr	psg_silence
@take	move.b	d7,SND_EFFECT_CH(a2)
	addq.l	#4,a0
	move.l	a0,SND_EFFECT(a2)
	move.l	SND_RATE(a2),d0
	neg.l	d0
	move.l	d0,SND_EFFECT_DUE(a2)
@done	sound_leave

; FMPATCH: loads the 25-byte patch at a0 into FM channel d7 (0-5) and keeps it for the
; channel's notes; a channel an effect holds gets it with its next note.
fm_patch:
	sound_enter
	cmpi.l	#5,d7
	bhi.s	@done
	move.w	d7,d0
	lsl.w	#2,d0
	move.l	a0,SND_PATCH(a2,d0.w)
	cmpi.b	#TAKEN_EFFECT,SND_TAKEN(a2,d7.w)
	beq.s	@done
	bsr.s	patch_write
@done	sound_leave

; The patch at a0 into the registers of FM channel d7: $B0, then $30, $50, $60, $70, $80 and
; $40 for the four operators in register order, then both speakers on ($B4).
patch_write:
	bsr	fm_channel_port
	move.w	#$B0,d0
	add.b	d3,d0
	move.b	(a0)+,d1
	bsr	ym_put
	lea	patch_groups(pc),a3
	moveq	#6-1,d4
@group	moveq	#0,d0
	move.b	(a3)+,d0
	add.b	d3,d0
	moveq	#4-1,d5
@operator	move.b	(a0)+,d1
	bsr	ym_put
	addq.b	#4,d0
	dbra	d5,@operator
	dbra	d4,@group
	move.w	#$B4,d0
	add.b	d3,d0
	move.b	#$C0,d1
	bra	ym_put

; FMNOTE: note d0 (0-95, 48 = middle C) on FM channel d7 (0-5) for d1 frames; the channel is
; the note's until then (an effect on it ends).
fm_note:
	sound_enter
	cmpi.l	#5,d7
	bhi	@done
	move.l	d0,d2
	move.l	d1,d6
	bsr	sound_start
	move.l	SND_EFFECT(a2),d0
	beq.s	@owned
	cmp.b	SND_EFFECT_CH(a2),d7
	bne.s	@owned
	clr.l	SND_EFFECT(a2)
@owned	move.b	#TAKEN_NOTE,SND_TAKEN(a2,d7.w)
	bsr	fm_silence
	move.w	d7,d0
	lsl.w	#2,d0
	move.l	SND_PATCH(a2,d0.w),d0
	beq.s	@pitch
	movea.l	d0,a0
	bsr	patch_write
@pitch	tst.l	d2
	bpl.s	@low
	moveq	#0,d2
@low	cmpi.l	#95,d2
	bls.s	@split
	moveq	#95,d2
@split	divu	#12,d2
	move.l	d2,d4
	swap	d4
	add.w	d4,d4
	lea	note_fnums(pc),a0
	move.w	0(a0,d4.w),d4
	bsr	fm_channel_port
	move.w	#$A4,d0
	add.b	d3,d0
	move.w	d4,d1
	lsr.w	#8,d1
	lsl.b	#3,d2
	or.b	d2,d1
	bsr	ym_put
	move.w	#$A0,d0
	add.b	d3,d0
	move.b	d4,d1
	bsr	ym_put
	moveq	#$28,d0
	move.b	#$F0,d1
	lea	key_codes(pc),a1
	or.b	0(a1,d7.w),d1
	lea	YM_PORT0,a1
	bsr	ym_put
	cmpi.l	#1,d6
	bge.s	@length
	moveq	#1,d6
@length	cmpi.l	#$FFFF,d6
	bls.s	@store
	move.w	#$FFFF,d6
@store	move.w	d7,d0
	add.w	d0,d0
	move.w	d6,SND_NOTE_LEFT(a2,d0.w)
@done	sound_leave

	endif
