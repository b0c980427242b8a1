/*
 * Builds random BASIC expression text of INTEGER, LONG, string and condition kinds, and tallies a
 * rough cost for each piece it writes. Operand and operator writers call each other: a chain is
 * one operand followed by operator and operand pairs, and a parenthesised operand holds a nested
 * chain. The nesting count passed down allows parenthesised operands only below depth 2, which
 * bounds the recursion. The scope's loop variables and indexes are mixed in when present. cost_
 * grows with every call until TakeCost reads it and sets it back to zero.
 */
#include "differential/random_expressions.h"

namespace tarnwick::emulator::differential {
namespace {

// Both spellings of not-equal and both orders of <= and >= are written, so each accepted form gets
// exercised; string comparisons use only the six single forms below.
const std::vector<std::string> kRelations = {"=", "<>", "!=", "<", ">", "<=", "=<", ">=", "=>"};
const std::vector<std::string> kStringRelations = {"=", "<>", "<", ">", "<=", ">="};
// The spaces and brackets belong to the operator text, so a pick can be appended straight after an
// operand.
const std::vector<std::string> kLogic = {" [AND] ", " [OR] ", " [XOR] "};
const std::vector<std::string> kPlainOperators = {" + ", " - ", " * ", " [AND] ", " [OR] ", " [XOR] "};
// In a comparison's side a logical operator would join comparisons instead (it waits for the
// comparison on its right): c < 5 [AND] 3 < v [OR] 1 is always true.
const std::vector<std::string> kArithmeticOperators = {" + ", " - ", " * "};
// String literals of mixed letters and digits, including one with a trailing space and ones made
// only of digits.
const std::vector<std::string> kLetters = {"A", "B", "Z", "Q7", "HI", "42", "X1Y", "0", "9 ", "ABCD"};

}  // namespace

// Hands back the cost since the last call and resets it, so each generated expression's cost can
// be read on its own.
int ExpressionWriter::TakeCost() {
    const int cost = cost_;
    cost_ = 0;
    return cost;
}

// Below(5) has five outcomes and the default takes the two not listed, so the small 0..40 range is
// picked most often; case 0 covers the full unsigned 16-bit range, and case 2 gives -1..-40.
std::string ExpressionWriter::IntegerConstant() {
    switch (random_.Below(5)) {
        case 0: return std::to_string(random_.Between(0, 65535));
        case 1: return std::to_string(random_.Between(200, 3000));
        case 2: return "-" + std::to_string(random_.Between(1, 40));
        default: return std::to_string(random_.Between(0, 40));
    }
}

// The modulus keeps value between 65536 and $FFFFFFFE, so it always fits in 32 bits and is never
// 0.
std::string ExpressionWriter::LongConstant() {
    // Above 65535, so that it is a LONG constant even first in a condition.
    const std::uint64_t value = 65536 + random_.Next() % (0xFFFFFFFFull - 65536);
    if (random_.Percent(20)) {
        static const char* digits = "0123456789ABCDEF";
        std::string hex;
        // Builds the hex digits from the low nibble up by inserting at the front; for value 65536
        // the result is &h10000.
        for (std::uint64_t rest = value; rest != 0; rest >>= 4) hex.insert(hex.begin(), digits[rest & 15]);
        return "&h" + hex;
    }
    // 60% of decimal constants are pulled into 65536..365535 by taking the value modulo 300000.
    return std::to_string(random_.Percent(60) ? 65536 + value % 300000 : value);
}

// When the scope has indexes, 60% of picks use one; otherwise the index is a constant from 0 to
// kArrayLast.
std::string ExpressionWriter::SimpleIndex(const ExpressionScope& scope) {
    if (!scope.indexes.empty() && random_.Percent(60)) return random_.Pick(scope.indexes);
    return std::to_string(random_.Between(0, kArrayLast));
}

// Half of the indexes are simple. The rest are an INTEGER variable, or a scope integer 40% of the
// time, sometimes plus 1..20, followed by [AND] kArrayLast.
std::string ExpressionWriter::Index(const ExpressionScope& scope) {
    if (random_.Percent(50)) return SimpleIndex(scope);
    std::string base = random_.Pick(kIntegerVariables);
    if (!scope.integers.empty() && random_.Percent(40)) base = random_.Pick(scope.integers);
    if (random_.Percent(40)) base += " + " + std::to_string(random_.Between(1, 20));
    return base + " [AND] " + std::to_string(kArrayLast);
}

std::string ExpressionWriter::IntegerElement(const ExpressionScope& scope) {
    cost_ += 1;
    return "ia(" + Index(scope) + ")";
}

std::string ExpressionWriter::LongElement(const ExpressionScope& scope) {
    cost_ += 1;
    return "la&(" + Index(scope) + ")";
}

// operand := variable | constant | element | loop variable | bound | function | bit test | ( chain )
std::string ExpressionWriter::IntegerOperand(const ExpressionScope& scope, bool parentheses, int nesting) {
    // Ten weighted kinds, matching the cases below in order. The scope-integer kind gets weight 0
    // when the scope has none, and the parenthesised kind gets weight 0 unless parentheses are
    // allowed and nesting is below 2.
    const int kind = random_.Weighted({30, 22, 12, scope.integers.empty() ? 0 : 14, 4, 6, 3, 3, 3, parentheses && nesting < 2 ? 6 : 0});
    switch (kind) {
        case 0: return random_.Pick(kIntegerVariables);
        case 1: return IntegerConstant();
        case 2: return IntegerElement(scope);
        case 3: return random_.Pick(scope.integers);
        case 4: return random_.Pick(kBoundVariables);
        case 5: {
            cost_ += 2;
            static const std::vector<std::string> functions = {"LEN(", "ASC(", "VAL("};
            return random_.Pick(functions) + random_.Pick(kStringVariables) + ")";
        }
        case 6: cost_ += 2; return "RND(" + std::to_string(random_.Between(1, 300)) + ")";
        case 7: return "NOT(" + random_.Pick(kIntegerVariables) + ")";
        case 8: return random_.Pick(kIntegerVariables) + "." + std::to_string(random_.Between(0, 15));
        // Opens one nesting level with one or two operators, so at most two levels of parentheses
        // are generated.
        default: return "(" + IntegerChain(scope, true, nesting + 1, random_.Between(1, 2)) + ")";
    }
}

// The operator and its right operand; divisors are never 0 and shift counts 1..8.
std::string ExpressionWriter::IntegerOperator(const ExpressionScope& scope, bool parentheses, bool logic) {
    // Kind 0 is a plain operator, 1 a division or remainder, 2 a shift. A variable divisor is ORed
    // with 1, which makes it odd and so never 0.
    const int kind = random_.Weighted({60, 10, 8});
    if (kind == 1) {
        cost_ += 2;
        const std::string divide = random_.Percent(60) ? " / " : " % ";
        if (parentheses && random_.Percent(40)) return divide + "(" + random_.Pick(kIntegerVariables) + " [OR] 1)";
        return divide + std::to_string(random_.Between(1, 300));
    }
    if (kind == 2) return (random_.Percent(50) ? " << " : " >> ") + std::to_string(random_.Between(1, 8));
    // When logic is false only + - * are picked, for the reason given at kArithmeticOperators.
    const std::string& op = random_.Pick(logic ? kPlainOperators : kArithmeticOperators);
    if (op == " * ") cost_ += 1;
    // The right operand is written at nesting 2, so it can never be a parenthesised chain itself.
    return op + IntegerOperand(scope, parentheses, 2);
}

// Adds 1 to the cost for each operator, on top of whatever the operator and operand writers add.
std::string ExpressionWriter::IntegerChain(const ExpressionScope& scope, bool parentheses, int nesting, int operators,
                                           bool logic) {
    std::string text = IntegerOperand(scope, parentheses, nesting);
    for (int i = 0; i < operators; ++i) {
        cost_ += 1;
        text += IntegerOperator(scope, parentheses, logic);
    }
    return text;
}

std::string ExpressionWriter::LongOperand(const ExpressionScope& scope, bool parentheses, int nesting) {
    // Same scheme as IntegerOperand with six kinds; the scope-long kind is off when scope.longs is
    // empty.
    const int kind = random_.Weighted({40, 18, 14, scope.longs.empty() ? 0 : 10, 4, parentheses && nesting < 2 ? 6 : 0});
    switch (kind) {
        case 0: return random_.Pick(kLongVariables);
        case 1: return LongConstant();
        case 2: return LongElement(scope);
        case 3: return random_.Pick(scope.longs);
        case 4: return "NOT&(" + random_.Pick(kLongVariables) + ")";
        default: return "(" + LongChain(scope, true, nesting + 1, random_.Between(1, 2), true) + ")";
    }
}

std::string ExpressionWriter::LongOperator(const ExpressionScope& scope, bool parentheses, int nesting, bool logic) {
    const int kind = random_.Weighted({60, 10, 8});
    if (kind == 1) {
        // LONG division and multiplication are charged 4, against 2 and 1 for INTEGER ones.
        cost_ += 4;
        const std::string divide = random_.Percent(60) ? " / " : " % ";
        if (parentheses && random_.Percent(40)) return divide + "(" + random_.Pick(kLongVariables) + " [OR] 1)";
        return divide + std::to_string(random_.Between(1, 100000));
    }
    if (kind == 2) return (random_.Percent(50) ? " << " : " >> ") + std::to_string(random_.Between(1, 8));
    const std::string& op = random_.Pick(logic ? kPlainOperators : kArithmeticOperators);
    if (op == " * ") cost_ += 4;
    // After the first operand a LONG expression takes INTEGER operands too.
    return op + (random_.Percent(35) ? IntegerOperand(scope, parentheses, nesting + 1)
                                     : LongOperand(scope, parentheses, nesting + 1));
}

std::string ExpressionWriter::LongChain(const ExpressionScope& scope, bool parentheses, int nesting, int operators,
                                        bool longFirst, bool logic) {
    // longFirst picks the first operand's type, which the Condition comment says decides the type
    // of a condition.
    std::string text = longFirst ? LongOperand(scope, parentheses, nesting) : IntegerOperand(scope, parentheses, nesting);
    for (int i = 0; i < operators; ++i) {
        cost_ += 1;
        text += LongOperator(scope, parentheses, nesting, logic);
    }
    return text;
}

// Writes zero to four operators; 12% of the time it then adds a relation and a short second chain.
std::string ExpressionWriter::Integer(const ExpressionScope& scope) {
    cost_ += 2;
    std::string text = IntegerChain(scope, true, 0, random_.Between(0, 4));
    // A comparison in an assignment gives 1 or 0.
    if (random_.Percent(12)) text += " " + random_.Pick(kRelations) + " " + IntegerChain(scope, true, 0, random_.Between(0, 1));
    return text;
}

std::string ExpressionWriter::Long(const ExpressionScope& scope) {
    cost_ += 3;
    // The target fixes the type, so the first operand may be an INTEGER one.
    return LongChain(scope, true, 0, random_.Between(0, 4), random_.Percent(85));
}

// Comparison sides use no parentheses and nesting 2, so an operand never opens a nested chain, and
// logic is false, so no AND, OR or XOR appears inside a side.
std::string ExpressionWriter::ComparisonSide(const ExpressionScope& scope, bool longFirst) {
    if (longFirst) return LongChain(scope, false, 2, random_.Between(0, 1), true, false);
    return IntegerChain(scope, false, 2, random_.Between(0, 1), false);
}

std::string ExpressionWriter::Comparison(const ExpressionScope& scope, bool longFirst) {
    cost_ += 1;
    const std::string left = ComparisonSide(scope, longFirst);
    // The right side can be LONG-first only when the left one is, and then only 60% of the time.
    return left + " " + random_.Pick(kRelations) + " " + ComparisonSide(scope, longFirst && random_.Percent(60));
}

std::string ExpressionWriter::IntegerComparison(const ExpressionScope& scope) { return Comparison(scope, false); }

// A condition's type is its first operand's: after a LONG first operand INTEGER ones are fine,
// after an INTEGER one only INTEGER ones.
std::string ExpressionWriter::Condition(const ExpressionScope& scope) {
    cost_ += 1;
    // Weights 8, 8, 22, 62 give a single operand, a string comparison, a LONG-first comparison
    // chain or an INTEGER-first one.
    const int kind = random_.Weighted({8, 8, 22, 62});
    if (kind == 0) return random_.Percent(50) ? IntegerOperand(scope, false, 2) : LongOperand(scope, false, 2);
    if (kind == 1) {
        cost_ += 3;
        const std::string right = random_.Percent(50) ? random_.Pick(kStringVariables) : "\"" + random_.Pick(kLetters) + "\"";
        return random_.Pick(kStringVariables) + " " + random_.Pick(kStringRelations) + " " + right;
    }
    const bool longFirst = kind == 2;
    std::string text = Comparison(scope, longFirst);
    // Adds zero, one or two more comparisons with weights 50, 35 and 15; each one is LONG-first
    // only half the time, and only when the first one is.
    const int more = random_.Weighted({50, 35, 15});
    for (int i = 0; i < more; ++i) text += random_.Pick(kLogic) + Comparison(scope, longFirst && random_.Percent(50));
    return text;
}

std::string ExpressionWriter::StringTerm(const ExpressionScope& scope) {
    cost_ += 2;
    const std::string& variable = random_.Pick(kStringVariables);
    // Ten weighted kinds in case order; every kind that takes a variable uses the one already
    // picked above.
    switch (random_.Weighted({20, 16, 12, 6, 3, 6, 8, 8, 8, 4})) {
        case 0: return variable;
        case 1: return "\"" + random_.Pick(kLetters) + "\"";
        case 2: cost_ += 3; return "STR$(" + (random_.Percent(60) ? IntegerOperand(scope, false, 2) : LongOperand(scope, false, 2)) + ")";
        case 3: cost_ += 3; return "HEX$(" + random_.Pick(kIntegerVariables) + ")";
        case 4: cost_ += 6; return "BIN$(" + random_.Pick(kIntegerVariables) + ")";
        case 5: return "CHR$(" + std::to_string(random_.Between(48, 90)) + ")";
        case 6: return "LEFT$(" + variable + ", " + std::to_string(random_.Between(0, 8)) + ")";
        case 7: return "RIGHT$(" + variable + ", " + std::to_string(random_.Between(0, 8)) + ")";
        case 8: {
            std::string text = "MID$(" + variable + ", " + std::to_string(random_.Between(1, 4));
            // The length argument of MID$ is left out 30% of the time.
            if (random_.Percent(70)) text += ", " + std::to_string(random_.Between(0, 6));
            return text + ")";
        }
        default: return "STRING$(" + variable + ", " + std::to_string(random_.Between(0, 5)) + ")";
    }
}

// One to three terms joined by +, with a base cost of 4 plus each term's cost.
std::string ExpressionWriter::String(const ExpressionScope& scope) {
    cost_ += 4;
    std::string text = StringTerm(scope);
    const int more = random_.Between(0, 2);
    for (int i = 0; i < more; ++i) text += " + " + StringTerm(scope);
    return text;
}

}  // namespace tarnwick::emulator::differential
