// Taking a line's generated text out of CodeBuffer, optimising it and putting it back.
#include "optimise/statement_text.h"

#include "core/symbols.h"
#include "optimise/loop_tracking.h"
#include "optimise/peephole.h"

namespace tarnwick {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) return {};  // a line without its end: left alone
        lines.emplace_back(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return lines;
}

// The line holds assembly of the user's or moves a value between a register and a variable.
bool LineHasAssembly(const CompileState& state) {
    for (std::int32_t i = 0; i <= state.line.LastToken && i < kTokenSlots; ++i) {
        const Token& token = state.line.Tokens[i];
        if (token.IsStatement("ASM") || (token.Is(TokenKind::Statement) && ToUpper(token.text).starts_with("REGMOVE")))
            return true;
    }
    return false;
}

bool MentionsRegisterStatements(std::string_view line) {
    const std::string upper = ToUpper(line);
    return upper.find("ASM") != std::string::npos || upper.find("REGMOVE") != std::string::npos;
}

// The next source line may be assembly of the user's that reads a register: it names ASM.
bool NextLineMayBeAssembly(const CompileState& state) {
    const std::int32_t next = state.source.LineNumber;
    if (next >= state.source.SourceLineCount) return state.source.InInclude;
    return MentionsRegisterStatements(state.source.SourceLines[static_cast<std::size_t>(next)]);
}

// Which compilation keeps values in registers between its lines (it names ASM or REGMOVE):
// then every register keeps, at the end of each line, what the literal code leaves in it.
// The note names its compile state; the driver writes it before the first line.
struct RegisterNote {
    const CompileState* state = nullptr;
    bool registersOutliveLines = false;
};
thread_local RegisterNote registerNote;

}  // namespace

bool RegistersOutliveLines(const CompileState& state) {
    return registerNote.state == &state && registerNote.registersOutliveLines;
}

CodeMark MarkCode(CompileState& state) {
    MapCodeBuffer(state, CurrentPosition(state));
    return {state.output.CodeBuffer.size(), state.output.CodeBufferSources.size()};
}

void DropCodeSince(CompileState& state, const CodeMark& mark) {
    OutputBuffers& output = state.output;
    if (output.CodeBuffer.size() < mark.bytes || output.CodeBufferSources.size() < mark.lines) return;
    output.CodeBuffer.resize(mark.bytes);
    output.CodeBufferSources.resize(mark.lines);
    output.CodeBufferMapped = output.CodeBuffer.size();
}

void OptimiseCodeSince(CompileState& state, const CodeMark& mark, bool registersLiveAtEnd) {
    MapCodeBuffer(state, CurrentPosition(state));
    OutputBuffers& output = state.output;
    if (output.CodeBuffer.size() < mark.bytes || output.CodeBufferSources.size() < mark.lines) return;
    std::vector<std::string> lines = SplitLines(std::string_view(output.CodeBuffer).substr(mark.bytes));
    if (lines.size() != output.CodeBufferSources.size() - mark.lines || lines.empty()) return;
    std::vector<SourcePosition> from(output.CodeBufferSources.begin() + static_cast<std::ptrdiff_t>(mark.lines),
                                     output.CodeBufferSources.end());
    optimise::CodeText code(std::move(lines), std::move(from), registersLiveAtEnd);
    optimise::RunPeephole(code);
    output.CodeBuffer.resize(mark.bytes);
    for (const std::string& text : code.Texts()) {
        output.CodeBuffer += text;
        output.CodeBuffer += kLineEnd;
    }
    output.CodeBufferSources.resize(mark.lines);
    output.CodeBufferSources.insert(output.CodeBufferSources.end(), code.Sources().begin(), code.Sources().end());
    output.CodeBufferMapped = output.CodeBuffer.size();
}

void NoteRegisterStatements(const CompileState& state) {
    registerNote = {&state, false};
    for (const std::string& line : state.source.SourceLines)
        if (MentionsRegisterStatements(line)) registerNote.registersOutliveLines = true;
    NoteInterruptRoutines(state);
}

void OptimiseCompiledLine(CompileState& state, const CodeMark& mark) {
    if (!state.Optimize || state.CompileFailed) return;
    if (LineHasAssembly(state)) registerNote = {&state, true};  // an included file's, found only now
    else OptimiseCodeSince(state, mark, RegistersOutliveLines(state) || NextLineMayBeAssembly(state));
    FollowLoopText(state);
}

std::vector<std::string> OptimiseLines(const std::vector<std::string>& lines, bool registersLiveAtEnd) {
    optimise::CodeText code(lines, {}, registersLiveAtEnd);
    optimise::RunPeephole(code);
    return code.Texts();
}

}  // namespace tarnwick
