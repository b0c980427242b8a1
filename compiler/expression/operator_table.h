// The operators of the expression language: one enum and one table in its order, with how
// each is spelt and the code each needs (the instruction lines, the runtime routine, the
// condition or logical mnemonic, and the refusal messages for a right operand of another type).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include "tarnwick/compile_messages.h"

namespace tarnwick {

enum class Operator : std::uint8_t {
    None,
    Add,
    Sub,
    Div,
    Mul,
    Mod,
    Equal,
    Greater,
    Less,
    GreaterEqual,
    LessEqual,
    Open,
    Close,
    NotEqual,
    And,
    Or,
    Xor,
    ShiftLeft,
    ShiftRight,
};

enum class OperatorFamily : std::uint8_t { None, Arithmetic, Comparison, Logical, Parenthesis };

inline constexpr std::string_view kArgumentMismatch = MessageText(Message::ArgumentTypesDoNotMatchBang);

struct OperatorRow {
    Operator op;
    OperatorFamily family;
    // Spellings: one character, or several; [AND], [OR] and [XOR] in any letter case.
    std::array<std::string_view, 3> spellings;
    // INTEGER arithmetic: the instruction lines, SRC standing for the right operand.
    std::array<std::string_view, 3> integerLines;
    // LONG "*", "/", "%": the runtime routine; shifts, comparisons (Scc) and logical
    // operators: the mnemonic.
    std::string_view instruction;
    // The message for a right operand of another type in an INTEGER and in a LONG expression.
    std::string_view integerRefusal;
    std::string_view longRefusal;
};

// In Operator order. A blank left inside an expression text scans as ">=": the texts that reach
// the compiler have their blanks removed, and the old reading is kept for those that do not.
inline constexpr std::array<OperatorRow, 19> kOperators{{
    {Operator::None, OperatorFamily::None, {}, {}, "", "", ""},
    {Operator::Add, OperatorFamily::Arithmetic, {"+"}, {"\tadd.w\tSRC,d0"}, "", kArgumentMismatch, kArgumentMismatch},
    {Operator::Sub, OperatorFamily::Arithmetic, {"-"}, {"\tsub.w\tSRC,d0"}, "", kArgumentMismatch,
     MessageText(Message::ArgumentTypesDoNotMatchTitle)},
    {Operator::Div, OperatorFamily::Arithmetic, {"/"}, {"\tdivu\tSRC,d0", "\tand.l\t#$0000FFFF,d0"}, "divu64_2",
     kArgumentMismatch, kArgumentMismatch},
    {Operator::Mul, OperatorFamily::Arithmetic, {"*"}, {"\tmulu\tSRC,d0"}, "mulu32_32", kArgumentMismatch,
     kArgumentMismatch},
    {Operator::Mod, OperatorFamily::Arithmetic, {"%", "%%"}, {"\tdivu\tSRC,d0", "\tclr.w\td0", "\tswap\td0"},
     "divu64_r", kArgumentMismatch, kArgumentMismatch},
    {Operator::Equal, OperatorFamily::Comparison, {"="}, {}, "seq", kArgumentMismatch, kArgumentMismatch},
    {Operator::Greater, OperatorFamily::Comparison, {">"}, {}, "scs", MessageText(Message::ArgumentTypesDoNotMatchLower),
     MessageText(Message::ArgumentTypesDoNotMatchLower)},
    {Operator::Less, OperatorFamily::Comparison, {"<"}, {}, "shi", MessageText(Message::ArgumentTypesDoNotMatchLower),
     MessageText(Message::ArgumentTypesDontMatchLower)},
    {Operator::GreaterEqual, OperatorFamily::Comparison, {">=", "=>", " "}, {}, "sls", MessageText(Message::ArgumentTypesDontMatchLower),
     MessageText(Message::ArgumentTypesDontMatchLower)},
    {Operator::LessEqual, OperatorFamily::Comparison, {"<=", "=<"}, {}, "scc", MessageText(Message::ArgumentTypesDontMatchTitle),
     kArgumentMismatch},
    {Operator::Open, OperatorFamily::Parenthesis, {"("}, {}, "", "", ""},
    {Operator::Close, OperatorFamily::Parenthesis, {")"}, {}, "", "", ""},
    {Operator::NotEqual, OperatorFamily::Comparison, {"<>", "!="}, {}, "sne", MessageText(Message::ArgumentTypesDontMatchTitle),
     kArgumentMismatch},
    {Operator::And, OperatorFamily::Logical, {"[AND]"}, {}, "and", MessageText(Message::ArgumentTypesDontMatchTitle), kArgumentMismatch},
    {Operator::Or, OperatorFamily::Logical, {"[OR]"}, {}, "or", MessageText(Message::ArgumentTypesDontMatchTitle), kArgumentMismatch},
    {Operator::Xor, OperatorFamily::Logical, {"[XOR]"}, {}, "eor", MessageText(Message::ArgumentTypesDontMatchTitle), kArgumentMismatch},
    {Operator::ShiftLeft, OperatorFamily::Arithmetic, {"<<"}, {"\tlsl.w\tSRC,d0"}, "lsl", kArgumentMismatch, kArgumentMismatch},
    {Operator::ShiftRight, OperatorFamily::Arithmetic, {">>"}, {"\tlsr.w\tSRC,d0"}, "lsr", kArgumentMismatch, kArgumentMismatch},
}};

constexpr const OperatorRow& RowOf(Operator op) { return kOperators[static_cast<std::size_t>(op)]; }

constexpr bool TableInEnumOrder() {
    for (std::size_t i = 0; i < kOperators.size(); ++i)
        if (static_cast<std::size_t>(kOperators[i].op) != i) return false;
    return true;
}
static_assert(TableInEnumOrder());

}  // namespace tarnwick
