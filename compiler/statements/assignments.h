// Statements without a keyword: assignments, compound assignments, increments, decrements and
// constant definitions. Each is called with TokenIndex on its token and leaves it after the
// tokens it consumed.
#pragma once
#include "core/compile_state.h"

namespace tarnwick {

void CompileAssignment(CompileState& state);          // "__EQUATION_" target, value
void CompileCompoundAssignment(CompileState& state);  // "__EQUATION_" target "+"/"-", value
void CompileIncrement(CompileState& state);           // "__COMMAND_" target "++"/"--"

}  // namespace tarnwick
