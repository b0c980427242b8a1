// The manual's reference entries (every statement keyword, built-in function and word operator), read from the
// data file the reference page is generated from; shared by `tarnwick help`, the IDE's F1 and tests.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

enum class EntryKind { Statement, Function, Operator };

struct ManualEntry {
    EntryKind kind = EntryKind::Statement;
    std::vector<std::string> names;       // the keyword, function or operator names the entry documents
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

// The entries that document a word, statements first, then functions and operators; the comparison
// ignores letter case, and an operator is found with or without its brackets ("AND", "[AND]").
std::vector<const ManualEntry*> FindManualEntries(const ManualReference& reference, std::string_view word);

// The fragment id of an entry in reference.html ("kw-PRINT", "fn-CHR_S", "op-AND").
std::string ManualAnchor(const ManualEntry& entry);

// Reference text with its inline markup (`code`, [[NAME]]) taken out, as a terminal shows it.
std::string ManualPlainText(std::string_view text);

// The "syntax, then one-line description" text that `tarnwick help WORD` prints.
std::string ManualEntrySummaryText(const ManualEntry& entry);

// The top bar of every page of the manual: every page, and the search box that search.js fills.
inline constexpr std::string_view kManualNavigation =
    "<nav><a href=\"index.html\">Contents</a> | <a href=\"getting-started.html\">Getting started</a> | "
    "<a href=\"tutorial.html\">Tutorial</a> | <a href=\"surprises.html\">Surprises</a> | <a href=\"language.html\">The language</a> | "
    "<a href=\"reference.html\">Statements and functions</a> | <a href=\"messages.html\">Every message</a> | "
    "<a href=\"console.html\">The console</a> | "
    "<a href=\"segacd.html\">Sega CD</a> | <a href=\"ide.html\">The IDE</a> | "
    "<a href=\"command-line.html\">The command line</a> | <a href=\"optimiser.html\">The optimiser</a> | "
    "<a href=\"images.html\">Graphics from images</a> | <a href=\"music.html\">Music and sound</a>\n"
    "<span class=\"search\"><input type=\"search\" id=\"search\" placeholder=\"Search\" "
    "aria-label=\"Search the manual\"><span id=\"search-results\"></span></span></nav>\n";

// The last line of every page's body: the search, an index and its code in one local file that a
// page loads from file:// as well as from a server.
inline constexpr std::string_view kManualScript = "<script src=\"search.js\"></script>\n";

// The whole reference page.
std::string RenderReferenceHtml(const ManualReference& reference);

// A heading of a written page that the search finds: its page file, its id and its text.
struct ManualHeading {
    std::string page;
    std::string anchor;
    std::string title;
};

// The headings with an id (h1 to h3) of a written page, and its h1 (anchor "") first.
std::vector<ManualHeading> ReadManualHeadings(const std::string& page, std::string_view html);

// The headings of every page in the manual's folder, in file name order; the reference page's are
// read from its text as rendered (the file may be out of date).
std::vector<ManualHeading> ReadManualFolderHeadings(const std::filesystem::path& folder, const std::string& referenceHtml);

// search.js: the search index of every entry and heading, and the code that answers the search box
// of the top bar. A script file, so that it loads from file:// and in any browser without a server.
std::string RenderSearchScript(const ManualReference& reference, const std::vector<ManualHeading>& headings);

}  // namespace tarnwick
