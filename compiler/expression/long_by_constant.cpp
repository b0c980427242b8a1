// LONG "*", "/" and "%" by a constant from 0 to $FFFF: inline code instead of a runtime call.
// Like the routines it stands for, the code uses only d0 and the stack: the expression keeps
// values in d1, d4 and other registers across the operator.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expression/operand.h"
#include "core/symbols.h"

namespace tarnwick {
namespace {

using Lines = std::vector<std::string>;

std::string Immediate(std::uint32_t value) { return "#" + std::to_string(value); }

// A shift of 0 to 15 places; the immediate count of LSL/LSR reaches 8 at most.
Lines ShiftLines(std::string_view mnemonic, int places) {
    Lines lines;
    for (; places > 0; places -= 8) {
        const auto step = static_cast<std::uint32_t>(std::min(places, 8));
        lines.push_back("\t" + std::string(mnemonic) + ".l\t" + Immediate(step) + ",d0");
    }
    return lines;
}

void Append(Lines& lines, const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); }

Lines Zero(std::uint32_t) { return {"\tmoveq\t#0,d0"}; }

// c = 2^a or 2^a + 2^b (a > b), cheaper by shifts than by MULU: shift by b, then add that value
// to itself shifted a further a - b places.
Lines ShiftedSum(std::uint32_t c) {
    const int low = std::countr_zero(c);
    Lines lines = ShiftLines("lsl", low);
    const std::uint32_t rest = c >> low;
    if (rest == 1) return lines;
    lines.push_back("\tmove.l\td0,-(a7)");
    Append(lines, ShiftLines("lsl", std::countr_zero(rest - 1)));
    lines.push_back("\tadd.l\t(a7)+,d0");
    return lines;
}

// The low long of hi:lo x c is lo x c plus the low word of hi x c in the high word; lo waits on
// the stack while hi is multiplied, then the low word of hi x c waits there in its turn.
Lines WordProduct(std::uint32_t c) {
    return {"\tmove.w\td0,-(a7)",    "\tswap\td0",          "\tmulu\t" + Immediate(c) + ",d0",
            "\tmove.w\td0,-(a7)",    "\tmove.w\t2(a7),d0",  "\tmulu\t" + Immediate(c) + ",d0",
            "\tswap\td0",            "\tadd.w\t(a7)+,d0",   "\tswap\td0",
            "\taddq.l\t#2,a7"};
}

Lines ShiftedQuotient(std::uint32_t c) { return ShiftLines("lsr", std::countr_zero(c)); }

Lines MaskedRemainder(std::uint32_t c) { return {"\tand.l\t" + Immediate(c - 1) + ",d0"}; }

// Two DIVU, each quotient fitting a word: hi / c, then (its remainder):lo / c. lo waits on the
// stack, then the high quotient beside it, where the low quotient completes the long.
Lines WordQuotient(std::uint32_t c) {
    return {"\tmove.w\td0,-(a7)",  "\tclr.w\td0",         "\tswap\td0",
            "\tdivu\t" + Immediate(c) + ",d0",            "\tmove.w\td0,-(a7)",
            "\tmove.w\t2(a7),d0",  "\tdivu\t" + Immediate(c) + ",d0",
            "\tmove.w\td0,2(a7)",  "\tmove.l\t(a7)+,d0"};
}

// As WordQuotient, keeping only the second remainder.
Lines WordRemainder(std::uint32_t c) {
    return {"\tmove.w\td0,-(a7)", "\tclr.w\td0",        "\tswap\td0", "\tdivu\t" + Immediate(c) + ",d0",
            "\tmove.w\t(a7)+,d0", "\tdivu\t" + Immediate(c) + ",d0", "\tclr.w\td0", "\tswap\td0"};
}

bool IsZero(std::uint32_t c) { return c == 0; }
bool AtMostTwoBits(std::uint32_t c) { return std::popcount(c) <= 2; }
bool IsPowerOfTwo(std::uint32_t c) { return std::has_single_bit(c); }
bool NotZero(std::uint32_t c) { return c != 0; }

struct ConstantForm {
    Operator op;
    bool (*fits)(std::uint32_t);
    Lines (*lines)(std::uint32_t);
};

// The first row of the operator that fits the constant gives the code; a divisor of zero fits
// none and keeps the runtime call, which stops on the divide-by-zero screen.
constexpr std::array<ConstantForm, 7> kConstantForms{{
    {Operator::Mul, IsZero, Zero},
    {Operator::Mul, AtMostTwoBits, ShiftedSum},
    {Operator::Mul, NotZero, WordProduct},
    {Operator::Div, IsPowerOfTwo, ShiftedQuotient},
    {Operator::Div, NotZero, WordQuotient},
    {Operator::Mod, IsPowerOfTwo, MaskedRemainder},
    {Operator::Mod, NotZero, WordRemainder},
}};

// The constant's value when it is a whole number from 0 to $FFFF.
std::optional<std::uint32_t> WordConstant(const Operand& operand) {
    if (!IsNumericConstant(operand.kind)) return std::nullopt;
    const double value = NumericValue(operand.text);
    if (!(value >= 0 && value <= 0xFFFF) || value != std::floor(value)) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

bool EmitLongByConstant(CompileState& state, Operator op, const Operand& operand) {
    const std::optional<std::uint32_t> c = WordConstant(operand);
    if (!c) return false;
    for (const ConstantForm& form : kConstantForms) {
        if (form.op != op || !form.fits(*c)) continue;
        for (const std::string& line : form.lines(*c)) EmitLine(state, line);
        return true;
    }
    return false;
}

}  // namespace tarnwick
