// Splitting the text between a function's parentheses into its argument texts.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/compile_state.h"

namespace tarnwick {

// Returns exactly `count` argument texts taken from the comma-separated text: commas inside
// parentheses or quotes belong to the argument, blanks and tabs outside quotes are dropped,
// entries the text does not fill are empty and text after the last wanted entry is ignored.
// An unmatched ")" reports ") without (", a "(" left open reports "Extra ('s"; the caller then
// finds CompileFailed set.
std::vector<std::string> SplitArguments(CompileState& state, std::string_view text, std::size_t count);

}  // namespace tarnwick
