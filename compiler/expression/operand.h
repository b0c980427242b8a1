// Shared pieces of the expression compiler: the completed operand and its source forms.
#pragma once
#include <string>
#include <string_view>

#include "expression/operator_table.h"
#include "core/compile_state.h"
#include "core/value_types.h"

namespace tarnwick {

// An operand as the expression compiler holds it after completion.
struct Operand {
    OperandClass kind = OperandClass::IntegerVar;
    std::string text;  // the name (suffix stripped), constant text or string body
};

// The state of one CompileExpression call that operators read and change.
struct ExpressionRun {
    CompileState& state;
    ValueType type = ValueType::None;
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

// How LoadOperand moves a 16-bit value (an INTEGER variable, or an INTEGER function's d2).
enum class LoadMode {
    ZeroExtended,  // into all 32 bits, the upper half cleared
    FunctionLong,  // as ZeroExtended, but a function's d2 is taken whole whatever its type
    Plain,         // as a word: the upper half of the register keeps what it held
};

// The one place that loads a numeric operand (constant, variable or function value in d2)
// into a register or onto the stack ("-(a7)": 32 bits, the low word pushed first). Declares a
// variable on first use. False, with nothing emitted, for any other operand class.
bool LoadOperand(CompileState& state, const Operand& operand, std::string_view destination, LoadMode mode);

// LONG "*", "/" or "%" by a whole constant from 0 to $FFFF (a nonzero one for "/" and "%") as
// inline code in d0; false, with nothing emitted, for any other operand.
bool EmitLongByConstant(CompileState& state, Operator op, const Operand& operand);

// Applies the operator to the completed operand; reports refusals.
void ApplyOperator(ExpressionRun& run, Operator op, const Operand& operand);

}  // namespace tarnwick
