// The list of messages: the code's message tables, the explanations of docs/manual/messages.txt and
// the page messages.html made of both.
#include "tarnwick/manual_messages.h"

#include <map>

#include "tarnwick/assembler.h"
#include "tarnwick/command_line_messages.h"
#include "tarnwick/compile_messages.h"
#include "html_text.h"

namespace tarnwick {
namespace {

// Same rule as elsewhere: leading spaces and tabs, and trailing spaces, tabs and carriage returns,
// are removed.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// A message's text as one line: the line break of a two-line message as " / ".
std::string OneLine(std::string_view text) {
    // Only a CR LF pair turns into " / "; a lone "\n" is copied unchanged.
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            result += " / ";
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Indexed by the compiler row's kind as an integer, so the order must follow that enumeration's
// order.
constexpr const char* kKindNames[] = {"error", "warning", "note", "hint"};

// One line of the data file, the field it names and its value.
struct Field {
    std::string name;
    std::string value;
};

Field SplitField(std::string_view line) {
    // "@message " is tested first so that a message text containing ": " stays whole. A line with
    // a space before its first ": " is no field and gets the name "", which TakeField then rejects
    // as an unknown field.
    const std::size_t colon = line.find(": ");
    if (line.rfind("@message ", 0) == 0) return {"@message", std::string(line.substr(9))};
    if (colon == std::string_view::npos || line.find(' ') < colon) return {"", std::string(line)};
    return {std::string(line.substr(0, colon)), std::string(line.substr(colon + 2))};
}

// Reads one field into the entry; "" when it is one, else what is wrong.
std::string TakeField(MessageExplanation& entry, const Field& field) {
    // Repeated "when" lines are joined with spaces. Wrong and right lines are kept untrimmed so
    // that their indentation survives, while target and untestable are overwritten by a later
    // line.
    if (field.name == "when") entry.when += (entry.when.empty() ? "" : " ") + Trim(field.value);
    else if (field.name == "wrong") entry.wrong.push_back(field.value);
    else if (field.name == "right") entry.right.push_back(field.value);
    else if (field.name == "target") entry.target = Trim(field.value);
    else if (field.name == "untestable") entry.untestable = Trim(field.value);
    else return "unknown field '" + field.name + "'";
    return "";
}

std::string CheckEntry(const MessageExplanation& entry) {
    // An entry must have "when" and either both wrong and right lines or an untestable reason. It
    // may not be untestable and have wrong lines, although right lines alone with untestable pass.
    if (entry.when.empty()) return "message '" + entry.text + "' has no when";
    if (entry.untestable.empty() && (entry.wrong.empty() || entry.right.empty()))
        return "message '" + entry.text + "' needs wrong and right lines, or untestable";
    if (!entry.untestable.empty() && !entry.wrong.empty()) return "message '" + entry.text + "' is untestable but has lines";
    return "";
}


// `code` spans of an explanation as code.
std::string Inline(std::string_view text) {
    // Everything is escaped. "use `PRINT`" gives "use <code>PRINT</code>", and a backtick without
    // a closing one is output as plain text.
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '`' ? text.find('`', i + 1) : std::string_view::npos;
        if (end == std::string_view::npos) {
            result += EscapeHtml(text.substr(i, 1));
            continue;
        }
        result += "<code>" + EscapeHtml(text.substr(i + 1, end - i - 1)) + "</code>";
        i = end;
    }
    return result;
}

// A message text with the inserted parts shown as ⟨…⟩.
std::string ShownText(std::string_view text) {
    // Each "%s" becomes ⟨…⟩ and every other byte is escaped alone. Bytes of multi-byte UTF-8
    // characters pass through, since EscapeHtml changes only its four ASCII characters.
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%s") == 0) {
            result += "⟨…⟩";
            ++i;
        } else {
            result += EscapeHtml(text.substr(i, 1));
        }
    }
    return result;
}

std::string ProgramBlock(const char* style, const std::vector<std::string>& lines) {
    // The style becomes the pre element's class, and every line is escaped and ended with a
    // newline.
    std::string html = "<pre class=\"" + std::string(style) + "\">";
    for (const std::string& line : lines) html += EscapeHtml(line) + "\n";
    return html + "</pre>\n";
}

// The reference entries that list each message: anchor -> links.
std::map<std::string, std::string> ReportingEntries(const ManualReference& reference,
                                                    const std::vector<ManualMessage>& messages) {
    // Keyed by message anchor. Each entry's "message:" lines are looked up, lines with no match
    // are skipped, and links from several entries are joined with ", " in reference order.
    std::map<std::string, std::string> links;
    for (const ManualEntry& entry : reference.entries)
        for (const std::string& shown : entry.messages) {
            const ManualMessage* message = FindManualMessage(messages, shown);
            if (message == nullptr) continue;
            std::string& list = links[message->anchor];
            const std::string shownName = entry.names.front();
            list += (list.empty() ? "" : ", ") + std::string("<a href=\"reference.html#") + ManualAnchor(entry) +
                    "\"><code>" + EscapeHtml(shownName) + "</code></a>";
        }
    return links;
}

std::string MessageSection(const ManualMessage& message, const MessageExplanation* explanation,
                           const std::map<std::string, std::string>& reporters) {
    // The heading is always written; a message without an explanation gets only its heading.
    std::string html = "<section class=\"entry\">\n<h3 id=\"" + message.anchor + "\"><code>" + ShownText(message.text) +
                       "</code> <span class=\"kind\">" + message.kind + "</span></h3>\n";
    if (explanation == nullptr) return html + "</section>\n";
    html += "<p>" + Inline(explanation->when) + "</p>\n";
    if (!explanation->wrong.empty()) {
        const std::string target = explanation->target.empty() ? "" : " (built with <code>--target " + EscapeHtml(explanation->target) + "</code>)";
        html += "<p>A program that gives it" + target + ":</p>\n" + ProgramBlock("wrong", explanation->wrong);
        // Assembly is no BASIC example: the page tests compile only the "example" blocks.
        const char* rightStyle = message.table == "compiler" ? "example" : message.table == "assembler" ? "asm" : "command";
        html += "<p>What was meant:</p>\n" + ProgramBlock(rightStyle, explanation->right);
    } else if (!explanation->untestable.empty()) {
        html += "<p>" + Inline(explanation->untestable) + "</p>\n";
    }
    if (const auto found = reporters.find(message.anchor); found != reporters.end())
        html += "<p class=\"reported\">Listed by " + found->second + ".</p>\n";
    return html + "</section>\n";
}

}  // namespace

std::vector<const MessageExplanation*> MatchExplanations(const std::vector<ManualMessage>& messages,
                                                         const MessageExplanations& explanations) {
    // The match is first-fit, and taken lets each explanation serve one message only. Two messages
    // with the same table and text therefore take the first and second such explanation in file
    // order.
    std::vector<const MessageExplanation*> matched(messages.size(), nullptr);
    std::vector<bool> taken(explanations.entries.size(), false);
    for (std::size_t i = 0; i < messages.size(); ++i)
        for (std::size_t k = 0; k < explanations.entries.size(); ++k) {
            const MessageExplanation& entry = explanations.entries[k];
            if (taken[k] || entry.table != messages[i].table || entry.text != messages[i].text) continue;
            taken[k] = true;
            matched[i] = &entry;
            break;
        }
    return matched;
}

std::vector<ManualMessage> ManualMessages() {
    std::vector<ManualMessage> messages;
    // Only compiler texts pass through OneLine. Every command-line row is an error, and any
    // assembler severity other than Error is listed as a warning.
    for (const MessageRow& row : kCompileMessages)
        messages.push_back({"compiler", "msg-" + std::string(row.name), kKindNames[static_cast<int>(row.kind)],
                            OneLine(row.text)});
    for (const CommandLineMessageRow& row : kCommandLineMessages)
        messages.push_back({"command line", "cli-" + std::string(row.name), "error", std::string(row.text)});
    for (const assembler::MessageTableRow& row : assembler::MessageTable())
        messages.push_back({"assembler", "asm-" + std::string(row.name),
                            row.severity == assembler::Severity::Error ? "error" : "warning", std::string(row.text)});
    return messages;
}

MessageExplanations ParseMessageExplanations(std::string_view text) {
    MessageExplanations result;
    // The current table stays in force until the next "@table" line, and entries before any such
    // line belong to "compiler".
    std::string table = "compiler";
    int number = 0;
    std::size_t start = 0;
    while (start < text.size() && result.error.empty()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const Field field = SplitField(line);
        if (line.rfind("@table ", 0) == 0) {
            table = Trim(line.substr(7));
            continue;
        }
        // Each new "@message" first checks the entry before it. A failure is prefixed with that
        // entry's start line, and the break skips the line-number prefix further down.
        if (field.name == "@message") {
            if (!result.entries.empty() && !(result.error = CheckEntry(result.entries.back())).empty()) {
                result.error = std::to_string(result.entries.back().line) + ": " + result.error;
                break;
            }
            result.entries.push_back({});
            result.entries.back().text = field.value;
            result.entries.back().table = table;
            result.entries.back().line = number;
        } else if (line[0] == ' ' && !result.entries.empty() && !result.entries.back().when.empty() &&
                   result.entries.back().wrong.empty()) {
            result.entries.back().when += " " + Trim(line);
        } else if (result.entries.empty()) {
            result.error = "a field before the first @message";
        } else {
            result.error = TakeField(result.entries.back(), field);
        }
        // Errors from the current line are prefixed with its number, and the non-empty error ends
        // the loop.
        if (!result.error.empty()) result.error = std::to_string(number) + ": " + result.error;
    }
    // The last entry has no following "@message" to check it, so it is checked here.
    if (result.error.empty() && !result.entries.empty()) {
        result.error = CheckEntry(result.entries.back());
        if (!result.error.empty()) result.error = std::to_string(result.entries.back().line) + ": " + result.error;
    }
    return result;
}

const MessageExplanations& BuiltInMessageExplanations() {
    // Parsed once on first use, like BuiltInReference.
    static const MessageExplanations explanations = ParseMessageExplanations(ManualMessagesText());
    return explanations;
}

bool MessageMatches(std::string_view listed, std::string_view reported) {
    // Only the first "%s" is split on: the text before it must match exactly, then the rest is
    // tried recursively from every later position, and the hole may match empty text. "File %s
    // lost" against "File a.b lost" matches the prefix "File " and finds " lost" at position 8.
    const std::size_t hole = listed.find("%s");
    if (hole == std::string_view::npos) return listed == reported;
    if (reported.substr(0, hole) != listed.substr(0, hole)) return false;
    const std::string_view rest = listed.substr(hole + 2);
    for (std::size_t at = hole; at <= reported.size(); ++at)
        if (MessageMatches(rest, reported.substr(at))) return true;
    return false;
}

const ManualMessage* FindManualMessage(const std::vector<ManualMessage>& messages, std::string_view shown) {
    std::string text(shown);
    // A note is cut off and the trimmed text before it gets " %s", so "Cannot open (followed by
    // the path)" becomes "Cannot open %s".
    for (const std::string_view note : {" (followed by the path)", " (and the file's full path on a second line)"})
        if (const auto at = text.find(note); at != std::string::npos) text = Trim(text.substr(0, at)) + " %s";
    for (const ManualMessage& message : messages)
        if (message.table == "compiler" && message.kind == "error") {
            std::string listed = message.text;
            if (const auto at = listed.find(" / %s"); at != std::string::npos) listed.replace(at, 5, " %s");
            if (Trim(listed) == Trim(text)) return &message;
        }
    return nullptr;
}

std::string RenderMessagesHtml(const ManualReference& reference, const std::vector<ManualMessage>& messages,
                               const MessageExplanations& explanations) {
    // matched runs parallel to messages, index for index.
    const std::vector<const MessageExplanation*> matched = MatchExplanations(messages, explanations);
    const auto reporters = ReportingEntries(reference, messages);
    struct Part {
        const char* table;
        const char* kind;
        const char* id;
        const char* title;
    };
    // Fixes the page's section order. Together these pairs cover every table and kind that
    // ManualMessages assigns, so each message lands in exactly one section.
    static constexpr Part kParts[] = {
        {"compiler", "error", "compile-errors", "Compile errors"},
        {"compiler", "warning", "warnings", "Warnings"},
        {"compiler", "note", "notes", "Notes after an error"},
        {"compiler", "hint", "hints", "Hints added to an error"},
        {"command line", "error", "command-line-errors", "Command-line errors"},
        {"assembler", "error", "assembler-errors", "Assembler errors"},
        {"assembler", "warning", "assembler-warnings", "Assembler warnings"},
    };
    std::string html =
        "<!DOCTYPE html>\n<!-- Generated from the code's message tables and messages.txt by tarnwick-manual. -->\n"
        "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Tarnwick manual: every message</title>\n"
        "<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n";
    html += kManualNavigation;
    html +=
        "<h1>Every message</h1>\n"
        "<p>Every message the compiler and its assembler can give, read from their message tables: when it "
        "appears, a program that gives it and the program that was meant. An error stops the compilation at its "
        "line; a warning lets it go on; a note follows an error and says more about it. The assembler's messages "
        "come from assembly text: lines of <code>ASM</code>, files of <code>INCASM</code> and <code>LIBRARY</code>, "
        "and sources given to <code>snasm68k</code>; their programs are assembly. The command line's errors "
        "come from the words given to <code>tarnwick</code>, which then prints its usage. <code>⟨…⟩</code> stands where the message "
        "shows a word, a number or a path of your program. Some messages differ only in letter case or "
        "wording: they are the dialect's own, each given by the statements its entry names, and programs "
        "and tools that read them rely on the exact text.</p>\n<ul>\n";
    // The table of contents links to each section's id.
    for (const Part& part : kParts) html += "<li><a href=\"#" + std::string(part.id) + "\">" + part.title + "</a></li>\n";
    html += "</ul>\n";
    for (const Part& part : kParts) {
        html += "<h2 id=\"" + std::string(part.id) + "\">" + part.title + "</h2>\n";
        // Within a section, messages keep the order of their table.
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (messages[i].table != part.table || messages[i].kind != part.kind) continue;
            html += MessageSection(messages[i], matched[i], reporters);
        }
    }
    // The search script goes last in the body, as every page of the manual has it.
    html += kManualScript;
    return html + "</body>\n</html>\n";
}

}  // namespace tarnwick
