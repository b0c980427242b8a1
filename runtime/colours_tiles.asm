; Colours (palette loads and fades), tile patterns and the cells of the planes.
; Called by generated code: load_colors2, brightenpallette, darkenpallette, load_tiles, drawtile,
; readtile, load_map, aload_map, cload_map; the optimised code calls the fast paths
; drawtile_fast, readtile_fast, load_map_fast and aload_map_fast.
; Heap arguments: the statements append words (or longs) at a5 and pass the last argument in
; d0; each routine takes them back from a5 downwards, so a5 ends where it was before.
; Fast paths: the arguments in registers (the low words count), no nested call, and no write of
; the auto-increment, which every routine leaves at 2. They change only their argument
; registers, and mask interrupts around each sequence of port accesses only (the interrupt
; routines use the VDP too). They leave the argument words at a5 as the heap routines find
; them (free heap space, but the work RAM of both builds of a program then stays the same).

; d0 = VDP VRAM-write command for the VRAM byte address in d0 (low 16 bits).
vram_write_command:
	andi.l	#$FFFF,d0
	lsl.l	#2,d0
	lsr.w	#2,d0
	swap	d0
	ori.l	#$40000000,d0
	rts

; Writes the word d1 at the VDP write command d0, auto-increment 2.
vram_write_word:
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d1,VDP_DATA
	rts

; d2 = the VRAM word at the write command d0 (turned into a read command), auto-increment 2.
vram_read_word:
	subi.l	#$40000000,d0
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	moveq	#0,d2
	move.w	VDP_DATA,d2
	rts

; d2 = the CRAM address of entry d1 of palette d2 in the high word, low word zero: the caller
; adds the bits of a read ($20 in the low word) or write ($C0000000) command.
cram_entry_address:
	lsl.w	#4,d2
	add.w	d1,d2
	add.w	d2,d2
	andi.l	#$7F,d2
	swap	d2
	rts

; a0 = colour words, d0 = count, d1 = first entry: each word is written doubled (the built-in
; chart holds colours at half intensity).
load_colors:
	irq_mask
	movem.l	d0-d2/a0,-(sp)
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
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
	irq_restore
	rts

; Heap: source address (long), palette, first entry; d0 = count. Words written as they are.
load_colors2:
	irq_mask
	movem.l	d0-d2/a0,-(sp)
	move.w	-(a5),d1
	move.w	-(a5),d2
	movea.l	-(a5),a0
	bsr.s	cram_entry_address
	ori.l	#$C0000000,d2
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d2,VDP_CTRL
	bra.s	@count
@next:
	move.w	(a0)+,VDP_DATA
@count:
	dbra	d0,@next
	movem.l	(sp)+,d0-d2/a0
	irq_restore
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
	irq_mask
	movem.l	d0-d6,-(sp)
	move.l	d0,d6
	move.l	d1,d5
	moveq	#0,d4
	move.w	-(a5),d4
	move.w	-(a5),d3
	move.w	-(a5),d1
	move.w	-(a5),d2
	bsr	cram_entry_address
	bra.s	@count
@step:
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.w	28(sp),sr
	move.l	d4,d0
	bsr	delay
	move.w	#$2700,sr
	move.w	#VDP_REG_AUTOINC,VDP_CTRL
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
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	clr.b	(a5)
	movem.l	(sp)+,d0-d6
	irq_restore
	rts

; a0 = one-bit glyphs (8 bytes each, most significant bit leftmost), d0 = count, d1 = VRAM byte
; address: each set bit becomes colour 1, each clear bit colour 0.
load_tiles_1bit:
	irq_mask
	movem.l	d0-d4/a0-a1,-(sp)
	move.w	d0,d3
	move.w	d1,d0
	bsr	vram_write_command
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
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
	irq_restore
	rts

; Four pixels of one-bit data as four nibbles of colour 0 or 1.
one_bit_nibbles:
	dc.w	$0000,$0001,$0010,$0011,$0100,$0101,$0110,$0111
	dc.w	$1000,$1001,$1010,$1011,$1100,$1101,$1110,$1111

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

; a0 = patterns (32 bytes each), d0 = count, d1 = VRAM byte address; only the low words of d0
; and d1 count (the compiled statement leaves other bits in their upper halves).
load_tiles:
	irq_mask
	movem.l	d0-d1/a0,-(sp)
	moveq	#0,d1
	move.w	d0,d1
	move.w	6(sp),d0
	bsr	vram_write_command
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	lsl.l	#3,d1
	bra.s	@count
@long:
	move.l	(a0)+,VDP_DATA
@count:
	subq.l	#1,d1
	bpl.s	@long
	movem.l	(sp)+,d0-d1/a0
	irq_restore
	rts

; Heap: pattern, column; d0 = row. The cell gets pattern + COLOR.
drawtile:
	irq_mask
	movem.l	d0-d2,-(sp)
	move.w	-(a5),d1
	move.w	-(a5),d2
	add.w	COLOR,d2
	bsr	gfx_cell_command
	move.w	d2,d1
	bsr	vram_write_word
	movem.l	(sp)+,d0-d2
	irq_restore
	rts

; Heap: column; d0 = row. d2 = the cell word.
readtile:
	irq_mask
	movem.l	d0-d1,-(sp)
	move.w	-(a5),d1
	bsr	gfx_cell_command
	bsr	vram_read_word
	movem.l	(sp)+,d0-d1
	irq_restore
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
	irq_mask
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
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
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
	irq_restore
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

; d0 = row, d2 = column: d0 = the VDP write command of that cell of the graphics plane, wrapped
; as gfx_cell_command wraps it. Changes d2 (its low word counts, d0's too).
gfx_cell_fast	macro
	andi.w	#$3F,d0
	lsl.w	#6,d0
	andi.w	#$3F,d2
	add.w	d2,d0
	add.w	d0,d0
	btst	#0,GFX_PLANE+3
	bne.s	@plane\@
	andi.w	#$0FFF,d0
@plane\@:
	swap	d0
	clr.w	d0
	add.l	GFX_PLANE,d0
	endm

; d1 = pattern, d2 = column, d0 = row: the cell gets pattern + COLOR. Changes d0-d2.
drawtile_fast:
	move.w	d1,(a5)
	move.w	d2,2(a5)
	gfx_cell_fast
	add.w	COLOR,d1
	irq_mask
	move.l	d0,VDP_CTRL
	move.w	d1,VDP_DATA
	irq_restore
	rts

; d1 = column, d0 = row: d2 = the cell word. Changes d0.
readtile_fast:
	move.w	d1,(a5)
	move.w	d1,d2
	gfx_cell_fast
	subi.l	#$40000000,d0
	moveq	#0,d2
	irq_mask
	move.l	d0,VDP_CTRL
	move.w	VDP_DATA,d2
	irq_restore
	rts

; a0 = map bytes, d1 = base pattern, d2 = column, d3 = row, d4 = width, d5 = height: the map
; as load_map (load_map_fast) or aload_map (aload_map_fast) draws it, the cell address worked
; out once a row and interrupts masked while a row is written. Changes d0-d5 and a0.
load_map_fast:
	moveq	#0,d0
	bra.s	draw_map_fast
aload_map_fast:
	moveq	#1,d0
draw_map_fast:
	move.l	a0,(a5)
	move.w	d1,4(a5)
	move.w	d2,6(a5)
	move.w	d3,8(a5)
	move.w	d4,10(a5)
	movem.l	d6-d7/a1,-(sp)
	movea.w	d0,a1
	add.w	COLOR,d1
	bra	@rows
@row:
	move.w	d2,d7
	move.w	d3,d0
	gfx_cell_fast
	move.w	d7,d2
	move.l	d0,d6
	move.w	d4,d7
	irq_mask
	move.l	d6,VDP_CTRL
	bra.s	@cells
@cell:
	moveq	#0,d0
	move.b	(a0)+,d0
	bne.s	@pattern
	cmpa.w	#0,a1
	beq.s	@pattern
	addi.l	#$00020000,d6
	move.l	d6,d0
	swap	d0
	andi.w	#$007E,d0
	bne.s	@skip
	subi.l	#$00800000,d6
@skip:
	move.l	d6,VDP_CTRL
	bra.s	@cells
; Past the plane's right edge the row goes on at column 0 of the same row (as map_next_cell).
@pattern:
	add.w	d1,d0
	move.w	d0,VDP_DATA
	addi.l	#$00020000,d6
	move.l	d6,d0
	swap	d0
	andi.w	#$007E,d0
	bne.s	@cells
	subi.l	#$00800000,d6
	move.l	d6,VDP_CTRL
@cells:
	dbra	d7,@cell
	irq_restore
	addq.w	#1,d3
@rows:
	dbra	d5,@row
	movem.l	(sp)+,d6-d7/a1
	rts
