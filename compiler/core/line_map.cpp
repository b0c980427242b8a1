// The line map of the generated files and the translation of assembler errors to source lines.
#include "core/line_map.h"

#include <filesystem>

#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

constexpr std::string_view kErrorMark = ") : Error : ";
constexpr std::string_view kUserLabelPrefix = "__LABEL_";
constexpr std::string_view kDataLabelPrefix = "__DATA_P";

// One "FILE(LINE) : Error : MESSAGE" line of the assembler's output.
struct AssemblerError {
    std::string file;
    int line = 0;
    std::string message;
};

std::optional<AssemblerError> ParseErrorLine(std::string_view text) {
    const auto mark = text.find(kErrorMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const auto open = text.rfind('(', mark);
    if (open == std::string_view::npos || open == 0 || open + 1 >= mark) return std::nullopt;
    AssemblerError error;
    for (std::size_t i = open + 1; i < mark; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        error.line = error.line * 10 + (text[i] - '0');
    }
    error.file = std::string(text.substr(0, open));
    error.message = std::string(text.substr(mark + kErrorMark.size()));
    // The caller splits the output at '\n' only, so a CR LF line still carries its CR here.
    while (!error.message.empty() && (error.message.back() == '\r' || error.message.back() == '\n'))
        error.message.pop_back();
    return error;
}

// Only the file name part is compared, so "/tmp/w/basic.s" matches the "basic.s" entry. The
// pointer refers into `map` and lives only as long as it does.
const std::vector<SourcePosition>* LinesOf(const LineMap& map, const std::string& assemblerFile) {
    const std::string name = std::filesystem::path(assemblerFile).filename().string();
    for (const auto& [generated, lines] : map.generated)
        if (generated == name) return &lines;
    return nullptr;
}

// The label a user wrote, when the undefined symbol is one of the program's label symbols
// (a code label "__LABEL_" name or a data label "__DATA_P" name).
std::string UserLabelOf(const std::string& message) {
    // Tries the code-label prefix first and falls back to the data-label prefix only when no
    // quoted "'__LABEL_" occurs. For example, "undefined symbol '__LABEL_Loop'" gives "Loop".
    // Without a closing quote the result is "".
    std::string_view prefix = kUserLabelPrefix;
    auto start = message.find(std::string("'") + std::string(prefix));
    if (start == std::string::npos) {
        prefix = kDataLabelPrefix;
        start = message.find(std::string("'") + std::string(prefix));
    }
    if (start == std::string::npos) return "";
    const auto nameStart = start + 1 + prefix.size();
    const auto end = message.find('\'', nameStart);
    if (end == std::string::npos) return "";
    return message.substr(nameStart, end - nameStart);
}

// Precondition: position.file indexes map.files, which MapErrorLine checks before calling. A
// "Program:" line appears in the box only for an included file, because the main document's
// boxName is "".
CompileError AsCompileError(const AssemblerError& found, SourcePosition position, const LineMap& map) {
    const SourceFile& file = map.files[static_cast<std::size_t>(position.file)];
    CompileError error;
    error.sourceFile = file.path;
    error.line = position.line;
    error.message = found.message;
    const std::string label = UserLabelOf(found.message);
    if (!label.empty()) error.message += LabelCaseHint(map.placedLabels, label);
    error.boxText = "ERROR:\r\n";
    if (!file.boxName.empty()) error.boxText += "Program:" + file.boxName + "\r\n";
    error.boxText += "Line" + NumberText(position.line) + ": " + error.message;
    return error;
}

// The LIBRARY or INCASM file the assembler names (as written in the include line, or by its
// file name when the assembler shortens it).
const IncludedAssembly* AssemblyFileOf(const LineMap& map, const std::string& assemblerFile) {
    // An exact path match wins over a file-name match, and within each pass the first file in
    // LIBRARY/INCASM order wins.
    for (const IncludedAssembly& file : map.assemblyFiles)
        if (file.path == assemblerFile) return &file;
    const std::filesystem::path name = std::filesystem::path(assemblerFile).filename();
    for (const IncludedAssembly& file : map.assemblyFiles)
        if (std::filesystem::path(file.path).filename() == name) return &file;
    return nullptr;
}

// The assembler's own line number is kept, since the error lies in the user's assembly file rather
// than in generated text. The note is added only when the including statement's file index is
// valid; otherwise the error comes back without one.
MappedAssemblerError InAssemblyFile(const AssemblerError& found, const IncludedAssembly& file, const LineMap& map) {
    MappedAssemblerError mapped;
    mapped.error.sourceFile = file.path;
    mapped.error.line = found.line;
    mapped.error.message = found.message;
    mapped.error.boxText = "ERROR:\r\nProgram:" + std::filesystem::path(file.path).filename().string() + "\r\nLine" +
                           NumberText(found.line) + ": " + found.message;
    if (file.from.file < 0 || static_cast<std::size_t>(file.from.file) >= map.files.size()) return mapped;
    CompileDiagnostic note;
    note.sourceFile = map.files[static_cast<std::size_t>(file.from.file)].path;
    note.line = file.from.line;
    note.message = FormatMessage(Message::IncludedHereBy, std::filesystem::path(file.path).filename().string(), file.keyword);
    mapped.note = note;
    return mapped;
}

// The error of one output line, when it lies in generated text or an included assembly file.
std::optional<MappedAssemblerError> MapErrorLine(const AssemblerError& found, const LineMap& map) {
    // A file that is neither generated nor an included assembly file yields nothing, so the scan
    // moves on to the next output line.
    const std::vector<SourcePosition>* lines = LinesOf(map, found.file);
    if (lines == nullptr) {
        const IncludedAssembly* file = AssemblyFileOf(map, found.file);
        if (file == nullptr) return std::nullopt;
        return InAssemblyFile(found, *file, map);
    }
    if (found.line < 1 || static_cast<std::size_t>(found.line) > lines->size()) return std::nullopt;
    const SourcePosition position = (*lines)[static_cast<std::size_t>(found.line) - 1];
    if (position.file < 0 || static_cast<std::size_t>(position.file) >= map.files.size()) return std::nullopt;
    return MappedAssemblerError{AsCompileError(found, position, map), std::nullopt};
}

}  // namespace

// The map holds its own copies of these tables, so it can be used after the compile state is gone.
// If names repeated, LinesOf would take the first "generated" entry with a matching name.
LineMap LineMapOf(const CompileState& state) {
    LineMap map;
    map.files = state.source.SourceFiles;
    map.generated.emplace_back("basic.s", state.output.CodeFile.LineSources());
    map.generated.emplace_back("basicdat.s", state.output.DataFile.LineSources());
    map.generated.emplace_back("basicstr.s", state.output.StringFile.LineSources());
    map.placedLabels = state.symbols.PlacedLabels.Entries();
    map.assemblyFiles = state.output.LibraryFiles;
    return map;
}

// Scans the output line by line; a last line without '\n' is still parsed. It returns the first
// line that both parses and maps, so an earlier error in an unknown file is skipped.
std::optional<MappedAssemblerError> MapAssemblerErrorWithNote(const std::string& assemblerOutput, const LineMap& map) {
    std::size_t start = 0;
    while (start < assemblerOutput.size()) {
        auto end = assemblerOutput.find('\n', start);
        if (end == std::string::npos) end = assemblerOutput.size();
        const auto found = ParseErrorLine(std::string_view(assemblerOutput).substr(start, end - start));
        start = end + 1;
        if (!found) continue;
        if (auto mapped = MapErrorLine(*found, map)) return mapped;
    }
    return std::nullopt;
}

// Loses the note that an error in a LIBRARY or INCASM file would carry.
std::optional<CompileError> MapAssemblerError(const std::string& assemblerOutput, const LineMap& map) {
    const auto mapped = MapAssemblerErrorWithNote(assemblerOutput, map);
    if (!mapped) return std::nullopt;
    return mapped->error;
}

// Labels are compared upper-cased, and an exact match is skipped, so only a case-only difference
// counts. The same label listed twice still counts once. For example, name "LOOP" with labels
// {"Loop"} gives the hint, while name "loop" with labels {"Loop","LOOP"} gives "".
std::string LabelCaseHint(const std::vector<std::string>& labels, const std::string& name) {
    const std::string upper = ToUpper(name);
    std::string match;
    for (const std::string& label : labels) {
        if (label.empty() || label == name || ToUpper(label) != upper) continue;
        if (!match.empty() && match != label) return "";  // more than one: no guess
        match = label;
    }
    return match.empty() ? "" : FormatMessage(Message::DidYouMeanLabel, match);
}

}  // namespace tarnwick
