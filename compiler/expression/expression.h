// The expression compiler: one left-to-right pass over an expression that appends 68000 code to
// CodeBuffer leaving the value in d0 (numbers) or on the string heap at a5 (strings).
#pragma once
#include <string>
#include <string_view>

#include "core/compile_state.h"
#include "core/value_types.h"

namespace tarnwick {

// Returns the value's type (INTEGER when the expression holds a comparison); after an error
// (None is returned) CompileFailed is set and the caller must return at once.
// Sets WholeValueResult (false after a comparison or bit test).
ValueType CompileExpression(CompileState& state, std::string expression, Requested requestedType);

// Refuses an expression text in which the normaliser's blank removal joined two operands of
// the current line ("a b" read as "ab"); true when the text is free of such joins.
bool RefuseJoinedOperands(CompileState& state, std::string_view expression);

// Writes one string constant line "__DATA_n:\tdc.b\t'text',0" to basicstr.s and returns the
// label "__DATA_n" (text as ClassifyOperand left it).
std::string AddStringConstant(CompileState& state, std::string_view text);

}  // namespace tarnwick
