// Array elements without the register save around the index: the literal code computes the
// index in d0 while d0 holds the running value, so it saves d0/d1/d4 (or pushes the value) and
// restores them after. When the index code names no register but d0, it runs in the register
// that receives the element (a read) or in d1 (a write) and nothing needs saving.
#include <array>
#include <string>

#include "optimise/peephole.h"
#include "optimise/rules.h"

namespace tarnwick::optimise {
namespace {

constexpr std::array<std::string_view, 15> kOtherRegisters{"d1", "d2", "d3", "d4", "d5", "d6", "d7", "a0",
                                                           "a1", "a2", "a3", "a4", "a5", "a6", "a7"};

bool NamesOnlyD0(const AsmLine& line) {
    for (std::string_view reg : kOtherRegisters)
        if (LineMentions(line, reg)) return false;
    return true;
}

// lsl.w #k,d0 with k = 1 (INTEGER elements) or 2 (LONG elements); 0 for another line.
int ScaleShift(const AsmLine& line) {
    if (line.base != "lsl" || line.size != 'w' || line.operands.size() != 2 || line.operands[1] != "d0") return 0;
    if (line.operands[0] == "#1") return 1;
    if (line.operands[0] == "#2") return 2;
    return 0;
}

// The array's label of "move.l #label,a0" or "lea label,a0"; "" for another line.
std::string ArrayBase(const AsmLine& line) {
    if (line.operands.size() != 2 || line.operands[1] != "a0") return "";
    if (line.base == "lea") return line.operands[0];
    if (line.base == "move" && line.size == 'l' && line.operands[0].size() > 1 && line.operands[0][0] == '#')
        return line.operands[0].substr(1);
    return "";
}

// The index code from `from` on: lines naming no register but d0, the first writing all of
// d0, up to the scaling shift. Its end (the shift's position), or 0 when there is none.
std::size_t IndexCodeEnd(const CodeText& code, std::size_t from) {
    if (from >= code.size() || !WritesWholeRegister(code[from], "d0")) return 0;
    for (std::size_t i = from; i < code.size(); ++i) {
        const AsmLine& line = code[i];
        if (i > from && ScaleShift(line) != 0) return i;
        if (!IsKnownInstruction(line) || !NamesOnlyD0(line)) return 0;
    }
    return 0;
}

// True when the index code leaves bits 16..31 of d0 zero (an INTEGER element read then needs
// no clearing of its register).
bool LeavesUpperWordZero(const CodeText& code, std::size_t from, std::size_t end) {
    bool zero = false;
    for (std::size_t i = from; i < end; ++i) {
        const AsmLine& line = code[i];
        const auto constant = AsConstantLoad(line);
        const auto immediate = line.operands.empty() ? std::nullopt : ImmediateValue(line.operands[0]);
        if (WritesWholeRegister(line, "d0")) {
            zero = (constant && constant->value >= 0 && constant->value <= 0xFFFF) || line.base == "clr";
        } else if (line.base == "and" && line.size == 'l' && immediate && *immediate >= 0 && *immediate <= 0xFFFF) {
            zero = true;
        } else if (line.base == "swap" && i > from && code[i - 1].base == "clr" && code[i - 1].size == 'w') {
            zero = true;
        } else if (!(line.size == 'w' || line.size == 'b' || !SetCondition(line.base).empty())) {
            zero = false;
        }
    }
    return zero;
}

// The index code renamed into `reg`, scaled by adding it to itself, then the array's address.
std::vector<std::string> IndexInto(const CodeText& code, std::size_t from, std::size_t end, int shift,
                                   const std::string& base, const std::string& reg) {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < end; ++i) lines.push_back(WithRegisterRenamed(code[i], "d0", reg));
    for (int i = 0; i < shift; ++i) lines.push_back(FormatInstruction("add", 'w', {reg, reg}));
    lines.push_back(FormatInstruction("lea", 0, {base, "a0"}));
    return lines;
}

bool IsRestore(const AsmLine& line) {
    return line.base == "movem" && line.size == 'l' && line.operands == std::vector<std::string>{"(a7)+", "d0/d1/d4"};
}

}  // namespace

// movem.l d0/d1/d4,-(a7); <index in d0>; lsl.w #k,d0; move.l #A,a0; [clr.l d2;]
// move.s 0(d0.w,a0),d2; movem.l (a7)+,d0/d1/d4
//   ->  <index in d2>; add.w d2,d2 (k times); lea A,a0; move.s 0(d2.w,a0),d2
// d0, d1 and d4 keep their values, d2 and a0 get the same ones, the flags come from the same
// load. An INTEGER element needs the index to leave the upper word of its register zero.
bool ArrayReadWithoutSave(CodeText& code, std::size_t at) {
    const AsmLine& save = code[at];
    if (save.base != "movem" || save.size != 'l' || save.operands != std::vector<std::string>{"d0/d1/d4", "-(a7)"})
        return false;
    const std::size_t end = IndexCodeEnd(code, at + 1);
    if (end == 0 || end + 3 >= code.size()) return false;
    const int shift = ScaleShift(code[end]);
    const std::string base = ArrayBase(code[end + 1]);
    if (base.empty()) return false;
    std::size_t load = end + 2;
    const char size = shift == 1 ? 'w' : 'l';
    if (size == 'w') {
        const auto clear = AsConstantLoad(code[load]);
        const bool cleared = (clear && clear->reg == "d2" && clear->value == 0) ||
                             code.Texts()[load] == FormatInstruction("clr", 'l', {"d2"});
        if (!cleared) return false;
        ++load;
    }
    if (load + 1 >= code.size()) return false;
    if (code.Texts()[load] != FormatInstruction("move", size, {"0(d0.w,a0)", "d2"}) || !IsRestore(code[load + 1]))
        return false;
    if (size == 'w' && !LeavesUpperWordZero(code, at + 1, end)) return false;
    std::vector<std::string> lines = IndexInto(code, at + 1, end, shift, base, "d2");
    lines.push_back(FormatInstruction("move", size, {"0(d2.w,a0)", "d2"}));
    code.Replace(at, load + 2 - at, lines);
    return true;
}

// move.s d0,-(a7); <index in d0>; lsl.w #k,d0; move.l #A,a0; move.s (a7)+,0(d0.w,a0)
//   ->  <index in d1>; add.w d1,d1 (k times); lea A,a0; move.s d0,0(d1.w,a0)
// and with "move.s (a7)+,d1; OP.s d1,0(d0.w,a0)" (+= and -=) -> "OP.s d0,0(d1.w,a0)".
// The element gets the same value through the same operation; d0 and d1 swap roles, so both
// must be unread afterwards.
bool ArrayWriteWithoutSave(CodeText& code, std::size_t at) {
    const AsmLine& push = code[at];
    if (push.base != "move" || (push.size != 'w' && push.size != 'l') ||
        push.operands != std::vector<std::string>{"d0", "-(a7)"})
        return false;
    const char size = push.size;
    const std::size_t end = IndexCodeEnd(code, at + 1);
    if (end == 0 || end + 2 >= code.size() || ScaleShift(code[end]) != (size == 'w' ? 1 : 2)) return false;
    const std::string base = ArrayBase(code[end + 1]);
    if (base.empty()) return false;
    const std::size_t write = end + 2;
    std::string last;
    std::size_t count = 0;
    if (code.Texts()[write] == FormatInstruction("move", size, {"(a7)+", "0(d0.w,a0)"})) {
        last = FormatInstruction("move", size, {"d0", "0(d1.w,a0)"});
        count = write + 1 - at;
    } else if (write + 1 < code.size() && code.Texts()[write] == FormatInstruction("move", size, {"(a7)+", "d1"})) {
        const AsmLine& op = code[write + 1];
        if ((op.base != "add" && op.base != "sub") || op.size != size ||
            op.operands != std::vector<std::string>{"d1", "0(d0.w,a0)"})
            return false;
        last = FormatInstruction(op.base, size, {"d0", "0(d1.w,a0)"});
        count = write + 2 - at;
    } else {
        return false;
    }
    const CodeView view = code.View();
    if (!RegisterDeadAfter(view, at + count - 1, "d0") || !RegisterDeadAfter(view, at + count - 1, "d1")) return false;
    std::vector<std::string> lines = IndexInto(code, at + 1, end, ScaleShift(code[end]), base, "d1");
    lines.push_back(last);
    code.Replace(at, count, lines);
    return true;
}

}  // namespace tarnwick::optimise
