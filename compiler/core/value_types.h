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

// The type of a compiled value (None after an error).
enum class ValueType : std::uint8_t { None, Integer, Long, String };

// The type a caller asks CompileExpression for. Any: the value keeps its own type; Integer,
// Long, String: the value is wanted as that type (a number may widen to LONG, a comparison of
// strings gives an INTEGER); Only...: exactly that type, anything else is refused.
enum class Requested : std::uint8_t { Any, Integer, Long, String, OnlyInteger, OnlyLong, OnlyString };

// The type a request names (None for Any).
constexpr ValueType TypeRequested(Requested r) {
    switch (r) {
        case Requested::Integer:
        case Requested::OnlyInteger: return ValueType::Integer;
        case Requested::Long:
        case Requested::OnlyLong: return ValueType::Long;
        case Requested::String:
        case Requested::OnlyString: return ValueType::String;
        case Requested::Any: break;
    }
    return ValueType::None;
}

constexpr bool IsNumeric(ValueType type) { return type == ValueType::Integer || type == ValueType::Long; }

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
