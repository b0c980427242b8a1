; ---------------------------------------------------------------------------------------------
; Interrupt dispatch, exception screens, TRAP and breakpoint screens.
; Called by generated code: nothing (the vector table leads here).
; ---------------------------------------------------------------------------------------------

; Vertical blank (level 6): the sound driver's frame in programs that play music, then the
; program's VBLANK routine, if any, with its own heap area (interrupt_with_heap); the routine
; cannot move the main cursor.
__vblank:
	if def(SoundDriver)
	bsr	sound_frame
	endif
	tst.l	VBLANK_JUMP
	bne.s	@run
	rte
@run:
	movem.l	d0-d7/a0-a6,-(sp)
	move.w	CURSORX,-(sp)
	movea.l	VBLANK_JUMP,a0
	bsr.s	interrupt_with_heap
	move.w	(sp)+,CURSORX
	movem.l	(sp)+,d0-d7/a0-a6
	rte

; Horizontal blank (level 4) and external interrupt (level 2): the program's routine, if any,
; with every register kept and a heap area of its own like the vertical-blank routine's.
__hblank:
	tst.l	HBLANK_JUMP
	beq.s	interrupt_return
	movem.l	d0-d7/a0-a6,-(sp)
	movea.l	HBLANK_JUMP,a0
	bra.s	interrupt_call
__extint:
	tst.l	EXTINT_JUMP
	beq.s	interrupt_return
	movem.l	d0-d7/a0-a6,-(sp)
	movea.l	EXTINT_JUMP,a0
interrupt_call:
	bsr.s	interrupt_with_heap
	movem.l	(sp)+,d0-d7/a0-a6
interrupt_return:
	rte

; Runs the interrupt routine at a0 on a heap area of its own 2048 bytes above the interrupted
; one, at an even address since the program may be halfway through a string. HEAP_OFFSET tells
; the string routines and CALL where that area begins (a routine CALLed from an interrupt
; routine finds its arguments at HEAPSTART + HEAP_OFFSET) and is put back afterwards, so nested
; interrupts stack their areas. Uses d0 and a5; the caller keeps the registers.
interrupt_with_heap:
	move.l	a5,d0
	addi.l	#2048+1,d0
	andi.b	#$FE,d0
	movea.l	d0,a5
	clr.b	(a5)
	move.w	HEAP_OFFSET,-(sp)
	move.l	a5,d0
	subi.l	#HEAPSTART,d0
	move.w	d0,HEAP_OFFSET
	jsr	(a0)
	move.w	(sp)+,HEAP_OFFSET
	rts

; ---------------------------------------------------------------------------------------------
; Fatal exceptions: each handler names its message and shows the reset screen.
; ---------------------------------------------------------------------------------------------
vector_buserror:
	lea	msg_buserror(pc),a0
	bra	vector_do
vector_addresserror:
	lea	msg_addresserror(pc),a0
	bra	vector_do
vector_addresserror_or_illegalinstr:
	lea	msg_addressinstr(pc),a0
	bra	vector_do
vector_illegalinstr:
	lea	msg_illegalinstr(pc),a0
	bra	vector_do
vector_dividezero:
	lea	msg_dividezero(pc),a0
	bra	vector_do
vector_chk:
	lea	msg_chk(pc),a0
	bra	vector_do
vector_trapv:
	lea	msg_trapv(pc),a0
	bra	vector_do
vector_privilegeviolation:
	lea	msg_privilege(pc),a0
	bra	vector_do
vector_trace:
	lea	msg_trace(pc),a0
	bra	vector_do
vector_line1010:
	lea	msg_line1010(pc),a0
	bra	vector_do
vector_line1111:
	lea	msg_line1111(pc),a0
	bra	vector_do

; The fatal-message screen (a0 = message): the message on the line below the text area, the
; display on, then Start restarts the program. Interrupts stay off and the stack and heap are
; set afresh, so a fault caused by a wild a7 or a5 still reaches its message.
vector_do:
	move.w	#$2700,sr
	movea.l	#$01000000,sp
	lea	HEAPSTART,a5
	move.w	#$001A,CURSORX
	bsr	print_z
	bsr	display_on
	moveq	#0,d0
	bsr	waitpadup
@poll:
	moveq	#0,d0
	bsr	joypad
	btst	#7,d2
	beq.s	@poll
	jmp	__initialize_reset

; Switches the display on (VDP register 1 with its display bit), leaving the other mode bits.
display_on:
	move.l	d0,-(sp)
	moveq	#0,d0
	move.b	VDP_MODE2,d0
	ori.b	#$40,d0
	ori.w	#VDP_REG_MODE2,d0
	move.w	d0,VDP_CTRL
	move.l	(sp)+,d0
	rts

; ---------------------------------------------------------------------------------------------
; TRAP #1 .. #15: a message the program can resume from (Start) or restart on (C). Every
; register is kept, so the program goes on as if nothing happened.
; ---------------------------------------------------------------------------------------------
vector_trap1:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#1,d7
	bra	trap_screen
vector_trap2:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#2,d7
	bra	trap_screen
vector_trap3:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#3,d7
	bra	trap_screen
vector_trap4:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#4,d7
	bra	trap_screen
vector_trap5:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#5,d7
	bra	trap_screen
vector_trap6:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#6,d7
	bra	trap_screen
vector_trap7:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#7,d7
	bra	trap_screen
vector_trap8:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#8,d7
	bra	trap_screen
vector_trap9:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#9,d7
	bra	trap_screen
vector_trap10:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#10,d7
	bra	trap_screen
vector_trap11:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#11,d7
	bra	trap_screen
vector_trap12:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#12,d7
	bra	trap_screen
vector_trap13:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#13,d7
	bra	trap_screen
vector_trap14:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#14,d7
	bra	trap_screen
vector_trap15:
	movem.l	d0-d7/a0-a6,-(sp)
	moveq	#15,d7
	bra	trap_screen

; d7 = trap number; the registers are on the stack above the exception frame.
trap_screen:
	move.w	#$2700,sr
	move.w	CURSORX,-(sp)
	move.w	#$001A,CURSORX
	lea	msg_trap(pc),a0
	bsr	print_z
	moveq	#0,d0
	move.w	d7,d0
	bsr	print_w
	cmpi.w	#10,d7
	bhs.s	@two_digits
	moveq	#' ',d0
	bsr	print_c
@two_digits:
	lea	msg_trap_keys(pc),a0
	bsr	print_z
	bsr	display_on
	bra	resumable_wait

; Breakpoint (TRAP #0 followed by a long holding the source line number).
braekpoin:
	move.w	#$2700,sr
	movem.l	d0-d7/a0-a6,-(sp)
	move.w	CURSORX,-(sp)
	move.w	#$001A,CURSORX
	lea	msg_breakpoint(pc),a0
	bsr	print_z
	bsr	display_on
	movea.l	2+60+2(sp),a0
	move.l	(a0)+,d0
	move.l	a0,2+60+2(sp)
	bsr	print_l
	move.w	#$171A,CURSORX
	lea	msg_breakpoint_keys(pc),a0
	bsr	print_z
	bra	resumable_wait

; Stack: the saved cursor word, d0-d7/a0-a6, the exception frame. Start returns to the program
; with the message line blanked and the cursor put back; C restarts the program.
resumable_wait:
	moveq	#0,d0
	bsr	waitpadup
@poll:
	moveq	#0,d0
	bsr	joypad
	btst	#7,d2
	bne.s	@resume
	btst	#5,d2
	beq.s	@poll
	jmp	__initialize_reset
@resume:
	move.w	#$001A,CURSORX
	bsr	calc_cursor
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	moveq	#37-1,d1
@blank:
	move.w	COLOR,VDP_DATA
	dbra	d1,@blank
	move.w	(sp)+,CURSORX
	movem.l	(sp)+,d0-d7/a0-a6
	rte

; Messages: 24 characters of text, then the key hint.
msg_buserror:
	dc.b	'68K Bus Error           (START:reset)',0
msg_addresserror:
	dc.b	'68K Address Error       (START:reset)',0
msg_addressinstr:
	dc.b	'68K Address/Instr Error (START:reset)',0
msg_illegalinstr:
	dc.b	'68K Illegal Instruction (START:reset)',0
msg_dividezero:
	dc.b	'68K Divide by Zero      (START:reset)',0
msg_chk:
	dc.b	'68K CHK Instruction     (START:reset)',0
msg_trapv:
	dc.b	'68K TRAPV Instruction   (START:reset)',0
msg_privilege:
	dc.b	'68K Privilege Violation (START:reset)',0
msg_trace:
	dc.b	'68K TRACE               (START:reset)',0
msg_line1010:
	dc.b	'68K Line 1010 Emulator  (START:reset)',0
msg_line1111:
	dc.b	'68K Line 1111 Emulator  (START:reset)',0
msg_spritelimit:
	dc.b	'SPRITE LIMIT REACHED    (START:reset)',0
msg_trap:
	dc.b	'68K TRAP #',0
msg_trap_keys:
	dc.b	'  (START:return, C:reset)',0
msg_breakpoint:
	dc.b	'BREAKPOINT-Line: ',0
msg_breakpoint_keys:
	dc.b	'(START:return)',0
	even
