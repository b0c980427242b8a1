// Starting programs from an argument vector: captured output, exit codes, failures, detaching.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "compile_fixture.h"
#include "tarnwick/process.h"

namespace tarnwick::compile_test {
namespace {


TEST(RunCaptured, ArgumentsReachTheProgramUntouched) {
    // The arguments go straight to the program with no shell in between, so the blank, $, ;, * and
    // | reach echo as written. The output drops echo's closing newline.
    const CapturedRun run = RunCaptured({"/bin/echo", "hello", "a b", "$HOME;*|x"}, {});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "hello a b $HOME;*|x");
}

TEST(RunCaptured, BareNameIsFoundOnPath) {
    const CapturedRun run = RunCaptured({"echo", "found"}, {});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.output, "found");
}

TEST(RunCaptured, OutputAndErrorsJoinedWithCrLfAfterLeadingEmptyLines) {
    // The script writes two empty lines, "first", an empty line and "third" with mixed line ends,
    // then "oops" on stderr, and exits 3. The expected result skips the leading empty lines, keeps
    // the inner one, turns every line end into CRLF and joins stderr as one more line with no line
    // end after it.
    const CapturedRun run =
        RunCaptured({"/bin/sh", "-c", "printf '\\n\\r\\nfirst\\r\\n\\nthird\\n'; echo oops >&2; exit 3"}, {});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "first\r\n\r\nthird\r\noops");
}

TEST(RunCaptured, RunsInTheGivenFolder) {
    ScratchFolder folder;
    const CapturedRun run = RunCaptured({"/bin/pwd", "-P"}, folder.path());
    // pwd -P prints the physical path, so it is compared with the canonical form of a folder that
    // may sit under a symbolic link.
    EXPECT_EQ(run.output, std::filesystem::canonical(folder.path()).string());
}

// Five starts that must fail: a missing absolute path, a name not on PATH, a script file named
// not-executable, a working folder that does not exist, and an empty argument vector. Each must
// say not started and give no output.
TEST(RunCaptured, ProgramsThatCannotStartReportNotStarted) {
    ScratchFolder folder;
    WriteFileText(folder / "not-executable", "#!/bin/sh\necho hi\n");
    struct Case { std::vector<std::string> argv; std::filesystem::path folder; };
    const Case cases[] = {
        {{"/nonexistent/program"}, {}},
        {{"no-such-program-on-the-path"}, {}},
        {{(folder / "not-executable").string()}, {}},
        {{"/bin/echo", "x"}, folder / "missing-folder"},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const CapturedRun run = RunCaptured(c.argv, c.folder);
        EXPECT_FALSE(run.started) << (c.argv.empty() ? "" : c.argv[0]);
        EXPECT_EQ(run.output, "");
    }
}

TEST(RunCaptured, PollIsCalledWhileWaiting) {
    int polls = 0;
    // Sleeping 0.35 s keeps the wait long enough for the poll callback to run at least once; how
    // many times it runs is not bounded.
    const CapturedRun run = RunCaptured({"/bin/sleep", "0.35"}, {}, [&polls] { ++polls; });
    EXPECT_TRUE(run.started);
    EXPECT_GE(polls, 1);
}

TEST(RunCaptured, LargeOutputIsReadWhole) {
    // seq writes 108894 bytes, more than a 64 KiB pipe holds. All of it must be read while the
    // program runs, and it arrives converted to CRLF line ends.
    const CapturedRun run = RunCaptured({"/usr/bin/seq", "1", "20000"}, {});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output.substr(0, 8), "1\r\n2\r\n3\r");
    EXPECT_EQ(run.output.substr(run.output.size() - 7), "\r\n20000");
}

// Checks up to 500 times, 10 ms apart (about five seconds), then reports whether the file is there
// at the last look.
bool WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(file);
}

TEST(StartDetached, StartsInTheFolderAndLeavesNoChildBehind) {
    ScratchFolder folder;
    // touch makes its file in the given folder, so the file appearing shows the detached program
    // ran there.
    ASSERT_TRUE(StartDetached({"/bin/touch", "made"}, folder.path()));
    EXPECT_TRUE(WaitForFile(folder / "made"));
    // The middle process is reaped and the program is not our child: nothing can turn zombie here.
    int status = 0;
    // waitpid(-1, ..., WNOHANG) failing with ECHILD means this test process has no children at
    // all, neither the middle process nor the program.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartDetached, MissingProgramOrFolderIsReported) {
    ScratchFolder folder;
    // A missing program, a missing working folder and an empty argument vector must each return
    // false.
    EXPECT_FALSE(StartDetached({"/nonexistent/emulator", "game.bin"}, folder.path()));
    EXPECT_FALSE(StartDetached({"/bin/touch", "made"}, folder / "missing"));
    EXPECT_FALSE(StartDetached({}, folder.path()));
}

}  // namespace
}  // namespace tarnwick::compile_test
