// INCLUDE: the driver reads its lines from another source file for a while.
#include "pipeline/driver.h"
#include "pipeline/normalise.h"
#include "pipeline/include_program.h"
#include "core/symbols.h"
#include "tarnwick/file_reading.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {

// A file matches only on both path and box name, so one path under two names gets two entries.
// Entries are only appended, so returned indices stay valid.
std::int32_t RegisterSourceFile(CompileState& state, const std::string& path, const std::string& boxName) {
    for (std::size_t i = 0; i < state.source.SourceFiles.size(); ++i)
        if (state.source.SourceFiles[i].path == path && state.source.SourceFiles[i].boxName == boxName) return static_cast<std::int32_t>(i);
    state.source.SourceFiles.push_back({path, boxName});
    return static_cast<std::int32_t>(state.source.SourceFiles.size() - 1);
}

// The name is appended to SourceFolder with no separator added. The extra "\r\n" makes the split
// end in the same empty element that IncludeProgram produces.
bool ReadIncludedLines(const CompileState& state, const std::string& name, std::vector<std::string>& lines) {
    const std::filesystem::path path = state.SourceFolder + name;
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return false;
    lines = SplitSourceLines(text.str() + "\r\n");
    return true;
}

// Only one level is allowed: an include inside an included file is reported and refused.
bool IncludeProgram(CompileState& state) {
    if (state.source.InInclude) {
        ReportCompileError(state, MessageText(Message::IncludeNested));
        return false;
    }
    // A token index past the slots yields an empty name, which is then reported as a missing file.
    const std::string name = state.line.TokenIndex < kTokenSlots ? state.line.Tokens[state.line.TokenIndex].text : std::string();
    const std::filesystem::path path = state.SourceFolder + name;
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(path, error)) {
        ReportCompileError(state, MessageText(Message::FileDoesNotExist));
        return false;
    }
    std::string text;
    const FileReadOutcome outcome = ReadRegularFile(path, kMaxSourceBytes, text);
    if (outcome != FileReadOutcome::Read) {
        ReportCompileError(state, FormatMessage(Message::CannotReadIncludedFile, name, FileReadProblem(outcome, kMaxSourceBytes)));
        return false;
    }
    // The main file's lines move to DocumentLines and its line number to IncludeReturnLine before
    // the included text replaces them. LineNumber 0 restarts the driver at the included file's
    // first line.
    state.source.IncludedFiles.push_back(path.string());
    state.source.IncludeName = name;
    state.source.IncludeFileIndex = RegisterSourceFile(state, path.string(), name);
    state.source.InInclude = true;
    state.source.IncludeReturnLine = state.source.LineNumber;
    state.source.DocumentLines = std::move(state.source.SourceLines);
    state.source.SourceLines = SplitSourceLines(text + "\r\n");
    // The count leaves out the empty element from the appended line end: "A\r\nB" becomes "A",
    // "B", "" and a count of 2.
    state.source.SourceLineCount = static_cast<std::int32_t>(state.source.SourceLines.size()) - 1;
    state.source.LineNumber = 0;
    return true;
}

}  // namespace tarnwick
