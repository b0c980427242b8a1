// A note for a line that failed where OR or AND is written as a plain word: the dialect writes
// the logical operators in brackets ([OR], [AND]), and a plain word reads as a variable.
#pragma once
#include <string>
#include <string_view>

#include "core/compile_state.h"

namespace tarnwick {

// The first of OR / AND written as a whole word outside string literals and brackets, upper
// case; "" when there is none.
std::string PlainWordOperator(std::string_view line);

// After an error on the line: the note, when the line has such a word.
void ExplainWordOperators(CompileState& state);

}  // namespace tarnwick
