// The instruction table behind the forward scans, and the scans themselves.
#include "optimise/data_flow.h"

#include <array>
#include <optional>

namespace tarnwick::optimise {
namespace {

// What an instruction does with its last operand when that operand is a register.
enum class DestEffect { Write, ReadWrite, Read };

struct MnemonicRow {
    std::string_view base;
    DestEffect dest;
    bool setsFlags;  // sets N, Z, V and C (unless the destination is an address register)
};

// Every instruction the generators emit in statement code that the scans may walk past.
// Control transfers (bra, Bcc, jsr, rts, ...) and everything else are handled apart.
constexpr std::array<MnemonicRow, 31> kMnemonics{{
    {"move", DestEffect::Write, true},      {"moveq", DestEffect::Write, true},
    {"movea", DestEffect::Write, false},    {"lea", DestEffect::Write, false},
    {"clr", DestEffect::Write, true},       {"add", DestEffect::ReadWrite, true},
    {"addq", DestEffect::ReadWrite, true},  {"addi", DestEffect::ReadWrite, true},
    {"adda", DestEffect::ReadWrite, false}, {"sub", DestEffect::ReadWrite, true},
    {"subq", DestEffect::ReadWrite, true},  {"subi", DestEffect::ReadWrite, true},
    {"suba", DestEffect::ReadWrite, false}, {"and", DestEffect::ReadWrite, true},
    {"andi", DestEffect::ReadWrite, true},  {"or", DestEffect::ReadWrite, true},
    {"ori", DestEffect::ReadWrite, true},   {"eor", DestEffect::ReadWrite, true},
    {"eori", DestEffect::ReadWrite, true},  {"lsl", DestEffect::ReadWrite, true},
    {"lsr", DestEffect::ReadWrite, true},   {"asl", DestEffect::ReadWrite, true},
    {"asr", DestEffect::ReadWrite, true},   {"neg", DestEffect::ReadWrite, true},
    {"not", DestEffect::ReadWrite, true},   {"ext", DestEffect::ReadWrite, true},
    {"mulu", DestEffect::ReadWrite, true},  {"divu", DestEffect::ReadWrite, true},
    {"cmp", DestEffect::Read, true},        {"cmpi", DestEffect::Read, true},
    {"tst", DestEffect::Read, true},
}};

const MnemonicRow* FindMnemonic(std::string_view base) {
    for (const MnemonicRow& row : kMnemonics)
        if (row.base == base) return &row;
    return nullptr;
}

constexpr std::array<std::string_view, 6> kStatementStartPrefixes{"IF_JUMP_", "IF_SKIP_", "__WHILE_JUMP",
                                                                 "__FOR_JUMP", "__COND_", "__COND_END_"};

// A bit test or set-on-condition: reads or writes at most the low byte / one bit.
bool IsByteOperation(const AsmLine& line) { return !SetCondition(line.base).empty() || line.base == "btst"; }

// How a branch line ends or continues a scan: nullopt when the line is no branch.
enum class BranchOutcome { NotBranch, EndsDead, EndsLive, Continues };

BranchOutcome Branch(const AsmLine& line) {
    const std::string_view target = line.operands.empty() ? std::string_view() : std::string_view(line.operands[0]);
    if (line.base == "bra") return IsStatementStartLabel(target) ? BranchOutcome::EndsDead : BranchOutcome::EndsLive;
    if (BranchCondition(line.base).empty()) return BranchOutcome::NotBranch;
    return IsStatementStartLabel(target) ? BranchOutcome::Continues : BranchOutcome::EndsLive;
}

// The register occurs in the line only as a whole operand or as a word index.
bool OnlyPlainOrWordIndex(const AsmLine& line, std::string_view reg) {
    for (const std::string& operand : line.operands)
        if (Mentions(operand, reg) && operand != reg && !WordIndexOnly(operand, reg)) return false;
    return true;
}

enum class UpperUse { None, Reads, Kills };

// What one known instruction that names the data register does with its upper word.
UpperUse UpperWordUse(const AsmLine& line, std::string_view reg) {
    if (!OnlyPlainOrWordIndex(line, reg)) return UpperUse::Reads;
    const bool isDestination = line.operands.back() == reg;
    if (line.base == "mulu") return isDestination ? UpperUse::Kills : UpperUse::None;
    if (line.base == "divu" || line.base == "ext") return UpperUse::Reads;
    if (WritesWholeRegister(line, reg)) return UpperUse::Kills;
    if (line.size == 'w' || line.size == 'b' || IsByteOperation(line)) return UpperUse::None;
    return UpperUse::Reads;
}

// A branch at the starting line itself: its target counts as much as the lines after it.
// Nullopt when the scan goes on from the next line.
std::optional<bool> DeadAtOwnBranch(const CodeView& code, std::size_t at) {
    const BranchOutcome own = Branch(code.lines[at]);
    if (own == BranchOutcome::EndsLive) return false;
    if (own == BranchOutcome::EndsDead) return true;
    return std::nullopt;
}

}  // namespace

bool IsStatementStartLabel(std::string_view label) {
    for (std::string_view prefix : kStatementStartPrefixes)
        if (label.starts_with(prefix)) return true;
    return false;
}

bool IsKnownInstruction(const AsmLine& line) {
    return line.kind == LineKind::Instruction && (FindMnemonic(line.base) != nullptr || IsByteOperation(line));
}

bool ReadsRegister(const AsmLine& line, std::string_view reg) {
    if (line.operands.empty()) return false;
    const std::size_t last = line.operands.size() - 1;
    for (std::size_t i = 0; i < last; ++i)
        if (Mentions(line.operands[i], reg)) return true;
    const std::string& dest = line.operands[last];
    if (!Mentions(dest, reg)) return false;
    if (dest != reg) return true;  // part of an address
    const MnemonicRow* row = FindMnemonic(line.base);
    if (row == nullptr) return !IsByteOperation(line) || line.base == "btst";
    return row->dest != DestEffect::Write;
}

bool WritesWholeRegister(const AsmLine& line, std::string_view reg) {
    if (line.operands.empty() || line.operands.back() != reg || ReadsRegister(line, reg)) return false;
    const MnemonicRow* row = FindMnemonic(line.base);
    if (row == nullptr || row->dest != DestEffect::Write) return false;
    if (IsAddressRegister(reg)) return line.base != "clr";
    return line.size == 'l' || line.base == "moveq";
}

// Walks forward from the line after `at` through straight-line code and the branches that go on:
// `decide` says per instruction whether the value is dead (true), live (false) or untouched.
template <typename Decide>
bool DeadAfter(const CodeView& code, std::size_t at, Decide decide) {
    if (const auto own = DeadAtOwnBranch(code, at)) return *own;
    for (std::size_t i = at + 1; i < code.lines.size(); ++i) {
        const AsmLine& line = code.lines[i];
        if (line.kind == LineKind::Label) continue;
        if (line.kind != LineKind::Instruction) return false;
        const BranchOutcome branch = Branch(line);
        if (branch == BranchOutcome::EndsDead) return true;
        if (branch == BranchOutcome::EndsLive) return false;
        if (branch == BranchOutcome::Continues) continue;
        if (!IsKnownInstruction(line)) return false;
        if (const std::optional<bool> dead = decide(line)) return *dead;
    }
    return !code.registersLiveAtEnd;
}

bool RegisterDeadAfter(const CodeView& code, std::size_t at, std::string_view reg) {
    return DeadAfter(code, at, [reg](const AsmLine& line) -> std::optional<bool> {
        if (ReadsRegister(line, reg)) return false;
        if (WritesWholeRegister(line, reg)) return true;
        return std::nullopt;
    });
}

bool UpperWordDeadAfter(const CodeView& code, std::size_t at, std::string_view reg) {
    return DeadAfter(code, at, [reg](const AsmLine& line) -> std::optional<bool> {
        if (!LineMentions(line, reg)) return std::nullopt;
        const UpperUse use = UpperWordUse(line, reg);
        if (use == UpperUse::Reads) return false;
        if (use == UpperUse::Kills) return true;
        return std::nullopt;
    });
}

bool FlagsDeadAfter(const CodeView& code, std::size_t at) {
    if (const auto own = DeadAtOwnBranch(code, at)) return *own;
    for (std::size_t i = at + 1; i < code.lines.size(); ++i) {
        const AsmLine& line = code.lines[i];
        if (line.kind == LineKind::Label) continue;
        if (line.kind != LineKind::Instruction) return false;
        if (line.base == "bra" || line.base == "jsr" || line.base == "jmp" || line.base == "bsr") return true;
        if (!BranchCondition(line.base).empty() || IsByteOperation(line)) return false;
        const MnemonicRow* row = FindMnemonic(line.base);
        if (row == nullptr) return false;
        if (row->setsFlags && !IsAddressRegister(line.operands.empty() ? "" : line.operands.back())) return true;
    }
    return true;
}

}  // namespace tarnwick::optimise
