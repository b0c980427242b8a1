// IF, ELSEIF and WHILE conditions as compare-and-branch code: a chain of comparisons joined by
// AND and OR, whose operands are variables and constants (no function, no array, no division),
// is compiled into comparisons that branch on their flags, leaving the chain as soon as its
// value is known (no operand has an effect, so skipping one changes nothing).
#pragma once
#include <string>

#include "core/compile_state.h"
#include "optimise/statement_text.h"

namespace tarnwick {

// Called after the literal code of the condition was compiled without error since `mark`
// (so its messages and variable declarations are what they always were): when the condition
// is such a chain, that text is replaced by compare-and-branch code that jumps to `target`
// when the condition is true (branchWhenTrue) or false, and true is returned; otherwise
// nothing changes and the caller emits its own test and branch.
bool ReplaceWithComparisonBranch(CompileState& state, const CodeMark& mark, const std::string& condition,
                                 bool branchWhenTrue, const std::string& target);

}  // namespace tarnwick
