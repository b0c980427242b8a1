// The assembler's messages as data rows, and their formatting for the console.
#include "assembler_internal.h"

#include <algorithm>
#include <cstdio>

namespace tarnwick::assembler {
namespace detail {

namespace {
// E and W only shorten the severity column of the rows below.
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
// In the order of the Msg enum.
constexpr MsgRow kMessages[] = {
    {Msg::UndefinedSymbol, "UndefinedSymbol", E, "Undefined symbol '%s'"},
    {Msg::SymbolRedefined, "SymbolRedefined", E, "Symbol '%s' is already defined"},
    {Msg::UnknownInstruction, "UnknownInstruction", E, "Unknown instruction or directive '%s'"},
    {Msg::BadAddressingMode, "BadAddressingMode", E, "Addressing mode not allowed here%s"},
    {Msg::BadSize, "BadSize", E, "Size not allowed for this instruction%s"},
    {Msg::BadOperandCount, "BadOperandCount", E, "Wrong number of operands%s"},
    {Msg::BadExpression, "BadExpression", E, "Bad expression%s"},
    {Msg::DivisionByZero, "DivisionByZero", E, "Division by zero in expression"},
    {Msg::BranchOutOfRange, "BranchOutOfRange", E, "Branch target out of range%s"},
    {Msg::ShortBranchToNext, "ShortBranchToNext", E, "A short branch cannot go to the next instruction"},
    {Msg::ValueOutOfRange, "ValueOutOfRange", E, "Value out of range%s"},
    {Msg::FileNotFound, "FileNotFound", E, "Cannot open file '%s'"},
    {Msg::IncludeTooDeep, "IncludeTooDeep", E, "Nesting of include files, macros and rept blocks deeper than %s"},
    {Msg::UnbalancedIf, "UnbalancedIf", E, "%s without matching if"},
    {Msg::UnbalancedMacro, "UnbalancedMacro", E, "endm without macro"},
    {Msg::UnbalancedRept, "UnbalancedRept", E, "endr without rept"},
    {Msg::MissingEndr, "MissingEndr", E, "rept without endr"},
    {Msg::MissingEndm, "MissingEndm", E, "macro without endm"},
    {Msg::MissingEndif, "MissingEndif", E, "if without endif"},
    {Msg::OddAddress, "OddAddress", E, "%s at an odd address"},
    {Msg::TooManyPasses, "TooManyPasses", E, "Sizes do not settle after %s passes"},
    {Msg::ConditionNotKnown, "ConditionNotKnown", E, "Value must be known when the line is read%s"},
    {Msg::ShiftCountRange, "ShiftCountRange", E, "Shift count must be 1 to 8"},
    {Msg::QuickRange, "QuickRange", E, "Quick value out of range%s"},
    {Msg::UnknownOption, "UnknownOption", W, "Unknown option '%s' ignored"},
    {Msg::BadRegisterList, "BadRegisterList", E, "Bad register list"},
    {Msg::UserMessage, "UserMessage", W, "%s"},
    {Msg::UserWarning, "UserWarning", W, "%s"},
    {Msg::UserError, "UserError", E, "%s"},
    {Msg::UserFail, "UserFail", E, "Assembly failed%s"},
    {Msg::MissingLabel, "MissingLabel", E, "%s needs a label"},
    {Msg::BadFileName, "BadFileName", E, "Missing file name"},
    {Msg::TooManyErrors, "TooManyErrors", E, "Too many errors, stopping"},
    {Msg::MacroRedefined, "MacroRedefined", E, "Macro '%s' is already defined"},
    {Msg::BadRegister, "BadRegister", E, "Register expected%s"},
    {Msg::DisplacementRange, "DisplacementRange", E, "Displacement out of range%s"},
    {Msg::ShiftOutsideMacro, "ShiftOutsideMacro", E, "%s outside a macro"},
    {Msg::CountNegative, "CountNegative", E, "Count must not be negative"},
    {Msg::AbsoluteWordRange, "AbsoluteWordRange", E, "Address does not fit an absolute word"},
    {Msg::SetLabelConflict, "SetLabelConflict", E, "Symbol '%s' cannot be both a label and a set value"},
    {Msg::ImageTooLarge, "ImageTooLarge", E, "The image would span more than the 16 MB address space%s"},
    {Msg::NotARegularFile, "NotARegularFile", E, "'%s' is not a regular file"},
    {Msg::FileTooLarge, "FileTooLarge", E, "File too large%s"},
    {Msg::ExpansionTooLarge, "ExpansionTooLarge", E, "Macro and rept expansion too large%s"},
    {Msg::AddressBeyond24Bits, "AddressBeyond24Bits", E, "Address beyond the 24-bit address space%s"},
    {Msg::FileShrank, "FileShrank", E, "'%s' was cut short by another program while it was read"},
    {Msg::FileChanged, "FileChanged", E, "'%s' was changed by another program while it was read"},
};
// The row count must equal the last Msg value plus one, so adding an enum value without a row
// fails to compile. The order of rows is not checked here, yet MessageRow depends on it.
static_assert(sizeof(kMessages) / sizeof(kMessages[0]) == static_cast<std::size_t>(Msg::FileChanged) + 1);
}  // namespace

// Indexes the table by the enum's numeric value, so row i must describe Msg value i, and id must
// lie within the enum.
const MsgRow& MessageRow(Msg id) { return kMessages[static_cast<std::size_t>(id)]; }

}  // namespace detail

// Copies severity, name and text of each row in enum order, so callers outside detail can list
// every message without seeing MsgRow.
std::vector<MessageTableRow> MessageTable() {
    std::vector<MessageTableRow> rows;
    for (const detail::MsgRow& row : detail::kMessages) rows.push_back({row.severity, row.name, row.text});
    return rows;
}

namespace detail {

namespace {
// The end of the line starting at p, and where the next one starts, as the reader splits lines:
// at '\n', '\r' or "\r\n".
const char* LineEnd(const char* p, const char* end) {
    while (p < end && *p != '\n' && *p != '\r') ++p;
    // The result points at the first '\n' or '\r' from p, or at end when the text has no further
    // break.
    return p;
}
// "\r\n" counts as one break and is stepped over as two bytes; a lone '\n' or '\r' is stepped over
// as one.
const char* NextLine(const char* lineEnd, const char* end) {
    return (lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n') ? lineEnd + 2 : lineEnd + 1;
}
}  // namespace

std::uint32_t LineTable::Add(std::string_view text, std::uint32_t file, std::uint32_t line, bool follows) {
    // Numbers are handed out before any check, so they are dense and rising, and runs_ stays
    // sorted by firstLoc, which At's binary search needs.
    const std::uint32_t loc = count_++;
    if (follows && !runs_.empty()) {
        Run& last = runs_.back();
        // Only the next line of the same text: one line break after the run's last line.
        const bool nextLine = last.file == file && last.firstLine + (loc - last.firstLoc) == line &&
                              loc - last.firstLoc < kRunLines;
        // The gap is only measured for the next line of the same file, and only while the run
        // holds fewer than kRunLines lines, which bounds how far At has to walk.
        const std::ptrdiff_t gap = nextLine ? text.data() - last.end : 0;
        // The text between the run's end and the new line must be exactly one break: '\n', '\r' or
        // "\r\n". That keeps each run one contiguous stretch that At can split again with LineEnd
        // and NextLine.
        const bool lineBreak = (gap == 1 && (last.end[0] == '\n' || last.end[0] == '\r')) ||
                               (gap == 2 && last.end[0] == '\r' && last.end[1] == '\n');
        if (lineBreak) {
            last.end = text.data() + text.size();
            return loc;
        }
    }
    // A run keeps pointers into the caller's text rather than a copy, so that text must stay alive
    // for as long as At may be called.
    runs_.push_back({text.data(), text.data() + text.size(), file, line, loc});
    return loc;
}

// upper_bound finds the first run starting after loc, and the run before it holds loc. For
// example, with runs starting at locs 0 and 10, loc 12 lands in the second run.
SourceLoc LineTable::At(std::uint32_t loc) const {
    auto after = std::upper_bound(runs_.begin(), runs_.end(), loc,
                                  [](std::uint32_t l, const Run& r) { return l < r.firstLoc; });
    // A loc before the first run, or any loc when no run exists, gives an empty SourceLoc.
    if (after == runs_.begin()) return SourceLoc{};
    const Run& run = *(after - 1);
    const char* p = run.begin;
    for (std::uint32_t k = run.firstLoc; k < loc; ++k) p = NextLine(LineEnd(p, run.end), run.end);
    const char* e = LineEnd(p, run.end);
    return SourceLoc{run.file, run.firstLine + (loc - run.firstLoc), std::string_view(p, static_cast<std::size_t>(e - p))};
}

void Assembler::ReportAt(Msg id, std::uint32_t loc, std::string_view arg) {
    // The location number is turned into file, line and source text before reporting.
    Report(id, lines_.At(loc), arg);
}

// Report replaces only the first "%s" with arg. Templates without "%s", such as DivisionByZero,
// ignore arg.
void Assembler::Report(Msg id, const SourceLoc& loc, std::string_view arg) {
    reported_ = true;
    const MsgRow& row = MessageRow(id);
    std::string text = row.text;
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, arg);
    // A line that evaluates the same operand twice must not say the same thing twice.
    if (!diagnostics_.empty()) {
        const Diagnostic& last = diagnostics_.back();
        if (last.line == static_cast<int>(loc.line) && last.message == text && last.sourceLine == loc.text) return;
    }
    if (row.severity == Severity::Error) {
        // Once errorLimit errors are stored, further errors are dropped and not counted, while
        // reported_ stays set. Warnings are counted and kept with no limit.
        if (errorCount_ >= options_.errorLimit) return;
        ++errorCount_;
    } else {
        ++warningCount_;
    }
    Diagnostic d;
    d.severity = row.severity;
    // A file index outside fileNames_ gives an empty name, and FormatDiagnostic then prints no
    // "file(line)" prefix.
    d.file = loc.file < fileNames_.size() ? fileNames_[loc.file] : std::string();
    d.line = static_cast<int>(loc.line);
    d.message = std::move(text);
    d.sourceLine = std::string(loc.text);
    diagnostics_.push_back(std::move(d));
    if (row.severity == Severity::Error && errorCount_ == options_.errorLimit && !tooManyReported_) {
        tooManyReported_ = true;
        diagnostics_.push_back({Severity::Error, "", 0, MessageRow(Msg::TooManyErrors).text, ""});
    }
}

}  // namespace detail

namespace {

// A quoted line shows its first 200 characters; a message quoting one a little more around it.
constexpr std::size_t kMaxShownLine = 200;
// Both limits count input bytes. Escaping can make the shown text longer, since each control byte
// becomes four characters.
constexpr std::size_t kMaxShownMessage = 240;

// Text from a source as a message may show it: control bytes (but tabs) as \xNN, so that none
// reaches a terminal raw, and cut after `limit` characters (never inside a UTF-8 character).
std::string Shown(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t end = text.size();
    // When cutting, the cut moves back while the byte at the cut is a UTF-8 continuation byte
    // (10xxxxxx). That way the cut falls at the start of a character and no partial sequence is
    // kept.
    if (end > limit) {
        end = limit;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Tabs pass through, bytes below 0x20 and 0x7f become "\xNN", and bytes from 0x80 up are
        // copied unchanged.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += text[i];
        }
    }
    // The "..." marks that text was cut; it is added after the limit, so it does not count against
    // it.
    if (end < text.size()) out += "...";
    return out;
}

}  // namespace

// Produces "file(line) : Error : message" and, when a source line is kept, that line on the next
// line of output. For example: "a.s(12) : Warning : Unknown option 'zz+' ignored".
std::string FormatDiagnostic(const Diagnostic& d) {
    const char* kind = d.severity == Severity::Error ? "Error" : "Warning";
    std::string out;
    if (!d.file.empty()) out += Shown(d.file, kMaxShownMessage) + "(" + std::to_string(d.line) + ") : ";
    out += kind;
    out += " : ";
    out += Shown(d.message, kMaxShownMessage);
    if (!d.sourceLine.empty()) {
        out += "\n";
        out += Shown(d.sourceLine, kMaxShownLine);
    }
    return out;
}

std::string FormatSymbolMap(const AssembleResult& result) {
    std::string out;
    char buf[32];
    for (const auto& s : result.symbols) {
        // Each entry is the name, a tab, '$' and the low 32 bits as eight uppercase hex digits.
        // For example, 0x1A gives "\t$0000001A".
        std::snprintf(buf, sizeof buf, "\t$%08X\n", static_cast<unsigned>(s.value & 0xFFFFFFFF));
        out += s.name;
        out += buf;
    }
    return out;
}

namespace {
// Only a count of exactly 1 keeps the noun singular: 1 error, 0 errors, 2 warnings.
std::string Counted(long long count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
}  // namespace

std::string FormatFailedSummary(const AssembleResult& result, std::string_view sourceName) {
    // For example: "main.s: 2 errors, 1 warning; no image written".
    return std::string(sourceName) + ": " + Counted(result.errors, "error") + ", " + Counted(result.warnings, "warning") +
           "; no image written";
}

std::string FormatWrittenSummary(const AssembleResult& result, std::string_view sourceName, std::string_view imageName) {
    char origin[32];
    // The origin is uppercase hex without leading zeros, so origin 0x1000 reads "from $1000".
    std::snprintf(origin, sizeof origin, "%llX", static_cast<unsigned long long>(result.origin));
    return std::string(sourceName) + ": " + std::to_string(result.lines) + " lines, " + std::to_string(result.passes) +
           " passes, " + std::to_string(result.image.size()) + " bytes from $" + origin + " written to " +
           std::string(imageName) + ", " + Counted(result.warnings, "warning");
}

}  // namespace tarnwick::assembler
