// The optimiser's place in the compilation: the text one BASIC line added to CodeBuffer is
// optimised as a whole before it is written out, its lines keeping their source positions.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/compile_state.h"

namespace tarnwick {

// Where a line's generated text begins in CodeBuffer.
struct CodeMark {
    std::size_t bytes = 0;
    std::size_t lines = 0;
};

// The end of CodeBuffer now (its text mapped to the current position first).
CodeMark MarkCode(CompileState& state);
// Drops the text added since the mark (and its line positions).
void DropCodeSince(CompileState& state, const CodeMark& mark);
// Runs the peephole rules over the text added since the mark. `registersLiveAtEnd`: what the
// text leaves in a register may still be read after it (an ASM line follows). Nothing happens
// when the text was written out in between.
void OptimiseCodeSince(CompileState& state, const CodeMark& mark, bool registersLiveAtEnd);

// The driver's step after a line compiled: optimises its text unless the line holds an ASM
// statement (assembly of the user's is never changed) or the optimiser is off.
void OptimiseCompiledLine(CompileState& state, const CodeMark& mark);

// The peephole rules on lines of text alone (tests, tools): the optimised lines.
std::vector<std::string> OptimiseLines(const std::vector<std::string>& lines, bool registersLiveAtEnd = false);

}  // namespace tarnwick
