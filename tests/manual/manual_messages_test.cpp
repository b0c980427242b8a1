// The list of messages against the code: every message of the compiler's table has an explanation
// and nothing else has one, no message is written outside the table, and each explanation's wrong
// program really gives its message while the right program compiles.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "manual_test_support.h"
#include "tarnwick/assembler.h"
#include "tarnwick/command_line_messages.h"
#include "tarnwick/compile_messages.h"
#include "tarnwick/manual_messages.h"
#include "tarnwick/targets.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using namespace manual_test;

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TEST(ManualMessages, DataFileReadsWithoutError) {
    // An empty error string means the built-in explanation data parsed.
    EXPECT_EQ(BuiltInMessageExplanations().error, "");
    EXPECT_FALSE(BuiltInMessageExplanations().entries.empty());
}

TEST(ManualMessages, ParserReportsMalformedData) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"when: x\n", "1: a field before the first @message"},
        {"@message M\nwrong: x\nright: y\n", "1: message 'M' has no when"},
        {"@message M\nwhen: w\nwrong: x\n", "1: message 'M' needs wrong and right lines, or untestable"},
        {"@message M\nwhen: w\ncolour: red\n", "3: unknown field 'colour'"},
        {"@message M\nwhen: w\nuntestable: u\nwrong: x\nright: y\n@message N\n", "1: message 'M' is untestable but has lines"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseMessageExplanations(c.text).error, c.error) << c.text;
    // text keeps its %s, and the indented line continues when, joined by one space. wrong drops
    // only the single space after its colon, so "wrong:     x = 1" keeps "    x = 1". right keeps
    // the colon that ends "y:".
    const auto parsed = ParseMessageExplanations("@message M %s\nwhen: one\n  two\nwrong:     x = 1\nright: y:\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_EQ(parsed.entries[0].text, "M %s");
    EXPECT_EQ(parsed.entries[0].when, "one two");
    EXPECT_EQ(parsed.entries[0].wrong, (std::vector<std::string>{"    x = 1"}));
    EXPECT_EQ(parsed.entries[0].right, (std::vector<std::string>{"y:"}));
}

TEST(ManualMessages, InsertedTextMatchesAnything) {
    // Text without %s must match exactly. Each %s matches any run of text, such as a path with
    // slashes, and the text around it must still match through to the end.
    EXPECT_TRUE(MessageMatches("Invalid Size", "Invalid Size"));
    EXPECT_FALSE(MessageMatches("Invalid Size", "Invalid Size!"));
    EXPECT_TRUE(MessageMatches("Library File not Found: %s", "Library File not Found: /x/y.asm"));
    EXPECT_TRUE(MessageMatches("a \"%s\" and \"%s\" b", "a \"x\" and \"y\" b"));
    EXPECT_FALSE(MessageMatches("a \"%s\" and \"%s\" b", "a \"x\" and \"y\" c"));
}

// Messages and explanations are matched by table and text, and the same text as often in both.
TEST(ManualMessages, EveryMessageOfTheTablesHasOneExplanationAndNothingElseHasOne) {
    // Keys are (table, text) pairs in multisets, so a text that a table lists twice needs two
    // explanations.
    std::multiset<std::pair<std::string, std::string>> explained;
    for (const MessageExplanation& entry : BuiltInMessageExplanations().entries) explained.insert({entry.table, entry.text});
    std::multiset<std::pair<std::string, std::string>> listed;
    for (const ManualMessage& message : ManualMessages()) listed.insert({message.table, message.text});
    // Compares the counts for each listed key. The second loop then catches explanations of a text
    // that no table lists.
    for (const auto& key : listed)
        EXPECT_EQ(explained.count(key), listed.count(key)) << "explanations of the " << key.first << " message '"
                                                           << key.second << "' in messages.txt";
    for (const MessageExplanation& entry : BuiltInMessageExplanations().entries)
        EXPECT_TRUE(listed.count({entry.table, entry.text})) << "messages.txt line " << entry.line << " explains the "
                                                             << entry.table << " message '" << entry.text
                                                             << "', which no table of the code holds";
    // At least two assembler messages share the text "%s", so the counts above are checked against
    // duplicates.
    EXPECT_GT(listed.count({"assembler", "%s"}), 1u);
}

// The compiler's sources but the message table, with comments taken out.
std::vector<std::pair<std::string, std::string>> CompilerSourcesWithoutTable() {
    std::vector<std::pair<std::string, std::string>> files;
    // Walks the compiler folder recursively and keeps the .cpp and .h files other than
    // compile_messages.h.
    for (const auto& item : fs::recursive_directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "compiler")) {
        const fs::path& path = item.path();
        if ((path.extension() != ".cpp" && path.extension() != ".h") || path.filename() == "compile_messages.h") continue;
        std::string text;
        std::istringstream lines(ReadFile(path));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t comment = line.find("//");
            text += (comment == std::string::npos ? line : line.substr(0, comment)) + "\n";
        }
        files.emplace_back(path.string(), text);
    }
    return files;
}

// A message reaches the user only through the table: no report is handed a literal, no text of the
// table is written again elsewhere, and every row of the table is used (the list holds only messages
// the compiler can give).
TEST(ManualMessages, NoMessageIsWrittenOutsideTheTable) {
    // Matches a call of one of these reporting functions whose arguments, before any semicolon,
    // hold a string literal starting with a letter or one of ? ' ) (. Fail("Bad size") matches;
    // Fail(Message::X) has no quote and does not.
    const std::regex literalReport(R"((ReportCompileError(At)?|ShowDiagnostic|Fail|Refuse)\s*\([^;]*?"[A-Za-z?')(])");
    std::string all;
    for (const auto& [path, text] : CompilerSourcesWithoutTable()) all += text;
    for (const MessageRow& row : kCompileMessages) {
        // Each row must be named as Message::NAME somewhere; \b keeps one name from matching as
        // the start of a longer one.
        const std::regex use("Message::" + std::string(row.name) + "\\b");
        EXPECT_TRUE(std::regex_search(all, use)) << "the compiler never reports the message " << row.name;
    }
    for (const auto& [path, text] : CompilerSourcesWithoutTable()) {
        std::smatch found;
        // The picture and song converters' reasons are the inserted words of "%s: %s" and
        // "Cannot use the song: %s", whose entries list them.
        const bool converter = path.find("/compiler/image/") != std::string::npos ||
                               path.find("/compiler/music/") != std::string::npos;
        // The converters may hand literals to the report calls, but the table-text search below
        // still covers them.
        if (!converter)
            EXPECT_FALSE(std::regex_search(text, found, literalReport)) << path << " reports a literal: " << found.str();
        for (const MessageRow& row : kCompileMessages) {
            std::string literal(row.text);
            // Only the text before the first %s is searched, with CRLF written as its \r\n escape
            // the way it appears in source. A prefix under four characters is skipped, as with a
            // row that starts with %s and leaves an empty prefix.
            literal = literal.substr(0, literal.find("%s"));
            for (std::size_t at = 0; (at = literal.find("\r\n", at)) != std::string::npos;) literal.replace(at, 2, "\\r\\n");
            if (literal.size() < 4) continue;
            // Searching with the opening quote finds the text only where a literal begins with it.
            EXPECT_EQ(text.find("\"" + literal), std::string::npos) << path << " writes the message '" << row.text << "'";
        }
    }
}

struct Outcome {
    bool failed = false;
    // error holds only the first error message; diagnostics collects the messages that are kept
    // for matching.
    std::string error;
    std::vector<std::string> diagnostics;
};

// Compiles the lines for the target; with `assemble`, the image is built too.
Outcome CompileLines(const std::vector<std::string>& lines, const std::string& target, bool assemble) {
    // Each call gets a fresh scratch folder for the source, settings and work files.
    testing_support::ScratchFolder folder;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    CompileRequest request;
    request.documentText = text;
    request.fileName = (folder.path() / "example.twk").string();
    request.uniqueFileName = true;
    // Without assemble, compilation stops before the assembler runs.
    request.checkOnly = !assemble;
    request.workFolder = folder.path();
    request.settingsPath = folder.path() / "settings.ini";
    request.assemblerPath = fs::path(TARNWICK_BIN_DIR) / "snasm68k";
    // A target name that TargetNamed does not know leaves the request's default target.
    if (const TargetRow* row = TargetNamed(target)) request.overrides.target = row->target;
    RecordingHost host;
    const CompileResult result =
        CompileProgramCapturing(request, host, nullptr, assemble ? CompileStop::Normal : CompileStop::BeforeAssembly);
    Outcome outcome;
    outcome.failed = result.compileFailed;
    if (!host.errors.empty()) outcome.error = host.errors.front().message;
    for (const CompileDiagnostic& d : host.diagnostics) outcome.diagnostics.push_back(d.message);
    return outcome;
}

// Chooses the comparison by kind. An error's listed text writes a line break as " / ", and only
// the first of these is turned back into CRLF before matching the first reported error. A hint is
// matched against the end of the error, with %s covering whatever comes before it. Any other kind
// passes if one diagnostic matches.
bool Gives(const Outcome& outcome, const ManualMessage& message) {
    if (message.kind == "error") {
        std::string listed = message.text;
        if (const auto at = listed.find(" / "); at != std::string::npos) listed.replace(at, 3, "\r\n");
        return outcome.failed && MessageMatches(listed, outcome.error);
    }
    if (message.kind == "hint") return outcome.failed && MessageMatches("%s" + message.text, outcome.error);
    return std::any_of(outcome.diagnostics.begin(), outcome.diagnostics.end(),
                       [&](const std::string& d) { return MessageMatches(message.text, d); });
}

// The assembler's messages of a source text assembled in memory in an empty folder.
Outcome AssembleLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    testing_support::ScratchFolder folder;
    assembler::AssembleOptions options;
    options.sourcePath = "example.s";
    options.sourceText = text;
    options.baseFolder = folder.path().string();
    const assembler::AssembleResult result = assembler::Assemble(options);
    Outcome outcome;
    outcome.failed = !result.ok;
    for (const assembler::Diagnostic& d : result.diagnostics) {
        // The first diagnostic of error severity becomes error, and every diagnostic of any
        // severity is kept in diagnostics.
        if (d.severity == assembler::Severity::Error && outcome.error.empty()) outcome.error = d.message;
        outcome.diagnostics.push_back(d.message);
    }
    return outcome;
}

bool AssemblerGives(const Outcome& outcome, const ManualMessage& message) {
    // Unlike Gives, the kind is ignored: the text may be in any diagnostic.
    return std::any_of(outcome.diagnostics.begin(), outcome.diagnostics.end(),
                       [&](const std::string& d) { return MessageMatches(message.text, d); });
}

TEST(ManualMessages, EveryWrongAssemblyGivesItsMessageAndTheRightOneAssembles) {
    const std::vector<ManualMessage> messages = ManualMessages();
    // matched[i] is the explanation of messages[i], or null when there is none.
    const auto matched = MatchExplanations(messages, BuiltInMessageExplanations());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Only assembler messages are tested here, and only those with wrong lines; the parser
        // forbids lines on an untestable entry.
        if (messages[i].table != "assembler" || matched[i] == nullptr || matched[i]->wrong.empty()) continue;
        const MessageExplanation& entry = *matched[i];
        const Outcome wrong = AssembleLines(entry.wrong);
        EXPECT_TRUE(AssemblerGives(wrong, messages[i]))
            << "messages.txt line " << entry.line << ": the wrong assembly gives '"
            << (wrong.diagnostics.empty() ? std::string() : wrong.diagnostics.front()) << "' instead of '"
            << messages[i].text << "'";
        // Only a message of kind error must also make the wrong assembly fail.
        EXPECT_TRUE(messages[i].kind != "error" || wrong.failed) << "messages.txt line " << entry.line;
        const Outcome right = AssembleLines(entry.right);
        EXPECT_FALSE(right.failed) << "messages.txt line " << entry.line << ": the right assembly of '" << messages[i].text
                                   << "' fails with '" << right.error << "'";
        // The right source must assemble and must not give the message, not even as a warning.
        EXPECT_FALSE(AssemblerGives(right, messages[i]))
            << "messages.txt line " << entry.line << ": the right assembly still gives '" << messages[i].text << "'";
    }
}

struct CommandRun {
    // Stays -1 when the line is not a tarnwick command, the spawn fails or the child ends by a
    // signal.
    int exitCode = -1;
    std::string err;
};

// Runs a command line of the list ("tarnwick WORD ...") in a folder that holds game.twk, a
// program that compiles; the words go to the program as its argument vector.
CommandRun RunCommandLine(const std::string& line) {
    testing_support::ScratchFolder folder;
    // game.twk compiles, so a right command line that names it can succeed.
    std::ofstream(folder.path() / "game.twk") << "\tCLS\n";
    // Points the configuration and data homes into the scratch folder. setenv changes this
    // process's environment, which the child inherits through environ.
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    std::vector<std::string> words;
    std::istringstream split(line);
    // Words are split on whitespace only, so quotes do not group words.
    for (std::string word; split >> word;) words.push_back(word);
    // A line that does not start with tarnwick returns a default CommandRun with exit code -1,
    // which fails the caller's checks.
    if (words.empty() || words.front() != "tarnwick") return {};
    const std::string program = (fs::path(TARNWICK_BIN_DIR) / "tarnwick").string();
    words.front() = program;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs inside the scratch folder, so relative names such as game.twk resolve there;
    // addchdir_np is a GNU extension.
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    // Standard output is discarded, and only the error output is kept.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder.path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CommandRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.err = ReadFile(folder.path() / "err");
    return run;
}

// The first line of what the command printed on its error output, without "tarnwick: ".
std::string UsageError(const CommandRun& run) {
    // Empty when the error output does not start with the prefix. Otherwise it takes the text up
    // to the first newline, so "tarnwick: bad option\n" gives "bad option". Without a newline,
    // find gives npos, and the huge length makes substr take the rest.
    const std::string head = "tarnwick: ";
    if (run.err.rfind(head, 0) != 0) return "";
    return run.err.substr(head.size(), run.err.find('\n') - head.size());
}

TEST(ManualMessages, EveryWrongCommandLineGivesItsMessageAndTheRightOneWorks) {
    const std::string parser = ReadFile(fs::path(TARNWICK_SOURCE_DIR) / "cli/command_line.cpp");
    // A text search of the parser's source: any Error(" there counts as a message written outside
    // its table.
    EXPECT_EQ(parser.find("Error(\""), std::string::npos) << "the command line reports a message outside its table";
    const std::vector<ManualMessage> messages = ManualMessages();
    const auto matched = MatchExplanations(messages, BuiltInMessageExplanations());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].table != "command line") continue;
        // Every command-line message needs an explanation. Its wrong example must be exactly one
        // line, and the first line of right is used.
        ASSERT_NE(matched[i], nullptr);
        const MessageExplanation& entry = *matched[i];
        ASSERT_EQ(entry.wrong.size(), 1u) << "messages.txt line " << entry.line;
        const CommandRun wrong = RunCommandLine(entry.wrong.front());
        // Exit code 2 is the usage error, as for help with two keywords.
        EXPECT_EQ(wrong.exitCode, 2) << entry.wrong.front();
        EXPECT_TRUE(MessageMatches(messages[i].text, UsageError(wrong)))
            << "messages.txt line " << entry.line << ": '" << entry.wrong.front() << "' gives '" << UsageError(wrong)
            << "' instead of '" << messages[i].text << "'";
        const CommandRun right = RunCommandLine(entry.right.front());
        EXPECT_EQ(right.exitCode, 0) << "messages.txt line " << entry.line << ": '" << entry.right.front() << "' gives "
                                     << right.err;
    }
}

TEST(ManualMessages, EveryWrongProgramGivesItsMessageAndTheRightOneCompiles) {
    const std::vector<ManualMessage> messages = ManualMessages();
    const auto matched = MatchExplanations(messages, BuiltInMessageExplanations());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const ManualMessage& message = messages[i];
        if (message.table != "compiler" || matched[i] == nullptr || matched[i]->wrong.empty()) continue;
        const MessageExplanation& entry = *matched[i];
        // The wrong program is first only checked. If that neither fails nor gives the message, it
        // is compiled again with assembly. The right program is then built the same way, so the
        // two are judged alike.
        Outcome wrong = CompileLines(entry.wrong, entry.target, false);
        bool assemble = false;
        if (!wrong.failed && !Gives(wrong, message)) {
            assemble = true;
            wrong = CompileLines(entry.wrong, entry.target, true);
        }
        EXPECT_TRUE(Gives(wrong, message)) << "messages.txt line " << entry.line << ": the wrong program gives '"
                                           << wrong.error << "' instead of '" << message.text << "'";
        const Outcome right = CompileLines(entry.right, entry.target, assemble);
        EXPECT_FALSE(right.failed) << "messages.txt line " << entry.line << ": the right program of '" << message.text
                                   << "' fails with '" << right.error << "'";
        // For an error, a right program that does not fail already proves the message is gone;
        // other kinds must also be absent from its diagnostics.
        EXPECT_FALSE(message.kind != "error" && Gives(right, message))
            << "messages.txt line " << entry.line << ": the right program still gives '" << message.text << "'";
    }
}

TEST(ManualMessages, MessagesPageMatchesTheTablesAndItsDataFile) {
    const std::string page = ReadFile(fs::path(TARNWICK_SOURCE_DIR) / "docs/manual/messages.html");
    // The page on disk must equal a fresh rendering exactly; the failure message names the build
    // target that renders it again.
    EXPECT_TRUE(page == RenderMessagesHtml(BuiltInReference(), ManualMessages(), BuiltInMessageExplanations()))
        << "docs/manual/messages.html is out of date: cmake --build build --target manual";
}

// A reference entry's messages link to their explanations.
TEST(ManualMessages, EveryMessageOfAReferenceEntryIsOneOfTheList) {
    const std::vector<ManualMessage> messages = ManualMessages();
    for (const ManualEntry& entry : BuiltInReference().entries)
        for (const std::string& shown : entry.messages)
            EXPECT_NE(FindManualMessage(messages, shown), nullptr) << entry.names.front() << " lists '" << shown << "'";
}

}  // namespace
}  // namespace tarnwick
