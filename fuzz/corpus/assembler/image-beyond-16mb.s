	rept 200
	ds.b $FFFFFF
	endr
