; Drives the string heap and conversion routines the way generated code calls them and records
; each result as a 32-byte entry from RESULTS: the heap text from HEAPSTART (up to 27 bytes and
; its zero) and, in the last long, a5 minus HEAPSTART; numbers go in the entry's first long.
RESULTS	equ	$FF8000
DATA_RAM	equ	$FF9000
COPY_DEST	equ	$FF9800
	bra	driver_main

record_string:
	movem.l	d0/a0-a1,-(a7)
	movea.l	a4,a1
	movea.l	#HEAPSTART,a0
	moveq	#26,d0
@copy	move.b	(a0)+,(a1)+
	dbeq	d0,@copy
	move.l	a5,d0
	subi.l	#HEAPSTART,d0
	move.l	d0,28(a4)
	lea	32(a4),a4
	movem.l	(a7)+,d0/a0-a1
	rts

record_long:
	move.l	d0,(a4)
	lea	32(a4),a4
	rts

fresh_heap:
	movea.l	#HEAPSTART,a5
	clr.b	(a5)
	rts

push_hello:
	move.l	#txt_hello,a0
	jmp	push_string

driver_main:
	movea.l	#RESULTS,a4
; 0: "A" + "B"
	bsr	fresh_heap
	move.l	#txt_a,a0
	jsr	push_string
	move.l	#txt_b,a0
	jsr	push_string
	bsr	record_string
; 1-3: LEFT$("HELLO", 2 / 0 / 9)
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#2,d0
	jsr	strings_left
	bsr	record_string
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#0,d0
	jsr	strings_left
	bsr	record_string
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#9,d0
	jsr	strings_left
	bsr	record_string
; 4-6: RIGHT$("HELLO", 2 / 9 / 0)
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#2,d0
	jsr	strings_right
	bsr	record_string
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#9,d0
	jsr	strings_right
	bsr	record_string
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#0,d0
	jsr	strings_right
	bsr	record_string
; 7: MID$("HELLO", 1, 3)
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#1,d0
	move.l	d0,d7
	moveq	#3,d0
	jsr	strings_mid_1
	bsr	record_string
; 8: MID$("HELLO", 3, 9) + "B"
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#3,d7
	moveq	#9,d0
	jsr	strings_mid_1
	move.l	#txt_b,a0
	jsr	push_string
	bsr	record_string
; 9: MID$("HELLO", 5, 2)
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#5,d7
	moveq	#2,d0
	jsr	strings_mid_1
	bsr	record_string
; 10: MID$("HELLO", 1, 0)
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#1,d7
	moveq	#0,d0
	jsr	strings_mid_1
	bsr	record_string
; 11: MID$("HELLO", 2) + "B"
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#2,d0
	jsr	strings_mid_dsg1
	move.l	#txt_b,a0
	jsr	push_string
	bsr	record_string
; 12: MID$("HELLO", 7)
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	moveq	#7,d0
	jsr	strings_mid_dsg1
	bsr	record_string
; 13: "AB" + MID$("HELLO", 1, 2)
	bsr	fresh_heap
	move.l	#txt_ab,a0
	jsr	push_string
	move.l	a5,a2
	bsr	push_hello
	moveq	#1,d7
	moveq	#2,d0
	jsr	strings_mid_1
	bsr	record_string
; 14-15: STRING$(3, "Z"), "A" + STRING$(0, "Z")
	bsr	fresh_heap
	move.l	a5,a2
	move.l	#txt_z,a0
	jsr	push_string
	move.b	(a2),d7
	move.l	a2,a5
	moveq	#3,d0
	jsr	strings_string
	bsr	record_string
	bsr	fresh_heap
	move.l	#txt_a,a0
	jsr	push_string
	move.l	a5,a2
	move.l	#txt_z,a0
	jsr	push_string
	move.b	(a2),d7
	move.l	a2,a5
	moveq	#0,d0
	jsr	strings_string
	bsr	record_string
; 16-17: HEX$(&h1234ABCD), HEX$(0)
	bsr	fresh_heap
	move.l	#$1234ABCD,d0
	jsr	strings_hex
	bsr	record_string
	bsr	fresh_heap
	moveq	#0,d0
	jsr	strings_hex
	bsr	record_string
; 18: BIN$(&h80000005)
	bsr	fresh_heap
	move.l	#$80000005,d0
	jsr	strings_bin
	bsr	record_string
; 19-22: STR$ of 0, 65535, 4294967295, 1000000000
	bsr	fresh_heap
	moveq	#0,d0
	jsr	l_to_string
	bsr	record_string
	bsr	fresh_heap
	move.l	#65535,d0
	jsr	l_to_string
	bsr	record_string
	bsr	fresh_heap
	moveq	#-1,d0
	jsr	l_to_string
	bsr	record_string
	bsr	fresh_heap
	move.l	#1000000000,d0
	jsr	l_to_string
	bsr	record_string
; 23-24: "AB" + STR$(907): the text, then a2 - HEAPSTART (the first digit)
	bsr	fresh_heap
	move.l	#txt_ab,a0
	jsr	push_string
	move.l	#907,d0
	jsr	l_to_string
	bsr	record_string
	move.l	a2,d0
	subi.l	#HEAPSTART,d0
	bsr	record_long
; 25-34: VAL of "1,234", "0", "65535", "4294967295", "" (value, then the heap after it)
	move.l	#txt_val1,a0
	bsr	val_case
	move.l	#txt_val2,a0
	bsr	val_case
	move.l	#txt_val3,a0
	bsr	val_case
	move.l	#txt_val4,a0
	bsr	val_case
	move.l	#txt_empty,a0
	bsr	val_case
; 35: RIGHT$("HELLO", VAL("2")) with the outer mark kept across the argument
	bsr	fresh_heap
	move.l	a5,a2
	bsr	push_hello
	move.l	a2,-(a7)
	move.l	a5,a2
	move.l	#txt_two,a0
	jsr	push_string
	jsr	string_to_long
	move.l	(a7)+,a2
	clr.l	d0
	move.w	d2,d0
	jsr	strings_right
	bsr	record_string
; 36-37: "AB" + LEN("HELLO") leaves "AB": the text, then the length
	bsr	fresh_heap
	move.l	#txt_ab,a0
	jsr	push_string
	move.l	a5,a2
	bsr	push_hello
	jsr	strings_length
	bsr	record_string
	move.l	d2,d0
	bsr	record_long
; 38: LEN("")
	bsr	fresh_heap
	move.l	a5,a2
	move.l	#txt_empty,a0
	jsr	push_string
	jsr	strings_length
	move.l	d2,d0
	bsr	record_long
; 39-46: comparisons: condition codes (low 4 bits of SR), then a5 - HEAPSTART
	move.l	#txt_abc,a0
	move.l	#txt_abc,a1
	bsr	compare_case
	move.l	#txt_abc,a0
	move.l	#txt_abd,a1
	bsr	compare_case
	move.l	#txt_abd,a0
	move.l	#txt_abc,a1
	bsr	compare_case
	move.l	#txt_ab,a0
	move.l	#txt_abc,a1
	bsr	compare_case
; 47: popstring copies the heap string to a variable and empties the heap
	bsr	fresh_heap
	move.l	#txt_ab,a0
	jsr	push_string
	move.l	#txt_b,a0
	jsr	push_string
	move.l	a4,a0
	jsr	popstring
	move.l	a5,d0
	subi.l	#HEAPSTART,d0
	move.l	d0,28(a4)
	lea	32(a4),a4
; 48-50: a heap moved up by 2048 (as inside a vertical-blank routine): the inner string is the
; one consumed and the outer one survives
	bsr	fresh_heap
	move.l	#txt_hello,a0
	jsr	push_string
	adda.l	#2048,a5
	clr.b	(a5)
	move.w	#2048+5,(HEAP_OFFSET)
	move.l	#txt_ab,a0
	jsr	push_string
	move.l	a4,a0
	jsr	popstring
	move.l	a5,d0
	subi.l	#HEAPSTART,d0
	move.l	d0,28(a4)
	lea	32(a4),a4
	move.l	#txt_abc,a0
	jsr	push_string
	clr.b	(a5)+
	move.l	a5,a1
	move.l	#txt_abc,a0
	jsr	push_string
	moveq	#0,d0
	jsr	str_cmp
	seq	d0
	bsr	record_long
	clr.w	(HEAP_OFFSET)
	movea.l	#HEAPSTART+5,a5
	bsr	record_string
; 51-54: WRITE / READ / READ$ of a string through a6
	movea.l	#DATA_RAM,a6
	bsr	fresh_heap
	move.l	#txt_hello,a0
	jsr	push_string
	jsr	pushdatastring
	move.l	a6,d0
	subi.l	#DATA_RAM,d0
	bsr	record_long
	movea.l	#DATA_RAM,a6
	move.l	a4,a0
	jsr	popdatastring
	move.l	a6,d0
	subi.l	#DATA_RAM,d0
	move.l	d0,28(a4)
	lea	32(a4),a4
	movea.l	#DATA_RAM,a6
	bsr	fresh_heap
	move.l	#txt_a,a0
	jsr	push_string
	jsr	popdatastring_toheap
	move.l	#txt_b,a0
	jsr	push_string
	bsr	record_string
	move.l	a6,d0
	subi.l	#DATA_RAM,d0
	bsr	record_long
; 55-58: allign_heap from an odd and an even a5, allign_heap2 from odd and even
	bsr	fill_heap
	movea.l	#HEAPSTART+3,a5
	jsr	allign_heap
	bsr	record_heap_bytes
	bsr	fill_heap
	movea.l	#HEAPSTART+2,a5
	jsr	allign_heap
	bsr	record_heap_bytes
	bsr	fill_heap
	movea.l	#HEAPSTART+3,a5
	jsr	allign_heap2
	bsr	record_heap_bytes
	bsr	fill_heap
	movea.l	#HEAPSTART+2,a5
	jsr	allign_heap2
	bsr	record_heap_bytes
; 59-61: pushinteger of 0, 65535, 120 (no zero written after the digits)
	bsr	fill_heap
	moveq	#0,d0
	jsr	pushinteger
	bsr	record_heap_bytes
	bsr	fill_heap
	move.l	#$1FFFF,d0
	jsr	pushinteger
	bsr	record_heap_bytes
	bsr	fill_heap
	moveq	#120,d0
	jsr	pushinteger
	bsr	record_heap_bytes
; 62: the last 16 digits of BIN$(&h80000005)
	bsr	fresh_heap
	move.l	a5,a2
	move.l	#$80000005,d0
	jsr	strings_bin
	moveq	#16,d0
	jsr	strings_right
	bsr	record_string
; 63-66: ASCW("AB") and ASCL&("ABCD") after "X" (an odd start): the value, then the heap
	bsr	fresh_heap
	move.l	#txt_x,a0
	jsr	push_string
	move.l	a5,a2
	move.l	#txt_ab,a0
	jsr	push_string
	jsr	strings_ascw
	move.l	d2,d0
	bsr	record_long
	bsr	record_string
	bsr	fresh_heap
	move.l	#txt_x,a0
	jsr	push_string
	move.l	a5,a2
	move.l	#txt_abcd,a0
	jsr	push_string
	jsr	strings_ascl
	move.l	d2,d0
	bsr	record_long
	bsr	record_string
	move.l	#$600D600D,(RESULTS+$FF0)
	bra	driver_end

; VAL(text at a0) after "AB": the value, then the heap ("AB" with a5 back on its end)
val_case:
	bsr	fresh_heap
	move.l	a0,-(a7)
	move.l	#txt_ab,a0
	jsr	push_string
	move.l	(a7)+,a0
	move.l	a5,a2
	jsr	push_string
	jsr	string_to_long
	move.l	d2,d0
	bsr	record_long
	bra	record_string

; left string a0 on the heap, right string a1, compared as generated code does
compare_case:
	move.l	a1,-(a7)
	bsr	fresh_heap
	jsr	push_string
	clr.b	(a5)+
	move.l	(a7)+,a0
	move.l	a5,a1
	jsr	push_string
	jsr	str_cmp
	move.w	sr,d0
	andi.l	#$0F,d0
	bsr	record_long
	move.l	a5,d0
	subi.l	#HEAPSTART,d0
	bra	record_long

fill_heap:
	movea.l	#HEAPSTART,a0
	moveq	#7,d0
@fill	move.l	#$FFFFFFFF,(a0)+
	dbra	d0,@fill
	movea.l	#HEAPSTART,a5
	rts

; the first 16 heap bytes as they are, and a5 - HEAPSTART
record_heap_bytes:
	movea.l	#HEAPSTART,a0
	movea.l	a4,a1
	moveq	#3,d0
@copy	move.l	(a0)+,(a1)+
	dbra	d0,@copy
	move.l	a5,d0
	subi.l	#HEAPSTART,d0
	move.l	d0,28(a4)
	lea	32(a4),a4
	rts

txt_hello:	dc.b	'HELLO',0
txt_a:	dc.b	'A',0
txt_b:	dc.b	'B',0
txt_ab:	dc.b	'AB',0
txt_z:	dc.b	'Z',0
txt_two:	dc.b	'2',0
txt_abc:	dc.b	'ABC',0
txt_abd:	dc.b	'ABD',0
txt_abcd:	dc.b	'ABCD',0
txt_x:	dc.b	'X',0
txt_val1:	dc.b	'1,234',0
txt_val2:	dc.b	'0',0
txt_val3:	dc.b	'65535',0
txt_val4:	dc.b	'4294967295',0
txt_empty:	dc.b	0
	even
driver_end:
