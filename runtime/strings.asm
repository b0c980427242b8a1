; String heap routines, comparisons and number conversions.
; a5 is the heap pointer: the string under construction ends in a zero byte and a5 points at it.
; Called by generated code: push_string, popstring, str_cmp, strings_length, strings_ascw,
; strings_ascl, strings_left, strings_right, strings_mid_1, strings_mid_dsg1, strings_string,
; strings_hex, strings_bin, l_to_string, string_to_long, allign_heap, allign_heap2,
; pushdatastring, popdatastring, popdatastring_toheap.

; a5 = base of the current string heap (flags unchanged). The base is computed in a4 and moved
; to a5 in one instruction, so a5 points into the heap at every instruction: an interrupt routine
; arriving in between builds its strings above a valid a5.
heap_reset:
	pea	(a4)
	movea.l	#HEAPSTART,a4
	adda.w	(HEAP_OFFSET),a4
	movea.l	a4,a5
	movea.l	(a7)+,a4
	rts

; Appends the text at a0 to the heap; a0 ends past the source zero, a5 on the new terminator.
; Two bytes a turn: a branch not taken is cheaper than one taken.
push_string:
@copy	move.b	(a0)+,(a5)+
	beq.s	@end
	move.b	(a0)+,(a5)+
	bne.s	@copy
@end	subq.l	#1,a5
	rts

; Copies the heap string, zero included, to a0; a5 back at the heap base (kept in a4 meanwhile,
; as heap_reset finds it).
popstring:
	move.l	a4,-(a7)
	movea.l	#HEAPSTART,a4
	adda.w	(HEAP_OFFSET),a4
	movea.l	a4,a5
@copy	move.b	(a5)+,(a0)+
	beq.s	@end
	move.b	(a5)+,(a0)+
	bne.s	@copy
@end	movea.l	a4,a5
	movea.l	(a7)+,a4
	rts

; Compares the string at a1 with the heap string: flags of (a1 byte - heap byte) at the first
; difference, or Z set after a common zero. a5 back at the heap base.
str_cmp:
	bsr.s	heap_reset
@next	cmpm.b	(a5)+,(a1)+
	bne.s	@done
	tst.b	-1(a1)
	bne.s	@next
@done	bra.s	heap_reset

; d2 = length of the string at a2 (a2 ends past its zero). The string is dropped from the heap:
; a5 goes back to its start, where a zero ends whatever was built before it.
strings_length:
	movea.l	a2,a5
	moveq	#-1,d2
@count	addq.l	#1,d2
	tst.b	(a2)+
	bne.s	@count
	clr.b	(a5)
	rts

; d2 = the first two bytes of the string at a2 as a word, read one at a time since a2 may be
; odd; the string is dropped from the heap like the one ASC reads.
strings_ascw:
	moveq	#0,d2
	move.b	(a2),d2
	lsl.w	#8,d2
	move.b	1(a2),d2
	movea.l	a2,a5
	clr.b	(a5)
	rts

; d2 = the first four bytes of the string at a2 as a long, read one at a time; the string is
; dropped from the heap.
strings_ascl:
	move.b	(a2),d2
	lsl.w	#8,d2
	move.b	1(a2),d2
	swap	d2
	move.b	2(a2),d2
	lsl.w	#8,d2
	move.b	3(a2),d2
	movea.l	a2,a5
	clr.b	(a5)
	rts

; Keeps the first d0 characters of the string at a2; a5 on its terminator.
strings_left:
	move.l	d0,-(a7)
	movea.l	a2,a5
@scan	tst.b	(a5)
	beq.s	@done
	tst.l	d0
	beq.s	@cut
	addq.l	#1,a5
	subq.l	#1,d0
	bra.s	@scan
@cut	clr.b	(a5)
@done	move.l	(a7)+,d0
	rts

; Keeps the last d0 characters of the string from a2 to a5 (moved down to a2); the whole
; string when d0 is not below its length. a5 on the terminator.
strings_right:
	movem.l	d1/a0,-(a7)
	move.l	a5,d1
	sub.l	a2,d1
	cmp.l	d1,d0
	bhs.s	@whole
	movea.l	a5,a0
	suba.l	d0,a0
	movea.l	a2,a5
@copy	move.b	(a0)+,(a5)+
	bne.s	@copy
	subq.l	#1,a5
@whole	clr.b	(a5)
	movem.l	(a7)+,d1/a0
	rts

; Substring of the string from a2 to a5: d0 characters from zero-based position d7, moved down
; to a2 and ended early by the string's end. a5 on the result's terminator.
strings_mid_1:
	movem.l	d0-d1/a0,-(a7)
	move.l	a5,d1
	sub.l	a2,d1
	movea.l	a2,a5
	tst.l	d0
	beq.s	@done
	cmp.l	d1,d7
	bhs.s	@done
	lea	0(a2,d7.l),a0
@copy	move.b	(a0)+,d1
	beq.s	@done
	move.b	d1,(a5)+
	subq.l	#1,d0
	bne.s	@copy
@done	clr.b	(a5)
	movem.l	(a7)+,d0-d1/a0
	rts

; The rest of the string from a2 to a5 from zero-based position d0, moved down to a2: the
; substring above with as many characters as a long can count (the string's zero ends it).
strings_mid_dsg1:
	movem.l	d0/d7,-(a7)
	move.l	d0,d7
	moveq	#-1,d0
	bsr.s	strings_mid_1
	movem.l	(a7)+,d0/d7
	rts

; Appends d0 copies of the character in d7, then a zero; a5 on it.
strings_string:
	move.l	d0,-(a7)
@next	tst.l	d0
	beq.s	@done
	move.b	d7,(a5)+
	subq.l	#1,d0
	bra.s	@next
@done	clr.b	(a5)
	move.l	(a7)+,d0
	rts

; Appends d0 as eight upper-case hexadecimal digits, then a zero; a5 on it.
strings_hex:
	movem.l	d0-d2,-(a7)
	moveq	#7,d2
@digit	rol.l	#4,d0
	move.b	d0,d1
	andi.b	#$0F,d1
	addi.b	#'0',d1
	cmpi.b	#'9',d1
	bls.s	@store
	addq.b	#7,d1
@store	move.b	d1,(a5)+
	dbra	d2,@digit
	clr.b	(a5)
	movem.l	(a7)+,d0-d2
	rts

; Appends d0 as thirty-two binary digits, then a zero; a5 on it.
strings_bin:
	movem.l	d0-d2,-(a7)
	moveq	#31,d2
@digit	moveq	#'0',d1
	add.l	d0,d0
	bcc.s	@store
	moveq	#'1',d1
@store	move.b	d1,(a5)+
	dbra	d2,@digit
	clr.b	(a5)
	movem.l	(a7)+,d0-d2
	rts

; Appends d0 in unsigned decimal without leading zeros, then a zero; a5 on it, a2 on the first
; digit.
l_to_string:
	movea.l	a5,a2
	movem.l	d0/a0-a1,-(a7)
	movea.l	a5,a1
	bsr.s	decimal_text
	movea.l	a1,a5
	clr.b	(a5)
	movem.l	(a7)+,d0/a0-a1
	rts

; Writes d0 (unsigned) in decimal without leading zeros to a1 onward; a1 ends after the last
; digit. Uses d0 and a0. Digits come in pairs from a table: a word takes at most two DIVU.
decimal_text:
	lea	digit_pairs(pc),a0
@long	cmpi.l	#$FFFF,d0
	bls.s	decimal_word
; Above a word: the quotient by 10000 first (never zero here), then the remainder as the last
; four digits.
	movem.l	d1-d2,-(a7)
	move.w	#10000,d1
	bsr	divide_by_word
	move.w	d2,-(a7)
	bsr.s	@long
	moveq	#0,d0
	move.w	(a7)+,d0
	movem.l	(a7)+,d1-d2
	bra.s	four_digits

; d0 (up to 65535) in decimal without leading zeros to a1 onward; a0 on digit_pairs.
decimal_word:
	cmpi.w	#100,d0
	blo.s	one_or_two_digits
	cmpi.w	#10000,d0
	bhs.s	@five
	divu	#100,d0
	cmpi.w	#10,d0
	bhs.s	@four
	addi.b	#'0',d0
	move.b	d0,(a1)+
	swap	d0
	bra.s	two_digits
@four	add.w	d0,d0
	move.b	0(a0,d0.w),(a1)+
	move.b	1(a0,d0.w),(a1)+
	swap	d0
	bra.s	two_digits
@five	divu	#10000,d0
	addi.b	#'0',d0
	move.b	d0,(a1)+
	clr.w	d0
	swap	d0
; d0 (0 to 9999) as four digits, leading zeros included.
four_digits:
	tst.w	d0
	beq.s	@zeros
	divu	#100,d0
	bsr.s	two_digits
	swap	d0
	bra.s	two_digits
@zeros	bsr	two_digits
; d0.w (0 to 99) as two digits.
two_digits:
	add.w	d0,d0
	move.b	0(a0,d0.w),(a1)+
	move.b	1(a0,d0.w),(a1)+
	rts
; d0.w (0 to 99) as one or two digits.
one_or_two_digits:
	cmpi.w	#10,d0
	bhs.s	two_digits
	addi.b	#'0',d0
	move.b	d0,(a1)+
	rts

digit_pairs:
	dc.b	'00','01','02','03','04','05','06','07','08','09'
	dc.b	'10','11','12','13','14','15','16','17','18','19'
	dc.b	'20','21','22','23','24','25','26','27','28','29'
	dc.b	'30','31','32','33','34','35','36','37','38','39'
	dc.b	'40','41','42','43','44','45','46','47','48','49'
	dc.b	'50','51','52','53','54','55','56','57','58','59'
	dc.b	'60','61','62','63','64','65','66','67','68','69'
	dc.b	'70','71','72','73','74','75','76','77','78','79'
	dc.b	'80','81','82','83','84','85','86','87','88','89'
	dc.b	'90','91','92','93','94','95','96','97','98','99'

; d2 = the decimal number in the text from a2 to a5, read backwards; characters other than
; digits are skipped. Digits past the tenth are ignored. The text is dropped from the heap:
; a5 goes back to a2, where a zero ends whatever was built before it.
string_to_long:
	movem.l	d0/a0,-(a7)
	moveq	#0,d2
	lea	decimal_weights(pc),a0
@next	cmpa.l	a2,a5
	bls.s	@done
	moveq	#0,d0
	move.b	-(a5),d0
	subi.b	#'0',d0
	cmpi.b	#9,d0
	bhi.s	@next
	cmpa.l	#decimal_weights_end,a0
	bhs.s	@next
	add.w	d0,d0
	add.w	d0,d0
	add.l	0(a0,d0.w),d2
	lea	40(a0),a0
	bra.s	@next
@done	movea.l	a2,a5
	clr.b	(a5)
	movem.l	(a7)+,d0/a0
	rts

; Row k holds 0, 1*10^k .. 9*10^k; the last row wraps at 32 bits like the sums do.
decimal_weights:
	dc.l	0,1,2,3,4,5,6,7,8,9
	dc.l	0,10,20,30,40,50,60,70,80,90
	dc.l	0,100,200,300,400,500,600,700,800,900
	dc.l	0,1000,2000,3000,4000,5000,6000,7000,8000,9000
	dc.l	0,10000,20000,30000,40000,50000,60000,70000,80000,90000
	dc.l	0,100000,200000,300000,400000,500000,600000,700000,800000,900000
	dc.l	0,1000000,2000000,3000000,4000000,5000000,6000000,7000000,8000000,9000000
	dc.l	0,10000000,20000000,30000000,40000000,50000000,60000000,70000000,80000000,90000000
	dc.l	0,100000000,200000000,300000000,400000000,500000000,600000000,700000000,800000000,900000000
	dc.l	0,1000000000,2000000000,3000000000,4000000000,705032704,1705032704,2705032704,3705032704,410065408
decimal_weights_end:

; Appends the low word of d0 in decimal (up to five digits, no leading zeros), no zero after it.
pushinteger:
	movem.l	d0/a0-a1,-(a7)
	andi.l	#$FFFF,d0
	movea.l	a5,a1
	bsr	decimal_text
	movea.l	a1,a5
	movem.l	(a7)+,d0/a0-a1
	rts

; Ends the heap string and moves a5 to the next even address after it (between CALL arguments).
allign_heap:
	clr.b	(a5)+
	clr.b	(a5)+
	move.l	d0,-(a7)
	move.l	a5,d0
	bclr	#0,d0
	movea.l	d0,a5
	move.l	(a7)+,d0
	rts

; Pads the heap string with a blank when a5 is odd, so a word or long can follow.
allign_heap2:
	move.l	d0,-(a7)
	move.l	a5,d0
	btst	#0,d0
	beq.s	@even
	move.b	#' ',(a5)+
@even	move.l	(a7)+,d0
	rts

; Copies the heap string, zero included, to a6 onward (a6 past it); a5 back at the heap base.
pushdatastring:
	bsr	heap_reset
	move.l	a5,-(a7)
@copy	move.b	(a5)+,(a6)+
	bne.s	@copy
	movea.l	(a7)+,a5
	rts

; Copies the string at a6, zero included, to a0; a6 past it.
popdatastring:
@copy	move.b	(a6)+,(a0)+
	bne.s	@copy
	rts

; Appends the string at a6 to the heap; a5 on the zero it copied, a6 past it.
popdatastring_toheap:
@copy	move.b	(a6)+,(a5)+
	bne.s	@copy
	subq.l	#1,a5
	rts
