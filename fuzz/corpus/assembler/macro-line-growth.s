m	macro
	m \1\1\1\1
	endm
	m abcdefgh
