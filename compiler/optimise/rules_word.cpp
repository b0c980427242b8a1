// 16-bit values without clearing the upper word first: INTEGER arithmetic, comparisons and
// stores of a word never look at bits 16..31 of the register.
#include "optimise/peephole.h"
#include "optimise/rules.h"

namespace tarnwick::optimise {

// clr.l dN (or moveq #0,dN); move.w X,dN  ->  move.w X,dN
// when nothing afterwards reads the upper word of dN (move.w sets the flags again at once).
bool WordLoadWithoutClear(CodeText& code, std::size_t at) {
    if (at + 1 >= code.size()) return false;
    const AsmLine& clear = code[at];
    const auto load = AsConstantLoad(clear);
    const bool cleared = (load && load->value == 0) ||
                         (clear.base == "clr" && clear.size == 'l' && clear.operands.size() == 1 &&
                          IsDataRegister(clear.operands[0]));
    if (!cleared) return false;
    const std::string reg = clear.operands.back();
    const AsmLine& word = code[at + 1];
    if (word.base != "move" || word.size != 'w' || word.operands.size() != 2 || word.operands[1] != reg ||
        Mentions(word.operands[0], reg))
        return false;
    if (!UpperWordDeadAfter(code.View(), at + 1, reg)) return false;
    code.Replace(at, 2, {code.Texts()[at + 1]});
    return true;
}

}  // namespace tarnwick::optimise
