// Small helpers the statement generators share for reading their argument tokens and for the
// value-type checks that many statements make.
#pragma once
#include <string>
#include <string_view>

#include "core/compile_state.h"
#include "core/value_types.h"

namespace tarnwick {

// The token at TokenIndex + offset when it still belongs to the current statement, else "".
// (An absent argument and an empty one both read as ""; ArgumentAt tells them apart.)
std::string ArgumentText(CompileState& state, int offset = 0);
// True when the token at TokenIndex + offset is an argument of the current statement.
bool ArgumentAt(CompileState& state, int offset = 0);
// The current argument's text; advances TokenIndex past it.
std::string TakeArgument(CompileState& state);

// "Missing Expression", then a note naming the argument (the one at TokenIndex + offset) and
// the statement it belongs to.
void ReportMissingExpression(CompileState& state, int offset = 0);

// The data file the current argument names (quotes taken off), found in the source's folder:
// its name as written and the path it is read from. Reports the missing argument or file and
// returns false.
bool TakeSourceFileArgument(CompileState& state, std::string& name, std::string& path);

// "name" + number without blanks, as block labels and generated symbols are written.
std::string NumberedLabel(std::string_view prefix, std::int32_t number);

// Integer part of a number, written as generated text writes numbers.
std::string IntegerPartText(double value);

}  // namespace tarnwick
