// Reading and writing the instruction lines the generators emit.
#include "optimise/asm_line.h"

#include <array>
#include <cctype>
#include <utility>

namespace tarnwick::optimise {
namespace {

// Letters, digits and '_': the characters that can continue a register or label name, used to find
// token boundaries.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Commas inside parentheses are kept, so "0(d0.w,a0),d1" gives "0(d0.w,a0)" and "d1". Empty text
// gives no operands, and a trailing comma gives an empty last operand.
std::vector<std::string> SplitOperands(std::string_view text) {
    std::vector<std::string> operands;
    if (text.empty()) return operands;
    int depth = 0;
    std::string current;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            operands.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    operands.push_back(std::move(current));
    return operands;
}

// Each condition code with its inverse and the code for the operands the other way round.
struct ConditionRow {
    std::string_view code;
    std::string_view inverse;
    std::string_view swapped;
};
// The last four rows have no swapped code, so SwappedCondition returns "" for them. For example
// "hi" inverts to "ls" and swaps to "cs".
constexpr std::array<ConditionRow, 14> kConditions{{
    {"eq", "ne", "eq"}, {"ne", "eq", "ne"}, {"hi", "ls", "cs"}, {"ls", "hi", "cc"}, {"cc", "cs", "ls"},
    {"cs", "cc", "hi"}, {"gt", "le", "lt"}, {"le", "gt", "ge"}, {"ge", "lt", "le"}, {"lt", "ge", "gt"},
    {"pl", "mi", ""},   {"mi", "pl", ""},   {"vc", "vs", ""},   {"vs", "vc", ""},
}};

// Linear search with exact, lower-case matching, so "EQ" finds nothing.
const ConditionRow* FindCondition(std::string_view code) {
    for (const ConditionRow& row : kConditions)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

AsmLine ParseLine(std::string_view text) {
    AsmLine line;
    if (text.empty()) return line;
    // A line that does not start with a tab can only be a label; any character outside names makes
    // it Other.
    if (text[0] != '\t') {
        // A label line: a name alone, with or without its colon.
        std::string_view name = text;
        if (name.back() == ':') name.remove_suffix(1);
        for (char c : name)
            if (!IsNameCharacter(c)) return line;
        line.kind = LineKind::Label;
        line.label = std::string(name);
        return line;
    }
    const std::string_view rest = text.substr(1);
    const std::size_t tab = rest.find('\t');
    std::string_view mnemonic = rest.substr(0, tab);
    const std::string_view operands = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    // Operands containing a tab, space, semicolon or quote make the line Other, so lines with
    // trailing comments or strings are never looked into.
    if (mnemonic.empty() || operands.find_first_of("\t ;'\"") != std::string_view::npos) return line;
    for (char c : mnemonic)
        if (!std::islower(static_cast<unsigned char>(c)) && c != '.') return line;
    const std::size_t dot = mnemonic.find('.');
    // The mnemonic may have at most one size suffix, a dot followed by exactly one of b, w or l;
    // "move.s" or "move.lx" make the line Other.
    if (dot != std::string_view::npos) {
        if (dot + 2 != mnemonic.size() || std::string_view("bwl").find(mnemonic[dot + 1]) == std::string_view::npos)
            return line;
        line.size = mnemonic[dot + 1];
        mnemonic = mnemonic.substr(0, dot);
    }
    line.kind = LineKind::Instruction;
    line.base = std::string(mnemonic);
    line.operands = SplitOperands(operands);
    return line;
}

// The inverse of ParseLine for instructions: ("move", 'l', {"d0", "d1"}) gives "\tmove.l\td0,d1",
// and a size of 0 writes no suffix.
std::string FormatInstruction(std::string_view base, char size, const std::vector<std::string>& operands) {
    std::string text = "\t" + std::string(base);
    if (size != 0) text += std::string(".") + size;
    for (std::size_t i = 0; i < operands.size(); ++i) text += (i == 0 ? "\t" : ",") + operands[i];
    return text;
}

bool IsDataRegister(std::string_view operand) {
    return operand.size() == 2 && operand[0] == 'd' && operand[1] >= '0' && operand[1] <= '7';
}

bool IsAddressRegister(std::string_view operand) {
    return operand == "sp" || (operand.size() == 2 && operand[0] == 'a' && operand[1] >= '0' && operand[1] <= '7');
}

// A match counts only when no name character touches it on either side, so "d1" is not found in
// "d10" or "__LONG_d1". A search for "a7" also accepts "sp", but a search for "sp" does not accept
// "a7".
bool Mentions(std::string_view operand, std::string_view reg) {
    for (std::size_t at = operand.find(reg); at != std::string_view::npos; at = operand.find(reg, at + 1)) {
        const bool before = at > 0 && IsNameCharacter(operand[at - 1]);
        const std::size_t end = at + reg.size();
        const bool after = end < operand.size() && IsNameCharacter(operand[end]);
        if (!before && !after) return true;
    }
    if (reg == "a7") return Mentions(operand, "sp");
    return false;
}

// True only when the register's spelling occurs once in the operand, and that occurrence is
// "reg.w" right after '(' or ','. "0(d0.w,a0)" and "0(a0,d0.w)" pass for d0, while "d0" and
// "0(d0.l,a0)" do not.
bool WordIndexOnly(std::string_view operand, std::string_view reg) {
    const std::string index = std::string(reg) + ".w";
    if (!Mentions(operand, reg)) return false;
    std::size_t count = 0;
    for (std::size_t at = operand.find(reg); at != std::string_view::npos; at = operand.find(reg, at + 1)) ++count;
    const std::size_t at = operand.find(index);
    return count == 1 && at != std::string_view::npos && at > 0 && !IsNameCharacter(operand[at - 1]) &&
           (operand[at - 1] == '(' || operand[at - 1] == ',');
}

bool LineMentions(const AsmLine& line, std::string_view reg) {
    for (const std::string& operand : line.operands)
        if (Mentions(operand, reg)) return true;
    return false;
}

// A '#', an optional '-', an optional '$' for hex, then digits; symbolic immediates such as
// "#label" give nothing. "#-$1F" gives -31.
std::optional<std::int64_t> ImmediateValue(std::string_view operand) {
    if (operand.size() < 2 || operand[0] != '#') return std::nullopt;
    std::string_view digits = operand.substr(1);
    bool negative = false;
    if (digits[0] == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    int radix = 10;
    if (!digits.empty() && digits[0] == '$') {
        radix = 16;
        digits.remove_prefix(1);
    }
    // At most ten digits keeps value * radix within 64 bits even in hex, and the following check
    // then caps the magnitude at 32 bits.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (radix == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) return std::nullopt;
        value = value * radix + digit;
    }
    if (value > 0xFFFFFFFFLL) return std::nullopt;
    return negative ? -value : value;
}

// Reduces modulo 2^bits into 0..2^bits-1, then reads the top half as negative. (255, 'b') gives
// -1, (-129, 'b') gives 127, and (0xFFFFFFFF, 'l') gives -1; any size other than 'b' or 'w' is
// taken as 32 bits.
std::int64_t CutToSize(std::int64_t value, char size) {
    const int bits = size == 'b' ? 8 : size == 'w' ? 16 : 32;
    const std::int64_t modulus = std::int64_t(1) << bits;
    std::int64_t cut = ((value % modulus) + modulus) % modulus;
    return cut >= modulus / 2 ? cut - modulus : cut;
}

// The value is printed in signed decimal after cutting, so (255, 'b') gives "#-1".
std::string ImmediateText(std::int64_t value, char size) { return "#" + std::to_string(CutToSize(value, size)); }

// The whole operand must be a parenthesised storage label made only of name characters, so
// "(__INTEGER_x)" passes and "(__INTEGER_x+2)" does not.
bool IsWorkRamVariable(std::string_view operand) {
    if (operand.size() < 3 || operand.front() != '(' || operand.back() != ')') return false;
    const std::string_view name = operand.substr(1, operand.size() - 2);
    const bool known = name.starts_with("__INTEGER_") || name.starts_with("__LONG_");
    if (!known || name.starts_with("__INTEGER_EXT_") || name.starts_with("__LONG_EXT_")) return false;
    for (char c : name)
        if (!IsNameCharacter(c)) return false;
    return true;
}

// moveq counts only with no size written and move only as move.l, and the destination must be a
// data register. "move.l #$FFFFFFFF,d1" gives d1 with value -1.
std::optional<ConstantLoad> AsConstantLoad(const AsmLine& line) {
    if (line.kind != LineKind::Instruction || line.operands.size() != 2 || !IsDataRegister(line.operands[1]))
        return std::nullopt;
    const bool quick = line.base == "moveq" && line.size == 0;
    const bool full = line.base == "move" && line.size == 'l';
    if (!quick && !full) return std::nullopt;
    const auto value = ImmediateValue(line.operands[0]);
    if (!value) return std::nullopt;
    return ConstantLoad{line.operands[1], CutToSize(*value, 'l')};
}

std::string_view InverseCondition(std::string_view code) {
    const ConditionRow* row = FindCondition(code);
    return row == nullptr ? std::string_view() : row->inverse;
}

std::string_view SwappedCondition(std::string_view code) {
    const ConditionRow* row = FindCondition(code);
    return row == nullptr ? std::string_view() : row->swapped;
}

// The base must be exactly 'b' plus a table code, so "bra" and "bsr" give "" because "ra" and "sr"
// are not in the table. ParseLine has already removed any size suffix.
std::string_view BranchCondition(std::string_view base) {
    if (base.size() != 3 || base[0] != 'b') return {};
    const std::string_view code = base.substr(1);
    return FindCondition(code) != nullptr ? code : std::string_view();
}

// Two-letter bases such as "st" and "sf" fail the length check and give "".
std::string_view SetCondition(std::string_view base) {
    if (base.size() != 3 || base[0] != 's') return {};
    const std::string_view code = base.substr(1);
    return FindCondition(code) != nullptr ? code : std::string_view();
}

}  // namespace tarnwick::optimise

namespace tarnwick::optimise {

// Each operand is rebuilt left to right, putting `to` wherever `from` stands as a whole token:
// renaming d0 to d3 turns "0(d0.w,a0)" into "0(d3.w,a0)". Only the literal spelling of `from` is
// matched, and base and size are kept.
std::string WithRegisterRenamed(const AsmLine& line, std::string_view from, std::string_view to) {
    std::vector<std::string> operands;
    for (const std::string& operand : line.operands) {
        std::string renamed;
        std::size_t at = 0;
        while (at < operand.size()) {
            const bool here = operand.compare(at, from.size(), from) == 0 &&
                              (at == 0 || !IsNameCharacter(operand[at - 1])) &&
                              (at + from.size() >= operand.size() || !IsNameCharacter(operand[at + from.size()]));
            if (here) {
                renamed += to;
                at += from.size();
            } else {
                renamed += operand[at++];
            }
        }
        operands.push_back(renamed);
    }
    return FormatInstruction(line.base, line.size, operands);
}

}  // namespace tarnwick::optimise
