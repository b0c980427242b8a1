// The bundled 68000 assembler as a library: one call turns a source file (and what it includes)
// into a binary image, the symbol table and the diagnostics of the run.
//
// Assembling text held in memory (no process, no temporary source file):
//     AssembleOptions options;
//     options.sourcePath = "basic.s";         // the name messages give the main source
//     options.sourceText = text;              // a string_view; the caller keeps the text alive
//     options.baseFolder = "/tmp/build-1";    // where include "x.s" and incbin look, as a working folder
//     AssembleResult result = Assemble(options);
// The result (image, symbols, diagnostics) is what snasm68k would write for the same source run in
// that folder: FormatDiagnostic gives its message lines, FormatSymbolMap its map file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::assembler {

enum class Severity : std::uint8_t { Warning, Error };

// One message of a run, with the place it belongs to ("" and 0 for messages about the run itself).
struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;
    int line = 0;
    std::string message;
    std::string sourceLine;  // the line's text as assembled (after macro expansion)
};

// A symbol given on the command line (-e NAME or -e NAME=VALUE); without a value it is 1.
struct Define {
    std::string name;
    std::int64_t value = 1;
};

// What one run may read and grow to: beyond these a run ends in an error at the line, never in
// an endless expansion or an exhausted memory.
inline constexpr std::size_t kMaxSourceFileBytes = 256u << 20;   // one source or include file
inline constexpr std::size_t kMaxIncbinBytes = 16u << 20;        // the console's whole address space
inline constexpr std::size_t kMaxExpandedLines = 2'000'000;      // lines read plus macro and rept lines
inline constexpr std::size_t kMaxExpandedBytes = 64u << 20;      // text made by macro expansion
inline constexpr std::size_t kMaxExpandedLineBytes = 64u << 10;  // one line after macro substitution

struct AssembleOptions {
    std::string sourcePath;
    // The main source's text, when it is held in memory: it is not read from disk and sourcePath only
    // names it. The text must stay alive until Assemble returns.
    std::optional<std::string_view> sourceText;
    // Relative paths of the source, includes and incbin files are read from this folder, as if it
    // were the current directory ("" is the current directory); messages name files as written.
    std::string baseFolder;
    std::vector<Define> defines;
    // The image is always a pure binary starting at the lowest origin; the flag records -p.
    bool pureBinary = true;
    // Options in OPT syntax applied before the first line, e.g. "ow+,os+".
    std::string initialOptions;
    // Deepest nesting of include files, macro calls and rept blocks (the -dmax value).
    int maxDepth = 32;
    // Stop reporting after this many errors.
    int errorLimit = 100;
    // Caps on macro and rept expansion (lower ones let a fuzzer try more inputs per second).
    std::size_t maxExpandedLines = kMaxExpandedLines;
    std::size_t maxExpandedBytes = kMaxExpandedBytes;
    // In-memory files looked up by exact path before the file system (tests, benchmark).
    std::map<std::string, std::string> sources;
    // Optional file reader replacing the file system; returns nothing when the file is missing.
    std::function<std::optional<std::string>(const std::string& path)> readFile;
};

struct SymbolValue {
    std::string name;
    std::int64_t value = 0;
};

struct AssembleResult {
    bool ok = false;
    std::vector<std::uint8_t> image;  // pure binary from the lowest origin, gaps zero-filled
    std::int64_t origin = 0;          // address of image[0]
    std::vector<SymbolValue> symbols; // labels and equates, sorted by name
    std::vector<Diagnostic> diagnostics;
    int errors = 0;
    int warnings = 0;
    std::size_t lines = 0;  // source lines read, including macro and rept expansions
    int passes = 0;
    std::vector<std::string> filesRead;  // files read from disk (sources, includes, incbin), as opened
};



AssembleResult Assemble(const AssembleOptions& options);

// One message of the assembler's table: its severity, the name the manual's list gives it, and
// its text, "%s" standing where a run inserts a name, a number or more detail.
struct MessageTableRow {
    Severity severity;
    std::string_view name;
    std::string_view text;
};
// Every message the assembler can give, in table order.
std::vector<MessageTableRow> MessageTable();

// "FILE(LINE) : Error : MESSAGE" followed by the source line on the next line when there is one.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// The map file: one line per symbol, "NAME<tab>$VALUE" in eight hexadecimal digits, sorted by name.
std::string FormatSymbolMap(const AssembleResult& result);

// The closing line of a run: "SOURCE: N errors, N warnings; no image written" for a failed run,
// "SOURCE: N lines, N passes, N bytes from $ORIGIN written to IMAGE, N warnings" for a good one.
std::string FormatFailedSummary(const AssembleResult& result, std::string_view sourceName);
std::string FormatWrittenSummary(const AssembleResult& result, std::string_view sourceName, std::string_view imageName);

}  // namespace tarnwick::assembler
