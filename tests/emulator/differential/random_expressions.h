// Random expressions of the dialect for the program generator: INTEGER and LONG arithmetic
// (strictly left to right, unsigned), conditions, and string expressions. Every expression is
// safe to run: divisors are never 0, array indexes stay in 0..15, shift counts in 1..8.
#pragma once
#include <string>
#include <vector>

#include "differential/random_source.h"

namespace tarnwick::emulator::differential {

// The program's variables the expressions read.
inline const std::vector<std::string> kIntegerVariables = {"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7"};
inline const std::vector<std::string> kLongVariables = {"w0&", "w1&", "w2&", "w3&", "w4&", "w5&"};
inline const std::vector<std::string> kStringVariables = {"s0$", "s1$", "s2$"};
// Loop bounds: set once before the first statement, to 0..7, and never written again.
inline const std::vector<std::string> kBoundVariables = {"b0", "b1", "b2"};
constexpr int kArrayLast = 15;  // ia(0..15) AS INTEGER, la&(0..15) AS LONG

// What a statement may read besides the program's variables.
struct ExpressionScope {
    std::vector<std::string> integers;  // loop variables and counters of the loops around it
    std::vector<std::string> longs;     // LONG loop variables around it
    std::vector<std::string> indexes;   // INTEGER variables that hold 0..15 here
};

class ExpressionWriter {
public:
    explicit ExpressionWriter(RandomSource& random) : random_(random) {}

    // An expression for an assignment to an INTEGER / LONG variable (parentheses allowed).
    std::string Integer(const ExpressionScope& scope);
    std::string Long(const ExpressionScope& scope);
    // An IF or ELSEIF condition: comparisons joined by [AND], [OR], [XOR], a plain value, or one
    // string comparison. No parentheses (the dialect refuses them in a condition).
    std::string Condition(const ExpressionScope& scope);
    // One INTEGER comparison (for a WHILE beside its counter test).
    std::string IntegerComparison(const ExpressionScope& scope);
    // A string expression: up to three terms joined by +.
    std::string String(const ExpressionScope& scope);
    // An array element as an operand: ia(...) or la&(...).
    std::string IntegerElement(const ExpressionScope& scope);
    std::string LongElement(const ExpressionScope& scope);
    // A constant index or an index variable of the scope.
    std::string SimpleIndex(const ExpressionScope& scope);

    // Rough literal-code cost of what was written since the last call (units of ~500 cycles).
    int TakeCost();

private:
    std::string IntegerOperand(const ExpressionScope& scope, bool parentheses, int nesting);
    std::string LongOperand(const ExpressionScope& scope, bool parentheses, int nesting);
    // `logic`: [AND], [OR], [XOR] may join operands (not in a comparison's side).
    std::string IntegerChain(const ExpressionScope& scope, bool parentheses, int nesting, int operators, bool logic = true);
    std::string LongChain(const ExpressionScope& scope, bool parentheses, int nesting, int operators, bool longFirst,
                          bool logic = true);
    std::string IntegerOperator(const ExpressionScope& scope, bool parentheses, bool logic);
    std::string LongOperator(const ExpressionScope& scope, bool parentheses, int nesting, bool logic);
    std::string IntegerConstant();
    std::string LongConstant();
    std::string Index(const ExpressionScope& scope);
    std::string StringTerm(const ExpressionScope& scope);
    std::string Comparison(const ExpressionScope& scope, bool longFirst);
    std::string ComparisonSide(const ExpressionScope& scope, bool longFirst);

    RandomSource& random_;
    int cost_ = 0;
};

}  // namespace tarnwick::emulator::differential
