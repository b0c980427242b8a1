// The argument splitter of the multi-argument built-in functions.
#include "expression/split_arguments.h"

#include "core/quote_scan.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {

std::vector<std::string> SplitArguments(CompileState& state, std::string_view text, std::size_t count) {
    std::vector<std::string> arguments(count);
    if (count == 0) return arguments;
    std::size_t stored = 0;
    std::string current;
    int depth = 0;
    QuoteScan quotes;

    for (char c : text) {
        if (quotes.InLiteral(c)) {
            current += c;
            continue;
        }
        switch (c) {
            case ',':
                if (depth > 0) {
                    current += c;
                    break;
                }
                // Blanks after a comma are dropped like any other blank outside quotes, and a
                // further comma stores an empty argument, so the main loop covers both.
                arguments[stored++] = std::move(current);
                current.clear();
                if (stored == count) return arguments;
                break;
            case '(':
                ++depth;
                current += c;
                break;
            case ')':
                if (depth == 0) {
                    ReportCompileError(state, MessageText(Message::CloseParenthesisWithoutOpen));
                    return arguments;
                }
                --depth;
                current += c;
                break;
            case ' ':
            case '\t':
                break;
            default:
                current += c;
                break;
        }
    }
    if (quotes.Open()) current += '"';
    if (depth > 0) {
        ReportCompileError(state, MessageText(Message::ExtraOpenParentheses));
        return arguments;
    }
    arguments[stored] = std::move(current);
    return arguments;
}

}  // namespace tarnwick
