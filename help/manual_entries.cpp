// Reading the reference data file: sections, entries and their fields, and looking entries up.
#include "tarnwick/manual_entries.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace tarnwick {
namespace {

// Upper-cases byte by byte; each char goes through unsigned char first so that bytes above 127
// reach std::toupper as valid non-negative values.
std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Leading blanks are spaces and tabs only, while trailing ones also include a carriage return. A
// text of nothing but blanks gives "", and "  PRINT \r" gives "PRINT".
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Splits a heading's comma-separated names, trimming each and dropping empty pieces, so "PRINT,
// ?," gives {"PRINT", "?"}. The loop runs while start <= size so that the piece after a final
// comma is still looked at.
std::vector<std::string> SplitNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string name = Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!name.empty()) names.push_back(name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return names;
}

std::optional<EntryKind> KindOfHeading(std::string_view word) {
    if (word == "@statement") return EntryKind::Statement;
    if (word == "@function") return EntryKind::Function;
    if (word == "@operator") return EntryKind::Operator;
    return std::nullopt;
}

// An operator's name without its brackets: "[AND]" is looked up as "AND" too.
std::string_view WithoutBrackets(std::string_view name) {
    // The size test needs at least one character between the brackets, so "[]" is returned as it
    // stands.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') return name.substr(1, name.size() - 2);
    return name;
}

// One parse: the reference being built and the field that a continuation line extends.
class Reader {
public:
    explicit Reader(ManualReference& reference) : reference_(reference) {}

    // Returns false after Fail has stored the error. ParseManualReference sends indented lines
    // here only when no field is open, so such a line is rejected below.
    bool Line(int number, std::string_view line) {
        number_ = number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A blank or comment line closes the open field, so an indented line after it is not
        // joined to the field above.
        if (line.empty() || line[0] == '#') { continuation_ = nullptr; return true; }
        if (line[0] == '|') return Example(line);
        continuation_ = nullptr;
        if (line[0] == ' ' || line[0] == '\t') return Fail("a continuation line without a field before it");
        if (line[0] == '@') return Heading(line);
        // Splits at the first colon only, so "syntax: A: B" has the key "syntax" and the value "A:
        // B".
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return Fail("expected 'field: value'");
        return Field(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }

    // Joins the trimmed line to the open field with one space.
    bool Continue(std::string_view line) {
        if (continuation_ == nullptr) return Fail("a continuation line without a field before it");
        *continuation_ += " " + Trim(line);
        return true;
    }

    // Runs after every line has been read. number_ is set to the entry's heading line so that the
    // error points there, and only the first incomplete entry is reported.
    bool Finish() {
        for (const ManualEntry& entry : reference_.entries) {
            number_ = entry.line;
            if (entry.syntax.empty()) return Fail("entry " + entry.names.front() + " has no syntax");
            if (entry.summary.empty()) return Fail("entry " + entry.names.front() + " has no summary");
            if (entry.example.empty()) return Fail("entry " + entry.names.front() + " has no example");
        }
        return true;
    }

    bool continuationPending() const { return continuation_ != nullptr; }

private:
    // The error takes the form "LINE: text", for example "12: a second summary".
    bool Fail(const std::string& text) {
        reference_.error = std::to_string(number_) + ": " + text;
        return false;
    }

    // The heading word runs up to the first space. "@section" clears entry_, so the "text:" lines
    // that follow become section paragraphs until the next entry heading.
    bool Heading(std::string_view line) {
        const auto blank = line.find(' ');
        const std::string word(line.substr(0, blank));
        const std::string rest = blank == std::string_view::npos ? "" : Trim(line.substr(blank + 1));
        if (rest.empty()) return Fail("a heading needs a name");
        if (word == "@section") {
            reference_.sections.push_back({rest, {}});
            entry_ = nullptr;
            return true;
        }
        const auto kind = KindOfHeading(word);
        if (!kind) return Fail("unknown heading " + word);
        if (reference_.sections.empty()) return Fail("an entry before the first @section");
        ManualEntry entry;
        entry.kind = *kind;
        // An entry takes the title of the most recent section.
        entry.names = SplitNames(rest);
        entry.section = reference_.sections.back().title;
        entry.line = number_;
        reference_.entries.push_back(std::move(entry));
        // entry_ points into the vector, so it stays valid only while later push_backs do not
        // reallocate.
        entry_ = &reference_.entries.back();
        return true;
    }

    // Outside an entry only "text" is accepted, and it goes to the last section. Inside an entry,
    // the repeatable fields append and summary may appear once. continuation_ is left on the new
    // string so that following indented lines extend it.
    bool Field(std::string_view key, std::string value) {
        if (entry_ == nullptr) {
            if (key != "text" || reference_.sections.empty()) return Fail("a field outside an entry");
            auto& paragraphs = reference_.sections.back().paragraphs;
            paragraphs.push_back(std::move(value));
            continuation_ = &paragraphs.back();
            return true;
        }
        std::string* target = nullptr;
        if (key == "syntax") target = &entry_->syntax.emplace_back(std::move(value));
        else if (key == "text") target = &entry_->paragraphs.emplace_back(std::move(value));
        else if (key == "message") target = &entry_->messages.emplace_back(std::move(value));
        else if (key == "file") target = &entry_->files.emplace_back(std::move(value));
        else if (key == "summary") {
            if (!entry_->summary.empty()) return Fail("a second summary");
            entry_->summary = std::move(value);
            target = &entry_->summary;
        } else {
            return Fail("unknown field '" + std::string(key) + "'");
        }
        continuation_ = target;
        return true;
    }

    // Strips the bar and at most one space, keeping any deeper indentation: "|   X" becomes "  X".
    // Clearing continuation_ makes an indented line right after an example line an error.
    bool Example(std::string_view line) {
        if (entry_ == nullptr) return Fail("an example line outside an entry");
        continuation_ = nullptr;
        line.remove_prefix(1);
        if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
        entry_->example.emplace_back(line);
        return true;
    }

    ManualReference& reference_;
    ManualEntry* entry_ = nullptr;
    std::string* continuation_ = nullptr;
    int number_ = 0;
};

}  // namespace

// Numbers lines from 1. It stops at the first failing line and returns what was read so far, with
// the error set.
ManualReference ParseManualReference(std::string_view text) {
    ManualReference reference;
    // Entries are appended while pointers into the vector are held: reserve for all headings.
    reference.entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '@')) + 1);
    // Sections get the same capacity as entries.
    reference.sections.reserve(reference.entries.capacity());
    Reader reader(reference);
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++number;
        // A line of only blanks does not count as indented, so it goes to Line.
        const bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t') && !Trim(line).empty();
        const bool ok = indented && reader.continuationPending() ? reader.Continue(line) : reader.Line(number, line);
        if (!ok) return reference;
        start = end + 1;
    }
    // The result of Finish is not checked here because any failure already sits in
    // reference.error.
    reader.Finish();
    return reference;
}

const ManualReference& BuiltInReference() {
    // A function-local static, so the text is parsed once on first use. Callers check its error
    // field.
    static const ManualReference reference = ParseManualReference(ManualReferenceText());
    return reference;
}

// Makes one pass over the entries per kind, so the result is grouped Statement, Function, Operator
// with file order kept inside each group. any_of adds each entry at most once. For operators both
// sides lose their brackets, so "and" finds "[AND]".
std::vector<const ManualEntry*> FindManualEntries(const ManualReference& reference, std::string_view word) {
    const std::string wanted = Upper(Trim(word));
    std::vector<const ManualEntry*> found;
    const auto names = [&](const ManualEntry& entry, const std::string& name) {
        return Upper(name) == wanted ||
               (entry.kind == EntryKind::Operator && Upper(WithoutBrackets(name)) == Upper(WithoutBrackets(wanted)));
    };
    for (EntryKind kind : {EntryKind::Statement, EntryKind::Function, EntryKind::Operator})
        for (const ManualEntry& entry : reference.entries)
            if (entry.kind == kind && std::any_of(entry.names.begin(), entry.names.end(),
                                                  [&](const std::string& name) { return names(entry, name); }))
                found.push_back(&entry);
    return found;
}

std::string ManualAnchor(const ManualEntry& entry) {
    // Indexed by the enum's integer value, so the prefixes must stay in the order Statement,
    // Function, Operator.
    static constexpr const char* kPrefix[] = {"kw-", "fn-", "op-"};
    std::string anchor = kPrefix[static_cast<int>(entry.kind)];
    // Only the first name is used, so "CHR$" gives "fn-CHR_S", an ampersand becomes "_L" and any
    // other non-alphanumeric character becomes "_".
    for (char c : entry.kind == EntryKind::Operator ? WithoutBrackets(entry.names.front()) : entry.names.front()) {
        if (c == '$') anchor += "_S";
        else if (c == '&') anchor += "_L";
        else if (std::isalnum(static_cast<unsigned char>(c))) anchor += c;
        else anchor += '_';
    }
    return anchor;
}

// The description's inline markup (`code`, [[NAME]]) as plain terminal text.
std::string ManualPlainText(std::string_view text) {
    // Backticks are dropped and each "[[" or "]]" skips two characters, so "see [[PRINT]]" becomes
    // "see PRINT".
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '`') continue;
        if (text.compare(i, 2, "[[") == 0 || text.compare(i, 2, "]]") == 0) {
            ++i;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

std::string ManualEntrySummaryText(const ManualEntry& entry) {
    // Prints the syntax lines first, then the plain-text summary indented by four spaces.
    std::string text;
    for (const std::string& form : entry.syntax) text += form + "\n";
    text += "    " + ManualPlainText(entry.summary) + "\n";
    return text;
}

}  // namespace tarnwick
