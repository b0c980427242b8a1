// Symbol tables, the operand classifier, the end-of-statement test and the compile-error report.
#include "core/symbols.h"

#include "core/line_map.h"

#include <cctype>

namespace tarnwick {

// --- NameTable ---------------------------------------------------------------------------

void NameTable::Reset() {
    entries_.assign(1, std::string());
    index_.clear();
}

std::size_t NameTable::IndexOf(std::string_view name) const {
    auto found = index_.find(name);
    return found == index_.end() ? 0 : found->second;
}

void NameTable::Add(std::string name) {
    index_.emplace(name, entries_.size());  // keeps the first index of a repeated name
    entries_.push_back(std::move(name));
}

// --- tables --------------------------------------------------------------------------------

bool IsNewLabel(const CompileState& state, std::string_view name) { return !state.symbols.LabelTable.Contains(name); }

void AddLabel(CompileState& state, std::string name) { state.symbols.LabelTable.Add(std::move(name)); }

bool IsNewVariable(const CompileState& state, std::string_view label) { return !state.symbols.VariableNames.Contains(label); }

void AddVariable(CompileState& state, std::string label, std::int32_t size) {
    state.symbols.VariableNames.Add(std::move(label));
    state.symbols.VariableSizes.push_back(size);
}

void DeclareVariable(CompileState& state, const std::string& label, std::int32_t size) {
    if (IsNewVariable(state, label)) AddVariable(state, label, size);
}

std::size_t FindConstant(const CompileState& state, std::string_view upperName) {
    return state.symbols.ConstantNames.IndexOf(upperName);
}

// --- text helpers --------------------------------------------------------------------------

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

namespace {

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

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
        if (c == '\'') out += "',39,'";
        else out += c;
    }
    return out;
}

// --- ClassifyOperand -----------------------------------------------------------------------

OperandClass ClassifyOperand(std::string& operand, std::string& index) {
    std::string s = TrimBlanks(operand);
    bool element = false;
    const bool literal = !s.empty() && s[0] == '"';
    if (!literal) {
        const auto open = s.find('(');
        if (open != std::string::npos) {
            // The index runs to the character before the last one (the closing parenthesis);
            // an operand that ends at its "(" has an empty index.
            index = s.size() >= open + 2 ? s.substr(open + 1, s.size() - open - 2) : std::string();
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
    for (const SuffixRow& row : kSuffixes) {
        if (!s.empty() && s.back() == row.suffix) {
            operand = s.substr(0, s.size() - 1);
            return element ? row.element : row.scalar;
        }
    }
    if (!literal) {
        if (LooksLikeNumber(s)) {
            const double value = NumericValue(s);
            return (value < -32768 || value > 65535) ? OperandClass::LongCon : OperandClass::IntegerCon;
        }
        operand = s;
        return element ? OperandClass::ArrayIntegerVar : OperandClass::IntegerVar;
    }
    std::string body = s.substr(1);
    if (!body.empty() && body.back() == '"') body.pop_back();
    operand = QuoteApostrophes(body);
    return OperandClass::StringCon;
}

// --- statements and errors -----------------------------------------------------------------

bool MoreArguments(const CompileState& state) {
    if (state.line.TokenIndex > state.line.LastToken || state.line.TokenIndex < 0 || state.line.TokenIndex >= kTokenSlots) return false;
    return state.line.Tokens[state.line.TokenIndex].IsArgument();
}

void ReportCompileError(CompileState& state, std::string_view message) {
    ReportCompileErrorAt(state, message, CurrentPosition(state));
}

void ReportMissingLabel(CompileState& state, const std::string& label) {
    ReportCompileError(state, "Label does not exist!" + LabelCaseHint(state.symbols.LabelTable.Entries(), label));
}

void ReportCompileErrorAt(CompileState& state, std::string_view message, SourcePosition position) {
    // The first error ends the compilation; later reports from callers unwinding are not shown.
    if (state.CompileFailed) return;
    state.CompileFailed = true;
    CompileError error;
    error.message = std::string(message);
    error.line = position.line;
    error.boxText = "ERROR:\r\n";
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
    state.FirstError = error;
    if (state.Host != nullptr) state.Host->ShowCompileError(error);
}

const SourceFile* SourceFileAt(const CompileState& state, SourcePosition position) {
    if (position.file < 0 || static_cast<std::size_t>(position.file) >= state.source.SourceFiles.size()) return nullptr;
    return &state.source.SourceFiles[static_cast<std::size_t>(position.file)];
}

void ShowDiagnostic(CompileState& state, DiagnosticKind kind, std::string_view message, SourcePosition position) {
    if (state.Host == nullptr) return;
    CompileDiagnostic diagnostic;
    diagnostic.kind = kind;
    const SourceFile* file = SourceFileAt(state, position);
    diagnostic.sourceFile = file != nullptr ? file->path : state.DocumentPath;
    diagnostic.line = position.line;
    diagnostic.message = std::string(message);
    state.Host->ShowDiagnostic(diagnostic);
}

}  // namespace tarnwick
