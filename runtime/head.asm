; Assembler set-up, work-RAM equates, the target heads, vector table and cartridge header.
