// One line of generated text as the optimiser reads it: a label, an instruction
// ("\tmnemonic.size\toperand,operand") or anything else, which no rule looks into.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::optimise {

enum class LineKind { Instruction, Label, Other };

struct AsmLine {
    LineKind kind = LineKind::Other;
    std::string base;                   // mnemonic without its size: "move", "bne"
    char size = 0;                      // 'b', 'w', 'l' or 0 when none is written
    std::vector<std::string> operands;  // split at the commas outside parentheses
    std::string label;                  // a label line's name, without the colon
};

AsmLine ParseLine(std::string_view text);
// "\tbase.size\top1,op2" (the generators' own layout).
std::string FormatInstruction(std::string_view base, char size, const std::vector<std::string>& operands);

// "d0".."d7", "a0".."a7" ("sp" reads as "a7").
bool IsDataRegister(std::string_view operand);
bool IsAddressRegister(std::string_view operand);
// The register is named anywhere in the operand ("d0", "0(d0.w,a0)", "(a0)+").
bool Mentions(std::string_view operand, std::string_view reg);
// The register is named in the operand as an index of word size ("0(d0.w,a0)").
bool WordIndexOnly(std::string_view operand, std::string_view reg);
// The register is named by any operand of the line.
bool LineMentions(const AsmLine& line, std::string_view reg);

// "#12", "#-5", "#$1F": the value of an immediate written as a plain number.
std::optional<std::int64_t> ImmediateValue(std::string_view operand);
// "#n" for a value as a `size` operand takes it (the value cut to that size, signed).
std::string ImmediateText(std::int64_t value, char size);
// The value cut to a size, read as signed.
std::int64_t CutToSize(std::int64_t value, char size);

// A variable of work RAM named by its storage label: "(__INTEGER_x)", "(__LONG_n)"; save RAM
// variables (the _EXT_ ones) are left alone.
bool IsWorkRamVariable(std::string_view operand);

// The register of a constant load "moveq #c,dN" / "move.l #c,dN" and its value.
struct ConstantLoad {
    std::string reg;
    std::int64_t value = 0;
};
std::optional<ConstantLoad> AsConstantLoad(const AsmLine& line);

// Condition codes of Bcc/Scc: the inverse (branch when the test fails) and the code that holds
// when the compared operands are taken the other way round; "" when there is none.
std::string_view InverseCondition(std::string_view code);
std::string_view SwappedCondition(std::string_view code);
// "beq" -> "eq" for a conditional branch, "" for anything else (bra and bsr included).
std::string_view BranchCondition(std::string_view base);
// "seq" -> "eq" for a set-on-condition, "" for anything else.
std::string_view SetCondition(std::string_view base);

}  // namespace tarnwick::optimise

namespace tarnwick::optimise {
// The line as written with every mention of register `from` naming `to` instead.
std::string WithRegisterRenamed(const AsmLine& line, std::string_view from, std::string_view to);
}  // namespace tarnwick::optimise
