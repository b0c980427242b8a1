// Internal entry points of the compile driver, for the command line's `asm` mode, tests and
// the benchmark: a compilation whose generated files are also handed back as text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/assemble.h"
#include "core/compile_state.h"
#include "tarnwick/compiler.h"

namespace tarnwick {

// How far the driver goes after the variables are allocated.
enum class CompileStop {
    Normal,       // as the request says: check-only deletes the files, otherwise assemble
    BeforeAssembly,  // write the complete basic.s (with the target tail) and keep the files; no assembler
};

// CompileProgram with the generated text copied into *text (may be nullptr).
CompileResult CompileProgramCapturing(const CompileRequest& request, CompileHost& host, GeneratedText* text,
                                      CompileStop stop = CompileStop::Normal);


// Runs one already-normalised line's statements (TokenIndex .. LastToken) through the dispatch;
// used by the driver and by generator tests that build a state by hand.
void CompileStatements(CompileState& state);


}  // namespace tarnwick
