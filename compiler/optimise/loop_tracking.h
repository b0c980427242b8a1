// Following the innermost FOR loop while its lines compile: its text is held in CodeBuffer
// from its top label on, and when its NEXT has compiled the loop pass (loop_registers.h) may
// keep its variables in registers.
#pragma once
#include "core/compile_state.h"

namespace tarnwick {

// Reads the program's lines once (with NoteRegisterStatements): the variables that stay in
// memory, those named in the interrupt routines (the lines from each ON ... GOSUB label until a
// RETURN line, following GOTO and GOSUB) and those whose address VARPTR& takes; or that no
// variable may be kept in a register (INCLUDE, a label not found, an interrupt routine that
// reaches memory through an address).
void NoteInterruptRoutines(const CompileState& state);

// After each compiled line (its text optimised): starts following a FOR loop just opened,
// gives up on one whose body holds a statement that forbids registers, and rewrites one whose
// NEXT has compiled.
void FollowLoopText(CompileState& state);

// A loop's text is being held: CodeBuffer must not be written out yet.
bool LoopTextHeld(const CompileState& state);

}  // namespace tarnwick
