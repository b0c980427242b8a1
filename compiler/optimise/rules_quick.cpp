// Quick and immediate forms: the same operation in a shorter, faster encoding. Each keeps every
// register and flag exactly, unless its comment says which must be unread afterwards.
#include <cctype>
#include <string>

#include "optimise/peephole.h"
#include "optimise/rules.h"

namespace tarnwick::optimise {
namespace {

bool IsSymbol(std::string_view text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

// move.l #c,dN  ->  moveq #c,dN   (c from -128 to 127; the flags are set alike)
bool MoveQuick(CodeText& code, std::size_t at) {
    const AsmLine& line = code[at];
    if (line.base != "move" || line.size != 'l') return false;
    const auto load = AsConstantLoad(line);
    if (!load || load->value < -128 || load->value > 127) return false;
    code.Replace(at, 1, {FormatInstruction("moveq", 0, {"#" + std::to_string(load->value), load->reg})});
    return true;
}

// clr.l dN  ->  moveq #0,dN   (the flags are set alike)
bool ClearQuick(CodeText& code, std::size_t at) {
    const AsmLine& line = code[at];
    if (line.kind != LineKind::Instruction || line.base != "clr" || line.size != 'l' || line.operands.size() != 1 ||
        !IsDataRegister(line.operands[0]))
        return false;
    code.Replace(at, 1, {FormatInstruction("moveq", 0, {"#0", line.operands[0]})});
    return true;
}

// add.s #n,X / sub.s #n,X  ->  addq.s / subq.s  (n from 1 to 8; the same result and flags)
bool AddSubQuick(CodeText& code, std::size_t at) {
    const AsmLine& line = code[at];
    if ((line.base != "add" && line.base != "sub") || line.size == 0 || line.operands.size() != 2) return false;
    const auto value = ImmediateValue(line.operands[0]);
    if (!value || *value < 1 || *value > 8) return false;
    if (IsAddressRegister(line.operands[1]) && line.size == 'b') return false;
    code.Replace(at, 1, {FormatInstruction(line.base + "q", line.size, line.operands)});
    return true;
}

// move.l #label,aN  ->  lea label,aN   (neither touches the flags)
bool LoadAddress(CodeText& code, std::size_t at) {
    const AsmLine& line = code[at];
    if (line.base != "move" || line.size != 'l' || line.operands.size() != 2 || !IsAddressRegister(line.operands[1]))
        return false;
    const std::string& source = line.operands[0];
    if (source.size() < 2 || source[0] != '#' || !IsSymbol(std::string_view(source).substr(1))) return false;
    code.Replace(at, 1, {FormatInstruction("lea", 0, {source.substr(1), line.operands[1]})});
    return true;
}

// lsl.w #1,dN  ->  add.w dN,dN   (the same value; V may differ, so the flags must be unread)
bool DoubleInsteadOfShift(CodeText& code, std::size_t at) {
    const AsmLine& line = code[at];
    if (line.base != "lsl" || line.size != 'w' || line.operands.size() != 2 || line.operands[0] != "#1" ||
        !IsDataRegister(line.operands[1]) || !FlagsDeadAfter(code.View(), at))
        return false;
    code.Replace(at, 1, {FormatInstruction("add", 'w', {line.operands[1], line.operands[1]})});
    return true;
}

}  // namespace tarnwick::optimise
