// snasm68k on hostile input: each case ends in its error, with file and line, inside a memory and
// CPU ceiling; no run replaces or removes an input, and a failing run changes no file at all.
#include "assembler_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "../bounded_run.h"

namespace {

namespace fs = std::filesystem;
using namespace asmtest;

// Every case runs the built program rather than calling the library, so argument parsing, file
// checks and the writing of outputs are all part of what is tested.
const std::string kSnasm = std::string(TARNWICK_BIN_DIR) + "/snasm68k";

// Each case supplies the text of main.s, an optional setup that adds files to the folder, and a
// piece of text that must appear somewhere in the output. setup runs before the fingerprint is
// taken, so whatever it creates must also be left unchanged.
struct HostileCase {
    const char* name;
    const char* source;                          // main.s
    std::function<void(const fs::path&)> setup;  // extra files, FIFOs, links
    const char* expected;                        // in the output
};

// The return value of mkfifo is not checked. If the pipe is missing, the include or incbin would
// fail with a different message, and the substring check would catch it.
void Fifo(const fs::path& folder) { mkfifo((folder / "pipe").c_str(), 0600); }

// Most expected texts carry "main.s(N)", which pins the line that is blamed. The two number cases
// match only the tail of the message.
const HostileCase kCases[] = {
    {"MacroCallingItselfThreeTimes", "m\tmacro\n\tm\n\tm\n\tm\n\tendm\n\tm\n", nullptr,
     "main.s(6) : Error : Nesting of include files, macros and rept blocks deeper than 32"},
    {"MacroDoublingItsArgument", "m\tmacro\n\tm \\1\\1\\1\\1\n\tendm\n\tm abcdefgh\n", nullptr,
     "main.s(4) : Error : Macro and rept expansion too large"},
    {"ReptOfABillion", "\trept 1000000000\n\tdc.w 0\n\tendr\n", nullptr,
     "main.s(1) : Error : Macro and rept expansion too large: rept 1000000000 of 1 lines"},
    {"IncludeDevZero", "\tnop\n\tinclude /dev/zero\n", nullptr, "main.s(2) : Error : '/dev/zero' is not a regular file"},
    {"IncbinDevZero", "\tincbin /dev/zero\n", nullptr, "main.s(1) : Error : '/dev/zero' is not a regular file"},
    {"IncludeFifo", "\tinclude pipe\n", Fifo, "main.s(1) : Error : 'pipe' is not a regular file"},
    {"IncbinFifo", "\tincbin pipe\n", Fifo, "main.s(1) : Error : 'pipe' is not a regular file"},
    {"IncludeFolder", "\tinclude .\n", nullptr, "main.s(1) : Error : '.' is not a regular file"},
    {"IncbinFolder", "\tincbin .\n", nullptr, "main.s(1) : Error : '.' is not a regular file"},
    // One byte more than the whole address space (a gigabyte behaves the same, only slower to hash).
    {"IncbinBeyondTheAddressSpace", "\tincbin big.bin\n",
     [](const fs::path& folder) {
         // An empty file is written first, and resize_file then extends it to (16u << 20) + 1 =
         // 16777217 bytes without writing the data. The limit quoted in the message is 16 << 20 =
         // 16777216.
         WriteAll((folder / "big.bin").string(), "");
         fs::resize_file(folder / "big.bin", (16u << 20) + 1);
     },
     "main.s(1) : Error : File too large: 'big.bin' is larger than 16777216 bytes"},
    {"OrgBeyond24Bits", "\torg $FFFFFFFF\n\tdc.w 0\n", nullptr,
     "main.s(1) : Error : Address beyond the 24-bit address space: $FFFFFFFF"},
    {"ObjBeyond24Bits", "\tobj $1000000\n\tnop\n\tobjend\n", nullptr,
     "main.s(1) : Error : Address beyond the 24-bit address space: $1000000"},
    {"NumberBeyond32Bits", "\tmove.l\t#99999999999,d0\n", nullptr, "number beyond 32 bits '99999999999'"},
    {"HexNumberBeyond32Bits", "\tdc.l\t$123456789\n", nullptr, "number beyond 32 bits '$123456789'"},
    {"ImageGrowingPast16MB", "\trept 200\n\tds.b $FFFFFF\n\tendr\n", nullptr,
     "main.s(2) : Error : The image would span more than the 16 MB address space"},
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

// Each case gets its own folder named after the case. Clearing it first keeps leftovers from an
// earlier run out of the fingerprint.
TEST_P(HostileInput, EndsInItsErrorWithinLimitsAndChangesNoFile) {
    const HostileCase& c = GetParam();
    const fs::path folder = TempDir(std::string("hostile_") + c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteAll((folder / "main.s").string(), c.source);
    // out.bin is not named on the command line, which writes main.bin and main.map. It must still
    // read "an earlier image" afterwards.
    WriteAll((folder / "out.bin").string(), "an earlier image");
    if (c.setup) c.setup(folder);
    // The fingerprint is keyed by file name, as the erase calls further down show. Equality after
    // the run therefore means no main.bin or main.map appeared and no existing file changed.
    const auto before = bounded::Fingerprint(folder);
    const bounded::Outcome run = bounded::Run({kSnasm, "-p", "main.s,main.bin,main.map"}, folder);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_EQ(bounded::Fingerprint(folder), before);
    fs::remove_all(folder);
}

// Each case's name becomes the test name. The names use only letters, as gtest parameter names
// must.
INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Outputs that are an input under another name: refused before anything is written or removed.
struct SameFileCase {
    const char* name;
    const char* files;                           // the SOURCE,IMAGE[,MAP] argument
    std::function<void(const fs::path&)> setup;
};

// In every case an output names a file the run reads, each time in a different way. These are the
// same name, a hard link, a symbolic link, a path through sub/.., the file pulled in by include or
// incbin, or the image and map named alike. The sub setup exists so that "./sub/../s.s" resolves.
const SameFileCase kSameFileCases[] = {
    {"ImageNamedLikeTheSource", "s.s,s.s", nullptr},
    {"MapNamedLikeTheSource", "s.s,out.bin,s.s", nullptr},
    {"ImageIsAHardLinkToTheSource", "s.s,hard.bin",
     [](const fs::path& f) { fs::create_hard_link(f / "s.s", f / "hard.bin"); }},
    {"ImageIsASymbolicLinkToTheSource", "s.s,soft.bin",
     [](const fs::path& f) { fs::create_symlink("s.s", f / "soft.bin"); }},
    {"ImageThroughAnotherPath", "s.s,./sub/../s.s", [](const fs::path& f) { fs::create_directory(f / "sub"); }},
    {"ImageIsAnIncludedFile", "s.s,inc.s", nullptr},
    {"MapIsAnIncbinFile", "s.s,out.bin,data.bin", nullptr},
    {"ImageIsTheMap", "s.s,out.bin,out.bin", nullptr},
};

class SameFile : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFile, IsRefusedAndEveryFileStaysAsItWas) {
    const SameFileCase& c = GetParam();
    const fs::path folder = TempDir(std::string("samefile_") + c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    // s.s includes inc.s and incbins data.bin, so both of those count as inputs alongside s.s
    // itself.
    WriteAll((folder / "s.s").string(), "\tinclude inc.s\n\tincbin data.bin\n\tdc.w 1\n");
    WriteAll((folder / "inc.s").string(), "\tdc.w 2\n");
    WriteAll((folder / "data.bin").string(), "AB");
    if (c.setup) c.setup(folder);
    const auto before = bounded::Fingerprint(folder);
    const bounded::Outcome run = bounded::Run({kSnasm, "-p", c.files}, folder);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("s.s: Error : the output '"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("; nothing written"), std::string::npos) << run.output;
    EXPECT_EQ(bounded::Fingerprint(folder), before);
    // out.bin appears only as an output in these cases. Its absence shows the refusal came before
    // any write, including the ImageIsTheMap case.
    EXPECT_FALSE(FileExists((folder / "out.bin").string()));
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFile, ::testing::ValuesIn(kSameFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SameFile, ASuccessfulRunChangesNoInputAndLeavesNoTemporaryFile) {
    const fs::path folder = TempDir("samefile_success");
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteAll((folder / "s.s").string(), "\tinclude inc.s\n\tdc.w 1\n");
    WriteAll((folder / "inc.s").string(), "\tdc.w 2\n");
    // This user file has a name that a temporary file for s.bin could take. It must come through
    // the run unchanged.
    WriteAll((folder / "s.bin.part").string(), "a file of the user's that only looks temporary");
    const auto before = bounded::Fingerprint(folder);
    const bounded::Outcome run = bounded::Run({kSnasm, "-p", "s.s,s.bin,s.map"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto after = bounded::Fingerprint(folder);
    // inc.s is included before dc.w 1, so its word comes first: 00 02, then 00 01.
    EXPECT_EQ(ReadAll((folder / "s.bin").string()), std::string("\0\2\0\1", 4));
    // After the two outputs are removed, the fingerprint must match the one taken before. Any
    // temporary file left behind, or any changed input, would make them differ.
    after.erase("s.bin");
    after.erase("s.map");
    EXPECT_EQ(after, before);
    fs::remove_all(folder);
}

// Where the image and map go: a regular file or a new name through a temporary file and a
// rename, a device or FIFO in place, a link followed to its target, anything else refused.
struct OutputCase {
    const char* name;
    const char* files;                           // the SOURCE,IMAGE[,MAP] argument
    std::function<void(const fs::path&)> setup;
    int exitCode;
    const char* expected;                        // in the output
};

// Devices are written in place. /dev/null succeeds, while /dev/full fails with the text of ENOSPC.
// In the link case, real/ exists but s.bin does not, so the link starts out dangling.
const OutputCase kOutputCases[] = {
    {"ImageToTheNullDevice", "s.s,/dev/null,s.map", nullptr, 0, "written to /dev/null"},
    {"ImageToAFullDevice", "s.s,/dev/full", nullptr, 1, "Error : cannot write image '/dev/full': No space left on device"},
    {"MapToAFullDevice", "s.s,s.bin,/dev/full", nullptr, 1, "Error : cannot write map '/dev/full': No space left on device"},
    {"ImageIsAFolder", "s.s,sub", [](const fs::path& f) { fs::create_directory(f / "sub"); }, 1,
     "s.s: Error : the output 'sub' is a directory; nothing written"},
    {"ImageInAFolderThatIsMissing", "s.s,missing/s.bin", nullptr, 1,
     "s.s: Error : the output 'missing/s.bin' is in a folder that does not exist; nothing written"},
    {"ImageThroughALink", "s.s,link.bin",
     [](const fs::path& f) {
         fs::create_directory(f / "real");
         fs::create_symlink("real/s.bin", f / "link.bin");
     },
     0, "written to link.bin"},
};

class OutputKind : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputKind, IsWrittenAsWhatItIsAndStaysThat) {
    const OutputCase& c = GetParam();
    const fs::path folder = TempDir(std::string("output_") + c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteAll((folder / "s.s").string(), "\tdc.w\t1\n");
    if (c.setup) c.setup(folder);
    std::vector<mode_t> kinds;
    // lstat does not follow links, so link.bin records its own type. Joining an absolute path such
    // as "/dev/null" onto folder yields that absolute path unchanged. A missing path records 0.
    for (const char* path : {"/dev/null", "/dev/full", "sub", "link.bin"}) {
        struct stat info {};
        kinds.push_back(lstat((folder / path).c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0);
    }
    const auto before = bounded::Fingerprint(folder);
    const bounded::Outcome run = bounded::Run({kSnasm, "-p", c.files}, folder);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    std::size_t at = 0;
    // Comparing in the same order checks that each path keeps its kind. A device stays a device,
    // sub stays a folder, and link.bin stays a link and is not replaced by a file.
    for (const char* path : {"/dev/null", "/dev/full", "sub", "link.bin"}) {
        struct stat info {};
        EXPECT_EQ(lstat((folder / path).c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0, kinds[at++]) << path;
    }
    auto after = bounded::Fingerprint(folder);
    // Only a run that succeeds may add outputs. Erasing a name that is absent from the map does
    // nothing.
    if (c.exitCode == 0) {
        after.erase("s.bin");
        after.erase("s.map");
        after.erase("real/s.bin");
    }
    EXPECT_EQ(after, before);
    // Only the link case creates link.bin. The image of dc.w 1 (00 01) must land at the link's
    // target.
    if (fs::is_symlink(folder / "link.bin")) {
        EXPECT_EQ(ReadAll((folder / "real/s.bin").string()), std::string("\0\1", 2));
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputKind, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sources as other programs leave them: a byte order mark first, a file of /proc whose size
// only reading tells.
TEST(SourceFiles, AByteOrderMarkIsSkippedAndAProcFileIsReadToItsEnd) {
    const fs::path folder = TempDir("source_files");
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The three bytes EF BB BF are a UTF-8 byte order mark placed before the first line. The run
    // must succeed, so those bytes must not be read as part of the instruction.
    WriteAll((folder / "s.s").string(), "\xEF\xBB\xBF\tdc.w\t1\n\tincbin\t/proc/version\n");
    const bounded::Outcome run = bounded::Run({kSnasm, "-p", "s.s,s.bin"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string version = ReadAll("/proc/version");
    ASSERT_FALSE(version.empty());
    // stat on a /proc file usually reports size 0. The image equalling 00 01 followed by the whole
    // file therefore shows that incbin read the file until it ended instead of trusting the
    // reported size.
    EXPECT_EQ(ReadAll((folder / "s.bin").string()), std::string("\0\1", 2) + version);
    fs::remove_all(folder);
}

}  // namespace
