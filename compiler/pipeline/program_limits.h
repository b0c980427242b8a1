// What one program may grow to before it reaches the assembler: beyond these the build stops at
// the BASIC line that crossed the line, saying which limit it was, instead of handing the
// assembler a text it would take minutes and gigabytes over.
#pragma once
#include <cstddef>

#include "core/compile_state.h"

namespace tarnwick {

// Far beyond the text of the largest image a console runs (4 MB of code is about 20 MB of text).
inline constexpr std::size_t kMaxGeneratedTextBytes = 64u << 20;
// Line labels and variables together.
inline constexpr std::size_t kMaxProgramSymbols = 250'000;

// False, after an error at the current line, when the program has reached a limit.
bool WithinProgramLimits(CompileState& state);

}  // namespace tarnwick
