// The reference entries against the compiler's keyword and function tables, and every example
// of the manual compiled (check-only) through the compiler library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "expression/function_table.h"
#include "expression/operator_table.h"
#include "pipeline/driver.h"
#include "statements/generators.h"
#include "manual_test_support.h"
#include "tarnwick/manual_entries.h"
#include "tarnwick/manual_messages.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using namespace manual_test;

// Casts through unsigned char so a byte above 127 is not passed to toupper as a negative value.
std::string ToUpperText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Same cast as ToUpperText, for tolower.
std::string ToLowerText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The array is indexed by the kind's integer value, so its order must follow EntryKind's values;
// for example "function LEFT$".
std::string EntryName(const ManualEntry& entry) {
    static constexpr const char* kKinds[] = {"statement ", "function ", "operator "};
    return kKinds[static_cast<int>(entry.kind)] + entry.names.front();
}

// The spellings the expression compiler reads as operators.
bool IsOperatorSpelling(const std::string& name) {
    // Compared without regard to case; empty and single-space spellings in the table are skipped.
    for (const OperatorRow& row : kOperators)
        for (std::string_view spelling : row.spellings)
            if (!spelling.empty() && spelling != " " && ToUpperText(std::string(spelling)) == ToUpperText(name)) return true;
    return false;
}

ExampleOutcome CompileExample(const ManualEntry& entry) {
    std::string text;
    // Each example line gets a trailing newline, and the entry's files are passed along with the
    // text.
    for (const std::string& line : entry.example) text += line + "\n";
    return CompileExampleText(text, entry.files);
}

TEST(ManualReference, DataFileReadsWithoutError) {
    const ManualReference& reference = BuiltInReference();
    EXPECT_EQ(reference.error, "");
    EXPECT_FALSE(reference.entries.empty());
}

TEST(ManualReference, ParserReportsMalformedData) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"@statement X\n", "1: an entry before the first @section"},
        {"@section S\n@statement X\nsummary: s\n| x\n", "2: entry X has no syntax"},
        {"@section S\n@statement X\nsyntax: X\n| x\n", "2: entry X has no summary"},
        {"@section S\n@statement X\nsyntax: X\nsummary: s\n", "2: entry X has no example"},
        {"@section S\n@statement X\nsummary: a\nsummary: b\n", "4: a second summary"},
        {"@section S\n@statement X\ncolour: red\n", "3: unknown field 'colour'"},
        {"@section S\n  loose\n", "2: a continuation line without a field before it"},
        {"@section S\n@keyword X\n", "2: unknown heading @keyword"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseManualReference(c.text).error, c.error) << c.text;
}

TEST(ManualReference, ContinuationLinesAndExamplesKeepTheirText) {
    // "  two" continues the summary and is joined with a space; each "|" line loses its "| "
    // prefix, so "|     A 1" keeps four spaces and a bare "|" becomes an empty line.
    const ManualReference reference = ParseManualReference(
        "@section S\n@statement A, B\nsyntax: A x\nsummary: one\n  two\n| start:\n|     A 1\n|\nmessage: M!\n");
    ASSERT_EQ(reference.error, "");
    ASSERT_EQ(reference.entries.size(), 1u);
    const ManualEntry& entry = reference.entries[0];
    EXPECT_EQ(entry.names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(entry.summary, "one two");
    EXPECT_EQ(entry.example, (std::vector<std::string>{"start:", "    A 1", ""}));
    EXPECT_EQ(entry.messages, (std::vector<std::string>{"M!"}));
    // Lookup finds an entry by any of its names and without regard to case: "b" finds the entry
    // named A, B.
    EXPECT_EQ(FindManualEntries(reference, "b").size(), 1u);
}

TEST(ManualReference, EveryStatementKeywordHasAnEntry) {
    const ManualReference& reference = BuiltInReference();
    for (const KeywordRow& row : KeywordRows()) {
        const auto entries = FindManualEntries(reference, row.keyword);
        const bool found = std::any_of(entries.begin(), entries.end(),
                                       [](const ManualEntry* e) { return e->kind == EntryKind::Statement; });
        EXPECT_TRUE(found) << "no manual entry for the statement " << row.keyword;
    }
}

TEST(ManualReference, EveryBuiltInFunctionHasAnEntry) {
    const ManualReference& reference = BuiltInReference();
    for (const FunctionRow& row : FunctionRows()) {
        const auto entries = FindManualEntries(reference, row.name);
        const bool found = std::any_of(entries.begin(), entries.end(),
                                       [](const ManualEntry* e) { return e->kind == EntryKind::Function; });
        EXPECT_TRUE(found) << "no manual entry for the function " << row.name;
    }
}

// The operators written as words in brackets are looked up by their word, so each has an entry.
TEST(ManualReference, EveryWordOperatorHasAnEntry) {
    const ManualReference& reference = BuiltInReference();
    for (const OperatorRow& row : kOperators) {
        const std::string_view spelling = row.spellings.front();
        // Only bracketed spellings such as "[AND]" are checked: at least three characters, opening
        // with '['.
        if (spelling.size() < 3 || spelling.front() != '[') continue;
        // Strips the brackets: "[AND]" gives "AND".
        const std::string word(spelling.substr(1, spelling.size() - 2));
        // The bracketed form, the bare word and the lowercase word must each find exactly one
        // entry, and it must be an operator.
        for (const std::string& asked : {std::string(spelling), word, ToLowerText(word)}) {
            const auto entries = FindManualEntries(reference, asked);
            EXPECT_TRUE(entries.size() == 1 && entries.front()->kind == EntryKind::Operator)
                << "no operator entry found for " << asked;
        }
    }
}

TEST(ManualReference, EveryEntryNamesAKeywordOrFunctionOfTheCompiler) {
    for (const ManualEntry& entry : BuiltInReference().entries)
        for (const std::string& name : entry.names) {
            // Statements are checked with FindKeyword, operators against the operator spellings
            // without regard to case, and functions by an exact, case-sensitive name match.
            const bool known = entry.kind == EntryKind::Statement ? FindKeyword(name) != nullptr
                               : entry.kind == EntryKind::Operator
                                   ? IsOperatorSpelling(name)
                                   : std::any_of(FunctionRows().begin(), FunctionRows().end(),
                                                 [&](const FunctionRow& row) { return row.name == name; });
            EXPECT_TRUE(known) << EntryName(entry) << " documents the unknown name " << name;
        }
}

// An example stands alone: the files it reads come with the manual (docs/manual/files), except a
// Sega CD program, which its entry tells how to build.
TEST(ManualReference, EveryFileAnExampleReadsComesWithTheManual) {
    for (const ManualEntry& entry : BuiltInReference().entries)
        for (const std::string& name : entry.files) {
            const std::string file = ExampleFileName(name);
            std::string text;
            // All the entry's paragraphs are joined into one text, so the required sentence may
            // sit in any of them.
            for (const std::string& paragraph : entry.paragraphs) text += paragraph + "\n";
            // A .scd file is not shipped with the manual; instead its entry's text must give the
            // build command with --target segacdprogram.
            if (fs::path(file).extension() == ".scd") {
                EXPECT_NE(text.find("--target segacdprogram"), std::string::npos) << EntryName(entry);
                continue;
            }
            EXPECT_TRUE(fs::is_regular_file(ManualFilesFolder() / file)) << EntryName(entry) << " reads " << file;
            // The text must say where the file is with the exact sentence, the file name in
            // backticks.
            EXPECT_NE(text.find("`" + file + "` comes with this manual"), std::string::npos)
                << EntryName(entry) << " does not say where " << file << " is";
        }
}

TEST(ManualReference, EveryExampleCompiles) {
    for (const ManualEntry& entry : BuiltInReference().entries) {
        const ExampleOutcome outcome = CompileExample(entry);
        EXPECT_FALSE(outcome.failed) << "the example of " << EntryName(entry) << " (reference.txt line "
                                     << entry.line << ") fails on its line " << outcome.line << ": "
                                     << outcome.message;
    }
}

TEST(ManualReference, TheForEntryShowsTheWarningTheCompilerGives) {
    const ExampleOutcome outcome = CompileExampleText("\tCLS\n\tCLS\n\tFOR y = 0 TO 27 STEP 4\n\tNEXT\n");
    ASSERT_FALSE(outcome.failed) << outcome.message;
    ASSERT_EQ(outcome.warnings.size(), 1u);
    const std::string& warning = outcome.warnings.front();
    const std::size_t colon = warning.find(": ");
    // A warning reads "<line>: <text>", so the part before the first ": " must be "3".
    EXPECT_EQ(warning.substr(0, colon), "3");
    // Rebuilds the warning as the compiler shows it for a file named game.twk, in backticks, as
    // the FOR entry must quote it.
    const std::string shown = "`game.twk:3: warning: " + warning.substr(colon + 2) + "`";
    const auto entries = FindManualEntries(BuiltInReference(), "FOR");
    ASSERT_EQ(entries.size(), 1u);
    const auto& paragraphs = entries.front()->paragraphs;
    EXPECT_TRUE(std::any_of(paragraphs.begin(), paragraphs.end(),
                            [&](const std::string& p) { return p.find(shown) != std::string::npos; }))
        << "the FOR entry should show " << shown;
}

// A message as the manual shows it is one of the compiler's message table: " / " joins the lines
// of a two-line message, "(followed by the path)" notes what the compiler appends on the same line
// and "(and the file's full path on a second line)" a path after a line break. The table is the
// only place the compiler writes a message (see manual_messages_test.cpp).
TEST(ManualReference, EveryMessageIsOneTheCompilerReports) {
    const std::vector<ManualMessage> messages = ManualMessages();
    for (const ManualEntry& entry : BuiltInReference().entries)
        for (const std::string& message : entry.messages)
            EXPECT_NE(FindManualMessage(messages, message), nullptr)
                << EntryName(entry) << " lists a message the compiler does not have: " << message;
    // Gives the table's text for a shown message, or an empty string when none matches.
    const auto Found = [&](const char* shown) {
        const ManualMessage* message = FindManualMessage(messages, shown);
        return message == nullptr ? std::string() : message->text;
    };
    EXPECT_EQ(Found("Cannot Find File! (and the file's full path on a second line)"), "Cannot Find File! / %s");
    EXPECT_EQ(Found("Library File not Found: (followed by the path)"), "Library File not Found: %s");
    EXPECT_EQ(Found("Cannot find constant name! / Constant MUST be defined before it is used"),
              "Cannot find constant name! / Constant MUST be defined before it is used");
    EXPECT_EQ(Found("Cannot Find File!"), "Cannot Find File!");
    // A message the table does not have gives an empty string.
    EXPECT_EQ(Found("Data types don't match"), "");
}

TEST(ManualReference, ReferencePageMatchesItsDataFile) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte.
    std::ifstream in(fs::path(TARNWICK_SOURCE_DIR) / "docs/manual/reference.html", std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    EXPECT_TRUE(page.str() == RenderReferenceHtml(BuiltInReference()))
        << "docs/manual/reference.html is out of date: cmake --build build --target manual";
}

// What `tarnwick help` prints keeps square brackets for the operators, which are typed with them;
// optional parts are marked with angle brackets, which are never typed.
TEST(ManualReference, HelpTextUsesSquareBracketsOnlyForTheOperators) {
    for (const ManualEntry& entry : BuiltInReference().entries) {
        // Checks the same text `tarnwick help` prints, after the literal operator brackets are
        // removed.
        const std::string text = WithoutLiteralBrackets(ManualEntrySummaryText(entry));
        EXPECT_EQ(text.find_first_of("[]"), std::string::npos) << EntryName(entry) << ":\n" << text;
    }
    // Bracketed operators and section names are removed whatever their case, and the spaces around
    // them stay.
    EXPECT_EQ(WithoutLiteralBrackets("X [and] Y [Xor] Z [OR] [Paths]"), "X  Y  Z  ");
    // A bracketed word that is no operator or section is kept, so it would fail the check above.
    EXPECT_EQ(WithoutLiteralBrackets("PRINT [item]"), "PRINT [item]");
}

TEST(ManualReference, EveryEntryHasAnAnchorInThePage) {
    const std::string page = RenderReferenceHtml(BuiltInReference());
    std::set<std::string> anchors;
    for (const ManualEntry& entry : BuiltInReference().entries) {
        const std::string anchor = ManualAnchor(entry);
        // insert returns false in second for an anchor already seen, so two entries with the same
        // anchor are reported.
        EXPECT_TRUE(anchors.insert(anchor).second) << "two entries share the anchor " << anchor;
        EXPECT_NE(page.find("id=\"" + anchor + "\""), std::string::npos) << anchor;
    }
}

}  // namespace
}  // namespace tarnwick
