// Symbol tables, the operand classifier, the end-of-statement test and the compile-error report.
#include "core/symbols.h"
#include "core/names.h"

#include "core/line_map.h"
#include "tarnwick/compile_messages.h"

#include <cctype>

namespace tarnwick {

// --- NameTable ---------------------------------------------------------------------------

void NameTable::Reset() {
    // Slot 0 holds an empty entry so that index 0 can mean "not found" for IndexOf; real names
    // start at index 1, which is why WordDataEquates walks the table from 1.
    entries_.assign(1, std::string());
    index_.clear();
}

// Answers the index a name was first added at, or 0 when the name was never added.
std::size_t NameTable::IndexOf(std::string_view name) const {
    auto found = index_.find(name);
    return found == index_.end() ? 0 : found->second;
}

// A repeated name is still appended to entries_, so the entry count can exceed the number of
// distinct names; only the lookup stays on the first copy.
void NameTable::Add(std::string name) {
    index_.emplace(name, entries_.size());  // keeps the first index of a repeated name
    entries_.push_back(std::move(name));
}

// --- tables --------------------------------------------------------------------------------

bool IsNewLabel(const CompileState& state, std::string_view name) { return !state.symbols.LabelTable.Contains(name); }

namespace {

// Names become assembler symbols, which are plain ASCII: a byte beyond it (an accented letter)
// or a control byte is refused in check and build alike. Other characters keep their old way
// (the dialect accepts forms such as "-0" that the assembler reads as expressions).
bool IsNameCharacter(char c) {
    // Cast to unsigned char so bytes 0x80 and above compare as large values rather than negative
    // ones.
    const auto byte = static_cast<unsigned char>(c);
    // Blank (0x20) through '~' (0x7E) pass; DEL, control bytes and every byte of a multi-byte
    // UTF-8 letter fail.
    return byte >= 0x20 && byte < 0x7f;
}

}  // namespace

// Stops at the first refused byte, so a name gives at most one report; an empty name passes.
bool CheckName(CompileState& state, std::string_view name) {
    for (char c : name)
        if (!IsNameCharacter(c)) {
            ReportCompileError(state, FormatMessage(Message::InvalidName, name));
            return false;
        }
    return true;
}

namespace {

// The name as the program wrote it, without the storage prefix ("__INTEGER_").
std::string_view WrittenName(std::string_view label) {
    // Example: "__LONG_count" yields "count", so the message quotes the name as written; a label
    // with none of the prefixes is checked whole.
    for (std::string_view prefix : {"__INTEGER_", "__LONG_", "__STRING_"})
        if (StartsWith(label, prefix)) return label.substr(prefix.size());
    return label;
}

}  // namespace

void AddLabel(CompileState& state, std::string name) {
    // The label is added even when CheckName refuses it; the refusal is recorded only through the
    // reported error and CompileFailed.
    CheckName(state, name);
    state.symbols.LabelTable.Add(std::move(name));
}

bool IsNewVariable(const CompileState& state, std::string_view label) { return !state.symbols.VariableNames.Contains(label); }

// The written name is checked, but the full storage label is what the table keeps, and its size is
// appended to VariableSizes beside it.
void AddVariable(CompileState& state, std::string label, std::int32_t size) {
    CheckName(state, WrittenName(label));
    state.symbols.VariableNames.Add(std::move(label));
    state.symbols.VariableSizes.push_back(size);
}

void DeclareVariable(CompileState& state, const std::string& label, std::int32_t size) {
    // AddVariable does no duplicate test of its own, so a label that may already exist goes
    // through here.
    if (IsNewVariable(state, label)) AddVariable(state, label, size);
}

std::size_t FindConstant(const CompileState& state, std::string_view upperName) {
    return state.symbols.ConstantNames.IndexOf(upperName);
}

// --- text helpers --------------------------------------------------------------------------

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    // Each byte goes through unsigned char first, because std::toupper on a negative char is
    // undefined.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

namespace {

// Only blanks and tabs are trimmed; a text of nothing else becomes "".
std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// A leading '0' counts as a number even though its value is 0 ("0", "0.5"); otherwise any text
// whose leading number is nonzero does, so "12abc" reads as 12 and "x" as a name.
bool LooksLikeNumber(const std::string& s) {
    if (StartsWith(s, "&h") || StartsWith(s, "&H")) return true;
    if (!s.empty() && s[0] == '0') return true;
    return NumericValue(s) != 0;
}

}  // namespace

std::string QuoteApostrophes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Example: it's becomes it',39,'s, which inside the quotes 'it',39,'s' the assembler reads
        // as two strings around byte 39.
        if (c == '\'') out += "',39,'";
        else out += c;
    }
    return out;
}

// --- ClassifyOperand -----------------------------------------------------------------------

OperandClass ClassifyOperand(std::string& operand, std::string& index) {
    // Works on a trimmed copy; operand and index are written only on the paths below that set
    // them.
    std::string s = TrimBlanks(operand);
    bool element = false;
    const bool literal = !s.empty() && s[0] == '"';
    if (!literal) {
        const auto open = s.find('(');
        if (open != std::string::npos) {
            // The index runs to the character before the last one (the closing parenthesis);
            // an operand that ends at its "(" has an empty index.
            index = s.size() >= open + 2 ? s.substr(open + 1, s.size() - open - 2) : std::string();
            // Example: "a%(i+1)" has "(" at 2 and length 7, giving index "i+1" and leaving "a%"
            // for the suffix test.
            s.erase(open);
            element = true;
        }
    }
    struct SuffixRow {
        char suffix;
        OperandClass scalar;
        OperandClass element;
    };
    static constexpr SuffixRow kSuffixes[] = {
        {'$', OperandClass::StringVar, OperandClass::ArrayStringVar},
        {'&', OperandClass::LongVar, OperandClass::ArrayLongVar},
        {'%', OperandClass::IntegerVar, OperandClass::ArrayIntegerVar}};
    // The suffix is tested after the index is cut off, so "n$(3)" is ArrayStringVar with operand
    // "n".
    for (const SuffixRow& row : kSuffixes) {
        if (!s.empty() && s.back() == row.suffix) {
            operand = s.substr(0, s.size() - 1);
            return element ? row.element : row.scalar;
        }
    }
    if (!literal) {
        // Example: 40000 is IntegerCon and 70000 LongCon; "&HFFFF" reads as -1, so it is
        // IntegerCon too.
        if (LooksLikeNumber(s)) {
            const double value = NumericValue(s);
            return (value < -32768 || value > 65535) ? OperandClass::LongCon : OperandClass::IntegerCon;
        }
        operand = s;
        // Any other unquoted operand without a suffix defaults to an integer variable or integer
        // array element.
        return element ? OperandClass::ArrayIntegerVar : OperandClass::IntegerVar;
    }
    // The opening quote is always dropped, the closing one only when present, so an unterminated
    // literal keeps all its text.
    std::string body = s.substr(1);
    if (!body.empty() && body.back() == '"') body.pop_back();
    operand = QuoteApostrophes(body);
    return OperandClass::StringCon;
}

// --- statements and errors -----------------------------------------------------------------

bool MoreArguments(const CompileState& state) {
    // A token index past LastToken, negative, or beyond the kTokenSlots array answers false
    // instead of reading outside Tokens.
    if (state.line.TokenIndex > state.line.LastToken || state.line.TokenIndex < 0 || state.line.TokenIndex >= kTokenSlots) return false;
    return state.line.Tokens[state.line.TokenIndex].IsArgument();
}

void ReportCompileError(CompileState& state, std::string_view message) {
    ReportCompileErrorAt(state, message, CurrentPosition(state));
}

void ReportMissingLabel(CompileState& state, const std::string& label) {
    ReportCompileError(state, std::string(MessageText(Message::LabelDoesNotExistBang)) + LabelCaseHint(state.symbols.LabelTable.Entries(), label));
}

namespace {

// A message that quotes a source line shows at most about its first 200 characters: each line of
// the message is cut after kMaxMessageLine characters (never inside a UTF-8 character).
constexpr std::size_t kMaxMessageLine = 240;

std::string ShortenedMessage(std::string_view message) {
    std::string text;
    // The <= bound lets an empty message run the loop once; the loop ends through the break after
    // the last line.
    for (std::size_t start = 0; start <= message.size();) {
        std::size_t end = message.find('\n', start);
        if (end == std::string_view::npos) end = message.size();
        std::string_view line = message.substr(start, end - start);
        if (line.size() > kMaxMessageLine) {
            std::size_t cut = kMaxMessageLine;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            text.append(line.substr(0, cut)).append("...");
        } else {
            text.append(line);
        }
        if (end == message.size()) break;
        text += '\n';
        start = end + 1;
    }
    return text;
}

}  // namespace

void ReportCompileErrorAt(CompileState& state, std::string_view message, SourcePosition position) {
    // The first error ends the compilation; later reports from callers unwinding are not shown.
    if (state.CompileFailed) return;
    state.CompileFailed = true;
    CompileError error;
    error.message = ShortenedMessage(message);
    error.line = position.line;
    error.boxText = "ERROR:\r\n";
    // A file with a box name is named by it; an include position with no file falls back to the
    // include name held in the state; anything else is blamed on the main document.
    const SourceFile* file = SourceFileAt(state, position);
    if (file != nullptr && !file->boxName.empty()) {
        error.sourceFile = file->path;
        error.boxText += "Program:" + file->boxName + "\r\n";
    } else if (state.source.InInclude && file == nullptr) {
        error.sourceFile = state.SourceFolder + state.source.IncludeName;
        error.boxText += "Program:" + state.source.IncludeName + "\r\n";
    } else {
        error.sourceFile = state.DocumentPath;
    }
    error.boxText += "Line" + NumberText(position.line) + ": " + error.message;
    // FirstError is kept even without a host, so a caller without one can still read the error.
    state.FirstError = error;
    if (state.Host != nullptr) state.Host->ShowCompileError(error);
}

const SourceFile* SourceFileAt(const CompileState& state, SourcePosition position) {
    // A position whose file index is negative or beyond the loaded files has no file.
    if (position.file < 0 || static_cast<std::size_t>(position.file) >= state.source.SourceFiles.size()) return nullptr;
    return &state.source.SourceFiles[static_cast<std::size_t>(position.file)];
}

void ShowDiagnostic(CompileState& state, DiagnosticKind kind, std::string_view message, SourcePosition position) {
    // Without a host a diagnostic is dropped entirely, while an error still sets CompileFailed and
    // FirstError.
    if (state.Host == nullptr) return;
    CompileDiagnostic diagnostic;
    diagnostic.kind = kind;
    const SourceFile* file = SourceFileAt(state, position);
    diagnostic.sourceFile = file != nullptr ? file->path : state.DocumentPath;
    diagnostic.line = position.line;
    diagnostic.message = ShortenedMessage(message);
    state.Host->ShowDiagnostic(diagnostic);
}

}  // namespace tarnwick
