// The whole state of one compilation in one object, in parts: the source cursor, the current
// line's tokens, the symbol tables, the block stacks and the output buffers. Field names follow
// the dialect's documentation so that a generator reads like its description.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/token.h"
#include "tarnwick/compiler.h"

namespace tarnwick {

// An ordered table of names with a hash index beside it. Index 0 is the placeholder entry that
// lookups never compare; additions append; order is declaration order.
class NameTable {
    // Lookups by string_view without building a std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

public:
    NameTable() { Reset(); }
    void Reset();
    // 1-based index of the name, or 0 when absent (the placeholder is never matched).
    std::size_t IndexOf(std::string_view name) const;
    bool Contains(std::string_view name) const { return IndexOf(name) != 0; }
    void Add(std::string name);  // no duplicate test: callers test first
    std::size_t size() const { return entries_.size(); }
    std::size_t LastIndex() const { return entries_.size() - 1; }
    const std::string& operator[](std::size_t i) const { return entries_[i]; }
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;  // first index of each name
};

// Where a line of generated text or a compile error comes from: a source file (index into
// SourceCursor::SourceFiles) and its 1-based line; file -1 is text of no source line.
struct SourcePosition {
    std::int32_t file = -1;
    std::int32_t line = 0;
};

// A generated text file (basic.s, basicstr.s, basicdat.s): lines end in CR LF. When a capture
// string is attached (tests, `asm` of the command line), everything written is copied there too.
// Each written line remembers the source position it came from (the line map).
class OutputFile {
public:
    // Replaces an older file; false on failure. Held in memory, the file is only made empty and
    // the text collects in HeldText (the bundled assembler reads it from there).
    bool Open(const std::filesystem::path& path, bool holdInMemory = false);
    // text + CR LF; every line of text (it may hold CR LF inside) is attributed to `from`.
    void WriteLine(std::string_view text, SourcePosition from = {});
    // text + CR LF; line i of text is attributed to from[i] (lines beyond it to no source).
    void WriteLines(std::string_view text, const std::vector<SourcePosition>& from);
    void Close();
    bool IsOpen() const { return stream_.is_open(); }
    // "" while every write, the flushes and the close succeeded; else what failed, naming the file.
    const std::string& Problem() const { return problem_; }
    // The bytes written so far (held or on disk).
    std::size_t Bytes() const { return bytes_; }
    const std::filesystem::path& Path() const { return path_; }
    // The source position of each written line, line 1 first.
    const std::vector<SourcePosition>& LineSources() const { return lineSources_; }
    std::string TakeHeldText() { return std::move(held_); }
    std::string* capture = nullptr;

private:
    void Flush();
    void Append(std::string_view text);
    std::ofstream stream_;
    std::string pending_;  // written in large blocks: a compilation writes many short lines
    bool holding_ = false;
    std::string held_;
    std::filesystem::path path_;
    std::vector<SourcePosition> lineSources_;
    std::string problem_;
    std::size_t bytes_ = 0;
    void NoteFailure();
};

// A source file that generated text or errors can point to.
struct SourceFile {
    std::string path;      // the full path (the main document's, or the included file's)
    std::string boxName;   // "" for the main document; the INCLUDE name for an included file
};

// One open WHILE block.
struct WhileEntry {
    std::int32_t number = 0;
    std::string condition;
    SourcePosition opened;  // the WHILE statement
};
// One open IF block; elseTaken: 0 = the false-branch label is still owed, 1 = already placed.
struct IfEntry {
    std::int32_t number = 0;
    std::int32_t elseTaken = 0;
    SourcePosition opened;  // the IF that began the block's chain
};
// One open FOR loop.
struct ForEntry {
    std::int32_t number = 0;
    std::string variableSymbol;  // "__INTEGER_" or "__LONG_" + name
    std::string endValue;        // expression text
    std::string stepValue;       // expression text ("" when no STEP)
    SourcePosition opened;       // the FOR statement
};

inline constexpr int kTokenSlots = 101;
inline constexpr int kMaxBlockDepth = 20;

// Where the driver is in the source: the lines being compiled (the main document's or an
// included file's), the line number, and the files lines come from.
struct SourceCursor {
    std::vector<std::string> SourceLines;
    std::int32_t SourceLineCount = 0;
    std::int32_t LineNumber = 0;  // while a line compiles: its 1-based number
    std::string CurrentLine;
    std::int32_t ProgressCount = 0;  // lines since the last status update / buffer write
    // INCLUDE: the included file running now, where the document goes on, and its lines.
    bool InInclude = false;
    std::string IncludeName;
    std::vector<std::string> IncludedFiles;  // every file INCLUDE read
    std::vector<std::string> InputFiles;     // the files DATAFILE, INCASM, LIBRARY and ADDSCD name
    std::int32_t IncludeReturnLine = 0;
    bool IncludeSwitched = false;  // the line's INCLUDE has just replaced SourceLines
    std::vector<std::string> DocumentLines;  // the main document's lines while an included file runs
    // The files lines come from (index 0 the main document) and the included file's index.
    std::vector<SourceFile> SourceFiles;
    std::int32_t IncludeFileIndex = -1;
    // The position that stands in for the current line while a block's deferred text (WHILE
    // condition, FOR end and step) compiles at its closing statement.
    SourcePosition DeferredFrom;
};

// The current line as the normaliser left it.
struct LineTokens {
    std::array<Token, kTokenSlots> Tokens;
    std::int32_t TokenIndex = 0;
    std::int32_t LastToken = -1;
    std::string LineLabel;
    // Blanks the normaliser removed between two operands: token index and the offset in that
    // token where the second operand begins.
    std::vector<std::pair<std::int32_t, std::size_t>> JoinedOperands;
};

struct SymbolTables {
    NameTable LabelTable;
    NameTable VariableNames;                     // storage labels: "__INTEGER_x", ...
    std::vector<std::int32_t> VariableSizes{0};  // parallel to VariableNames
    NameTable ConstantNames;                     // upper-cased, without "#"
    std::vector<double> ConstantValues{0};       // parallel to ConstantNames
    NameTable PlacedLabels;  // labels placed by the main pass (for the letter-case hint)
};

// The open IF, WHILE and FOR blocks and the numbers of their labels.
struct BlockStacks {
    std::int32_t IfCount = 0;
    std::int32_t IfDepth = 0;
    std::int32_t ElseIfCount = 0;
    std::int32_t WhileCount = 0;
    std::int32_t WhileDepth = 0;
    std::int32_t ForCount = 0;
    std::int32_t ForDepth = 0;
    std::array<WhileEntry, kMaxBlockDepth + 1> WhileStack{};
    std::array<IfEntry, kMaxBlockDepth + 1> IfStack{};
    std::array<ForEntry, kMaxBlockDepth + 1> ForStack{};
    // For each IfStack entry, how many ELSEIF entries of its own chain lie beneath it (0 for
    // an IF); ENDIF closes that many + 1 entries.
    std::array<std::int32_t, kMaxBlockDepth + 1> IfChainLinks{};
};

// A LIBRARY or INCASM file and the statement that included it: an assembler error inside the
// file is reported at the file's own line with a note at that statement.
struct IncludedAssembly {
    std::string path;       // as the include line names it (without quotes)
    std::string keyword;    // "LIBRARY" or "INCASM"
    SourcePosition from;    // the statement
};

// Whether the data area written so far ends on an even address.
enum class DataParity { Even, Odd, Unknown };

// The generated files and the text still on its way into them.
struct OutputBuffers {
    OutputFile CodeFile;    // basic.s
    OutputFile StringFile;  // basicstr.s (string constants)
    OutputFile DataFile;    // basicdat.s (DATA area)
    std::string CodeBuffer;  // generated text not yet written to basic.s
    // The position of each line of CodeBuffer (filled up to CodeBufferMapped bytes).
    std::vector<SourcePosition> CodeBufferSources;
    std::size_t CodeBufferMapped = 0;
    // Data labels not yet written to basicdat.s: they go with the next data line, after its
    // alignment, so a label always names the aligned data that follows it.
    std::vector<std::pair<std::string, SourcePosition>> PendingDataLabels;
    // Where the data written so far ends: a label placed where it may be odd is written behind
    // a conditional EVEN that its word and long readers switch on (see MarkWordDataLabel).
    DataParity DataEnd = DataParity::Even;
    NameTable MaybeOddDataLabels;  // labels written behind that conditional EVEN
    NameTable WordDataLabels;      // labels word or long readers use
    NameTable RestoredLabels;      // labels RESTORE / RELOAD point a6 at
    bool ReadsWordData = false;    // READINT or READLONG appears
    bool UsesSoundDriver = false;  // a music statement appears: the runtime's sound driver and its RAM
    // Text collected for the end of the program.
    std::string LibraryIncludes;  // LIBRARY / INCASM
    std::vector<IncludedAssembly> LibraryFiles;
    std::string CdProgramText;    // ADDSCD
};

// Work RAM of the runtime's sound driver (SOUND_RAM_BYTES in runtime/music.asm).
inline constexpr std::uint32_t kSoundDriverRamBytes = 366;

// The whole state of one compilation; a default member initialiser is each field's start value.
struct CompileState {
    // --- caller ---
    CompileHost* Host = nullptr;
    std::filesystem::path WorkFolder;
    std::string DocumentPath;  // the main document's file name ("" for an untitled one)
    bool CompileFailed = false;
    bool Cancelled = false;   // the host asked to stop: the passes end without an error
    CompileError FirstError;  // the error that stopped the compilation
    bool CheckOnly = false;
    // The optimiser runs on each line's generated text and the condition generators pick
    // compare-and-branch code; false leaves every generator's literal text.
    bool Optimize = false;
    std::uint32_t HeapStart = 0;

    SourceCursor source;
    LineTokens line;
    SymbolTables symbols;
    BlockStacks blocks;
    OutputBuffers output;

    // --- options and target ---
    bool LabelsPrechecked = false;
    ProgramOptions Options;
    std::string SourceFolder;       // ends in "/"
    std::string SourceFolderShort;  // ends in "/" (the same path on this platform)

    // --- expression compiler ---
    std::string ArgumentText;  // text between the parentheses being compiled
    bool WholeValueResult = true;
    std::int32_t StringConstantCount = 0;
    std::int32_t ExpressionDepth = 0;  // nesting guard for sub-expressions

    // --- statement families ---
    std::int32_t AsmLabelCount = 0;
    std::int32_t ConditionCount = 0;  // numbers the labels of compare-and-branch conditions
    std::int32_t CdProgramCount = 0;
    bool CdCommandsUsed = false;
    bool AddScdUsed = false;
    bool HScrollByCell = false;
    std::vector<std::string> CdProgramFiles{""};
    // The folder LIBRARY reads from, ending in "/" ("" until the first LIBRARY statement finds
    // it, unless the request names one).
    std::string LibraryFolder;
};

// Appends text + CR LF to CodeBuffer (the instruction lines are written "\tjsr\tprint_cr").
void EmitLine(CompileState& state, std::string_view text);
// The source position being compiled now (DeferredFrom when set).
SourcePosition CurrentPosition(const CompileState& state);
// Attributes the lines added to CodeBuffer since the last call to the given position.
void MapCodeBuffer(CompileState& state, SourcePosition position);
// A line label's "__DATA_P" line: written before the next data line (after its alignment).
void WriteDataLabel(CompileState& state, std::string label);
// Writes data labels still waiting (at the end of the program).
void FlushDataLabels(CompileState& state);
// Records the bytes a data line just written adds (std::nullopt: a number not known here).
void CountDataBytes(CompileState& state, std::optional<std::size_t> bytes);
// The label is read by words or longs: its data starts on an even address even after an odd
// number of DATA bytes.
void MarkWordDataLabel(CompileState& state, const std::string& label);
// The equates that switch on the conditional EVEN of each word data label (before basicdat.s).
std::vector<std::string> WordDataEquates(const CompileState& state);
// Writes CodeBuffer to basic.s, its unmapped lines attributed to `rest`.
void FlushCodeBuffer(CompileState& state, SourcePosition rest);
// "Compiling Line N" / "Checking Line N" on the status line.
void ShowProgress(CompileState& state);
// The end-of-line step of a compiled line: every twentieth one writes CodeBuffer to basic.s and
// updates the status line. The driver calls it per line, an ASM block per line it takes over.
void CountCompiledLine(CompileState& state);
// One line (text + CR LF) of basicdat.s / basicstr.s.
void WriteDataLine(CompileState& state, std::string_view text);
void WriteStringLine(CompileState& state, std::string_view text);

// The numeric value of StringSize (the bytes of a string variable).
std::int32_t StringSizeBytes(const CompileState& state);

}  // namespace tarnwick
