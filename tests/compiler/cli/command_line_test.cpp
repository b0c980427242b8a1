// The tarnwick command: exit codes, the error format on stderr, the memory report and asm mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "compile_fixture.h"
#include "tarnwick/runtime_text.h"

// environ is the test process's own environment; POSIX leaves declaring it to the program, and
// RunProgram copies its entries into every child it starts.
extern char** environ;

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// exitCode keeps -1 when the spawn failed or the child ended by a signal rather than by exit; out
// and err hold the child's stdout and stderr.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the whole file in binary mode, so CR, LF and NUL bytes arrive as written; a file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Binary mode writes "\r\n" and embedded NUL bytes exactly as given, and replaces any file of that
// name.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Runs a program in a folder with stdout and stderr captured in files; extraEnvironment entries
// ("NAME=value") are added to the test's own environment.
ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder,
                      std::vector<std::string> extraEnvironment = {}) {
    // The extra entries go ahead of the inherited ones; the vector holds pointers into
    // extraEnvironment, taken by value, so they stay valid until posix_spawn has copied them.
    std::vector<char*> environment;
    for (auto& entry : extraEnvironment) environment.push_back(entry.data());
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    environment.push_back(nullptr);
    // argv[0] is the program's path, followed by the caller's arguments in order.
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // posix_spawn takes mutable char* arrays ended by nullptr; these point into argv, which lives
    // until the function returns.
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const fs::path outFile = folder / ".stdout", errFile = folder / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout and stderr go to separate files in the run's folder, truncated at each run, so a test
    // can compare err exactly without stdout mixed in.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child starts inside the folder, so relative names on the command line and the outputs
    // tarnwick writes beside its source land there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    ProgramRun run;
    // When the spawn itself fails, exitCode stays -1 and the two files are read as they stand.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers.data(), environment.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is reported as -1, the same as a failed spawn.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Both files are read only after waitpid returned, so they hold everything the child wrote.
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    return run;
}

// TARNWICK_BIN_DIR is a compile-time definition naming the folder of the built tarnwick command.
const fs::path kTarnwick = fs::path(TARNWICK_BIN_DIR) / "tarnwick";

// Each test gets a fresh scratch folder; Run starts the built tarnwick inside it with the test's
// environment.
class Cli : public ::testing::Test {
protected:
    ProgramRun Run(const std::vector<std::string>& arguments) { return RunProgram(kTarnwick, arguments, folder.path()); }
    ScratchFolder folder;
};

// Each list is wrong in its own way: no command, an unknown command, build without a source, asm
// without --emit, check given --emit or --output, an unknown target, an unknown switch and two
// sources. Every one must exit 2 and put the usage line on stderr.
TEST_F(Cli, UsageErrorsExitWithTwo) {
    WriteFile(folder.path() / "a.twk", "\tx = 1\n");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate", "a.twk"},
                                               {"build"},
                                               {"asm", "a.twk"},
                                               {"check", "a.twk", "--emit", "out"},
                                               {"check", "a.twk", "--output", "x.bin"},
                                               {"build", "a.twk", "--target", "floppy"},
                                               {"build", "a.twk", "--wat"},
                                               {"build", "a.twk", "b.twk"}}) {
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("usage: tarnwick"), std::string::npos);
    }
}

// Only the presence of each command and option name in stdout is checked, not what the help says
// about it.
TEST_F(Cli, HelpDescribesEveryCommand) {
    const ProgramRun run = Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : {"build", "asm", "check", "run", "--target", "--output", "--emit", "--keep-asm",
                             "--label-check", "--no-label-check", "--ignore-scd", "--settings", "--security-code",
                             "--no-optimize", "--optimize"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

// --version answers wherever it stands, and nothing is compiled.
TEST_F(Cli, VersionIsPrintedAndNothingBuilt) {
    WriteFile(folder.path() / "a.twk", "\tx = 1\n");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--version"}, {"build", "a.twk", "--version"}}) {
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(arguments);
        // The output must start with "tarnwick " and be exactly one line: its only newline is its
        // last character.
        EXPECT_EQ(run.out.rfind("tarnwick ", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // No a.bin exists afterwards, so the build given with --version was not carried out.
    EXPECT_FALSE(fs::exists(folder.path() / "a.bin"));
}

TEST_F(Cli, CheckPrintsTheMemoryReport) {
    // x is an integer variable and n& a long.
    WriteFile(folder.path() / "a.twk", "\tx = 1\n\tn& = 2\n");
    const ProgramRun run = Run({"check", "a.twk"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // x takes 2 bytes at 0xFF002A and n 4 bytes at 0xFF002C, so the heap starts at 0xFF002C + 4 =
    // 0xFF0030. Used is 0x30 = 48 bytes from 0xFF0000, and Free is 65536 - 48 = 65488.
    EXPECT_EQ(run.out,
              "Variable Name                     Address    Size\n"
              "HEAPSTART                         0xFF0030   xxxx Bytes\n"
              "__INTEGER_x                       0xFF002A   2 Bytes\n"
              "__LONG_n                          0xFF002C   4 Bytes\n"
              "Used: 48 bytes\n"
              "Free: 65488 bytes\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(Cli, ACompileErrorNamesFileAndLine) {
    WriteFile(folder.path() / "a.twk", "\tx = 1\n\t5 = x\n");
    // check and asm report the same error in the same form, file:line: error: message, on stderr
    // with exit 1.
    for (const std::vector<std::string>& command :
         std::vector<std::vector<std::string>>{{"check", "a.twk"}, {"asm", "a.twk", "--emit", "out"}}) {
        const ProgramRun run = Run(command);
        EXPECT_EQ(run.exitCode, 1) << command[0];
        EXPECT_EQ(run.err, "a.twk:2: error: Expecting a variable\n") << command[0];
    }
}

TEST_F(Cli, AnErrorInAnIncludedFileNamesThatFile) {
    WriteFile(folder.path() / "lib.twk", "\tCONST #A = 1\n\ty = #B\n");
    WriteFile(folder.path() / "a.twk", "\tINCLUDE lib.twk\n");
    const ProgramRun run = Run({"check", "a.twk"});
    EXPECT_EQ(run.exitCode, 1);
    // fs::canonical resolves the scratch folder fully, because the included file is named by its
    // absolute path while the top file keeps the name it was given.
    const std::string lib = fs::canonical(folder.path() / "lib.twk").string();
    EXPECT_EQ(run.err, lib + ":2: error: Cannot find constant name!\nConstant MUST be defined before it is used\n");
}

// A NUL byte quoted in a message would end the printed line early.
TEST_F(Cli, ANulByteInAMessageIsShown) {
    // The explicit length 11 keeps the NUL after "a"; built from the literal alone, the string
    // would end there.
    WriteFile(folder.path() / "a.twk", std::string("\tx = 1\na\0b\n", 11));
    const ProgramRun run = Run({"build", "a.twk"});
    EXPECT_EQ(run.exitCode, 1);
    // The label is no assembler symbol: refused by the name rule, with the NUL shown as \0.
    EXPECT_EQ(run.err, "a.twk:2: error: Invalid name: a\\0b (names are plain ASCII: no accented letters or control characters)\n");
}

TEST_F(Cli, AnAssemblerErrorInGeneratedCodeNamesTheBasicLine) {
    // GOSUB names Sub1 but the label is written sub1, and the two spellings do not match as
    // labels.
    WriteFile(folder.path() / "a.twk", "\tx = 1\n\tGOSUB Sub1\n\tEND\nsub1:\n\tRETURN\n");
    // Without label checking the assembler finds the undefined label; with it, the compiler does.
    const ProgramRun run = Run({"build", "a.twk", "--no-label-check"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "a.twk:2: error: Undefined symbol '__LABEL_Sub1' Did you mean 'sub1'?\n");
    // With --label-check the compiler finds the missing label first and words the error its own
    // way.
    const ProgramRun checked = Run({"build", "a.twk", "--label-check"});
    EXPECT_EQ(checked.err, "a.twk:2: error: Label does not exist! Did you mean 'sub1'?\n");
    // Neither failing build left an image.
    EXPECT_FALSE(fs::exists(folder.path() / "a.bin"));
}

TEST_F(Cli, NotesAndWarningsFollowTheGccForm) {
    // Both lines start at column 1, so CLS and PRINT are read as labels.
    WriteFile(folder.path() / "a.twk", "CLS\nPRINT \"HI\"\n");
    const ProgramRun run = Run({"check", "a.twk"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "a.twk:1: warning: label 'CLS' has the name of a statement; a word at column 1 is always a label, "
              "indent the line to make it a statement\n"
              "a.twk:2: warning: label 'PRINT' has the name of a statement; a word at column 1 is always a label, "
              "indent the line to make it a statement\n"
              "a.twk:2: error: Cannot identify instruction!\n"
              "a.twk:2: note: 'PRINT' at column 1 is a label, so the statement starts after it; "
              "indent a line that starts with a statement\n");
}

TEST_F(Cli, AForLoopThatMissesItsEndIsAWarningAndTheBuildGoesOn) {
    // From 0 in steps of 4, y takes 0, 4, ..., 24, 28 and never equals 27; the warning names 24
    // and 28 as end values that would be reached, and check still exits 0.
    WriteFile(folder.path() / "a.twk", "\tCLS\n\tFOR y = 0 TO 27 STEP 4\n\tNEXT\n");
    const ProgramRun run = Run({"check", "a.twk"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              "a.twk:2: warning: FOR loop misses its end value 27: y takes 0, 4, 8, ..., 24, 28, ... and the loop "
              "ends only when y equals the end value; an end value of 24 or 28 would be reached\n");
}

TEST_F(Cli, AnUnreadableSourceIsAnError) {
    // missing.twk is never created, so the source cannot be read; the message has a file name but
    // no line number.
    const ProgramRun run = Run({"check", "missing.twk"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "missing.twk: error: cannot read the source file\n");
}

TEST_F(Cli, AsmWritesTheAssemblerInputFiles) {
    // The label start: becomes __LABEL_start in the code, and the literal "hi" goes to the string
    // data file.
    WriteFile(folder.path() / "a.twk", "start:\n\ts$ = \"hi\"\n");
    const ProgramRun run = Run({"asm", "a.twk", "--emit", "out/sub"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const fs::path out = folder.path() / "out/sub";
    // Each file starts with the line that tells a later run it may replace the file.
    const std::string mark = "; Written by tarnwick from a.twk\r\n";
    // The runtime file is expected to hold the built-in runtime text with its NUL bytes removed,
    // after the mark line.
    std::string runtime(RuntimeLibraryText());
    std::erase(runtime, '\0');
    EXPECT_EQ(ReadAll(out / "basicasm.cni"), mark + runtime);
    // basicstr.s holds "hi" as __DATA_0 ended by a 0 byte; with no DATA statements, basicdat.s
    // holds only its two labels.
    EXPECT_EQ(ReadAll(out / "basicstr.s"), mark + "__DATA_0:\tdc.b\t'hi',0\r\n");
    EXPECT_EQ(ReadAll(out / "basicdat.s"), mark + "__DATASTART:\r\n__DATA_Pstart:\r\n");
    const std::string code = ReadAll(out / "basic.s");
    // basic.s starts with the mark, the include of the runtime, a blank line and then the first
    // label.
    EXPECT_EQ(code.rfind(mark + "\tinclude\tbasicasm.cni\r\n\r\n__LABEL_start:\r\n", 0), 0u);
    // s$ is placed at $FF002A, the same first variable address the memory report shows for x.
    EXPECT_NE(code.find("__STRING_s\tEQU\t$FF002A\r\n"), std::string::npos);
    // The code ends with the end-of-code label followed by the END directive.
    EXPECT_NE(code.find("__DATA_Pendcode:\r\n\tEND\r\n"), std::string::npos);
}

// The optimiser is on by default; --no-optimize, or the settings key off, gives the literal
// text of each statement, and --optimize overrides the key.
TEST_F(Cli, OptimizeSwitchesChooseTheText) {
    WriteFile(folder.path() / "a.twk", "\tx = y + 1\n");
    // OptimizeCode holds a value that the cases below expect to turn the optimiser off.
    WriteFile(folder.path() / "off.ini", "[CompileOps]\r\nOptimizeCode=HELLNO\r\n");
    // The literal text clears d0, loads y, adds 1 and stores x.
    const std::string literal = "\tclr.l\td0\r\n\tmove.w\t(__INTEGER_y),d0\r\n\tadd.w\t#1,d0\r\n"
                                "\tmove.w\td0,(__INTEGER_x)\r\n";
    // The optimised text drops the clr.l and adds the small constant with addq.
    const std::string optimised = "\tmove.w\t(__INTEGER_y),d0\r\n\taddq.w\t#1,d0\r\n\tmove.w\td0,(__INTEGER_x)\r\n";
    const struct {
        std::vector<std::string> flags;
        std::string expected;
    } cases[] = {
        {{"--settings", "none.ini"}, optimised},
        {{"--settings", "none.ini", "--no-optimize"}, literal},
        {{"--settings", "off.ini"}, literal},
        {{"--settings", "off.ini", "--optimize"}, optimised},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"asm", "a.twk", "--emit", "out"};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string code = ReadAll(folder.path() / "out/basic.s");
        // The text must sit between a blank line and the forever: label, so it matches the
        // statement's whole code with nothing else between.
        EXPECT_NE(code.find("\r\n\r\n" + c.expected + "forever:"), std::string::npos)
            << ::testing::PrintToString(c.flags) << code.substr(0, 200);
    }
}

TEST_F(Cli, BuildWithoutTheAssemblerBesideItFails) {
    // A copy of tarnwick alone in its own folder has no assembler beside it.
    const fs::path lonely = folder.path() / "bin";
    fs::create_directories(lonely);
    fs::copy_file(kTarnwick, lonely / "tarnwick");
    WriteFile(folder.path() / "a.twk", "\tx = 1\n");
    const ProgramRun run = RunProgram(lonely / "tarnwick", {"build", "a.twk", "--settings", "none.ini"}, folder.path());
    EXPECT_EQ(run.exitCode, 1);
    // The failure message names the assembler it looked for.
    EXPECT_NE(run.err.find("SNASM68K.EXE?"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.path() / "a.bin"));
}

// A stand-in assembler beside a copy of tarnwick: writes "IMAGE" as the image its command line names.
class CliWithFakeAssembler : public Cli {
protected:
    // The shell script in place of the assembler loops to its last argument and writes IMAGE to
    // what follows the first comma in it (${last#*,} drops everything through that comma).
    void SetUp() override {
        fs::create_directories(bin);
        fs::copy_file(kTarnwick, bin / "tarnwick");
        WriteFile(bin / "snasm68k", "#!/bin/sh\nfor last; do :; done\nprintf IMAGE > \"${last#*,}\"\n");
        // owner_all gives read, write and execute, so the script can be started.
        fs::permissions(bin / "snasm68k", fs::perms::owner_all);
        // TMPDIR points here, so a test can see whether the work folder was removed.
        fs::create_directories(temp);
        WriteFile(folder.path() / "a.twk", "\tx = 1\n");
    }
    ProgramRun Tarnwick(const std::vector<std::string>& arguments) {
        // Starts the copy in bin, which finds the assembler script beside it, with TMPDIR set to
        // temp.
        return RunProgram(bin / "tarnwick", arguments, folder.path(), {"TMPDIR=" + temp.string()});
    }
    // A stand-in emulator that writes its arguments, one a line, to a file (renamed into place, so a
    // reader never sees half of it). It needs nothing from PATH, so a test can give PATH only the
    // stand-in's folder and never start an emulator installed on the machine.
    void MakeRecordingEmulator(const fs::path& program) {
        fs::create_directories(program.parent_path());
        // printf with '%s\n' and "$@" writes each argument on its own line; mv is named by full
        // path, so the script needs no PATH.
        WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + recorded.string() + ".part\"\n/bin/mv \"" +
                               recorded.string() + ".part\" \"" + recorded.string() + "\"\n");
        fs::permissions(program, fs::perms::owner_all);
    }
    // What the stand-in emulator was started with; the run does not wait for the emulator.
    std::string RecordedArguments() {
        // Polls up to 100 times at 50 ms, about five seconds; a file that never appears gives an
        // empty string.
        for (int i = 0; i < 100 && !fs::exists(recorded); ++i) usleep(50000);
        return ReadAll(recorded);
    }
    // The scratch folder is a member of the base class and is constructed first, so these paths
    // can be built from it.
    fs::path bin = folder.path() / "bin";
    fs::path temp = folder.path() / "tmp";
    fs::path recorded = folder.path() / "emulator-args";
};

TEST_F(CliWithFakeAssembler, BuildWritesTheImageBesideTheSourceAndRemovesItsWorkFolder) {
    const ProgramRun run = Tarnwick({"build", "a.twk", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the first five bytes are compared, so whatever follows the script's text is not
    // checked.
    EXPECT_EQ(ReadAll(folder.path() / "a.bin").substr(0, 5), "IMAGE");
    EXPECT_NE(run.out.find("Successfully Compiled for a Sega Cartridge!"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Wrote a.bin"), std::string::npos) << run.out;
    // The report names the image where it was placed, not the work folder that is gone.
    const std::string size = std::to_string(fs::file_size(folder.path() / "a.bin"));
    // The success report names a.bin with its size on disk, right after the success line and
    // before the time.
    EXPECT_NE(run.out.find("Cartridge!\na.bin - " + size + " bytes\nCompilation Time:"), std::string::npos) << run.out;
    // Neither the temp path nor any file left in it may appear in the output.
    EXPECT_EQ(run.out.find(temp.string()), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_empty(temp));
    // Without --keep-asm no a.s is left beside the source.
    EXPECT_FALSE(fs::exists(folder.path() / "a.s"));
}

TEST_F(CliWithFakeAssembler, BuildHonoursOutputTargetAndKeepAsm) {
    const ProgramRun run =
        Tarnwick({"build", "a.twk", "--target", "segacd", "--output", "game.iso", "--keep-asm", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadAll(folder.path() / "game.iso").substr(0, 5), "IMAGE");
    // With --keep-asm the code is kept beside the output under its stem, game.s, and the segacd
    // target adds its end label.
    EXPECT_NE(ReadAll(folder.path() / "game.s").find("__end_segacd:"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(CliWithFakeAssembler, RunStartsTheConfiguredEmulatorOnTheImage) {
    // This emulator script records only its first argument, with no newline; its mv is looked up
    // through the inherited PATH.
    const fs::path marker = folder.path() / "emulator-args";
    WriteFile(bin / "emulator", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + marker.string() + ".part\"\nmv \"" +
                                    marker.string() + ".part\" \"" + marker.string() + "\"\n");
    fs::permissions(bin / "emulator", fs::perms::owner_all);
    // With no argument template in the settings, the only word checked is the first, the image's
    // path.
    WriteFile(folder.path() / "s.ini", "[Paths]\nEmulator=" + (bin / "emulator").string() + "\n");
    const ProgramRun run = Tarnwick({"run", "a.twk", "--settings", "s.ini"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The same polling as RecordedArguments, since the run does not wait for the emulator.
    for (int i = 0; i < 100 && !fs::exists(marker); ++i) usleep(50000);
    // The emulator must receive the image's absolute path.
    EXPECT_EQ(ReadAll(marker), (folder.path() / "a.bin").string());
}

TEST_F(CliWithFakeAssembler, RunPassesTheArgumentTemplateAsWords) {
    MakeRecordingEmulator(bin / "emulator");
    // %f in the template is replaced by the image path, and the template is split at spaces into
    // separate arguments.
    WriteFile(folder.path() / "s.ini", "[Paths]\nEmulator=" + (bin / "emulator").string() +
                                           "\nEmulatorArguments=genesis -cart %f -window\n");
    const ProgramRun run = Tarnwick({"run", "a.twk", "--settings", "s.ini"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(RecordedArguments(), "genesis\n-cart\n" + (folder.path() / "a.bin").string() + "\n-window\n");
}

TEST_F(CliWithFakeAssembler, RunWithoutSettingStartsTheFirstInstalledPreset) {
    const fs::path games = folder.path() / "games";
    // PATH holds only the games folder with a script named mame, and none.ini sets no emulator, so
    // tarnwick finds that script and passes it the cartridge words.
    MakeRecordingEmulator(games / "mame");
    const ProgramRun run = RunProgram(bin / "tarnwick", {"run", "a.twk", "--settings", "none.ini"}, folder.path(),
                                      {"TMPDIR=" + temp.string(), "PATH=" + games.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(RecordedArguments(), "genesis\n-cart\n" + (folder.path() / "a.bin").string() + "\n");
}

TEST_F(CliWithFakeAssembler, RunOfADiscWithoutSettingStartsMamesDiscForm) {
    const fs::path games = folder.path() / "games";
    MakeRecordingEmulator(games / "mame");
    const ProgramRun run =
        RunProgram(bin / "tarnwick", {"run", "a.twk", "--target", "segacd", "--settings", "none.ini"}, folder.path(),
                   {"TMPDIR=" + temp.string(), "PATH=" + games.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // For the disc target the image is a.iso and the words become segacd and -cdrom.
    EXPECT_EQ(RecordedArguments(), "segacd\n-cdrom\n" + (folder.path() / "a.iso").string() + "\n");
}

TEST_F(Cli, RunWithoutAnyEmulatorSaysWhatToInstall) {
    WriteFile(folder.path() / "a.twk", "\tx = 1\n");
    // An empty Emulator key and a PATH with an empty folder leave no emulator to start.
    WriteFile(folder.path() / "s.ini", "[Paths]\nEmulator=\n");
    const fs::path empty = folder.path() / "empty";
    fs::create_directories(empty);
    const ProgramRun run = RunProgram(kTarnwick, {"run", "a.twk", "--settings", "s.ini"}, folder.path(),
                                      {"PATH=" + empty.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("none is installed. Install BlastEm (Debian package \"blastem\") or MAME"),
              std::string::npos) << run.err;
    // The failure is reported with no image left behind.
    EXPECT_FALSE(fs::exists(folder.path() / "a.bin"));
}

// A cartridge image beyond the 4 MB of cartridge space is a failed build: the message says so, no
// success report is printed and no image is written.
TEST_F(Cli, CartridgeOverFourMegabytesFailsAndSaysWhy) {
    // $420000 is 4325376 bytes, 131072 more than the 4194304 a cartridge holds.
    WriteFile(folder.path() / "a.twk", "\tCLS\n\tASM\n\tdcb.b\t$420000,0\n\tENDASM\n");
    const ProgramRun run = Run({"build", "a.twk", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string head =
        "tarnwick: Compile...\nThe image exceeds the cartridge space: a cartridge holds 4 MB (4194304 bytes), "
        "and this image takes ";
    // stderr must begin with the progress line and then the message.
    EXPECT_EQ(run.err.substr(0, head.size()), head)
        << run.err;
    EXPECT_NE(run.err.find(" bytes.\nMake the program or its data smaller.\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Successfully Compiled"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(folder.path() / "a.bin"));
}

// A disc runs only in a disc emulator: with only a cartridge emulator installed, the run says what
// plays discs and which keys to set.
TEST_F(CliWithFakeAssembler, RunOfADiscWithOnlyACartridgeEmulatorSaysWhatPlaysDiscs) {
    const fs::path games = folder.path() / "games";
    // Only a cartridge emulator, blastem, is found in PATH.
    MakeRecordingEmulator(games / "blastem");
    const ProgramRun run =
        RunProgram(bin / "tarnwick", {"run", "a.twk", "--target", "segacd", "--settings", "none.ini"}, folder.path(),
                   {"TMPDIR=" + temp.string(), "PATH=" + games.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no disc emulator is configured and none is installed. Sega CD discs play in MAME"),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Or set keys DiscEmulator and DiscEmulatorArguments of section Paths"), std::string::npos)
        << run.err;
    // The 200 ms wait gives a started emulator time to write its file, so its absence shows
    // nothing was started.
    usleep(200000);
    EXPECT_FALSE(fs::exists(recorded));
}

// The security code reaches a boot disc's slot from --security-code or from the setting (a
// relative setting is taken from the settings file's folder); without one the build says once
// that a real BIOS will not boot the disc.
TEST_F(Cli, SecurityCodeFromTheOptionOrTheSetting) {
    WriteFile(folder.path() / "a.twk", "\tCDPLAY 2\n");
    // code.bin holds four bytes and conf/code2.bin two, so the slot shows which file was used.
    WriteFile(folder.path() / "code.bin", "\x4E\x71\x60\xFE");
    fs::create_directories(folder.path() / "conf");
    WriteFile(folder.path() / "conf" / "code2.bin", "\x4E\x75");
    // The relative SecurityCode is resolved from conf/, where with.ini lies, not from the run's
    // folder.
    WriteFile(folder.path() / "conf" / "with.ini", "[CompileOps]\nSecurityCode=code2.bin\n");
    const std::string note = "a real Sega CD BIOS, will not boot this image";
    struct Case {
        std::vector<std::string> arguments;
        std::string slotStart;
        int notes;
    };
    // Each case gives the bytes expected at offset 0x200 of the image and how often the boot note
    // is printed; without a code the slot begins with four zero bytes and the note appears once.
    const Case cases[] = {
        {{"build", "a.twk", "--target", "segacd", "--settings", "none.ini", "--security-code", "code.bin"},
         "\x4E\x71\x60\xFE\x4E\x71", 0},
        {{"build", "a.twk", "--target", "segacd", "--settings", "conf/with.ini"}, "\x4E\x75\x4E\x71", 0},
        {{"build", "a.twk", "--target", "segacd", "--settings", "none.ini"}, std::string(4, '\0'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProgramRun run = Run(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string iso = ReadAll(folder.path() / "a.iso");
        // The image must be longer than 0x800 bytes, so the read at 0x200 is in range.
        ASSERT_GT(iso.size(), 0x800u);
        EXPECT_EQ(iso.substr(0x200, c.slotStart.size()), c.slotStart);
        int notes = 0;
        // Counts every place the note occurs, searching again one byte past each match.
        for (std::size_t at = run.out.find(note); at != std::string::npos; at = run.out.find(note, at + 1)) ++notes;
        EXPECT_EQ(notes, c.notes) << run.out;
    }
    // --security-code with no file after it is a usage error.
    EXPECT_EQ(Run({"build", "a.twk", "--security-code"}).exitCode, 2);
}

}  // namespace
}  // namespace tarnwick::compile_test
