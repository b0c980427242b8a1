// Comparisons that branch on the flags the comparison leaves, instead of building a 0/-1 truth
// value and testing it, and comparisons with a constant or a variable in place.
#include <string>

#include "optimise/peephole.h"
#include "optimise/rules.h"

namespace tarnwick::optimise {
namespace {

bool IsBranchAt(const CodeText& code, std::size_t at) {
    return at < code.size() && !BranchCondition(code[at].base).empty() && code[at].operands.size() == 1;
}

std::string BranchLine(std::string_view condition, const std::string& target) {
    return FormatInstruction("b" + std::string(condition), 0, {target});
}

// A compared operand the other way round: a memory operand or a data register, never an
// immediate or an address register (cmpi takes neither).
bool IsComparable(const std::string& operand) {
    return !operand.empty() && operand[0] != '#' && !IsAddressRegister(operand) && operand.find("(a7)") == std::string::npos &&
           operand.find("(sp)") == std::string::npos;
}

}  // namespace

// sCC dN; tst.b dN; beq L  ->  b(not CC) L        (bne L  ->  bCC L)
// when dN and the flags are unread after the branch.
bool TruthValueBranch(CodeText& code, std::size_t at) {
    if (at + 2 >= code.size()) return false;
    const AsmLine& set = code[at];
    const std::string_view condition = SetCondition(set.base);
    if (condition.empty() || set.operands.size() != 1 || !IsDataRegister(set.operands[0])) return false;
    const std::string reg = set.operands[0];
    const AsmLine& test = code[at + 1];
    if (test.base != "tst" || test.size != 'b' || test.operands.size() != 1 || test.operands[0] != reg) return false;
    if (!IsBranchAt(code, at + 2)) return false;
    const std::string_view branch = BranchCondition(code[at + 2].base);
    if (branch != "eq" && branch != "ne") return false;
    const CodeView view = code.View();
    if (!RegisterDeadAfter(view, at + 2, reg) || !FlagsDeadAfter(view, at + 2)) return false;
    const std::string_view taken = branch == "ne" ? condition : InverseCondition(condition);
    code.Replace(at, 3, {BranchLine(taken, code[at + 2].operands[0])});
    return true;
}

// moveq #c,dN (or move.l); cmp.s X,dN; bCC L  ->  cmpi.s #c,X; b(CC swapped) L
// when dN and the flags are unread after the branch.
bool ConstantCompare(CodeText& code, std::size_t at) {
    if (at + 2 >= code.size()) return false;
    const auto load = AsConstantLoad(code[at]);
    if (!load) return false;
    const AsmLine& compare = code[at + 1];
    if (compare.base != "cmp" || compare.size == 0 || compare.operands.size() != 2 || compare.operands[1] != load->reg)
        return false;
    const std::string& other = compare.operands[0];
    if (!IsComparable(other) || Mentions(other, load->reg) || !IsBranchAt(code, at + 2)) return false;
    const std::string_view swapped = SwappedCondition(BranchCondition(code[at + 2].base));
    const CodeView view = code.View();
    if (swapped.empty() || !RegisterDeadAfter(view, at + 2, load->reg) || !FlagsDeadAfter(view, at + 2)) return false;
    code.Replace(at, 3, {FormatInstruction("cmpi", compare.size, {ImmediateText(load->value, compare.size), other}),
                         BranchLine(swapped, code[at + 2].operands[0])});
    return true;
}

// move.l dA,dB; moveq #c,dA (or move.l); cmp.s dB,dA; bCC L  ->  cmpi.s #c,dA; b(CC swapped) L
// (the left operand stays where it is) when dA, dB and the flags are unread after the branch.
bool RightConstantCompare(CodeText& code, std::size_t at) {
    if (at + 3 >= code.size()) return false;
    const AsmLine& copy = code[at];
    if (copy.base != "move" || copy.size != 'l' || copy.operands.size() != 2 || !IsDataRegister(copy.operands[0]) ||
        !IsDataRegister(copy.operands[1]) || copy.operands[0] == copy.operands[1])
        return false;
    const std::string left = copy.operands[0];
    const std::string saved = copy.operands[1];
    const auto load = AsConstantLoad(code[at + 1]);
    if (!load || load->reg != left) return false;
    const AsmLine& compare = code[at + 2];
    if (compare.base != "cmp" || compare.size == 0 || compare.operands != std::vector<std::string>{saved, left} ||
        !IsBranchAt(code, at + 3))
        return false;
    const std::string_view swapped = SwappedCondition(BranchCondition(code[at + 3].base));
    const CodeView view = code.View();
    if (swapped.empty() || !RegisterDeadAfter(view, at + 3, left) || !RegisterDeadAfter(view, at + 3, saved) ||
        !FlagsDeadAfter(view, at + 3))
        return false;
    code.Replace(at, 4, {FormatInstruction("cmpi", compare.size, {ImmediateText(load->value, compare.size), left}),
                         BranchLine(swapped, code[at + 3].operands[0])});
    return true;
}

// move.s M,dN; cmpi.s #c,dN  ->  cmpi.s #c,M    (M a variable; dN unread afterwards; the
// flags are those of the same comparison)
bool MemoryCompare(CodeText& code, std::size_t at) {
    if (at + 1 >= code.size()) return false;
    const AsmLine& load = code[at];
    if (load.base != "move" || load.size == 0 || load.operands.size() != 2 || !IsDataRegister(load.operands[1]) ||
        !IsWorkRamVariable(load.operands[0]))
        return false;
    const std::string& reg = load.operands[1];
    const AsmLine& compare = code[at + 1];
    if (compare.base != "cmpi" || compare.size != load.size || compare.operands.size() != 2 ||
        compare.operands[1] != reg || !ImmediateValue(compare.operands[0]) || !RegisterDeadAfter(code.View(), at + 1, reg))
        return false;
    code.Replace(at, 2, {FormatInstruction("cmpi", compare.size, {compare.operands[0], load.operands[0]})});
    return true;
}

}  // namespace tarnwick::optimise
