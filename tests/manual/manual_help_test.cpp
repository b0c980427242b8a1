// tarnwick help KEYWORD: the entry's syntax and one-line description on stdout, errors on stderr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tarnwick/manual_entries.h"
#include "scratch_folder.h"

// Handed to posix_spawn, so the child gets this process's environment.
extern char** environ;

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

struct HelpRun {
    // Stays -1 when the program could not be started or did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built tarnwick program with the given arguments and collects its exit code and both
// outputs. The outputs go to files in a temporary folder named after this process's id, and that
// folder is removed before returning.
HelpRun RunTarnwick(const std::vector<std::string>& arguments) {
    const fs::path folder = fs::temp_directory_path() / ("tarnwick-help-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string program = (fs::path(TARNWICK_BIN_DIR) / "tarnwick").string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // posix_spawn takes non-const char pointers, so these point into the local words strings,
    // which outlive the call. The array ends with the null pointer that argv needs.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened onto the files in the child before the program runs; O_TRUNC
    // empties what an earlier run left.
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    HelpRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal counts as -1, the same as a failed spawn.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after waitpid has returned, so the child has finished writing.
    run.out = testing_support::ReadFileText(folder / "out");
    run.err = testing_support::ReadFileText(folder / "err");
    fs::remove_all(folder);
    return run;
}

TEST(TarnwickHelp, PrintsSyntaxAndSummaryOfAStatement) {
    // Lookup ignores case: locate finds LOCATE.
    const HelpRun run = RunTarnwick({"help", "locate"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "LOCATE row, column\n"
                       "    Moves the text cursor; an empty argument leaves that coordinate as it is.\n");
    EXPECT_EQ(run.err, "");
}

TEST(TarnwickHelp, PrintsEveryFormOfAnEntry) {
    const HelpRun run = RunTarnwick({"help", "EXIT"});
    EXPECT_EQ(run.exitCode, 0);
    // An entry with two forms prints each form on its own line, then the one description.
    EXPECT_EQ(run.out, "EXIT WHILE\nEXIT FOR\n    Leaves the innermost WHILE or FOR loop at once.\n");
}

TEST(TarnwickHelp, AWordThatIsStatementAndFunctionPrintsBoth) {
    const HelpRun run = RunTarnwick({"help", "READINT"});
    EXPECT_EQ(run.exitCode, 0);
    // A word that names both a statement and a function prints both entries, separated by a blank
    // line.
    EXPECT_EQ(run.out, "READINT variable⟨, variable ...⟩\n"
                       "    Reads the next 16-bit data words into INTEGER or LONG variables.\n"
                       "\n"
                       "READINT()\n"
                       "    The next 16-bit word of the DATA area.\n");
}

TEST(TarnwickHelp, FindsFunctionsWithTheirSuffixAndSynonyms) {
    EXPECT_EQ(RunTarnwick({"help", "mid$"}).out,
              "MID$(text$, start⟨, count⟩)\n"
              "    count characters from position start (0 is the first), or the rest of the string.\n");
    const HelpRun synonym = RunTarnwick({"help", "RELOAD"});
    EXPECT_EQ(synonym.exitCode, 0);
    // A synonym prints the entry it belongs to, here RESTORE; only the first line is compared.
    EXPECT_EQ(synonym.out.substr(0, 8), "RESTORE\n");
}

TEST(TarnwickHelp, FindsTheWordOperatorsWithOrWithoutTheirBrackets) {
    const std::string expected =
        "value [AND] value\n"
        "    Bitwise and: a bit of the result is 1 where it is 1 in both values.\n";
    // The bare word, its lowercase form and the bracketed form all reach the same entry.
    for (const char* word : {"AND", "and", "[AND]"}) {
        const HelpRun run = RunTarnwick({"help", word});
        EXPECT_EQ(run.exitCode, 0) << word;
        EXPECT_EQ(run.out, expected) << word;
    }
    EXPECT_EQ(RunTarnwick({"help", "xor"}).out.substr(0, 18), "value [XOR] value\n");
    EXPECT_EQ(RunTarnwick({"help", "[or]"}).out.substr(0, 17), "value [OR] value\n");
}

TEST(TarnwickHelp, EveryEntryIsFoundByEachOfItsNames) {
    // Calls the library, not the program. The entries found for each name of each entry must
    // include that entry's own address, so entries that share a name both pass.
    for (const ManualEntry& entry : BuiltInReference().entries)
        for (const std::string& name : entry.names) {
            const auto found = FindManualEntries(BuiltInReference(), name);
            EXPECT_NE(std::find(found.begin(), found.end(), &entry), found.end()) << name;
        }
}

TEST(TarnwickHelp, LinksOfTheSummaryPrintAsPlainNames) {
    EXPECT_EQ(RunTarnwick({"help", "END"}).out,
              "END\nEND IF\n    Ends the program: the console waits in an endless loop. END IF is the same as ENDIF.\n");
}

TEST(TarnwickHelp, UnknownWordFailsWithAMessage) {
    const HelpRun run = RunTarnwick({"help", "FROBNICATE"});
    // An unknown word exits with 1, prints nothing on stdout and names the word on stderr.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tarnwick: no manual entry for 'FROBNICATE'\n");
}

TEST(TarnwickHelp, HelpAloneShowsTheUsageWithTheHelpCommand) {
    const HelpRun run = RunTarnwick({"help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("help KEYWORD   show the manual entry"), std::string::npos);
    // Two keywords are a usage error with exit code 2, unlike the 1 of an unknown keyword.
    EXPECT_EQ(RunTarnwick({"help", "A", "B"}).exitCode, 2);
}

}  // namespace
}  // namespace tarnwick
