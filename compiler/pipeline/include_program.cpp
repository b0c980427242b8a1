// INCLUDE: the driver reads its lines from another source file for a while.
#include "pipeline/driver.h"
#include "pipeline/include_program.h"
#include "pipeline/symbols.h"
#include "tarnwick/file_reading.h"

namespace tarnwick {

bool IncludeProgram(CompileState& state) {
    if (state.InInclude) {
        ReportCompileError(state, "Include programs cannot be nested into other included programs");
        return false;
    }
    const std::string name = state.TokenIndex < kTokenSlots ? state.Tokens[state.TokenIndex] : std::string();
    const std::filesystem::path path = state.SourceFolder + name;
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(path, error)) {
        ReportCompileError(state, "File does not exist!");
        return false;
    }
    std::string text;
    const FileReadOutcome outcome = ReadRegularFile(path, kMaxSourceBytes, text);
    if (outcome != FileReadOutcome::Read) {
        ReportCompileError(state, "Cannot read the included file: " + name + " " + FileReadProblem(outcome, kMaxSourceBytes));
        return false;
    }
    state.IncludedFiles.push_back(path.string());
    state.IncludeName = name;
    state.InInclude = true;
    state.IncludeReturnLine = state.LineNumber;
    state.DocumentLines = std::move(state.SourceLines);
    state.SourceLines = SplitSourceLines(text + "\r\n");
    state.SourceLineCount = static_cast<std::int32_t>(state.SourceLines.size()) - 1;
    state.LineNumber = 0;
    return true;
}

}  // namespace tarnwick
