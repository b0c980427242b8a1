; Sprites: the sprite table's entries, their links, positions and collisions.
; Called by generated code: sprites_init, sprites_add, sprites_kill, hide_spritess, propsprite,
; movesprite, shiftsprite, getspriteposx, getspriteposy, sprites_collision; the optimised code
; calls the fast paths propsprite_fast, movesprite_fast, shiftsprite_fast and collision_fast.
; Heap arguments: the statements append words (or longs) at a5 and pass the last argument in
; d0; each routine takes them back from a5 downwards, so a5 ends where it was before.
; Fast paths: the arguments in registers (the low words count), no nested call, and no write of
; the auto-increment, which every routine leaves at 2: each VDP access is one word at an address
; of its own. They change only their argument registers, and mask interrupts around each
; sequence of port accesses only (the interrupt routines use the VDP too). They leave the
; argument words at a5 as the heap routines find them (free heap space, but the work RAM of
; both builds of a program then stays the same).

; All 80 sprite-table entries free (bit 15 of word 1) and chained 1, 2, ..., 79, 0.
sprites_init:
	irq_mask
	movem.l	d0-d1,-(sp)
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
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
	irq_restore
	rts

; d0 = VDP command (write) for sprite d0's entry word at byte offset d1 (0, 2, 4 or 6).
sprite_command:
	andi.l	#$7F,d0
	lsl.w	#3,d0
	add.w	d1,d0
	addi.w	#$AC00,d0
	bra	vram_write_command

; Heap: vertical size - 1 (0..3); d0 = horizontal size in cells (1..4). Takes the first free
; sprite-table entry (bit 15 of word 1), sets its size and returns its number in d2; with all
; 80 in use, the sprite-limit screen.
sprites_add:
	irq_mask
	movem.l	d0-d1/d3,-(sp)
	subq.w	#1,d0
	andi.w	#3,d0
	lsl.w	#2,d0
	move.w	-(a5),d1
	andi.w	#3,d1
	or.w	d1,d0
	move.w	#VDP_REG_AUTOINC+8,VDP_CTRL
	move.l	#$2C020002,VDP_CTRL
	moveq	#0,d2
@scan:
	move.w	VDP_DATA,d3
	bmi.s	@free
	addq.w	#1,d2
	cmpi.w	#80,d2
	blo.s	@scan
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	lea	msg_spritelimit,a0
	jmp	vector_do
@free:
	andi.w	#$00FF,d3
	lsl.w	#8,d0
	or.w	d0,d3
	move.w	d2,d0
	moveq	#2,d1
	bsr	sprite_command
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	d3,VDP_DATA
	movem.l	(sp)+,d0-d1/d3
	irq_restore
	rts

; d0 = sprite: the entry is freed (y, attributes and x cleared; the link kept).
sprites_kill:
	irq_mask
	movem.l	d0-d2,-(sp)
	moveq	#0,d1
	bsr	sprite_command
	move.l	d0,d2
	addi.l	#$00020000-$40000000,d0
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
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
	irq_restore
	rts

; d0 = sprite: y and x set to 0.
hide_spritess:
	irq_mask
	movem.l	d0-d1,-(sp)
	moveq	#0,d1
	bsr	sprite_command
	move.w	#VDP_REG_AUTOINC+6,VDP_CTRL
	move.l	d0,VDP_CTRL
	move.w	#0,VDP_DATA
	move.w	#0,VDP_DATA
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	movem.l	(sp)+,d0-d1
	irq_restore
	rts

; Heap: sprite, pattern word; d0 = palette. Attribute word = pattern word + palette x $2000.
propsprite:
	irq_mask
	movem.l	d0-d2,-(sp)
	andi.w	#3,d0
	ror.w	#3,d0
	add.w	-(a5),d0
	move.w	d0,d2
	move.w	-(a5),d0
	moveq	#4,d1
	bsr	sprite_command
	move.w	d2,d1
	bsr	vram_write_word
	movem.l	(sp)+,d0-d2
	irq_restore
	rts

; Heap: sprite, x; d0 = y: d2 = y, d3 = x, d0 = the write command of the sprite's y word, and
; auto-increment 6 (from y to x). Uses d1.
sprite_position_args:
	move.w	d0,d2
	move.w	-(a5),d3
	move.w	-(a5),d0
	moveq	#0,d1
	bsr	sprite_command
	move.w	#VDP_REG_AUTOINC+6,VDP_CTRL
	rts

; Heap: sprite, x; d0 = y.
movesprite:
	irq_mask
	movem.l	d0-d4,-(sp)
	bsr.s	sprite_position_args
	bra.s	sprite_position_write

; Heap: sprite, dx; d0 = dy. Each coordinate is kept to 10 bits.
shiftsprite:
	irq_mask
	movem.l	d0-d4,-(sp)
	bsr.s	sprite_position_args
	move.l	d0,d4
	subi.l	#$40000000,d0
	move.l	d0,VDP_CTRL
	add.w	VDP_DATA,d2
	add.w	VDP_DATA,d3
	andi.w	#$3FF,d2
	andi.w	#$3FF,d3
	move.l	d4,d0
; Stack as movesprite and shiftsprite leave it: writes y = d2 and x = d3 at the command d0.
sprite_position_write:
	move.l	d0,VDP_CTRL
	move.w	d2,VDP_DATA
	move.w	d3,VDP_DATA
	move.w	#VDP_REG_AUTOINC+2,VDP_CTRL
	movem.l	(sp)+,d0-d4
	irq_restore
	rts

; d0 = sprite: d2 = its x (getspriteposx) or y (getspriteposy) word.
getspriteposx:
	moveq	#6,d2
	bra.s	sprite_word
getspriteposy:
	moveq	#0,d2
sprite_word:
	movem.l	d0-d1,-(sp)
	move.w	d2,d1
	irq_mask
	bsr	sprite_command
	bsr	vram_read_word
	irq_restore
	movem.l	(sp)+,d0-d1
	rts

; Heap: first line; d0 = last line. Waits for the first line, then watches the sprite-collision
; flag until the last line: d2 = the line the collision was seen on, else 0. A line above 255,
; which the 8-bit vertical counter never shows, gives 0 at once instead of waiting for ever.
sprites_collision:
	movem.l	d0-d1,-(sp)
	move.w	-(a5),d1
	bsr.s	collision_lines
	movem.l	(sp)+,d0-d1
	rts

; d1 = first line, d0 = last line: d2 as sprites_collision gives it. Keeps d0 and d1.
collision_fast:
	move.w	d1,(a5)
collision_lines:
	moveq	#0,d2
	cmpi.w	#255,d1
	bhi.s	@done
	cmpi.w	#255,d0
	bhi.s	@done
@first:
	cmp.b	VDP_HV_COUNTER,d1
	bne.s	@first
@watch:
	move.w	VDP_CTRL,d2
	btst	#5,d2
	bne.s	@hit
	cmp.b	VDP_HV_COUNTER,d0
	bne.s	@watch
	moveq	#0,d2
	bra.s	@done
@hit:
	moveq	#0,d2
	move.b	VDP_HV_COUNTER,d2
@done:
	rts

; d1 = sprite: d1 = the VDP write command of the sprite's y word (the sprite kept to 7 bits, as
; sprite_command does). Uses nothing else.
sprite_fast_command	macro
	andi.w	#$7F,d1
	lsl.w	#3,d1
	addi.w	#$6C00,d1
	swap	d1
	move.w	#2,d1
	endm

; d1 = sprite, d2 = x, d0 = y: the sprite's y and x words. Changes d1.
movesprite_fast:
	move.w	d1,(a5)
	move.w	d2,2(a5)
	sprite_fast_command
	irq_mask
	move.l	d1,VDP_CTRL
	move.w	d0,VDP_DATA
	addi.l	#$00060000,d1
	move.l	d1,VDP_CTRL
	move.w	d2,VDP_DATA
	irq_restore
	rts

; d1 = sprite, d2 = dx, d0 = dy: y and x moved, each kept to 10 bits. Changes d0-d2.
shiftsprite_fast:
	move.w	d1,(a5)
	move.w	d2,2(a5)
	sprite_fast_command
	subi.l	#$40000000,d1
	irq_mask
	move.l	d1,VDP_CTRL
	add.w	VDP_DATA,d0
	addi.l	#$00060000,d1
	move.l	d1,VDP_CTRL
	add.w	VDP_DATA,d2
	andi.w	#$3FF,d0
	andi.w	#$3FF,d2
	addi.l	#$40000000-$00060000,d1
	move.l	d1,VDP_CTRL
	move.w	d0,VDP_DATA
	addi.l	#$00060000,d1
	move.l	d1,VDP_CTRL
	move.w	d2,VDP_DATA
	irq_restore
	rts

; d1 = sprite, d2 = pattern word, d0 = palette: attribute word = pattern word + palette x $2000.
; Changes d0 and d1.
propsprite_fast:
	move.w	d1,(a5)
	move.w	d2,2(a5)
	andi.w	#3,d0
	ror.w	#3,d0
	add.w	d2,d0
	sprite_fast_command
	addi.l	#$00040000,d1
	irq_mask
	move.l	d1,VDP_CTRL
	move.w	d0,VDP_DATA
	irq_restore
	rts
