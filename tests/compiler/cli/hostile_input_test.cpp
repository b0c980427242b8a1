// The tarnwick command on hostile input and in folders holding the user's files: every case ends
// in its error inside a memory and CPU ceiling, and no run replaces or removes a file it did not
// create (a failing run changes nothing at all).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../bounded_run.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

const std::string kTarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";

class HostileCli : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temp);
        WriteFileText(folder / "none.ini", "");
    }
    bounded::Outcome Tarnwick(std::vector<std::string> arguments, const std::string& tmpdir = "") {
        arguments.insert(arguments.begin(), kTarnwick);
        return bounded::Run(arguments, folder.path(), {"TMPDIR=" + (tmpdir.empty() ? temp.string() : tmpdir)});
    }
    // The user's files: everything but our temporary folder.
    std::map<std::string, std::size_t> UserFiles() {
        auto files = bounded::Fingerprint(folder.path());
        std::erase_if(files, [](const auto& entry) { return entry.first.rfind("tmp/", 0) == 0; });
        return files;
    }
    ScratchFolder folder;
    fs::path temp = folder / "tmp";
};

// ---------------------------------------------------------------- outputs over the user's files

struct PlacementCase {
    const char* name;
    std::map<std::string, std::string> files;  // the folder before the run
    std::vector<std::string> arguments;
    const char* expected;                       // on stderr
};

const char* const kProgram = "\tx = 1\n";

const PlacementCase kPlacementCases[] = {
    {"KeepAsmOverTheSourceNamedDotS", {{"game.s", kProgram}},
     {"build", "game.s", "--keep-asm", "--settings", "none.ini"}, "game.s is the source file"},
    {"KeepAsmOverAFileOfTheUsers", {{"a.twk", kProgram}, {"a.s", "; my own 68000 code\n\tnop\n"}},
     {"build", "a.twk", "--keep-asm", "--settings", "none.ini"}, "a.s already exists and was not written by tarnwick"},
    {"OutputOverTheSource", {{"a.twk", kProgram}}, {"build", "a.twk", "--output", "a.twk", "--settings", "none.ini"},
     "a.twk is the source file"},
    {"OutputOverAnIncludedFile", {{"a.twk", "\tINCLUDE inc.twk\n"}, {"inc.twk", kProgram}},
     {"build", "a.twk", "--output", "inc.twk", "--settings", "none.ini"}, "inc.twk is the source file"},
    {"EmitOverTheSourceNamedBasicS", {{"out/basic.s", kProgram}},
     {"asm", "out/basic.s", "--emit", "out", "--settings", "none.ini"}, "basic.s is the source file"},
    {"EmitOverARuntimeOfTheUsers", {{"a.twk", kProgram}, {"out/basicasm.cni", "; my patched runtime\n"}},
     {"asm", "a.twk", "--emit", "out", "--settings", "none.ini"}, "basicasm.cni already exists and was not written"},
    {"FailingEmitTouchesNothing",
     {{"a.twk", "\tx = \n"}, {"out/basicorg.asm", "; mine\n"}, {"out/basicasm.cni", "; mine too\n"}},
     {"asm", "a.twk", "--emit", "out", "--settings", "none.ini"}, "a.twk:1: error: "},
};

class OutputPlacement : public HostileCli, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(OutputPlacement, IsRefusedAndEveryFileStaysAsItWas) {
    const PlacementCase& c = GetParam();
    for (const auto& [name, text] : c.files) {
        fs::create_directories((folder / name).parent_path());
        WriteFileText(folder / name, text);
    }
    const auto before = UserFiles();
    const bounded::Outcome run = Tarnwick(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_EQ(UserFiles(), before);
    EXPECT_TRUE(fs::is_empty(temp));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileCli, RepeatedRunsReplaceOnlyTheirOwnEarlierFiles) {
    WriteFileText(folder / "a.twk", kProgram);
    fs::create_directories(folder / "out");
    WriteFileText(folder / "out" / "notes.txt", "mine");
    for (int round = 0; round < 2; ++round) {
        const bounded::Outcome build = Tarnwick({"build", "a.twk", "--keep-asm", "--settings", "none.ini"});
        ASSERT_EQ(build.exitCode, 0) << build.output;
        const bounded::Outcome emit = Tarnwick({"asm", "a.twk", "--emit", "out", "--settings", "none.ini"});
        ASSERT_EQ(emit.exitCode, 0) << emit.output;
    }
    EXPECT_EQ(ReadFileText(folder / "a.twk"), kProgram);
    EXPECT_EQ(ReadFileText(folder / "out" / "notes.txt"), "mine");
    EXPECT_EQ(ReadFileText(folder / "a.s").rfind("\tinclude\tbasicasm.cni\r\n", 0), 0u);
    EXPECT_EQ(ReadFileText(folder / "out" / "basic.s").rfind("\tinclude\tbasicasm.cni\r\n", 0), 0u);
    EXPECT_TRUE(fs::is_empty(temp));
}

// ---------------------------------------------------------------- numbers out of range

struct NumberCase {
    const char* line;
    const char* expected;  // the whole error line
};

const NumberCase kNumberCases[] = {
    {"\tDIM a(99999999999) AS INTEGER", "n.twk:1: error: Invalid Size"},
    {"\tDIM s AS STRING*99999999999", "n.twk:1: error: Invalid Size"},
    {"\tOPTION STRINGSIZE 1e30", "n.twk:1: error: Invalid Size"},
    {"\tOPTION REORGVARS -2", "n.twk:1: error: Address out of range (0 to &HFFFFFF)"},
    {"\tOPTION REORGVARS 99999999999999999999", "n.twk:1: error: Address out of range (0 to &HFFFFFF)"},
    {"\tOPTION EXTERNALSRAM &h200000, 99999999999", "n.twk:1: error: Size out of range: the save RAM must end by &HFFFFFF"},
    {"\tOPTION EXTERNALSRAM 1e300", "n.twk:1: error: Address out of range (0 to &HFFFFFF)"},
    {"\tx& = 99999999999", "n.twk:1: error: Constant exceeds data width"},
    {"\tx& = 1e999", "n.twk:1: error: Constant exceeds data width"},
    {"\tx& = 5 - 1e999", "n.twk:1: error: Constant exceeds data width"},
    {"\tFAKE here, 99999999999", "n.twk:1: error: Constant exceeds data width"},
    {"\tCONST #big = 1e999", "n.twk:1: error: Constant exceeds data width"},
};

class NumberRange : public HostileCli, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRange, IsAnErrorAtItsLine) {
    const NumberCase& c = GetParam();
    WriteFileText(folder / "n.twk", std::string(c.line) + "\n\tx = 1\n");
    const auto before = UserFiles();
    const bounded::Outcome run = Tarnwick({"check", "n.twk", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output, std::string(c.expected) + "\n");
    EXPECT_EQ(UserFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberRange, ::testing::ValuesIn(kNumberCases));

TEST_F(HostileCli, LargestLongConstantsStillCompile) {
    WriteFileText(folder / "n.twk", "\tx& = 4294967295\n\ty& = -2147483648\n\tOPTION REORGVARS &hFF1000\n");
    const bounded::Outcome run = Tarnwick({"check", "n.twk", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// ---------------------------------------------------------------- files that are not files

TEST_F(HostileCli, SettingsAndSourcesThatAreNotRegularFilesEndAtOnce) {
    WriteFileText(folder / "a.twk", kProgram);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const std::string settings : {"/dev/zero", "pipe", "."}) {
        const bounded::Outcome run = Tarnwick({"check", "a.twk", "--settings", settings});
        EXPECT_EQ(run.exitCode, 0) << settings << ": " << run.output;
    }
    for (const std::string source : {"/dev/zero", "pipe", "."}) {
        const bounded::Outcome run = Tarnwick({"check", source, "--settings", "none.ini"});
        EXPECT_EQ(run.exitCode, 1) << source;
        EXPECT_NE(run.output.find(source + ": error: cannot read the source file: it is not a regular file"),
                  std::string::npos) << run.output;
    }
    WriteFileText(folder / "inc.twk", "\tINCLUDE /dev/zero\n");
    EXPECT_EQ(Tarnwick({"check", "inc.twk", "--settings", "none.ini"}).output, "inc.twk:1: error: File does not exist!\n");
}

// ---------------------------------------------------------------- the temporary work folder

TEST_F(HostileCli, AMissingOrRelativeTmpdirFallsBackToTmp) {
    WriteFileText(folder / "a.twk", kProgram);
    for (const std::string tmpdir : {(folder / "missing").string(), std::string("tmp"), (folder / "a.twk").string()}) {
        const auto before = UserFiles();
        const bounded::Outcome run = Tarnwick({"check", "a.twk", "--settings", "none.ini"}, tmpdir);
        EXPECT_EQ(run.exitCode, 0) << tmpdir << ": " << run.output;
        EXPECT_EQ(UserFiles(), before) << tmpdir;
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

TEST_F(HostileCli, AKilledCompileRemovesItsWorkFolder) {
    std::string big;
    for (int i = 0; i < 400000; ++i) big += "\tx = x + 1\n";
    WriteFileText(folder / "big.twk", big);
    const std::string tmpdir = "TMPDIR=" + temp.string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        putenv(const_cast<char*>(tmpdir.c_str()));
        execl(kTarnwick.c_str(), kTarnwick.c_str(), "check", "big.twk", "--settings", "none.ini", nullptr);
        _exit(127);
    }
    // Wait until the work folder holds the generated files, then end the compile.
    bool started = false;
    for (int i = 0; i < 20000 && !started; ++i) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(temp, error))
            started = started || fs::exists(entry.path() / "basic.s", error);
        if (!started) usleep(500);
    }
    ASSERT_TRUE(started);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::is_empty(temp));
}

}  // namespace
}  // namespace tarnwick::compile_test
