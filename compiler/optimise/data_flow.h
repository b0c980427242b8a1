// What the lines after a point still need: a register's value, its upper word, the condition
// flags. Each scan walks forward through one line's text; a branch to a block label of the
// compiler ends the path (every BASIC statement loads what it uses), any line the table does not
// know keeps everything alive.
#pragma once
#include <string_view>
#include <vector>

#include "optimise/asm_line.h"

namespace tarnwick::optimise {

// The code being optimised and whether registers are still read after its last line (an ASM
// line follows, which may read what the statement left in a register).
struct CodeView {
    const std::vector<AsmLine>& lines;
    bool registersLiveAtEnd = false;
};

// A label the compiler places at the start of a statement's code (IF, WHILE, FOR blocks and
// the labels of compare-and-branch conditions): no register value reaches it in use.
bool IsStatementStartLabel(std::string_view label);

// Nothing after line `at` reads the register before writing all of it.
bool RegisterDeadAfter(const CodeView& code, std::size_t at, std::string_view reg);
// Nothing after line `at` reads bits 16..31 of the data register before they are written.
bool UpperWordDeadAfter(const CodeView& code, std::size_t at, std::string_view reg);
// Nothing after line `at` tests the condition flags before an instruction sets them all.
bool FlagsDeadAfter(const CodeView& code, std::size_t at);

// The instruction reads the register (as a value or inside an address).
bool ReadsRegister(const AsmLine& line, std::string_view reg);
// The instruction writes all 32 bits of the register without reading it.
bool WritesWholeRegister(const AsmLine& line, std::string_view reg);
// The instruction is one the optimiser knows (its effects on registers and flags are in the table).
bool IsKnownInstruction(const AsmLine& line);

}  // namespace tarnwick::optimise
