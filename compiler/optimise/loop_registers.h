// Variables in data registers across the statements of an innermost FOR loop. The whole text of
// the loop, from its top label to its end label, is rewritten at once after NEXT: the chosen
// INTEGER and LONG variables are loaded before the loop, their memory operands become registers
// the loop's text never names, and they are stored on every way out. A BASIC line of the body
// that calls a routine keeps its literal text: the variables are stored before it and loaded
// again after it (a routine may use any register and may read a variable by its address).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/compile_state.h"

namespace tarnwick::optimise {

// What the loop pass needs to know about the loop beyond its text.
struct LoopFacts {
    std::int32_t number = 0;            // the FOR's label number
    std::int32_t firstIf = 0;           // IF, WHILE and condition label numbers from these on
    std::int32_t firstWhile = 0;        // were opened inside the body
    std::int32_t firstCondition = 0;
    std::set<std::string> interruptWords;  // upper-case names that stay in memory: the words of
                                           // the interrupt routines, the variables VARPTR& takes
};

// The loop's text: lines[0] is its top label "__FOR_JUMP_n"; lines after its end label
// "__FOR_JUMP2_n:" are left as they are. Returns false (text unchanged) when no variable may
// or should live in a register.
bool KeepLoopVariablesInRegisters(std::vector<std::string>& lines, std::vector<SourcePosition>& sources,
                                  const LoopFacts& facts);

}  // namespace tarnwick::optimise
