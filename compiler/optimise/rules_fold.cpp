// Constant folding: arithmetic on a constant just loaded is done by the compiler.
#include <array>
#include <cstdint>
#include <string>

#include "optimise/peephole.h"
#include "optimise/rules.h"

namespace tarnwick::optimise {
namespace {

using Fold = std::uint32_t (*)(std::uint32_t a, std::uint32_t b);

struct FoldRow {
    std::string_view base;
    Fold fold;
};

constexpr std::array<FoldRow, 9> kFolds{{
    {"add", [](std::uint32_t a, std::uint32_t b) { return a + b; }},
    {"addq", [](std::uint32_t a, std::uint32_t b) { return a + b; }},
    {"sub", [](std::uint32_t a, std::uint32_t b) { return a - b; }},
    {"subq", [](std::uint32_t a, std::uint32_t b) { return a - b; }},
    {"and", [](std::uint32_t a, std::uint32_t b) { return a & b; }},
    {"or", [](std::uint32_t a, std::uint32_t b) { return a | b; }},
    {"eor", [](std::uint32_t a, std::uint32_t b) { return a ^ b; }},
    {"lsl", [](std::uint32_t a, std::uint32_t b) { return b < 32 ? a << b : 0u; }},
    {"lsr", [](std::uint32_t a, std::uint32_t b) { return b < 32 ? a >> b : 0u; }},
}};

const FoldRow* FindFold(std::string_view base) {
    for (const FoldRow& row : kFolds)
        if (row.base == base) return &row;
    return nullptr;
}

// The register's value after the operation of the given size (a word operation keeps the upper
// word; mulu multiplies the low words into all 32 bits).
std::uint32_t Folded(const AsmLine& op, std::uint32_t a, std::uint32_t b) {
    if (op.base == "mulu") return (a & 0xFFFFu) * (b & 0xFFFFu);
    const Fold fold = FindFold(op.base)->fold;
    if (op.size == 'l') return fold(a, b);
    const bool shift = op.base == "lsl" || op.base == "lsr";
    return (a & 0xFFFF0000u) | (fold(a & 0xFFFFu, shift ? b : b & 0xFFFFu) & 0xFFFFu);
}

}  // namespace

// move.l #a,dN (or moveq); OP.s #b,dN  ->  move.l #(a OP b),dN
// for add, sub, and, or, eor, lsl, lsr of word or long size and mulu; the flags of the
// operation are not made, so nothing may read them.
bool FoldConstant(CodeText& code, std::size_t at) {
    if (at + 1 >= code.size()) return false;
    const auto load = AsConstantLoad(code[at]);
    if (!load) return false;
    const AsmLine& op = code[at + 1];
    const bool known = FindFold(op.base) != nullptr ? (op.size == 'w' || op.size == 'l') : op.base == "mulu";
    if (!known || op.operands.size() != 2 || op.operands[1] != load->reg) return false;
    const auto b = ImmediateValue(op.operands[0]);
    if (!b || !FlagsDeadAfter(code.View(), at + 1)) return false;
    const std::uint32_t value = Folded(op, static_cast<std::uint32_t>(load->value), static_cast<std::uint32_t>(*b));
    code.Replace(at, 2, {FormatInstruction("move", 'l', {ImmediateText(value, 'l'), load->reg})});
    return true;
}

}  // namespace tarnwick::optimise
