	rept 1000000000
	dc.w 0
	endr
