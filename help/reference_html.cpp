// The reference page: every section and entry of the data file as one HTML page with an index.
#include <algorithm>
#include <map>

#include "tarnwick/manual_entries.h"
#include "tarnwick/manual_messages.h"
#include "html_text.h"

namespace tarnwick {
namespace {


// Builds an entry holding only this kind and one name, so ManualAnchor yields the anchor that name
// gets; Entry and Index use it for every name of an entry, not just the first.
std::string AnchorFor(EntryKind kind, const std::string& name) {
    ManualEntry probe;
    probe.kind = kind;
    probe.names = {name};
    return ManualAnchor(probe);
}

// Inline markup of descriptions: `code` and [[NAME]], a link to NAME's entry (a statement when
// there is one, else the function, else the operator).
std::string Inline(const ManualReference& reference, std::string_view text) {
    std::string result;
    std::size_t i = 0;
    // Scans one character at a time; a markup form whose closing mark is missing is not treated as
    // markup, and its opening characters fall through to the plain, escaped copy at the end of the
    // loop.
    while (i < text.size()) {
        if (text[i] == '`') {
            const std::size_t end = text.find('`', i + 1);
            // With no closing backtick, the backtick is copied as plain text. Example: "use `x`
            // here" gives "use <code>x</code> here".
            if (end != std::string_view::npos) {
                result += "<code>" + EscapeHtml(text.substr(i + 1, end - i - 1)) + "</code>";
                i = end + 1;
                continue;
            }
        }
        if (text.compare(i, 2, "[[") == 0) {
            const std::size_t end = text.find("]]", i + 2);
            if (end != std::string_view::npos) {
                const std::string name(text.substr(i + 2, end - i - 2));
                const auto found = FindManualEntries(reference, name);
                // A name with no entry is still shown as code, just without a link.
                if (!found.empty()) {
                    // An operator is shown as written in a program, with its brackets.
                    const ManualEntry& entry = *found.front();
                    const std::string shown = entry.kind == EntryKind::Operator ? entry.names.front() : name;
                    // The anchor is built from the name as written between the brackets, not from
                    // the entry's first name, so an alias links to the id Entry gives that alias.
                    result += "<a href=\"#" + AnchorFor(entry.kind, name) + "\"><code>" + EscapeHtml(shown) + "</code></a>";
                } else {
                    result += "<code>" + EscapeHtml(name) + "</code>";
                }
                i = end + 2;
                continue;
            }
        }
        result += EscapeHtml(text.substr(i, 1));
        ++i;
    }
    return result;
}

const char* KindName(EntryKind kind) {
    static constexpr const char* kNames[] = {"statement", "function", "operator"};
    // The array follows the order of EntryKind's values, and the cast of the kind is the index.
    return kNames[static_cast<int>(kind)];
}

// Ids count from one: section index 0 is "sec-1". The page's index and the section headings both
// take their ids from here, so they match.
std::string SectionId(std::size_t index) { return "sec-" + std::to_string(index + 1); }

// A std::map sorts names alphabetically by byte value and keeps each name once, even when several
// entries of the kind share it; aliases get their own line.
std::string Index(const ManualReference& reference, EntryKind kind, const char* title) {
    std::map<std::string, std::string> links;  // name -> anchor, alphabetical
    for (const ManualEntry& entry : reference.entries)
        if (entry.kind == kind)
            for (const std::string& name : entry.names) links[name] = AnchorFor(kind, name);
    std::string html = "<h3>" + std::string(title) + "</h3>\n<p class=\"index\">\n";
    for (const auto& [name, anchor] : links) html += "<a href=\"#" + anchor + "\">" + EscapeHtml(name) + "</a>\n";
    return html + "</p>\n";
}

std::string Entry(const ManualReference& reference, const ManualEntry& entry) {
    std::string html = "<section class=\"entry\" id=\"" + ManualAnchor(entry) + "\">\n";
    // The section's id is the anchor of the first name; each further name gets an empty anchor
    // element so that links to an alias land on this entry.
    for (std::size_t i = 1; i < entry.names.size(); ++i)
        html += "<a id=\"" + AnchorFor(entry.kind, entry.names[i]) + "\"></a>\n";
    std::string title;
    for (const std::string& name : entry.names) title += (title.empty() ? "" : ", ") + EscapeHtml(name);
    html += "<h3>" + title + " <span class=\"kind\">" +
            KindName(entry.kind) + "</span></h3>\n";
    html += "<pre class=\"syntax\">";
    for (const std::string& form : entry.syntax) html += EscapeHtml(form) + "\n";
    html += "</pre>\n<p class=\"summary\">" + Inline(reference, entry.summary) + "</p>\n";
    for (const std::string& paragraph : entry.paragraphs) html += "<p>" + Inline(reference, paragraph) + "</p>\n";
    html += "<h4>Example</h4>\n<pre class=\"example\">";
    for (const std::string& line : entry.example) html += EscapeHtml(line) + "\n";
    html += "</pre>\n<h4>Messages</h4>\n";
    if (entry.messages.empty()) {
        html += "<p>None of its own.</p>\n";
    } else {
        html += "<ul class=\"messages\">\n";
        // The message table is built once, on the first entry that has messages, and kept for
        // every later call.
        static const std::vector<ManualMessage> kMessages = ManualMessages();
        for (const std::string& message : entry.messages) {
            // Each message links to its explanation on the page of every message.
            const ManualMessage* listed = FindManualMessage(kMessages, message);
            const std::string code = "<code>" + EscapeHtml(message) + "</code>";
            // A message found in the table links to its anchor on messages.html; one not found is
            // shown as plain code.
            html += "<li>" + (listed ? "<a href=\"messages.html#" + listed->anchor + "\">" + code + "</a>" : code) + "</li>\n";
        }
        html += "</ul>\n";
    }
    return html + "</section>\n";
}

}  // namespace

// Writes the head and fixed introduction, a list of sections, the three alphabetical indexes, then
// each section's paragraphs followed by its entries.
std::string RenderReferenceHtml(const ManualReference& reference) {
    std::string html =
        "<!DOCTYPE html>\n<!-- Generated from reference.txt by tarnwick-manual; edit the data file. -->\n"
        "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Tarnwick manual: statements and functions</title>\n"
        "<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n";
    html += kManualNavigation;
    html +=
        "<h1>Statements and functions</h1>\n"
        "<p>Every statement keyword and every built-in function, with its syntax, what it does, a short "
        "program that compiles, and the compile errors it can report. Messages that any expression can "
        "report are listed in <a href=\"language.html#messages\">The language</a>, and every message with its cause and "
        "fix in <a href=\"messages.html\">Every message</a>. In the syntax lines, "
        "<code>⟨ ⟩</code> marks what may be left out (the angle brackets are never typed), <code>|</code> "
        "separates choices and <code>...</code> means more of the same. Square brackets are typed: they are "
        "part of the operators <a href=\"#op-AND\"><code>[AND]</code></a>, <a href=\"#op-OR\"><code>[OR]</code></a> "
        "and <a href=\"#op-XOR\"><code>[XOR]</code></a>.</p>\n"
        "<h2>Index</h2>\n<ul>\n";
    for (std::size_t i = 0; i < reference.sections.size(); ++i)
        html += "<li><a href=\"#" + SectionId(i) + "\">" + EscapeHtml(reference.sections[i].title) + "</a></li>\n";
    html += "</ul>\n";
    html += Index(reference, EntryKind::Statement, "Statements");
    html += Index(reference, EntryKind::Function, "Functions");
    html += Index(reference, EntryKind::Operator, "Operators");
    // Entries are placed by comparing their section text with each section title, in the order of
    // reference.entries; an entry is listed under every section whose title it equals.
    for (std::size_t i = 0; i < reference.sections.size(); ++i) {
        const ManualSection& section = reference.sections[i];
        html += "<h2 id=\"" + SectionId(i) + "\">" + EscapeHtml(section.title) + "</h2>\n";
        for (const std::string& paragraph : section.paragraphs) html += "<p>" + Inline(reference, paragraph) + "</p>\n";
        for (const ManualEntry& entry : reference.entries)
            if (entry.section == section.title) html += Entry(reference, entry);
    }
    html += kManualScript;
    return html + "</body>\n</html>\n";
}

}  // namespace tarnwick
