	org $FFFFFFFF
	dc.w 0
