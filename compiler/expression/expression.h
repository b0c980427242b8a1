// The expression compiler: one left-to-right pass over an expression that appends 68000 code to
// CodeBuffer leaving the value in d0 (numbers) or on the string heap at a5 (strings).
#pragma once
#include <string>
#include <string_view>

#include "pipeline/compile_state.h"

namespace tarnwick {

// requestedType: "", "INTEGER", "LONG", "STRING", "IFF_INTEGER", "IFF_LONG" or "IFF_STRING".
// Returns "INTEGER", "LONG" or "STRING" ("INTEGER" when the expression holds a comparison);
// after an error ("" is returned) CompileFailed is set and the caller must return at once.
// Sets WholeValueResult (false after a comparison or bit test).
std::string CompileExpression(CompileState& state, std::string expression, std::string_view requestedType);

// Refuses an expression text in which the normaliser's blank removal joined two operands of
// the current line ("a b" read as "ab"); true when the text is free of such joins.
bool RefuseJoinedOperands(CompileState& state, std::string_view expression);

// Writes one string constant line "__DATA_n:\tdc.b\t'text',0" to basicstr.s and returns the
// label "__DATA_n" (text as ClassifyOperand left it).
std::string AddStringConstant(CompileState& state, std::string_view text);

}  // namespace tarnwick
