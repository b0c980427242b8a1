// Shared pieces of the expression compiler: the completed operand and its source forms.
#pragma once
#include <string>
#include <string_view>

#include "pipeline/compile_state.h"

namespace tarnwick {

// An operand as the expression compiler holds it after completion.
struct Operand {
    std::string kind;  // operand class ("INTEGER_VAR", "LONG_FUN", ...)
    std::string text;  // the name (suffix stripped), constant text or string body
};

// The state of one CompileExpression call that operators read and change.
struct ExpressionRun {
    CompileState& state;
    std::string type;            // "", "INTEGER", "LONG" or "STRING"
    std::string pendingCompare;  // Scc mnemonic, or ""
    std::string pendingLogic;    // "and", "or", "eor", or ""
    bool stringCompareSeen = false;
};

// "#V": the constant's value in plain decimal.
std::string ConstantValueText(const Operand& operand);
// "(__INTEGER_x)" / "(__LONG_x)", declaring the variable on first use.
std::string IntegerVariable(CompileState& state, const std::string& name);
std::string LongVariable(CompileState& state, const std::string& name);
// "#__STRING_x", declaring the variable on first use.
std::string StringVariableAddress(CompileState& state, const std::string& name);
// Pushes a string constant or string variable onto the heap; false for another class.
bool PushString(CompileState& state, const Operand& operand);

// Applies operator `code` (1-18) to the completed operand; reports refusals.
void ApplyOperator(ExpressionRun& run, int code, const Operand& operand);

}  // namespace tarnwick
