// Argument-token helpers shared by the statement generators.
#include "statements/statement_args.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {

// The index is moved only for the question and put back afterwards, so callers can look ahead
// without consuming anything.
bool ArgumentAt(CompileState& state, int offset) {
    // MoreArguments holds the one end-of-statement rule; ask it about the token further on.
    const std::int32_t saved = state.line.TokenIndex;
    state.line.TokenIndex += offset;
    const bool present = MoreArguments(state);
    state.line.TokenIndex = saved;
    return present;
}

std::string ArgumentText(CompileState& state, int offset) {
    if (!ArgumentAt(state, offset)) return "";
    // Indexing is reached only after ArgumentAt has confirmed that the token belongs to the
    // statement.
    return state.line.Tokens[state.line.TokenIndex + offset].text;
}

std::string TakeArgument(CompileState& state) {
    std::string text = ArgumentText(state);
    // At the end of the statement nothing advances, so further calls keep returning "" and never
    // step past the statement.
    if (ArgumentAt(state)) ++state.line.TokenIndex;
    return text;
}

void ReportMissingExpression(CompileState& state, int offset) {
    // Once compiling has failed, the first error stands and no second one is added.
    if (state.CompileFailed) return;
    ReportCompileError(state, MessageText(Message::MissingExpressionTitle));
    // The search starts at the token before TokenIndex, capped at the last slot, and walks back to
    // the statement's keyword token.
    std::int32_t statement = std::min<std::int32_t>(state.line.TokenIndex, kTokenSlots) - 1;
    while (statement >= 0 && !state.line.Tokens[statement].Is(TokenKind::Statement)) --statement;
    // Without a keyword token only the error is shown, with no note.
    if (statement < 0) return;
    // The argument number is the token distance from the keyword. With the keyword at 2,
    // TokenIndex at 4 and offset 0, the note names argument 2.
    const std::int32_t argument = state.line.TokenIndex + offset - statement;
    ShowDiagnostic(state, DiagnosticKind::Note,
                   FormatMessage(Message::ArgumentMissingOrEmpty, std::to_string(argument), ToUpper(state.line.Tokens[statement].text)),
                   CurrentPosition(state));
}

std::string NumberedLabel(std::string_view prefix, std::int32_t number) {
    return std::string(prefix) + std::to_string(number);
}

// std::trunc rounds toward zero: -2.7 is written as -2.
std::string IntegerPartText(double value) { return DecimalText(std::trunc(value)); }

bool TakeSourceFileArgument(CompileState& state, std::string& name, std::string& path) {
    // A data-file statement with no argument at all is reported as having no data.
    if (!ArgumentAt(state)) {
        ReportCompileError(state, MessageText(Message::DataStatementHasNoData));
        return false;
    }
    name = TakeArgument(state);
    // Quotes are taken off only when both ends have one; a single '"' token is kept as it is.
    if (name.size() >= 2 && StartsWith(name, "\"") && EndsWith(name, "\"")) name = name.substr(1, name.size() - 2);
    path = state.SourceFolderShort + name;
    std::error_code error;
    // An empty name, such as "" given in quotes, is reported as a missing file whose path is just
    // the folder.
    if (name.empty() || !std::filesystem::is_regular_file(path, error)) {
        ReportCompileError(state, FormatMessage(Message::CannotFindFileAndPath, state.SourceFolder + name));
        return false;
    }
    return true;
}

}  // namespace tarnwick
