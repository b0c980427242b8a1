; ---------------------------------------------------------------------------------------------
; Colours, tiles and sprites.
; ---------------------------------------------------------------------------------------------

; d0 = VDP VRAM-write command for the VRAM byte address in d0 (low 16 bits).
vram_write_command:
	andi.l	#$FFFF,d0
	lsl.l	#2,d0
	lsr.w	#2,d0
	swap	d0
	ori.l	#$40000000,d0
	rts

; a0 = colour words, d0 = count, d1 = first entry: each word is written doubled (the built-in
; chart holds colours at half intensity).
load_colors:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d2/a0,-(sp)
	move.w	#$8F02,VDP_CTRL
	moveq	#0,d2
	move.w	d1,d2
	add.w	d2,d2
	swap	d2
	ori.l	#$C0000000,d2
	move.l	d2,VDP_CTRL
	bra.s	@count
@next:
	move.w	(a0)+,d2
	add.w	d2,d2
	move.w	d2,VDP_DATA
@count:
	dbra	d0,@next
	movem.l	(sp)+,d0-d2/a0
	move.w	(sp)+,sr
	rts

; a0 = one-bit glyphs (8 bytes each, most significant bit leftmost), d0 = count, d1 = VRAM byte
; address: each set bit becomes colour 1, each clear bit colour 0.
load_tiles_1bit:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d4/a0-a1,-(sp)
	move.w	d0,d3
	move.w	d1,d0
	bsr	vram_write_command
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	lea	one_bit_nibbles(pc),a1
	mulu	#8,d3
	bra.s	@count
@row:
	moveq	#0,d0
	move.b	(a0)+,d0
	move.w	d0,d4
	lsr.w	#4,d4
	add.w	d4,d4
	move.w	(a1,d4.w),VDP_DATA
	andi.w	#$0F,d0
	add.w	d0,d0
	move.w	(a1,d0.w),VDP_DATA
@count:
	subq.l	#1,d3
	bpl.s	@row
	movem.l	(sp)+,d0-d4/a0-a1
	move.w	(sp)+,sr
	rts

; Four pixels of one-bit data as four nibbles of colour 0 or 1.
one_bit_nibbles:
	dc.w	$0000,$0001,$0010,$0011,$0100,$0101,$0110,$0111
	dc.w	$1000,$1001,$1010,$1011,$1100,$1101,$1110,$1111

; All 80 sprite-table entries free (bit 15 of word 1) and chained 1, 2, ..., 79, 0.
sprites_init:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d1,-(sp)
	move.w	#$8F02,VDP_CTRL
	move.l	#$6C000002,VDP_CTRL
	move.w	#$8001,d1
	moveq	#79-1,d0
@entry:
	move.w	#0,VDP_DATA
	move.w	d1,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	addq.w	#1,d1
	dbra	d0,@entry
	move.w	#0,VDP_DATA
	move.w	#$8000,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	movem.l	(sp)+,d0-d1
	move.w	(sp)+,sr
	rts

; Heap arguments: the statements append words (or longs) at a5 and pass the last argument in
; d0; each routine takes them back from a5 downwards, so a5 ends where it was before.

; d0 = VDP VRAM-write command for cell (column d1, row d0) of the graphics plane. Uses nothing else.
; Column and row wrap inside the plane as the VDP's own address arithmetic does, so a cell off
; the plane never lands in another table: 64 x 64 cells for planes A and B, 64 x 32 for the
; window (its name table at $B000 ends where plane A's begins).
gfx_cell_command:
	move.w	d1,-(sp)
	andi.l	#$3F,d0
	lsl.w	#6,d0
	andi.w	#$3F,d1
	add.w	d1,d0
	add.w	d0,d0
	move.w	(sp)+,d1
	btst	#0,GFX_PLANE+3
	bne.s	@plane
	andi.w	#$0FFF,d0
@plane:
	swap	d0
	add.l	GFX_PLANE,d0
	rts

; d0 = VDP command (write) for sprite d0's entry word at byte offset d1 (0, 2, 4 or 6).
sprite_command:
	andi.l	#$7F,d0
	lsl.w	#3,d0
	add.w	d1,d0
	addi.w	#$AC00,d0
	bra	vram_write_command

; Heap: source address (long), palette, first entry; d0 = count. Words written as they are.
load_colors2:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d2/a0,-(sp)
	move.w	-(a5),d1
	move.w	-(a5),d2
	movea.l	-(a5),a0
	lsl.w	#4,d2
	add.w	d1,d2
	add.w	d2,d2
	andi.l	#$7F,d2
	swap	d2
	ori.l	#$C0000000,d2
	move.w	#$8F02,VDP_CTRL
	move.l	d2,VDP_CTRL
	bra.s	@count
@next:
	move.w	(a0)+,VDP_DATA
@count:
	dbra	d0,@next
	movem.l	(sp)+,d0-d2/a0
	move.w	(sp)+,sr
	rts

; Heap: palette, entry, step, delay; d0 = number of steps. Each step waits `delay` frames and
; adds (brighten) or subtracts (darken) the step from the colour word as one 16-bit number.
; The waits run with the caller's interrupt mask and auto-increment 2, so that the program's
; VBLANK routine (music, timers, printing) goes on during a fade.
brightenpallette:
	moveq	#0,d1
	bra.s	fade_colour
darkenpallette:
	moveq	#1,d1
fade_colour:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d6,-(sp)
	move.l	d0,d6
	move.l	d1,d5
	moveq	#0,d4
	move.w	-(a5),d4
	move.w	-(a5),d3
	move.w	-(a5),d1
	move.w	-(a5),d2
	lsl.w	#4,d2
	add.w	d1,d2
	add.w	d2,d2
	andi.l	#$7F,d2
	swap	d2
	bra.s	@count
@step:
	move.w	#$8F02,VDP_CTRL
	move.w	28(sp),sr
	move.l	d4,d0
	bsr	delay
	move.w	#$2700,sr
	move.w	#$8F00,VDP_CTRL
	move.l	d2,d0
	ori.w	#$0020,d0
	move.l	d0,VDP_CTRL
	move.w	VDP_DATA,d0
	tst.b	d5
	bne.s	@darken
	add.w	d3,d0
	bra.s	@write
@darken:
	sub.w	d3,d0
@write:
	move.l	d2,d1
	ori.l	#$C0000000,d1
	move.l	d1,VDP_CTRL
	move.w	d0,VDP_DATA
@count:
	dbra	d6,@step
	move.w	#$8F02,VDP_CTRL
	clr.b	(a5)
	movem.l	(sp)+,d0-d6
	move.w	(sp)+,sr
	rts

; a0 = patterns (32 bytes each), d0 = count, d1 = VRAM byte address; only the low words of d0
; and d1 count (the compiled statement leaves other bits in their upper halves).
load_tiles:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d1/a0,-(sp)
	moveq	#0,d1
	move.w	d0,d1
	move.w	6(sp),d0
	bsr	vram_write_command
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	lsl.l	#3,d1
	bra.s	@count
@long:
	move.l	(a0)+,VDP_DATA
@count:
	subq.l	#1,d1
	bpl.s	@long
	movem.l	(sp)+,d0-d1/a0
	move.w	(sp)+,sr
	rts

; Heap: pattern, column; d0 = row. The cell gets pattern + COLOR.
drawtile:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d2,-(sp)
	move.w	-(a5),d1
	move.w	-(a5),d2
	add.w	COLOR,d2
	bsr	gfx_cell_command
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d2,VDP_DATA
	movem.l	(sp)+,d0-d2
	move.w	(sp)+,sr
	rts

; Heap: column; d0 = row. d2 = the cell word.
readtile:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d1,-(sp)
	move.w	-(a5),d1
	bsr	gfx_cell_command
	subi.l	#$40000000,d0
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	moveq	#0,d2
	move.w	VDP_DATA,d2
	movem.l	(sp)+,d0-d1
	move.w	(sp)+,sr
	rts

; Heap: map address (long), base pattern, column, row, width; d0 = height. One map byte a cell,
; row after row; each cell gets byte + base pattern + COLOR. aload_map leaves cells under a
; zero byte untouched; cload_map (heap: first pattern, column, row, width) fills the rectangle
; with consecutive patterns.
load_map:
	moveq	#0,d1
	bra.s	draw_map
aload_map:
	moveq	#1,d1
	bra.s	draw_map
cload_map:
	moveq	#2,d1
draw_map:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d7/a0-a1,-(sp)
	move.w	d1,d7
	move.w	d0,d6
	move.w	-(a5),d5
	move.w	-(a5),d4
	movea.w	-(a5),a1
	move.w	-(a5),d3
	add.w	COLOR,d3
	cmpi.w	#2,d7
	beq.s	@size
	movea.l	-(a5),a0
@size:
	move.w	#$8F02,VDP_CTRL
	bra.s	@rows
@row:
	move.w	d4,d0
	move.w	a1,d1
	bsr	gfx_cell_command
	move.l	d0,d2
	move.l	d2,VDP_CTRL
	move.w	d5,d1
	bra.s	@cells
@cell:
	cmpi.w	#2,d7
	beq.s	@consecutive
	moveq	#0,d0
	move.b	(a0)+,d0
	bne.s	@pattern
	cmpi.w	#1,d7
	bne.s	@pattern
	bsr.s	map_next_cell
	move.l	d2,VDP_CTRL
	bra.s	@cells
@pattern:
	add.w	d3,d0
	move.w	d0,VDP_DATA
	bsr.s	map_next_cell
	bra.s	@cells
@consecutive:
	move.w	d3,VDP_DATA
	addq.w	#1,d3
	bsr.s	map_next_cell
@cells:
	dbra	d1,@cell
	addq.w	#1,d4
@rows:
	dbra	d6,@row
	movem.l	(sp)+,d0-d7/a0-a1
	move.w	(sp)+,sr
	rts

; d2 = the VDP command of the next cell of the row. Past the plane's right edge the row goes on
; at column 0 of the same row, and the VDP address is set there (uses d0).
map_next_cell:
	addi.l	#$00020000,d2
	move.l	d2,d0
	swap	d0
	andi.w	#$007E,d0
	bne.s	@same_row
	subi.l	#$00800000,d2
	move.l	d2,VDP_CTRL
@same_row:
	rts

; Heap: vertical size - 1 (0..3); d0 = horizontal size in cells (1..4). Takes the first free
; sprite-table entry (bit 15 of word 1), sets its size and returns its number in d2; with all
; 80 in use, the sprite-limit screen.
sprites_add:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d1/d3,-(sp)
	subq.w	#1,d0
	andi.w	#3,d0
	lsl.w	#2,d0
	move.w	-(a5),d1
	andi.w	#3,d1
	or.w	d1,d0
	move.w	#$8F08,VDP_CTRL
	move.l	#$2C020002,VDP_CTRL
	moveq	#0,d2
@scan:
	move.w	VDP_DATA,d3
	bmi.s	@free
	addq.w	#1,d2
	cmpi.w	#80,d2
	blo.s	@scan
	move.w	#$8F02,VDP_CTRL
	lea	msg_spritelimit,a0
	jmp	vector_do
@free:
	andi.w	#$00FF,d3
	lsl.w	#8,d0
	or.w	d0,d3
	move.w	d2,d0
	moveq	#2,d1
	bsr	sprite_command
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d3,VDP_DATA
	movem.l	(sp)+,d0-d1/d3
	move.w	(sp)+,sr
	rts

; d0 = sprite: the entry is freed (y, attributes and x cleared; the link kept).
sprites_kill:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d2,-(sp)
	moveq	#0,d1
	bsr	sprite_command
	move.l	d0,d2
	addi.l	#$00020000-$40000000,d0
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	VDP_DATA,d1
	andi.w	#$00FF,d1
	ori.w	#$8000,d1
	move.l	d2,VDP_CTRL
	move.w	#0,VDP_DATA
	move.w	d1,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	movem.l	(sp)+,d0-d2
	move.w	(sp)+,sr
	rts

; d0 = sprite: y and x set to 0.
hide_spritess:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d1,-(sp)
	moveq	#0,d1
	bsr	sprite_command
	move.w	#$8F06,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#$8F02,VDP_CTRL
	movem.l	(sp)+,d0-d1
	move.w	(sp)+,sr
	rts

; Heap: sprite, pattern word; d0 = palette. Attribute word = pattern word + palette x $2000.
propsprite:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d2,-(sp)
	andi.w	#3,d0
	ror.w	#3,d0
	add.w	-(a5),d0
	move.w	d0,d2
	move.w	-(a5),d0
	moveq	#4,d1
	bsr	sprite_command
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d2,VDP_DATA
	movem.l	(sp)+,d0-d2
	move.w	(sp)+,sr
	rts

; Heap: sprite, x; d0 = y.
movesprite:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d3,-(sp)
	move.w	d0,d2
	move.w	-(a5),d3
	move.w	-(a5),d0
	moveq	#0,d1
	bsr	sprite_command
	move.w	#$8F06,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d2,VDP_DATA
	move.w	d3,VDP_DATA
	move.w	#$8F02,VDP_CTRL
	movem.l	(sp)+,d0-d3
	move.w	(sp)+,sr
	rts

; Heap: sprite, dx; d0 = dy. Each coordinate is kept to 10 bits.
shiftsprite:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	movem.l	d0-d4,-(sp)
	move.w	d0,d2
	move.w	-(a5),d3
	move.w	-(a5),d0
	moveq	#0,d1
	bsr	sprite_command
	move.l	d0,d4
	subi.l	#$40000000,d0
	move.w	#$8F06,VDP_CTRL
	move.l	d0,VDP_CTRL
	add.w	VDP_DATA,d2
	add.w	VDP_DATA,d3
	andi.w	#$3FF,d2
	andi.w	#$3FF,d3
	move.l	d4,VDP_CTRL
	move.w	d2,VDP_DATA
	move.w	d3,VDP_DATA
	move.w	#$8F02,VDP_CTRL
	movem.l	(sp)+,d0-d4
	move.w	(sp)+,sr
	rts

; d0 = sprite: d2 = its x (getspriteposx) or y (getspriteposy) word.
getspriteposx:
	movem.l	d0-d1,-(sp)
	moveq	#6,d1
	bra.s	sprite_word
getspriteposy:
	movem.l	d0-d1,-(sp)
	moveq	#0,d1
sprite_word:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	bsr	sprite_command
	subi.l	#$40000000,d0
	move.w	#$8F02,VDP_CTRL
	move.l	d0,VDP_CTRL
	moveq	#0,d2
	move.w	VDP_DATA,d2
	move.w	(sp)+,sr
	movem.l	(sp)+,d0-d1
	rts

; Heap: first line; d0 = last line. Waits for the first line, then watches the sprite-collision
; flag until the last line: d2 = the line the collision was seen on, else 0. A line above 255,
; which the 8-bit vertical counter never shows, gives 0 at once instead of waiting for ever.
sprites_collision:
	movem.l	d0-d1,-(sp)
	move.w	-(a5),d1
	moveq	#0,d2
	cmpi.w	#255,d1
	bhi.s	@done
	cmpi.w	#255,d0
	bhi.s	@done
@first:
	cmp.b	$C00008,d1
	bne.s	@first
@watch:
	move.w	VDP_CTRL,d2
	btst	#5,d2
	bne.s	@hit
	cmp.b	$C00008,d0
	bne.s	@watch
	moveq	#0,d2
	bra.s	@done
@hit:
	moveq	#0,d2
	move.b	$C00008,d2
@done:
	movem.l	(sp)+,d0-d1
	rts

; Scrolling: d0 = amount (or value), d2 = byte offset in VSRAM or in the H-scroll table; both
; tables hold plane A's word and then plane B's, so SCROLL_PLANE (0 or 2) is added to the offset.
; The caller's interrupt mask is put back at the end, but interrupts stay masked between the
; VDP command and its data: a VBLANK routine that prints or draws would otherwise move the VDP
; address there, and the scroll value would land in the text.
vscroll_up:
	movem.l	d1-d3,-(sp)
	moveq	#1,d3
	bra.s	vscroll_apply
vscroll_down:
	movem.l	d1-d3,-(sp)
	moveq	#2,d3
	bra.s	vscroll_apply
vscroll_up_abs:
	movem.l	d1-d3,-(sp)
	moveq	#0,d3
; The VSRAM word at d2 + SCROLL_PLANE, changed as d3 says (see scroll_apply).
vscroll_apply:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	add.w	SCROLL_PLANE,d2
	andi.l	#$7E,d2
	swap	d2
	move.l	d2,d1
	ori.w	#$0010,d1
	ori.l	#$40000010,d2
	bsr.s	scroll_apply
	move.w	(sp)+,sr
	movem.l	(sp)+,d1-d3
	rts

hscroll_left:
	movem.l	d1-d3,-(sp)
	moveq	#2,d3
	bra.s	hscroll_apply
hscroll_right:
	movem.l	d1-d3,-(sp)
	moveq	#1,d3
	bra.s	hscroll_apply
hscroll_right_abs:
	movem.l	d1-d3,-(sp)
	moveq	#0,d3
; The H-scroll word at $A800 + d2 + SCROLL_PLANE, kept inside the 1 KB table (a line past its
; end must not reach the sprite table right after it), changed as d3 says.
hscroll_apply:
	move.w	sr,-(sp)
	move.w	#$2700,sr
	move.l	d0,-(sp)
	move.w	d2,d0
	add.w	SCROLL_PLANE,d0
	andi.w	#$03FE,d0
	addi.w	#$A800,d0
	bsr	vram_write_command
	move.l	d0,d2
	move.l	d0,d1
	subi.l	#$40000000,d1
	move.l	(sp)+,d0
	bsr.s	scroll_apply
	move.w	(sp)+,sr
	movem.l	(sp)+,d1-d3
	rts

; d1 = read command, d2 = write command of one scroll word, d0 = amount; d3 = 0: the word
; becomes d0, 1: d0 is added to it, 2: d0 is subtracted from it (16-bit arithmetic). Uses d1.
scroll_apply:
	move.w	#$8F02,VDP_CTRL
	tst.b	d3
	beq.s	@set
	move.l	d1,VDP_CTRL
	move.w	VDP_DATA,d1
	cmpi.b	#1,d3
	bne.s	@subtract
	add.w	d0,d1
	bra.s	@write
@subtract:
	sub.w	d0,d1
	bra.s	@write
@set:
	move.w	d0,d1
@write:
	move.l	d2,VDP_CTRL
	move.w	d1,VDP_DATA
	rts
