; ---------------------------------------------------------------------------------------------
; Text console: characters, numbers, strings, cursor, scrolling, on-screen input.
; The screen is 38 x 26 characters; text cell (x, y) is plane cell (x + 1, y + 1) of the plane
; TEXT_PLANE names. Routines that program the VDP mask interrupts while they do and put back
; the interrupt mask they found.
; Called by generated code: print_c, print_cr, print_tab, popdisplay, print_w, print_l,
; puts_print_w, puts_print_l, puts_popdisplay, screen_cls, string_input, string_input2.
; ---------------------------------------------------------------------------------------------

; d0 = VDP write command for the cursor's cell. Preserves all other registers.
calc_cursor:
	move.l	d1,-(sp)
	moveq	#0,d0
	move.b	CURSORY,d0
	addq.w	#1,d0
	lsl.w	#6,d0
	moveq	#0,d1
	move.b	CURSORX,d1
	add.w	d1,d0
	addq.w	#1,d0
	add.w	d0,d0
	swap	d0
	add.l	TEXT_PLANE,d0
	move.l	(sp)+,d1
	rts

; Writes the character in d0's low byte at the cursor and advances; wraps at column 38.
; Preserves d0 and d1.
print_c:
	irq_mask
	movem.l	d0-d1,-(sp)
	moveq	#0,d1
	move.b	d0,d1
	add.w	COLOR,d1
	bsr	calc_cursor
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d1,VDP_DATA
	movem.l	(sp)+,d0-d1
	addq.b	#1,CURSORX
	cmpi.b	#38,CURSORX
	beq.s	@wrap
	irq_restore
	rts
@wrap:
	irq_restore
	bra	print_cr

; Column 0 of the next row; moving past row 25 scrolls the text plane up one row by a VRAM copy
; (plane rows 2..27 onto rows 1..26) and stays on row 25. Preserves all registers.
print_cr:
	irq_mask
	clr.b	CURSORX
	addq.b	#1,CURSORY
	cmpi.b	#26,CURSORY
	bne.s	@done
	movem.l	d0-d1,-(sp)
	move.b	#25,CURSORY
	move.w	#VDP_REG_AUTOINC+1,VDP_CTRL
	move.w	#VDP_REG_DMALEN_LOW,VDP_CTRL
	move.w	#VDP_REG_DMALEN_HIGH+$0D,VDP_CTRL
	move.w	#VDP_REG_DMASRC_LOW,VDP_CTRL
	bsr	text_plane_base
	lsr.w	#8,d0
	addq.b	#1,d0
	ori.w	#VDP_REG_DMASRC_MID,d0
	move.w	d0,VDP_CTRL
	move.w	#VDP_REG_DMASRC_HIGH+$C0,VDP_CTRL
	move.l	#$C08000C0,d0
	add.l	TEXT_PLANE,d0
	move.l	d0,VDP_CTRL
	bsr	wait_dma
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	movem.l	(sp)+,d0-d1
@done:
	irq_restore
	rts

; d0 = VRAM byte address of the text plane, taken from its write command TEXT_PLANE. Uses d1.
text_plane_base:
	move.l	TEXT_PLANE,d0
	move.l	d0,d1
	swap	d1
	andi.w	#$3FFF,d1
	andi.w	#3,d0
	ror.w	#2,d0
	or.w	d1,d0
	andi.l	#$FFFF,d0
	rts

; Next tab stop (multiples of 8); from column 32 on, the next line instead. Uses d0.
print_tab:
	move.b	CURSORX,d0
	andi.b	#$F8,d0
	addq.b	#8,d0
	cmpi.b	#38,d0
	bhs	print_cr
	move.b	d0,CURSORX
	rts

; Prints the zero-terminated text at a0; a0 ends after the zero.
print_z:
	move.l	d0,-(sp)
@next:
	move.b	(a0)+,d0
	beq.s	@done
	bsr	print_c
	bra.s	@next
@done:
	move.l	(sp)+,d0
	rts

; Prints the string built on the heap and frees the heap (a5 back at its base).
popdisplay:
	bsr	heap_reset
	move.l	a0,-(sp)
	movea.l	a5,a0
	bsr	print_z
	movea.l	(sp)+,a0
	rts

; Prints d0's low word, unsigned, in decimal at the cursor.
print_w:
	movem.l	d0-d2/a0-a1,-(sp)
	andi.l	#$FFFF,d0
	bra.s	print_number

; Prints d0, unsigned long, in decimal at the cursor, wrapping like print_c; interrupts stay
; masked while the digits go out.
print_l:
	movem.l	d0-d2/a0-a1,-(sp)
print_number:
	lea	-12(sp),sp
	bsr.s	number_digits
	irq_mask
@row:
	bsr	calc_cursor
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.b	CURSORX,d0
	bsr.s	vdp_text
	move.b	d0,CURSORX
	cmpi.b	#38,d0
	bne.s	@done
	bsr	print_cr
	tst.b	(a0)
	bne.s	@row
@done:
	irq_restore
	lea	12(sp),sp
	movem.l	(sp)+,d0-d2/a0-a1
	rts

; The decimal digits of d0 (unsigned), ended by a zero, into the 12 bytes the caller reserved on
; top of its stack; a0 on the first digit. Uses d0-d1 and a1.
number_digits:
	lea	4(sp),a1
	bsr	decimal_text
	clr.b	(a1)
	lea	4(sp),a0
	rts

; Writes the text at a0, each character plus COLOR, to the VDP data port until its zero (a0 past
; it) or until the column count in d0 reaches 38 (a0 on the next character). Uses d1-d2.
vdp_text:
	move.w	COLOR,d2
@next:
	moveq	#0,d1
	move.b	(a0)+,d1
	beq.s	@end
	add.w	d2,d1
	move.w	d1,VDP_DATA
	addq.b	#1,d0
	cmpi.b	#38,d0
	bne.s	@next
@end:
	rts

; PUTS forms: written at the VDP's current write address (set by the caller with auto-increment
; 2); the cursor is neither used nor moved and nothing wraps (ten digits never reach column 38).
puts_print_l:
	movem.l	d0-d2/a0-a1,-(sp)
	bra.s	puts_number
puts_print_w:
	movem.l	d0-d2/a0-a1,-(sp)
	andi.l	#$FFFF,d0
puts_number:
	lea	-12(sp),sp
	bsr.s	number_digits
	irq_mask
	moveq	#0,d0
	bsr.s	vdp_text
	irq_restore
	lea	12(sp),sp
	movem.l	(sp)+,d0-d2/a0-a1
	rts

; Writes the heap string at the VDP's current write address; frees the heap.
puts_popdisplay:
	irq_mask
	movem.l	d0/a0,-(sp)
	bsr	heap_reset
	movea.l	a5,a0
	move.w	COLOR,d0
@next:
	move.b	(a0)+,d0
	beq.s	@done
	move.w	d0,VDP_DATA
	bra.s	@next
@done:
	movem.l	(sp)+,d0/a0
	irq_restore
	rts

; Clears the text plane to blanks in the current COLOR by two DMA fills (character bytes, then
; attribute bytes) and puts the cursor at (0,0).
screen_cls:
	irq_mask
	move.l	d0,-(sp)
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	bsr	screen_cls_lengths
	move.l	TEXT_PLANE,d0
	addi.l	#$80,d0
	move.l	d0,VDP_CTRL
	move.w	#$2000,VDP_DATA
	bsr	wait_dma
	bsr	screen_cls_lengths
	move.l	TEXT_PLANE,d0
	addi.l	#$00010080,d0
	move.l	d0,VDP_CTRL
	move.w	COLOR,VDP_DATA
	bsr	wait_dma
	clr.w	CURSORX
	move.l	(sp)+,d0
	irq_restore
	rts

screen_cls_lengths:
	move.w	#VDP_REG_DMALEN_LOW+$FF,VDP_CTRL
	move.w	#VDP_REG_DMALEN_HIGH+6,VDP_CTRL
	move.w	#VDP_REG_DMASRC_LOW,VDP_CTRL
	move.w	#VDP_REG_DMASRC_MID,VDP_CTRL
	move.w	#VDP_REG_DMASRC_HIGH+$80,VDP_CTRL
	rts

; Zeroes the H-scroll table (DMA fill) and the 40 vertical scroll values.
screen_init_scroll:
	irq_mask
	move.l	d0,-(sp)
	move.w	#VDP_REG_AUTOINC+1,VDP_CTRL
	move.w	#VDP_REG_DMALEN_LOW,VDP_CTRL
	move.w	#VDP_REG_DMALEN_HIGH+4,VDP_CTRL
	move.w	#VDP_REG_DMASRC_LOW,VDP_CTRL
	move.w	#VDP_REG_DMASRC_MID,VDP_CTRL
	move.w	#VDP_REG_DMASRC_HIGH+$80,VDP_CTRL
	move.l	#$68000082,VDP_CTRL
	move.w	#0,VDP_DATA
	bsr	wait_dma
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	#$40000010,VDP_CTRL
	moveq	#40-1,d0
@vscroll:
	move.w	#0,VDP_DATA
	dbra	d0,@vscroll
	move.l	(sp)+,d0
	irq_restore
	rts

; Waits while a VDP DMA runs (status bit 1). Preserves d0.
wait_dma:
	move.l	d0,-(sp)
@busy:
	move.w	VDP_CTRL,d0
	btst	#1,d0
	bne.s	@busy
	move.l	(sp)+,d0
	rts

; ---------------------------------------------------------------------------------------------
; On-screen character pickers (INPUT, GETS): Up/Down choose the candidate, A takes it, B takes
; the last one back, Start ends. The text goes to a5 and ends with a zero byte, a5 on it.
; ---------------------------------------------------------------------------------------------
string_input:
	movem.l	d0-d7/a0-a4,-(sp)
	lea	picker_letters(pc),a3
	bra.s	picker
string_input2:
	movem.l	d0-d7/a0-a4,-(sp)
	lea	picker_digits(pc),a3
picker:
	movea.l	a5,a2
	moveq	#0,d6
@show:
	bsr	picker_show
@read:
	moveq	#0,d0
	bsr	joypad
	btst	#0,d2
	bne	@up
	btst	#1,d2
	bne	@down
	btst	#6,d2
	bne	@take
	btst	#4,d2
	bne	@back
	btst	#7,d2
	bne	@finish
	bra	@read
@up:
	addq.w	#1,d6
	tst.b	(a3,d6.w)
	bne	@again
	moveq	#0,d6
	bra	@again
@down:
	subq.w	#1,d6
	bpl	@again
@last:
	addq.w	#1,d6
	tst.b	1(a3,d6.w)
	bne	@last
	bra	@again
@take:
	move.b	(a3,d6.w),d0
	cmpi.b	#'_',d0
	bne	@store
	moveq	#' ',d0
@store:
	move.b	d0,(a5)+
	bsr	picker_put
	addq.b	#1,CURSORX
	cmpi.b	#38,CURSORX
	bne	@again
	bsr	print_cr
	bra	@again
@back:
	cmpa.l	a2,a5
	beq	@read
	moveq	#' ',d0
	bsr	picker_put
	move.b	-(a5),d0
	cmpi.b	#' ',d0
	bne	@lookup
	moveq	#'_',d0
@lookup:
	moveq	#0,d6
@search:
	cmp.b	(a3,d6.w),d0
	beq	@left
	addq.w	#1,d6
	tst.b	(a3,d6.w)
	bne	@search
	moveq	#0,d6
@left:
	tst.b	CURSORX
	beq	@previous_row
	subq.b	#1,CURSORX
	bra	@again
@previous_row:
	move.b	#37,CURSORX
	tst.b	CURSORY
	beq	@again
	subq.b	#1,CURSORY
@again:
	bsr	picker_show
	moveq	#10,d0
	bsr	delay
	bra	@read
@finish:
	clr.b	(a5)
	moveq	#' ',d0
	bsr	picker_put
	movem.l	(sp)+,d0-d7/a0-a4
	rts

; Shows the candidate (entry d6 of the set at a3) at the cursor.
picker_show:
	move.b	(a3,d6.w),d0
; Writes the character in d0 at the cursor cell without moving the cursor.
picker_put:
	irq_mask
	movem.l	d0-d1,-(sp)
	moveq	#0,d1
	move.b	d0,d1
	add.w	COLOR,d1
	bsr	calc_cursor
	bsr	vram_write_word
	movem.l	(sp)+,d0-d1
	irq_restore
	rts

picker_letters:
	dc.b	'_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',0
picker_digits:
	dc.b	'0123456789',0
	even
