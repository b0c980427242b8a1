// Reading a condition as a chain of comparisons and compiling it into compare-and-branch code.
//
//   chain      = comparison { ("[AND]" | "[OR]") comparison }      taken left to right
//   comparison = side ("=" | "<>" | "<" | ">" | "<=" | ">=") side
//   side       = operand { ("+" | "-" | "*" | "<<" | ">>") operand }
//   operand    = INTEGER or LONG variable | number
//
// The literal code compares unsigned (the right operand minus the left one, then Scc), and
// joins the 0/-1 values left to right; the chain keeps both: each comparison's Scc code names
// the branch condition, and the branches follow the left-to-right joining.
#include "optimise/condition_branch.h"

#include <cctype>
#include <optional>
#include <vector>

#include "core/symbols.h"
#include "expression/expression.h"
#include "expression/operand.h"
#include "expression/operator_table.h"
#include "optimise/asm_line.h"

namespace tarnwick {
namespace {

struct Side {
    std::size_t begin = 0;  // the side's text in the condition
    std::size_t end = 0;
    std::vector<Operand> operands;
};

struct Comparison {
    Side left;
    Side right;
    std::string condition;  // the condition code of the literal Scc ("hi" of "shi")
};

struct Chain {
    std::vector<Comparison> comparisons;
    std::vector<Operator> joins;  // joins[k]: And or Or between comparison k and k + 1
    bool isLong = false;
};

// One operand of the text and the operator after it (None at the end).
struct Piece {
    std::string text;
    std::size_t begin = 0;
    std::size_t end = 0;
    Operator after = Operator::None;
};

// The operator spelt at `pos`, as the expression compiler reads it, or None.
Operator OperatorAt(const std::string& text, std::size_t pos, std::size_t& length) {
    for (const OperatorRow& row : kOperators) {
        for (std::string_view spelling : row.spellings) {
            if (spelling.size() < 2) continue;
            const std::string_view here = std::string_view(text).substr(pos, spelling.size());
            if (spelling[0] == '[' ? ToUpper(here) == spelling : here == spelling) {
                length = spelling.size();
                return row.op;
            }
        }
    }
    length = 1;
    for (const OperatorRow& row : kOperators)
        for (std::string_view spelling : row.spellings)
            if (spelling.size() == 1 && spelling[0] == text[pos]) return row.op;
    return Operator::None;
}

// The text cut into operands and operators; nothing for text the chain does not take
// (strings, parentheses, constants by name, bit tests, blanks).
std::optional<std::vector<Piece>> SplitPieces(const std::string& text) {
    std::vector<Piece> pieces;
    Piece current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (std::string_view("\"#.() []").find(c) != std::string_view::npos && c != '[') return std::nullopt;
        std::size_t length = 1;
        const Operator op = OperatorAt(text, pos, length);
        const bool sign = c == '-' && current.text.empty() && length == 1;
        if (op == Operator::None || sign) {
            if (current.text.empty()) current.begin = pos;
            current.text += c;
            ++pos;
            continue;
        }
        if (current.text.empty()) return std::nullopt;
        current.end = pos;
        current.after = op;
        pieces.push_back(current);
        current = Piece{};
        pos += length;
    }
    if (current.text.empty()) return std::nullopt;
    current.end = text.size();
    pieces.push_back(current);
    return pieces;
}

bool IsName(std::string_view text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// A variable or a number; nothing for any other operand.
std::optional<Operand> ChainOperand(const std::string& text) {
    std::string name = text;
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    const bool variable = kind == OperandClass::IntegerVar || kind == OperandClass::LongVar;
    const bool number = kind == OperandClass::IntegerCon || kind == OperandClass::LongCon;
    if (!index.empty() || (!variable && !number) || (variable && !IsName(name))) return std::nullopt;
    return Operand{kind, number ? text : name};
}

bool IsSideOperator(Operator op) {
    return op == Operator::Add || op == Operator::Sub || op == Operator::Mul || op == Operator::ShiftLeft ||
           op == Operator::ShiftRight;
}

// Adds the piece's operand to the side; false when it cannot be taken.
bool AddOperand(Side& side, const Piece& piece) {
    const auto operand = ChainOperand(piece.text);
    if (!operand) return false;
    if (side.operands.empty()) side.begin = piece.begin;
    side.end = piece.end;
    side.operands.push_back(*operand);
    return true;
}

std::optional<Chain> ReadChain(const std::string& text) {
    const auto pieces = SplitPieces(text);
    if (!pieces) return std::nullopt;
    Chain chain;
    Comparison current;
    bool compared = false;
    for (const Piece& piece : *pieces) {
        if (!AddOperand(compared ? current.right : current.left, piece)) return std::nullopt;
        const OperatorRow& row = RowOf(piece.after);
        if (row.family == OperatorFamily::Comparison) {
            if (compared) return std::nullopt;
            compared = true;
            current.condition = std::string(row.instruction.substr(1));
        } else if (piece.after == Operator::And || piece.after == Operator::Or || piece.after == Operator::None) {
            if (!compared) return std::nullopt;
            chain.comparisons.push_back(current);
            if (piece.after != Operator::None) chain.joins.push_back(piece.after);
            current = Comparison{};
            compared = false;
        } else if (!IsSideOperator(piece.after)) {
            return std::nullopt;
        }
    }
    chain.isLong = IsLongClass(chain.comparisons.front().left.operands.front().kind);
    for (const Comparison& comparison : chain.comparisons)
        for (const Side* side : {&comparison.left, &comparison.right})
            for (const Operand& operand : side->operands)
                if (!chain.isLong && !IsIntegerClass(operand.kind)) return std::nullopt;
    return chain;
}

// --- code ----------------------------------------------------------------------------------

class ChainWriter {
public:
    ChainWriter(CompileState& state, const std::string& text, const Chain& chain)
        : state_(state), text_(text), chain_(chain), size_(chain.isLong ? 'l' : 'w') {}

    // The branches of each comparison; the chain's value sends control to `target` when it
    // equals branchWhenTrue and on past the code otherwise.
    void Write(bool branchWhenTrue, const std::string& target) {
        const std::int32_t number = state_.ConditionCount++;
        const std::string end = "__COND_END_" + std::to_string(number);
        const std::string whenTrue = branchWhenTrue ? target : end;
        const std::string whenFalse = branchWhenTrue ? end : target;
        bool endUsed = false;
        const std::size_t count = chain_.comparisons.size();
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0 && Entered(k)) Emit(EntryLabel(number, k) + ":");
            const std::string condition = WriteComparison(chain_.comparisons[k]);
            const bool last = k + 1 == count;
            const bool onTrue = last ? branchWhenTrue : chain_.joins[k] == Operator::Or;
            const std::string jump = last ? target : onTrue ? After(k, Operator::And, number, whenTrue)
                                                            : After(k, Operator::Or, number, whenFalse);
            endUsed = endUsed || jump == end;
            const std::string_view code = onTrue ? std::string_view(condition) : optimise::InverseCondition(condition);
            Emit(optimise::FormatInstruction("b" + std::string(code), 0, {jump}));
        }
        if (endUsed) Emit(end + ":");
    }

private:
    void Emit(const std::string& line) { EmitLine(state_, line); }

    static std::string EntryLabel(std::int32_t number, std::size_t k) {
        return "__COND_" + std::to_string(number) + "_" + std::to_string(k);
    }

    // Some comparison before k jumps to k's code (it is not only fallen into).
    bool Entered(std::size_t k) const {
        for (std::size_t j = 0; j + 1 < k; ++j)
            if (NextWith(j, chain_.joins[j] == Operator::Or ? Operator::And : Operator::Or) == k) return true;
        return false;
    }

    // The first comparison after k that follows the given join (0 when none).
    std::size_t NextWith(std::size_t k, Operator join) const {
        for (std::size_t j = k + 1; j < chain_.comparisons.size(); ++j)
            if (chain_.joins[j - 1] == join) return j;
        return 0;
    }

    // Where control goes once the chain's value after comparison k is known to be true (the
    // next comparison joined by AND) or false (the next joined by OR), else `final`.
    std::string After(std::size_t k, Operator join, std::int32_t number, const std::string& final) const {
        const std::size_t next = NextWith(k, join);
        return next == 0 ? final : EntryLabel(number, next);
    }

    // The operand as an instruction operand when it can be compared in place: a number, or a
    // variable of the comparison's size.
    std::optional<std::string> InPlace(const Side& side) {
        if (side.operands.size() != 1) return std::nullopt;
        const Operand& operand = side.operands.front();
        if (IsNumericConstant(operand.kind)) return ConstantValueText(operand);
        if (operand.kind == OperandClass::IntegerVar && !chain_.isLong) return IntegerVariable(state_, operand.text);
        if (operand.kind == OperandClass::LongVar && chain_.isLong) return LongVariable(state_, operand.text);
        return std::nullopt;
    }

    // The side's value into d0, by the expression compiler (as the literal code computes it).
    void CompileSide(const Side& side) {
        const SourcePosition before = state_.source.DeferredFrom;
        state_.source.DeferredFrom = CurrentPosition(state_);  // the whole text was checked already
        CompileExpression(state_, text_.substr(side.begin, side.end - side.begin),
                          chain_.isLong ? Requested::Long : Requested::Integer);
        state_.source.DeferredFrom = before;
    }

    std::string Instruction(std::string_view base, const std::string& source, const std::string& dest) {
        return optimise::FormatInstruction(base, size_, {source, dest});
    }

    // The comparison's code; returns the condition code that holds when it is true.
    std::string WriteComparison(const Comparison& comparison) {
        const std::string_view swapped = optimise::SwappedCondition(comparison.condition);
        const auto left = InPlace(comparison.left);
        const auto right = InPlace(comparison.right);
        const bool leftNumber = left && (*left)[0] == '#';
        const bool rightNumber = right && (*right)[0] == '#';
        if (left && right && !leftNumber && rightNumber) {
            Emit(Instruction("cmpi", *right, *left));
            return std::string(swapped);
        }
        if (left && right && leftNumber && !rightNumber) {
            Emit(Instruction("cmpi", *left, *right));
            return comparison.condition;
        }
        if (left && right && !leftNumber) {
            Emit(Instruction("move", *left, "d0"));
            Emit(Instruction("cmp", *right, "d0"));
            return std::string(swapped);
        }
        CompileSide(comparison.left);
        if (right) {
            Emit(Instruction(rightNumber ? "cmpi" : "cmp", *right, "d0"));
            return std::string(swapped);
        }
        Emit("\tmove.l\td0,d1");
        CompileSide(comparison.right);
        Emit(Instruction("cmp", "d1", "d0"));
        return comparison.condition;
    }

    CompileState& state_;
    const std::string& text_;
    const Chain& chain_;
    char size_;
};

}  // namespace

bool ReplaceWithComparisonBranch(CompileState& state, const CodeMark& mark, const std::string& condition,
                                 bool branchWhenTrue, const std::string& target) {
    const auto chain = ReadChain(condition);
    if (!chain) return false;
    DropCodeSince(state, mark);
    ChainWriter(state, condition, *chain).Write(branchWhenTrue, target);
    return true;
}

}  // namespace tarnwick
