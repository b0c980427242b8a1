// The manual's reference entries (every statement keyword and built-in function), read from the
// data file the reference page is generated from; shared by `tarnwick help`, the IDE's F1 and tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

enum class EntryKind { Statement, Function };

struct ManualEntry {
    EntryKind kind = EntryKind::Statement;
    std::vector<std::string> names;       // the keyword or function names the entry documents
    std::string section;                  // the reference section it stands in
    std::vector<std::string> syntax;      // one line per form
    std::string summary;                  // one line
    std::vector<std::string> paragraphs;  // the description
    std::vector<std::string> example;     // a program that compiles, one source line per element
    std::vector<std::string> messages;    // the compile errors the entry can report, exactly as shown
    std::vector<std::string> files;       // files the example reads from its own folder
    int line = 0;                         // where the entry starts in the data file
};

struct ManualSection {
    std::string title;
    std::vector<std::string> paragraphs;
};

struct ManualReference {
    std::vector<ManualSection> sections;
    std::vector<ManualEntry> entries;
    std::string error;  // "LINE: what is wrong" when the data file is malformed
};

// The data file as built into the program.
std::string_view ManualReferenceText();

// Reads a data file's text (see the head of docs/manual/reference.txt for its format).
ManualReference ParseManualReference(std::string_view text);

// The built-in reference, parsed once.
const ManualReference& BuiltInReference();

// The entries that document a word, statements first; the comparison ignores letter case.
std::vector<const ManualEntry*> FindManualEntries(const ManualReference& reference, std::string_view word);

// The fragment id of an entry in reference.html ("kw-PRINT", "fn-CHR_S").
std::string ManualAnchor(const ManualEntry& entry);

// The "syntax, then one-line description" text that `tarnwick help WORD` prints.
std::string ManualEntrySummaryText(const ManualEntry& entry);

// The whole reference page.
std::string RenderReferenceHtml(const ManualReference& reference);

}  // namespace tarnwick
