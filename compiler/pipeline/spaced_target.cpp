// Finding an assignment's target written with blanks (see spaced_target.h).
#include "pipeline/spaced_target.h"

#include <cctype>

#include "core/quote_scan.h"

namespace tarnwick {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsTypeSuffix(char c) { return c == '$' || c == '&' || c == '%'; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// From the "(" at `at` to its balanced ")", string literals taken whole: the position after
// the ")", or npos when the statement ends first. `blankInside` tells of a blank between them.
std::size_t IndexEnd(std::string_view text, std::size_t at, bool& blankInside) {
    int depth = 0;
    QuoteScan quotes;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quotes.InLiteral(c)) {
            blankInside = blankInside || IsBlank(c);  // ends the statement word just the same
            continue;
        }
        if (c == ':' || c == '\'') return std::string_view::npos;
        if (IsBlank(c)) blankInside = true;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth == 0) return at + 1;
    }
    return std::string_view::npos;
}

// "=", "+=" or "-=" at `at`: sets the target's operator and "=" position.
bool ReadOperator(std::string_view text, std::size_t at, SpacedTarget& target) {
    if (at + 1 < text.size() && (text[at] == '+' || text[at] == '-') && text[at + 1] == '=') {
        target.operation = text[at];
        target.equals = at + 1;
        return true;
    }
    target.equals = at;
    return at < text.size() && text[at] == '=';
}

}  // namespace

std::optional<SpacedTarget> FindSpacedTarget(std::string_view text, std::size_t start) {
    std::size_t at = start;
    if (at >= text.size() || !IsNameStart(text[at])) return std::nullopt;
    while (at < text.size() && IsNameCharacter(text[at])) ++at;
    if (at < text.size() && IsTypeSuffix(text[at])) ++at;
    SpacedTarget target;
    target.name = std::string(text.substr(start, at - start));
    target.end = at;
    at = SkipBlanks(text, at);
    target.blankAfterName = at > target.end;
    bool blankInside = false;
    bool blankBeforeOperator = target.blankAfterName;
    if (at < text.size() && text[at] == '(') {
        blankInside = target.blankAfterName;
        target.end = IndexEnd(text, at, blankInside);
        if (target.end == std::string_view::npos) return std::nullopt;
        at = SkipBlanks(text, target.end);
        blankBeforeOperator = at > target.end;
    }
    if (!ReadOperator(text, at, target)) return std::nullopt;
    if (!blankInside && !(target.operation != 0 && blankBeforeOperator)) return std::nullopt;
    return target;
}

}  // namespace tarnwick
