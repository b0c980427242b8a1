// The tarnwick command on hostile input and in folders holding the user's files: every case ends
// in its error inside a memory and CPU ceiling, and no run replaces or removes a file it did not
// create (a failing run changes nothing at all), nor turns a device, FIFO or link into a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "../bounded_run.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// TARNWICK_BIN_DIR is a compile-time definition naming the folder of the built command.
const std::string kTarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";

class HostileCli : public ::testing::Test {
protected:
    // none.ini is written as an empty regular file here, so --settings none.ini names a real file
    // in these tests.
    void SetUp() override {
        fs::create_directories(temp);
        WriteFileText(folder / "none.ini", "");
    }
    // LIBRARY reads from data/tarnwick/slibrary of the test's folder.
    bounded::Outcome Tarnwick(std::vector<std::string> arguments, const std::string& tmpdir = "") {
        // An empty tmpdir uses temp; any other value replaces it, so a test can hand tarnwick a
        // missing, relative or wrong TMPDIR.
        arguments.insert(arguments.begin(), kTarnwick);
        return bounded::Run(arguments, folder.path(),
                            {"TMPDIR=" + (tmpdir.empty() ? temp.string() : tmpdir), "XDG_DATA_HOME=" + (folder / "data").string()});
    }
    // The user's files: everything but our temporary folder.
    std::map<std::string, std::size_t> UserFiles() {
        // Fingerprint hashes every regular file; entries under tmp/ are dropped because the work
        // folder belongs to tarnwick, not to the user.
        auto files = bounded::Fingerprint(folder.path());
        std::erase_if(files, [](const auto& entry) { return entry.first.rfind("tmp/", 0) == 0; });
        return files;
    }
    ScratchFolder folder;
    // temp lies inside the scratch folder, which is why UserFiles strips the tmp/ prefix.
    fs::path temp = folder / "tmp";
};

// ---------------------------------------------------------------- outputs over the user's files

// One run in a folder of the user's files. Every file there before the run keeps its bytes
// (unless listed in `replaced`) and every path the arguments name keeps its kind (a link stays a
// link, /dev/null a device); a refusal names the file and writes nothing at all.
struct FileSafetyCase {
    const char* name;
    std::map<std::string, std::string> files;                   // the folder before the run
    // The target is stored as given, so a relative target resolves from the link's own folder.
    std::vector<std::pair<std::string, std::string>> symlinks;  // name, what it points at
    // The new name and the existing file share one inode.
    std::vector<std::pair<std::string, std::string>> hardLinks; // name, the file it is
    // Names of FIFOs created before the run.
    std::vector<std::string> fifos;
    std::vector<std::string> arguments;
    // The exit code the run must end with.
    int exitCode;
    const char* expected;                                       // in the output
    std::vector<std::string> replaced = {};                     // files the run may rewrite
};

// A minimal valid program.
const char* const kProgram = "\tx = 1\n";
// Starts with the line tarnwick writes atop its own files, so a file holding it may be replaced.
const char* const kMarked = "; Written by tarnwick from a.twk\r\n\tinclude\tbasicasm.cni\r\n";

// Refusals exit 1 and name the file; /dev/null, the link output and the two passing builds exit 0.
// The expected text is searched anywhere in the output, and only the last case lists a file that
// may be rewritten.
const FileSafetyCase kFileSafetyCases[] = {
    // Outputs over the inputs of the build, by name, symbolic and hard link.
    {"KeepAsmOverTheSourceNamedDotS", {{"game.s", kProgram}}, {}, {}, {},
     {"build", "game.s", "--keep-asm", "--settings", "none.ini"}, 1, "game.s is the source file"},
    {"OutputOverTheSource", {{"a.twk", kProgram}}, {}, {}, {},
     {"build", "a.twk", "--output", "a.twk", "--settings", "none.ini"}, 1, "a.twk is the source file"},
    {"OutputOverAnIncludedFile", {{"a.twk", "\tINCLUDE inc.twk\n"}, {"inc.twk", kProgram}}, {}, {}, {},
     {"build", "a.twk", "--output", "inc.twk", "--settings", "none.ini"}, 1, "inc.twk is the source file"},
    {"ImageOverABinaryDatafile", {{"a.twk", "\tDATAFILE a.bin, BIN\n"}, {"a.bin", "\x01\x02\x03"}}, {}, {}, {},
     {"build", "a.twk", "--settings", "none.ini"}, 1, "a.bin is read by the build as"},
    {"OutputOverATextDatafile", {{"a.twk", "\tDATAFILE data.s\n"}, {"data.s", "\tdc.b\t1\n"}}, {}, {}, {},
     {"build", "a.twk", "--output", "data.s", "--settings", "none.ini"}, 1, "data.s is read by the build as"},
    {"OutputOverAnIncasmFile", {{"a.twk", "\tINCASM lib.s\n"}, {"lib.s", "\tnop\n"}}, {}, {}, {},
     {"build", "a.twk", "--output", "lib.s", "--settings", "none.ini"}, 1, "lib.s is read by the build as"},
    {"OutputOverALibraryFile", {{"a.twk", "\tLIBRARY mylib.s\n"}, {"data/tarnwick/slibrary/mylib.s", "\tnop\n"}}, {}, {}, {},
     {"build", "a.twk", "--output", "data/tarnwick/slibrary/mylib.s", "--settings", "none.ini"}, 1,
     "slibrary/mylib.s is read by the build as"},
    {"OutputOverAnAddedCdProgram", {{"a.twk", "\tADDSCD prog.scd\n"}, {"prog.scd", "\x4e\x75"}}, {}, {}, {},
     {"build", "a.twk", "--target", "segacd", "--output", "prog.scd", "--settings", "none.ini"}, 1,
     "prog.scd is read by the build as"},
    {"OutputOverTheSecurityCode", {{"a.twk", kProgram}, {"code.bin", "\x4e\x75"}}, {}, {}, {},
     {"build", "a.twk", "--target", "segacd", "--security-code", "code.bin", "--output", "code.bin", "--settings",
      "none.ini"}, 1, "code.bin is read by the build as"},
    {"OutputOverTheSettingsFile", {{"a.twk", kProgram}, {"s.ini", "[Paths]\n"}}, {}, {}, {},
     {"build", "a.twk", "--output", "s.ini", "--settings", "s.ini"}, 1, "s.ini is the settings file"},
    {"OutputThroughALinkToADatafile", {{"a.twk", "\tDATAFILE a.bin, BIN\n"}, {"a.bin", "\x01\x02"}}, {{"link.bin", "a.bin"}},
     {}, {}, {"build", "a.twk", "--output", "link.bin", "--settings", "none.ini"}, 1, "link.bin is read by the build as"},
    {"OutputOverAHardLinkOfTheSource", {{"a.twk", kProgram}}, {}, {{"same.bin", "a.twk"}}, {},
     {"build", "a.twk", "--output", "same.bin", "--settings", "none.ini"}, 1, "same.bin is the source file"},
    {"EmitOverTheSourceNamedBasicS", {{"out/basic.s", kProgram}}, {}, {}, {},
     {"asm", "out/basic.s", "--emit", "out", "--settings", "none.ini"}, 1, "basic.s is the source file"},
    // Files of the user's that only look like ours.
    {"KeepAsmOverAFileOfTheUsers", {{"a.twk", kProgram}, {"a.s", "; my own 68000 code\n\tnop\n"}}, {}, {}, {},
     {"build", "a.twk", "--keep-asm", "--settings", "none.ini"}, 1, "a.s already exists and was not written by tarnwick"},
    {"KeepAsmOverAUsersFileStartingWithInclude", {{"a.twk", kProgram}, {"a.s", "\tinclude\tmine.s\n"}}, {}, {}, {},
     {"build", "a.twk", "--keep-asm", "--settings", "none.ini"}, 1, "a.s already exists and was not written by tarnwick"},
    {"KeepAsmOverAnEmptyFile", {{"a.twk", kProgram}, {"a.s", ""}}, {}, {}, {},
     {"build", "a.twk", "--keep-asm", "--settings", "none.ini"}, 1, "a.s already exists and was not written by tarnwick"},
    {"EmitOverAUsersBasicS", {{"a.twk", kProgram}, {"out/basic.s", "\tinclude\tbasicasm.cni\r\n\tnop\r\n"}}, {}, {}, {},
     {"asm", "a.twk", "--emit", "out", "--settings", "none.ini"}, 1, "basic.s already exists and was not written"},
    {"EmitOverARuntimeOfTheUsers", {{"a.twk", kProgram}, {"out/basicasm.cni", "; my patched runtime\n"}}, {}, {}, {},
     {"asm", "a.twk", "--emit", "out", "--settings", "none.ini"}, 1, "basicasm.cni already exists and was not written"},
    {"FailingEmitTouchesNothing",
     {{"a.twk", "\tx = \n"}, {"out/basicorg.asm", "; mine\n"}, {"out/basicasm.cni", "; mine too\n"}}, {}, {}, {},
     {"asm", "a.twk", "--emit", "out", "--settings", "none.ini"}, 1, "a.twk:1: error: "},
    // Outputs that are not regular files.
    {"OutputIsAFolder", {{"a.twk", kProgram}, {"outdir/keep.txt", "mine"}}, {}, {}, {},
     {"build", "a.twk", "--output", "outdir", "--settings", "none.ini"}, 1, "outdir is a directory; nothing was written"},
    {"OutputOnAFullDevice", {{"a.twk", kProgram}}, {}, {}, {},
     {"build", "a.twk", "--output", "/dev/full", "--settings", "none.ini"}, 1,
     "cannot write /dev/full: No space left on device"},
    {"OutputToTheNullDevice", {{"a.twk", kProgram}}, {}, {}, {},
     {"build", "a.twk", "--output", "/dev/null", "--settings", "none.ini"}, 0, "Wrote /dev/null"},
    {"OutputThroughALinkWritesItsTarget", {{"a.twk", kProgram}, {"built/notes.txt", "mine"}}, {{"out.bin", "built/game.bin"}},
     {}, {}, {"build", "a.twk", "--output", "out.bin", "--settings", "none.ini"}, 0, "Wrote out.bin"},
    {"SecurityCodeThatIsAFifo", {{"a.twk", kProgram}}, {}, {}, {"pipe"},
     {"build", "a.twk", "--target", "segacd", "--security-code", "pipe", "--settings", "none.ini"}, 1,
     "The security code file pipe is not a regular file"},
    // Passing runs: the inputs stay as they were, only our own earlier files are replaced.
    {"BuildBesideItsDatafiles", {{"a.twk", "\tDATAFILE a.dat, BIN\n\tINCASM lib.s\n"}, {"a.dat", "\x01\x02"}, {"lib.s", "\tnop\n"}},
     {}, {}, {}, {"build", "a.twk", "--output", "game.bin", "--keep-asm", "--settings", "none.ini"}, 0, "Wrote game.bin"},
    {"KeepAsmReplacesItsOwnEarlierFile", {{"a.twk", kProgram}, {"a.s", kMarked}}, {}, {}, {},
     {"build", "a.twk", "--keep-asm", "--settings", "none.ini"}, 0, "Wrote a.bin", {"a.s"}},
};

// Each instance of the test takes one FileSafetyCase as its parameter.
class FileSafety : public HostileCli, public ::testing::WithParamInterface<FileSafetyCase> {
protected:
    // Files are written first, creating parent folders for names like out/basic.s, because hard
    // links below need an existing file to point at.
    void MakeFolder(const FileSafetyCase& c) {
        for (const auto& [name, text] : c.files) {
            fs::create_directories((folder / name).parent_path());
            WriteFileText(folder / name, text);
        }
        for (const auto& [name, target] : c.symlinks) fs::create_symlink(target, folder / name);
        for (const auto& [name, existing] : c.hardLinks) fs::create_hard_link(folder / existing, folder / name);
        // An ASSERT in this helper leaves only the helper, not the test.
        for (const std::string& name : c.fifos) ASSERT_EQ(mkfifo((folder / name).c_str(), 0600), 0);
    }
    // What kind of thing each path named on the command line is (0 when there is nothing).
    std::vector<mode_t> KindsOf(const std::vector<std::string>& arguments) {
        // lstat does not follow links, so a symbolic link reports as a link; an absolute argument
        // such as /dev/null replaces the folder when joined, and words like build give 0 unless a
        // file of that name exists.
        std::vector<mode_t> kinds;
        for (const std::string& argument : arguments) {
            struct stat info {};
            kinds.push_back(lstat((folder / argument).c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0);
        }
        return kinds;
    }
};

TEST_P(FileSafety, KeepsEveryFileOfTheUsersAndNamesWhatItRefuses) {
    const FileSafetyCase& c = GetParam();
    MakeFolder(c);
    // Fingerprints and kinds are taken before the run, to compare with the state after it.
    const auto before = UserFiles();
    const auto kinds = KindsOf(c.arguments);
    const bounded::Outcome run = Tarnwick(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    const auto after = UserFiles();
    // A failing run must leave the user's files exactly as before, with no file added or removed.
    if (c.exitCode != 0) EXPECT_EQ(after, before);
    // Every earlier file keeps its hash unless listed in replaced; a passing run may add new
    // files.
    for (const auto& [name, hash] : before) {
        if (std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end()) continue;
        EXPECT_TRUE(after.count(name) == 1 && after.at(name) == hash) << name << " was changed";
    }
    // Each listed file must actually have been rewritten.
    for (const std::string& name : c.replaced) EXPECT_NE(after.at(name), before.at(name)) << name;
    // What was there before is still the same kind of thing (an output may be new).
    const auto kindsAfter = KindsOf(c.arguments);
    // A path that existed keeps its kind; 0 before means the run may create it.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] != 0) EXPECT_EQ(kindsAfter[i], kinds[i]) << c.arguments[i];
    // The work folder is empty after every case, failing or passing.
    EXPECT_TRUE(fs::is_empty(temp));
}

// Each test is named by its case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, FileSafety, ::testing::ValuesIn(kFileSafetyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileCli, AnOutputThatIsAFifoIsWrittenIntoIt) {
    WriteFileText(folder / "a.twk", kProgram);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The read end is open before the run (so the build's open never waits) and is drained as the
    // build writes, until the build has ended and closed its end.
    const int fd = open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::atomic<bool> ended{false};
    std::string received;
    // Data is read first; an empty read returns only once ended is set, so everything left in the
    // pipe is drained before the thread stops.
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) received.append(buffer, std::size_t(n));
            else if (ended) return;
            else usleep(1000);
        }
    });
    const bounded::Outcome run = Tarnwick({"build", "a.twk", "--output", "pipe", "--settings", "none.ini"});
    // Set after Run has waited for the child, so every byte the build wrote is already in the
    // pipe.
    ended = true;
    reader.join();
    close(fd);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    struct stat info {};
    ASSERT_EQ(lstat((folder / "pipe").c_str(), &info), 0);
    // The FIFO is still a FIFO and was not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_GT(received.size(), 0x200u);
    // The image that came through the pipe is over 0x200 bytes and has SEGA at offset 0x100.
    EXPECT_EQ(received.substr(0x100, 4), "SEGA");
}

TEST_F(HostileCli, RepeatedRunsReplaceOnlyTheirOwnEarlierFiles) {
    WriteFileText(folder / "a.twk", kProgram);
    fs::create_directories(folder / "out");
    WriteFileText(folder / "out" / "notes.txt", "mine");
    // In the second round the files marked by the first exist already and must be replaced, not
    // refused.
    for (int round = 0; round < 2; ++round) {
        const bounded::Outcome build = Tarnwick({"build", "a.twk", "--keep-asm", "--settings", "none.ini"});
        ASSERT_EQ(build.exitCode, 0) << build.output;
        const bounded::Outcome emit = Tarnwick({"asm", "a.twk", "--emit", "out", "--settings", "none.ini"});
        ASSERT_EQ(emit.exitCode, 0) << emit.output;
    }
    // The source and the user's notes file keep their text after both rounds.
    EXPECT_EQ(ReadFileText(folder / "a.twk"), kProgram);
    EXPECT_EQ(ReadFileText(folder / "out" / "notes.txt"), "mine");
    const std::string mark = "; Written by tarnwick from a.twk\r\n";
    // The kept a.s and the emitted out/basic.s both start with the mark and the include.
    EXPECT_EQ(ReadFileText(folder / "a.s").rfind(mark + "\tinclude\tbasicasm.cni\r\n", 0), 0u);
    EXPECT_EQ(ReadFileText(folder / "out" / "basic.s").rfind(mark + "\tinclude\tbasicasm.cni\r\n", 0), 0u);
    EXPECT_TRUE(fs::is_empty(temp));
}

// ---------------------------------------------------------------- numbers out of range

struct NumberCase {
    const char* line;
    // The whole output of the run must be this line plus a newline.
    const char* expected;  // the whole error line
};

// Each line carries a number out of range for its place, and each must give exactly this one error
// with exit 1.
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
    // check writes nothing among the user's files.
    EXPECT_EQ(UserFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberRange, ::testing::ValuesIn(kNumberCases));

TEST_F(HostileCli, LargestLongConstantsStillCompile) {
    // 4294967295 is 2^32 - 1 and -2147483648 is -2^31, the ends of a 32-bit value read as unsigned
    // and as signed; &hFF1000 lies within 0 to &HFFFFFF.
    WriteFileText(folder / "n.twk", "\tx& = 4294967295\n\ty& = -2147483648\n\tOPTION REORGVARS &hFF1000\n");
    const bounded::Outcome run = Tarnwick({"check", "n.twk", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// ---------------------------------------------------------------- files that are not files

TEST_F(HostileCli, SettingsAndSourcesThatAreNotRegularFilesEndAtOnce) {
    WriteFileText(folder / "a.twk", kProgram);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Reading /dev/zero never reaches end of file, opening a FIFO with no writer blocks, and . is
    // a folder; check ending with 0 inside the ceiling shows none was read as a settings file.
    for (const std::string settings : {"/dev/zero", "pipe", "."}) {
        const bounded::Outcome run = Tarnwick({"check", "a.twk", "--settings", settings});
        EXPECT_EQ(run.exitCode, 0) << settings << ": " << run.output;
    }
    // As a source each of them is refused with exit 1 and the not-a-regular-file message.
    for (const std::string source : {"/dev/zero", "pipe", "."}) {
        const bounded::Outcome run = Tarnwick({"check", source, "--settings", "none.ini"});
        EXPECT_EQ(run.exitCode, 1) << source;
        EXPECT_NE(run.output.find(source + ": error: cannot read the source file: it is not a regular file"),
                  std::string::npos) << run.output;
    }
    WriteFileText(folder / "inc.twk", "\tINCLUDE /dev/zero\n");
    // A device named by INCLUDE is reported as a missing file, and that line is the whole output.
    EXPECT_EQ(Tarnwick({"check", "inc.twk", "--settings", "none.ini"}).output, "inc.twk:1: error: File does not exist!\n");
}

TEST_F(HostileCli, ASettingsFileThatCannotBeReadIsWarnedAboutOnce) {
    WriteFileText(folder / "a.twk", kProgram);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // A build with such a settings file succeeds with every setting at its default.
    for (const std::string settings : {"/dev/zero", "pipe", "."}) {
        const bounded::Outcome run = Tarnwick({"build", "a.twk", "--settings", settings});
        EXPECT_EQ(run.exitCode, 0) << settings << ": " << run.output;
        const std::string warning =
            settings + ": warning: the settings file is not a regular file; every setting has its default\n";
        EXPECT_NE(run.output.find(warning), std::string::npos) << run.output;
        int warnings = 0;
        // Counts every "warning:" in the output; exactly one means the warning is not repeated.
        for (auto at = run.output.find("warning:"); at != std::string::npos; at = run.output.find("warning:", at + 1)) ++warnings;
        EXPECT_EQ(warnings, 1) << run.output;
    }
    // A regular empty settings file gives no warning at all.
    EXPECT_EQ(Tarnwick({"check", "a.twk", "--settings", "none.ini"}).output.find("warning"), std::string::npos);
}

TEST_F(HostileCli, MessagesShowControlBytesEscaped) {
    // The variable name holds ESC and BEL bytes.
    WriteFileText(folder / "a.twk", "\tq\x1b\x07 = 1\n");
    const bounded::Outcome run = Tarnwick({"check", "a.twk", "--settings", "none.ini"});
    EXPECT_EQ(run.exitCode, 1);
    // Neither raw byte may reach the output; the name is shown with each byte as a \x escape.
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x07'), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("a.twk:1: error: Invalid name: q\\x1b\\x07 ("), std::string::npos) << run.output;
}

// ---------------------------------------------------------------- the temporary work folder

TEST_F(HostileCli, AMissingOrRelativeTmpdirFallsBackToTmp) {
    WriteFileText(folder / "a.twk", kProgram);
    // A missing folder, the relative path "tmp" and a regular file are each unusable as TMPDIR, so
    // check must pass without touching the user's files.
    for (const std::string tmpdir : {(folder / "missing").string(), std::string("tmp"), (folder / "a.twk").string()}) {
        const auto before = UserFiles();
        const bounded::Outcome run = Tarnwick({"check", "a.twk", "--settings", "none.ini"}, tmpdir);
        EXPECT_EQ(run.exitCode, 0) << tmpdir << ": " << run.output;
        EXPECT_EQ(UserFiles(), before) << tmpdir;
        // temp is the folder the relative "tmp" would name from the run's folder, and it stays
        // empty.
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

TEST_F(HostileCli, AKilledCompileRemovesItsWorkFolder) {
    std::string big;
    // 400000 lines make the compile last long enough to be stopped mid-work.
    for (int i = 0; i < 400000; ++i) big += "\tx = x + 1\n";
    WriteFileText(folder / "big.twk", big);
    const std::string tmpdir = "TMPDIR=" + temp.string();
    // A plain fork and execl give the parent the pid to signal; this run has no memory or CPU
    // limit.
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        // putenv adds TMPDIR to the environment the child inherited through fork.
        putenv(const_cast<char*>(tmpdir.c_str()));
        execl(kTarnwick.c_str(), kTarnwick.c_str(), "check", "big.twk", "--settings", "none.ini", nullptr);
        _exit(127);
    }
    // Wait until the work folder holds the generated files, then end the compile.
    bool started = false;
    // Polls up to 20000 times at 0.5 ms for a work folder under temp that holds basic.s, the sign
    // that generated files exist.
    for (int i = 0; i < 20000 && !started; ++i) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(temp, error))
            started = started || fs::exists(entry.path() / "basic.s", error);
        if (!started) usleep(500);
    }
    ASSERT_TRUE(started);
    // SIGTERM arrives while the compile is still running.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child must end by SIGTERM itself rather than exit, and still leave temp empty.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::is_empty(temp));
}

}  // namespace
}  // namespace tarnwick::compile_test
