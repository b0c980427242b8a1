; double.s: the library routine of the manual's LIBRARY example. Copy it into the library folder
; (slibrary beside the tarnwick program, or ~/.local/share/tarnwick/slibrary).
;   n = CALL(double, value)
; CALL writes its INTEGER argument as a word where a5 points (HEAPSTART in the main program) and
; takes the result from d0. d0-d7 and a0-a4 are free; a5, a6 and a7 are left as they were.
double:
	moveq	#0,d0
	move.w	(a5),d0
	add.w	d0,d0
	rts
