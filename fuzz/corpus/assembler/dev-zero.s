	incbin /dev/zero
	include /dev/zero
