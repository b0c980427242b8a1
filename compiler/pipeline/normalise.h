// The normaliser: one source line becomes the line label and the token array of the compile
// state (see token.h for the shapes).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/compile_state.h"

namespace tarnwick {

// Normalises one line into state.line.Tokens / state.line.LineLabel; returns the last token index or -1.
int NormaliseLine(CompileState& state, const std::string& line);

// Splits a text into lines at CR LF, LF or a lone CR; the element after the final line end is
// kept (empty), as the driver's line count expects.
std::vector<std::string> SplitSourceLines(std::string_view text);

}  // namespace tarnwick
