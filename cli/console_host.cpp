// Compiler messages on the terminal.
#include "console_host.h"

#include <cstdio>
#include <utility>

namespace tarnwick::cli {

// Builds the copy byte by byte: CR LF and a lone CR both become one '\n', so "a\r\nb" and "a\rb"
// each give "a\nb". Tab and bytes from 0x80 up pass through unchanged, so UTF-8 text keeps its
// characters.
std::string TerminalText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is skipped here, and the LF that follows adds the single line
        // end.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0) {
            out += "\\0";  // a NUL quoted from the source would cut the line short
        } else if (text[i] == '\r' || text[i] == '\n') {
            out += '\n';
        } else if ((byte < 0x20 && text[i] != '\t') || byte == 0x7f) {
            // A control byte quoted from a file never reaches the terminal raw (an escape sequence
            // could rewrite the screen).
            static const char kHex[] = "0123456789abcdef";
            // The byte is written as two lowercase hex digits, high half then low half, so 0x1f
            // gives "\x1f".
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += text[i];
        }
    }
    return out;
}

ConsoleHost::ConsoleHost(std::string mainAbsolute, std::string mainShownAs)
    : mainAbsolute_(std::move(mainAbsolute)), mainShownAs_(std::move(mainShownAs)) {}

// The flag is set before printing, so a caller can see that this error was already reported and
// print no second message of its own.
void ConsoleHost::ShowCompileError(const CompileError& error) {
    failureShown_ = true;
    // Only an exact string match with mainAbsolute_ shows the typed name; every other file keeps
    // the path the compiler gave.
    const std::string& file = error.sourceFile == mainAbsolute_ ? mainShownAs_ : error.sourceFile;
    std::fprintf(stderr, "%s:%d: error: %s\n", TerminalText(file).c_str(), error.line, TerminalText(error.message).c_str());
}

void ConsoleHost::ShowDiagnostic(const CompileDiagnostic& diagnostic) {
    const std::string& file = diagnostic.sourceFile == mainAbsolute_ ? mainShownAs_ : diagnostic.sourceFile;
    // Any kind other than Warning is printed as "note", and diagnostics never set failureShown_.
    const char* kind = diagnostic.kind == DiagnosticKind::Warning ? "warning" : "note";
    std::fprintf(stderr, "%s:%d: %s: %s\n", TerminalText(file).c_str(), diagnostic.line, kind,
                 TerminalText(diagnostic.message).c_str());
}

// Critical and Exclamation count as failures and go to stderr at once, even while reports are
// being held.
void ConsoleHost::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
    if (icon == MessageIcon::Critical || icon == MessageIcon::Exclamation) {
        failureShown_ = true;
        std::fprintf(stderr, "tarnwick: %s\n%s\n", caption.c_str(), TerminalText(text).c_str());
        return;
    }
    if (holdReports_) heldReports_ += TerminalText(text) + "\n";
    else std::printf("%s\n", TerminalText(text).c_str());
}

// Each held report already passed through TerminalText and ends in '\n', so the text is printed as
// it is.
void ConsoleHost::PrintHeldReports(const std::string& madeAt, const std::string& placedAt) {
    std::string text = std::move(heldReports_);
    // A moved-from string has no guaranteed contents, so it is cleared; a second call then prints
    // nothing.
    heldReports_.clear();
    // An empty madeAt would match at every position, so no replacing is done then. The search
    // resumes after the inserted text, so a placedAt that contains madeAt is not replaced again.
    if (!madeAt.empty())
        for (auto at = text.find(madeAt); at != std::string::npos; at = text.find(madeAt, at + placedAt.size()))
            text.replace(at, madeAt.size(), placedAt);
    std::fputs(text.c_str(), stdout);
}

void ConsoleHost::ShowAssemblerOutput(const std::string& text) {
    if (!text.empty()) std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
}

}  // namespace tarnwick::cli
