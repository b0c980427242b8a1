// The line map: for every line of the generated files, the BASIC source line it came from, so
// that an assembler error in generated text is reported at the user's own line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/compile_state.h"
#include "tarnwick/compiler.h"

namespace tarnwick {

struct LineMap {
    std::vector<SourceFile> files;  // as CompileState::SourceFiles
    // Generated file name ("basic.s", "basicdat.s", "basicstr.s") and the position of each line.
    std::vector<std::pair<std::string, std::vector<SourcePosition>>> generated;
    std::vector<std::string> placedLabels;  // user labels of the program, for misspelling hints
    std::vector<IncludedAssembly> assemblyFiles;  // LIBRARY and INCASM files
};

// An assembler error as the user's error, and for one inside a LIBRARY or INCASM file the note
// at the statement that included the file.
struct MappedAssemblerError {
    CompileError error;
    std::optional<CompileDiagnostic> note;
};

// The line map of a finished compilation.
LineMap LineMapOf(const CompileState& state);

// The first error of the assembler's console output that lies on a mapped line of generated
// text, as a compile error of that BASIC line (the assembler's message kept); nothing when no
// error of the output maps to a source line.
std::optional<CompileError> MapAssemblerError(const std::string& assemblerOutput, const LineMap& map);
// As MapAssemblerError, and an error inside a LIBRARY or INCASM file is reported at that file's
// line with a note naming the BASIC file and line of the statement.
std::optional<MappedAssemblerError> MapAssemblerErrorWithNote(const std::string& assemblerOutput, const LineMap& map);

// " Did you mean 'name'?" when exactly one label of `labels` differs from `name` only in letter
// case; "" otherwise.
std::string LabelCaseHint(const std::vector<std::string>& labels, const std::string& name);

}  // namespace tarnwick
