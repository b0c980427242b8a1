// The vocabulary of values, declared once: the class of an operand (what ClassifyOperand and the
// expression compiler tell about it), the type of a compiled value, and the operand classes'
// names as messages and listings spell them.
#pragma once
#include <cstdint>
#include <string_view>

namespace tarnwick {

// Operand classes: constants, scalar variables, array elements and values already computed
// (a function's result in d2, or a string function's result on the heap).
enum class OperandClass : std::uint8_t {
    IntegerCon,
    LongCon,
    StringCon,
    IntegerVar,
    LongVar,
    StringVar,
    ArrayIntegerVar,
    ArrayLongVar,
    ArrayStringVar,
    IntegerFun,
    LongFun,
    StringFun,
    Unclassified,  // a parenthesised sub-expression compiled for no numeric type: fits no operator
};

// "INTEGER_CON", "ARRAY_LONG_VAR", ...; "" for Unclassified.
std::string_view OperandClassName(OperandClass operandClass);

// Scalar classes of each value type (an array element is none of them until it is read).
constexpr bool IsIntegerClass(OperandClass c) {
    return c == OperandClass::IntegerCon || c == OperandClass::IntegerVar || c == OperandClass::IntegerFun;
}
constexpr bool IsLongClass(OperandClass c) {
    return c == OperandClass::LongCon || c == OperandClass::LongVar || c == OperandClass::LongFun;
}
constexpr bool IsStringClass(OperandClass c) {
    return c == OperandClass::StringCon || c == OperandClass::StringVar || c == OperandClass::StringFun;
}
constexpr bool IsNumericConstant(OperandClass c) { return c == OperandClass::IntegerCon || c == OperandClass::LongCon; }
// A value a function left in d2.
constexpr bool IsNumericFunction(OperandClass c) { return c == OperandClass::IntegerFun || c == OperandClass::LongFun; }
constexpr bool IsArrayClass(OperandClass c) {
    return c == OperandClass::ArrayIntegerVar || c == OperandClass::ArrayLongVar || c == OperandClass::ArrayStringVar;
}

}  // namespace tarnwick
