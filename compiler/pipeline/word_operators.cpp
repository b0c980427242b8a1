// Plain OR / AND in a failed line (see word_operators.h).
#include "pipeline/word_operators.h"

#include "core/quote_scan.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// Besides letters, digits and '_', the characters '$', '%', '&' and '#' also count as part of a
// word, so "OR%" is read as one word and does not match OR.
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '%' || c == '&' || c == '#';
}

}  // namespace

std::string PlainWordOperator(std::string_view line) {
    QuoteScan quotes;
    std::string word;
    char before = ' ';
    // The loop runs one step past the end with a space in place of a character, so a word that
    // ends the line is still checked.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (i < line.size() && quotes.InLiteral(c)) {
            word.clear();
            before = '"';
            continue;
        }
        if (c == '\'') break;  // the rest is a comment
        if (IsWordCharacter(c)) {
            // "before" holds the character just ahead of the word's first letter. For "A [OR] B",
            // the word OR has '[' before it and ']' after it, so it is skipped; "A OR B" returns
            // "OR".
            if (word.empty() && i > 0) before = line[i - 1];
            word += c;
            continue;
        }
        const std::string upper = ToUpper(word);
        if ((upper == "OR" || upper == "AND") && before != '[' && c != ']') return upper;
        word.clear();
    }
    return "";
}

void ExplainWordOperators(CompileState& state) {
    const std::string word = PlainWordOperator(state.source.CurrentLine);
    if (word.empty()) return;
    ShowDiagnostic(state, DiagnosticKind::Note,
                   FormatMessage(Message::PlainWordOperator, word, word),
                   CurrentPosition(state));
}

}  // namespace tarnwick
