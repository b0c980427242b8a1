// Calls of the runtime's fast paths, which take their arguments in registers. A generator
// compiles each argument as it always does and notes where the argument's text lies; with the
// optimiser on, the statement's text is then rebuilt: every argument's own lines in their order,
// each value moved into its register as soon as it is computed when nothing after it touches
// that register, else kept on the stack until the call.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/compile_state.h"
#include "optimise/statement_text.h"

namespace tarnwick::optimise {

// The register a fast path takes an argument in, and how much of it the routine reads:
// 'w' the low word, 'l' all of it.
struct RegisterArgument {
    std::string_view reg;
    char size = 'w';
};

// Where each argument's text begins and ends in CodeBuffer. Inactive (every call does nothing)
// unless the optimiser is on and no line of the program reads registers another line set (ASM,
// REGMOVE): the routines change their argument registers, which the literal ones keep.
class ArgumentMarks {
public:
    // Made before the statement emits anything that the register call replaces; `wanted`
    // false for a statement without a fast path.
    explicit ArgumentMarks(CompileState& state, bool wanted = true);
    bool Active() const { return active_; }
    void Begin();  // an argument's text starts here
    void End();    // and ends here (before the line that passes it the literal way)

    CodeMark Start() const { return start_; }
    const std::vector<CodeMark>& Marks() const { return marks_; }

private:
    CompileState& state_;
    bool active_;
    CodeMark start_;
    std::vector<CodeMark> marks_;  // begin, end, begin, end, ...
};

// Replaces the text since the marks were made by the arguments' texts loading `registers` (one
// per argument, in order), then the `tail` lines (the call). Nothing changes when the marks are
// inactive or do not hold one begin and end per register.
void EmitRegisterCall(CompileState& state, const ArgumentMarks& marks, std::span<const RegisterArgument> registers,
                      const std::vector<std::string>& tail);

// The rebuilt lines for the arguments' texts (each leaves its value in d0), without the tail.
std::vector<std::string> RegisterArgumentLines(const std::vector<std::vector<std::string>>& arguments,
                                               std::span<const RegisterArgument> registers);

}  // namespace tarnwick::optimise
