; ---------------------------------------------------------------------------------------------
; Boot CD image: the disc header and initial program (IP) at 0, the sub-CPU program (SP) at
; $20000 and the BASIC program (cluster 1) at $40000. Each part is assembled for the address it
; runs from (obj) and lies in the image at its own fixed offset; CD programs added with ADDSCD
; follow in clusters 2, 3, ... (the compiler appends them after the program).
; Called by generated code: __START_CODE_, __initialize_reset_start.
; ---------------------------------------------------------------------------------------------
	if def(SegaCD)

; CD BIOS entry point (sub CPU) and the function codes used; each returns its result in the carry.
CD_BIOS	equ	$5F22
BIOS_MSCSTOP	equ	$0002
BIOS_MSCPLAY1	equ	$0012
BIOS_MSCPLAYR	equ	$0013
BIOS_ROMREAD	equ	$0020
BIOS_CDCSTOP	equ	$0089
BIOS_CDCSTAT	equ	$008A
BIOS_CDCREAD	equ	$008B
BIOS_CDCTRN	equ	$008C
BIOS_CDCACK	equ	$008D

SUB_MEMORY_MODE	equ	$FF8003	; sub side: bit 0 returns Word RAM to the main CPU
MAIN_MEMORY_MODE	equ	$A12003	; main side: bit 1 hands Word RAM to the sub CPU
SUB_WORD_RAM	equ	$080000	; Word RAM (2 Mbit mode) as the sub CPU sees it
CD_SECTORS_PER_CLUSTER	equ	128
CD_SECTOR_BYTES	equ	$800
CD_SP_SIZE	equ	$7000	; what the disc header announces; the BIOS loads no more
CD_SECURITY_SLOT_SIZE	equ	$600	; room for the longest regional security code ($584 bytes)

	org	0
	obj	$1FFE00
cd_disc_header:
	dc.b	'SEGADISCSYSTEM  '
	dc.b	'TARNWICK   ',0
	dc.w	$0100,$0001
	dc.b	'CINOSCD    ',0
	dc.w	0,0
	dc.l	$800,$800,0,0
	dc.l	$20000,CD_SP_SIZE,0,0
	dc.b	'10061993'
	dcb.b	$100-$58,' '
; The console's standard header; the compiler writes the title over the two name fields.
	dc.b	'SEGA MEGA DRIVE '
	dc.b	'(C)TWK  2026.JAN'
	dc.b	'Tarnwick Game Sega CD ISO                       '
	dc.b	'Tarnwick Game Sega CD ISO                       '
	dc.b	'GM MK-4407 -00  '
	dc.b	'J               '
	dcb.b	$1F0-$1A0,' '
	dc.b	'U               '

; The security-code slot: a real CD BIOS boots only a disc whose IP starts with its region's
; security code. That code is the console maker's and is not part of this runtime: the compiler
; copies the user's own file here (setting SecurityCode, option --security-code) and fills the
; rest of the slot with nop instructions, so that the code runs on into the boot program below.
; Without a file the slot stays zero.
cd_security_slot:
	ds.b	CD_SECURITY_SLOT_SIZE

; Main-CPU boot program: shows "Loading..!", hands Word RAM to the sub CPU, shakes hands with
; the sub program (which loads cluster 1 into Word RAM meanwhile) and starts the BASIC program.
cd_boot_main:
	move.w	#$2700,sr
	movea.l	#$01000000,sp
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	#$491E0003,VDP_CTRL
	lea	@loading(pc),a0
	moveq	#10-1,d0
@text:
	moveq	#0,d1
	move.b	(a0)+,d1
	move.w	d1,VDP_DATA
	dbra	d0,@text
	bset	#1,MAIN_MEMORY_MODE
	move.b	#'R',MCOMMW
@wait_go:
	cmpi.b	#'G',MCOMMR
	bne.s	@wait_go
	move.b	#'Q',MCOMMW
@wait_loaded:
	cmpi.b	#'Q',MCOMMR
	bne.s	@wait_loaded
	jmp	$200000
@loading:
	dc.b	'Loading..!'
cd_boot_main_end:
	ds.b	$20000-(cd_boot_main_end-cd_disc_header)
	objend

; ---------------------------------------------------------------------------------------------
; Sub-CPU program, loaded by the BIOS to $6000 of the sub CPU's program RAM. The module header
; names the module; at its start offset ($20) the BIOS reads a table of word offsets, each
; measured from the table: init, main, level-2 interrupt and user-call routines, then 0.
; ---------------------------------------------------------------------------------------------
	obj	$6000
cd_sub_program:
	dc.b	'MAINPOOPER  '
	dc.w	0,0
	dc.l	0
	dc.l	131072
	dc.l	cd_sub_entries-cd_sub_program
	dc.l	0
cd_sub_entries:
	dc.w	cd_sub_init-cd_sub_entries
	dc.w	cd_sub_main-cd_sub_entries
	dc.w	cd_sub_level2-cd_sub_entries
	dc.w	cd_sub_user-cd_sub_entries
	dc.w	0

cd_sub_init:
cd_sub_level2:
cd_sub_user:
	rts

; Start-up: the signature "W"/"B", the handshake with the main boot program and the load of
; cluster 1; then the command loop serves the main CPU for as long as the disc runs.
cd_sub_main:
	andi.b	#$FA,SUB_MEMORY_MODE
	move.b	#'W',SCOMMW
	move.b	#'B',SCOMMW+1
@wait_ready:
	cmpi.b	#'R',SCOMMR
	bne.s	@wait_ready
	move.b	#'G',SCOMMW
@wait_idle:
	cmpi.b	#'Q',SCOMMR
	bne.s	@wait_idle
	moveq	#1,d0
	bsr	cd_sub_read_cluster
	move.b	#'Q',SCOMMW

cd_sub_command_loop:
	cmpi.b	#'P',SCOMMR
	bne.s	cd_sub_command_loop
	move.w	SCOMMR+2,d0
	lea	cd_sub_commands(pc),a0
@find:
	move.w	(a0)+,d1
	beq.s	@unknown
	cmp.w	d1,d0
	beq.s	@found
	addq.w	#2,a0
	bra.s	@find
@found:
	lea	cd_sub_commands(pc),a1
	adda.w	(a0),a1
	jmp	(a1)
@unknown:
	move.b	#'Q',SCOMMW
	bra.s	cd_sub_command_loop

; A command has been served: wait for the main CPU's "Q", answer it, take the next command.
cd_sub_command_done:
	cmpi.b	#'Q',SCOMMR
	bne.s	cd_sub_command_done
	move.b	#'Q',SCOMMW
	bra.s	cd_sub_command_loop

; Command word, then the handler's offset from the table.
cd_sub_commands:
	dc.w	'CA',cd_sub_play_once-cd_sub_commands
	dc.w	'CB',cd_sub_play_repeat-cd_sub_commands
	dc.w	'CC',cd_sub_stop-cd_sub_commands
	dc.w	'CD',cd_sub_load-cd_sub_commands
	dc.w	0

; "CA" track: play the track once (a0 points at the track word).
cd_sub_play_once:
	move.b	#'P',SCOMMW
	lea	SCOMMR+4,a0
	move.w	#BIOS_MSCPLAY1,d0
	jsr	CD_BIOS
	bra.s	cd_sub_command_done

; "CB" track: play the track over and over.
cd_sub_play_repeat:
	move.b	#'P',SCOMMW
	lea	SCOMMR+4,a0
	move.w	#BIOS_MSCPLAYR,d0
	jsr	CD_BIOS
	bra.s	cd_sub_command_done

; "CC": stop playing.
cd_sub_stop:
	move.b	#'P',SCOMMW
	move.w	#BIOS_MSCSTOP,d0
	jsr	CD_BIOS
	bra.s	cd_sub_command_done

; "CD" cluster: stop the music, load the cluster into Word RAM and hand it to the main CPU.
cd_sub_load:
	move.w	#BIOS_MSCSTOP,d0
	jsr	CD_BIOS
	move.l	SCOMMR+4,d0
	bsr	cd_sub_read_cluster
	move.b	#'P',SCOMMW
	bra.s	cd_sub_command_done

; d0 = cluster: its 128 sectors (a cluster is 2^7 sectors) into Word RAM, then Word RAM back to the main CPU.
cd_sub_read_cluster:
	lsl.l	#7,d0
	move.l	#CD_SECTORS_PER_CLUSTER,d1
	lea	SUB_WORD_RAM,a0
	bsr	readcd
	bset	#0,SUB_MEMORY_MODE
	rts

; readcd: d0 = first sector, d1 = number of sectors, a0 = destination. The packet lives on the
; stack: first sector and count (what ROMREAD reads), destination, header-buffer address, then
; the 4-byte header buffer. The CDC calls clear the carry when their step succeeded and set it
; while the sector is not ready. Each transfer writes one sector (2048 bytes) at the packet's
; destination, which then moves on by exactly that much.
READ_FIRST	equ	0
READ_COUNT	equ	4
READ_DESTINATION	equ	8
READ_HEADER	equ	12
READ_HEADER_BUFFER	equ	16
READ_PACKET_SIZE	equ	20

readcd:
	movem.l	d2/a2,-(sp)
	lea	-READ_PACKET_SIZE(sp),sp
	movea.l	sp,a2
	move.l	d0,READ_FIRST(a2)
	move.l	d1,READ_COUNT(a2)
	move.l	a0,READ_DESTINATION(a2)
	pea	READ_HEADER_BUFFER(a2)
	move.l	(sp)+,READ_HEADER(a2)
	move.l	d1,d2
	beq.s	@done
	move.w	#BIOS_CDCSTOP,d0
	jsr	CD_BIOS
	movea.l	a2,a0
	move.w	#BIOS_ROMREAD,d0
	jsr	CD_BIOS
@sector:
	move.w	#BIOS_CDCSTAT,d0
	jsr	CD_BIOS
	bcs.s	@sector
@wait_read:
	move.w	#BIOS_CDCREAD,d0
	jsr	CD_BIOS
	bcs.s	@wait_read
@wait_transfer:
	movea.l	READ_DESTINATION(a2),a0
	movea.l	READ_HEADER(a2),a1
	move.w	#BIOS_CDCTRN,d0
	jsr	CD_BIOS
	bcs.s	@wait_transfer
	move.w	#BIOS_CDCACK,d0
	jsr	CD_BIOS
	addi.l	#CD_SECTOR_BYTES,READ_DESTINATION(a2)
	addq.l	#1,READ_FIRST(a2)
	subq.l	#1,d2
	bne.s	@sector
@done:
	lea	READ_PACKET_SIZE(sp),sp
	movem.l	(sp)+,d2/a2
	rts
cd_sub_program_end:

; The BIOS loads only the $7000 bytes the disc header announces: the first padding line fails
; (a negative count) when the program is larger, rather than giving a disc that loads half of it.
	ds.b	CD_SP_SIZE-(cd_sub_program_end-cd_sub_program) ; sub-CPU program larger than the SP size ($7000) in the disc header
	ds.b	$20000-CD_SP_SIZE
	objend

; ---------------------------------------------------------------------------------------------
; Cluster 1: the BASIC program's head at $200000, a short branch to the cold entry and at
; $200002 the branch to the warm entry that LOADSCD of another program jumps to.
; ---------------------------------------------------------------------------------------------
	obj	$200000
__START_CODE_:
__initialize_reset_start:
	bra.s	__initialize_reset
	bra.w	__cd_warm_entry

__initialize_reset:
	move.w	#$2700,sr
	movea.l	#$01000000,sp
	move.b	#'Q',MCOMMW
	bsr	reset_reset_vectors
	jmp	__init_start

__cd_warm_entry:
	move.w	#$2700,sr
	bsr	reset_reset_vectors
	movea.l	#$01000000,sp
	jmp	segacd_jump_in_program
	endif

