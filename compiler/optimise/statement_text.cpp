// Taking a line's generated text out of CodeBuffer, optimising it and putting it back.
#include "optimise/statement_text.h"

#include "core/symbols.h"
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

bool LineHasAssembly(const CompileState& state) {
    for (std::int32_t i = 0; i <= state.line.LastToken && i < kTokenSlots; ++i)
        if (state.line.Tokens[i].IsStatement("ASM")) return true;
    return false;
}

// The next source line may be assembly of the user's that reads a register: it names ASM.
bool NextLineMayBeAssembly(const CompileState& state) {
    const std::int32_t next = state.source.LineNumber;
    if (next >= state.source.SourceLineCount) return state.source.InInclude;
    return ToUpper(state.source.SourceLines[static_cast<std::size_t>(next)]).find("ASM") != std::string::npos;
}

}  // namespace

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

void OptimiseCompiledLine(CompileState& state, const CodeMark& mark) {
    if (!state.Optimize || state.CompileFailed || LineHasAssembly(state)) return;
    OptimiseCodeSince(state, mark, NextLineMayBeAssembly(state));
}

std::vector<std::string> OptimiseLines(const std::vector<std::string>& lines, bool registersLiveAtEnd) {
    optimise::CodeText code(lines, {}, registersLiveAtEnd);
    optimise::RunPeephole(code);
    return code.Texts();
}

}  // namespace tarnwick
