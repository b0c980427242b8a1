; routines.asm: the assembly file of the manual's INCASM example; keep it beside the program.
; CALL clear_flag sets the INTEGER variable flag of the program to 0 (BASIC variables are the
; symbols __INTEGER_name, __LONG_name and __STRING_name).
clear_flag:
	clr.w	(__INTEGER_flag)
	rts
