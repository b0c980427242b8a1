// The assembly step, run against a stand-in assembler script that records what it was given
// and writes an image of the size named in "image_size" (or fails when that file is absent).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "compile_fixture.h"
#include "pipeline/assemble.h"
#include "tarnwick/runtime_text.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// Records its arguments and folder, keeps copies of the inputs (the step deletes them), fills
// the image with '.' so that every patched byte stands out.
constexpr const char* kStandInAssembler = R"SH(#!/bin/sh
printf '%s\n' "$0" "$@" > seen_argv
pwd -P > seen_folder
cp basic.s seen_basic.s
[ -f basicorg.asm ] && cp basicorg.asm seen_basicorg.asm
cp basicasm.cni seen_basicasm.cni
echo "stand-in assembler"
if [ -f image_size ]; then
  head -c "$(cat image_size)" /dev/zero | tr '\0' '.' > "${6#*,}"
  exit 0
fi
echo "basic.s(3) : Error : no image today"
exit 1
)SH";

// Tests AssembleImage and its helpers against the shell script in kStandInAssembler, which
// AssembleTest installs as the assembler in a scratch work folder. The script saves its argument
// list, its working folder and copies of basic.s, basicorg.asm and basicasm.cni, because the step
// deletes those files. It then writes an image of '.' bytes whose size it reads from image_size,
// or prints an error and exits 1 when that file is absent. Each test sets AssemblyJob fields,
// calls Assemble and inspects the files, the patched header bytes, the CompileResult and the
// RecordingHost messages. WriteInputs recreates the generated sources that an earlier assembly
// removed. RealAssemblerTest repeats key checks with the bundled assembler on a tiny basic.s.
class AssembleTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileText(work / "snasm68k", kStandInAssembler);
        // owner_all grants execute permission, so the script can be run as the assembler.
        fs::permissions(work / "snasm68k", fs::perms::owner_all);
        job.workFolder = work.path();
        job.assemblerPath = work / "snasm68k";
        // 0.456 seconds appears in the reports as ".46 Seconds".
        job.compileSeconds = 0.456;
        WriteInputs();
    }

    void WriteInputs() {
        // basic.s starts with only the include line. The step appends the target's tail, which the
        // script's copy then shows.
        WriteFileText(work / "basic.s", "\tinclude\tbasicasm.cni\r\n\r\n");
        WriteFileText(work / "basicstr.s", "__DATA_1:\r\n");
        WriteFileText(work / "basicdat.s", "__DATASTART:\r\n");
    }

    void ImageOfSize(std::size_t size) { WriteFileText(work / "image_size", std::to_string(size)); }

    void Assemble() { AssembleImage(job, host, result); }

    // A report as shown: the image named by its full path in the work folder.
    std::string InWork(const std::string& report) const {
        // Inserts the work folder and a slash after the "\r\n" that precedes "basic.". For
        // example, "...!\r\nbasic.iso - 1.5 Clusters" becomes "...!\r\n<work>/basic.iso - 1.5
        // Clusters".
        const auto at = report.find("\r\nbasic.");
        return report.substr(0, at + 2) + work.path().string() + "/" + report.substr(at + 2);
    }

    std::string ImageBytes(const char* name, std::size_t offset, std::size_t length) {
        return ReadFileText(work / name).substr(offset, length);
    }

    ScratchFolder work;
    AssemblyJob job;
    RecordingHost host;
    CompileResult result;
};

// One line per entry, each followed by "\n", matching the script's printf '%s\n'.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST_F(AssembleTest, EachTargetGetsItsCommandLineAndTail) {
    struct Case {
        Target target;
        const char* symbol;
        const char* image;
        std::string tail;
    };
    const Case cases[] = {
        {Target::Cartridge, "SegaCart", "basic.bin", "__DATA_Pendcode:\r\n\tEND\r\n"},
        {Target::BootCD, "SegaCD", "basic.iso",
         "__DATA_Pendcode:\r\n__end_segacd:\r\n\tds.b\t262144-(__end_segacd-__initialize_reset_start)\r\n"
         "\tincbin\tmenu.scd\r\n\r\n\tEND\r\n"},
        {Target::CDProgram, "SegaCDProg", "basic.scd", "__DATA_Pendcode:\r\n\t__END_CODE_:\r\n\r\n\tEND\r\n"},
    };
    // image_size is written once and stays across the loop, so every target assembles.
    ImageOfSize(1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // The previous pass deleted the generated sources, and basic.s too unless keepAsm is set,
        // so they are written again.
        WriteInputs();
        job.options.OutputTarget = c.target;
        // Only the BootCD tail takes in cdProgramText. The other two tails ignore it.
        job.cdProgramText = "\tincbin\tmenu.scd\r\n";
        Assemble();
        // $0 is the assembler path. $6 is "basic.s,<image>", for example "basic.s,basic.iso", and
        // the script writes its image to the part after the comma.
        EXPECT_EQ(ReadFileText(work / "seen_argv"),
                  Lines({job.assemblerPath.string(), "-p", "-dmax", "18", "-e", c.symbol,
                         std::string("basic.s,") + c.image}));
        // fs::canonical because pwd -P resolves symbolic links in the folder path.
        EXPECT_EQ(ReadFileText(work / "seen_folder"), fs::canonical(work.path()).string() + "\n");
        EXPECT_EQ(ReadFileText(work / "seen_basic.s"), "\tinclude\tbasicasm.cni\r\n\r\n" + c.tail);
        EXPECT_TRUE(fs::exists(work / c.image));
        EXPECT_EQ(result.runTarget, work / c.image);
        EXPECT_EQ(result.assemblerOutput, "stand-in assembler");
    }
}

TEST_F(AssembleTest, RuntimeLibraryIsWrittenWithoutNuls) {
    ImageOfSize(1024);
    Assemble();
    std::string expected(RuntimeLibraryText());
    // The library text may contain NUL characters, and the file on disk must have them all
    // removed.
    expected.erase(std::remove(expected.begin(), expected.end(), '\0'), expected.end());
    EXPECT_EQ(ReadFileText(work / "seen_basicasm.cni"), expected);
    EXPECT_FALSE(expected.empty());
}

TEST_F(AssembleTest, CdProgramGetsItsOriginFile) {
    ImageOfSize(1024);
    job.options.OutputTarget = Target::CDProgram;
    job.options.CodeOrigin = 0x20A000;
    Assemble();
    // CodeOrigin 0x20A000 becomes an ORG line in upper-case hex with a $ prefix. The script copied
    // the file because the step deletes it after assembly, as the next check shows.
    EXPECT_EQ(ReadFileText(work / "seen_basicorg.asm"), "\tORG\t$20A000\r\n");
    EXPECT_FALSE(fs::exists(work / "basicorg.asm"));
}

TEST_F(AssembleTest, TemporaryFilesGoAndBasicSStaysOnlyWhenAsked) {
    struct Case { bool keepAsm; bool assembles; };
    // All four combinations of keepAsm and success. Removing image_size first makes the cases with
    // assembles false fail.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.keepAsm) + std::to_string(c.assembles));
        WriteInputs();
        fs::remove(work / "image_size");
        if (c.assembles) ImageOfSize(1024);
        job.keepAsm = c.keepAsm;
        job.options.OutputTarget = Target::CDProgram;
        Assemble();
        // The temporary inputs go whether assembly succeeds or fails.
        for (const char* name : {"basicstr.s", "basicdat.s", "basicasm.cni", "basicorg.asm"})
            EXPECT_FALSE(fs::exists(work / name)) << name;
        EXPECT_EQ(fs::exists(work / "basic.s"), c.keepAsm);
        EXPECT_EQ(fs::exists(work / "basic.scd"), c.assembles);
    }
}

TEST_F(AssembleTest, OldImageIsNotMistakenForSuccess) {
    // A leftover 1024-byte image with no image_size file, so the script fails. The leftover must
    // be gone afterwards, so it cannot be taken as the result of this run.
    WriteFileText(work / "basic.bin", std::string(1024, 'o'));
    Assemble();
    EXPECT_FALSE(fs::exists(work / "basic.bin"));
    EXPECT_FALSE(result.compileSucceeded);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Compile...");
    EXPECT_EQ(host.messages[0].text, "UnSuccessfully Compiled :( !\r\nHave a nice day");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
    // The script's two output lines are joined with "\r\n", and its final newline is not kept.
    const std::string output = "stand-in assembler\r\nbasic.s(3) : Error : no image today";
    EXPECT_EQ(result.assemblerOutput, output);
    EXPECT_EQ(host.assemblerOutputs, std::vector<std::string>{output});
}

// With no title set, the 48-byte field at 0x150 reads "Tarnwick Game". The title follows
// "Tarnwick" unpadded: 13 + 35 filler bytes = 48. 60 L's are cut to 38, so that "Tarnwick: " (10
// characters) plus 38 fills exactly 48.
TEST_F(AssembleTest, CartridgeNameField) {
    struct Case { std::string title; std::string field; };
    const Case cases[] = {
        {" Game", "Tarnwick Game" + std::string(35, '.')},
        {": Hello", "Tarnwick: Hello" + std::string(33, '.')},
        {": " + std::string(60, 'L'), "Tarnwick: " + std::string(38, 'L')},
    };
    ImageOfSize(512);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        job.options.ProgramTitle = c.title;
        Assemble();
        EXPECT_EQ(ImageBytes("basic.bin", 0x150, 48), c.field);
        EXPECT_EQ(ImageBytes("basic.bin", 0x14F, 1), ".");
        // With ExternalSram off, bytes 0x180 to 0x1FF stay as the image filler.
        EXPECT_EQ(ImageBytes("basic.bin", 0x180, 0x80), std::string(0x80, '.'));  // no save-RAM fields
        EXPECT_EQ(fs::file_size(work / "basic.bin"), 512u);
    }
}

TEST_F(AssembleTest, SaveRamFields) {
    struct Case { const char* mode; std::uint32_t address; std::uint32_t size; std::string fields; };
    // The 12 bytes expected at 0x1B0 for each mode, address and size. The 4 bytes after them stay
    // as filler.
    const Case cases[] = {
        {"ODD", 0x200001, 8192, std::string("RA\xF8\x20\x00\x20\x00\x01\x00\x20\x40\x01", 12)},
        {"EVEN", 0x200000, 8192, std::string("RA\xF0\x20\x00\x20\x00\x00\x00\x20\x40\x00", 12)},
        {"BOTH", 0x200000, 16384, std::string("RA\xE0\x20\x00\x20\x00\x00\x00\x20\x40\x00", 12)},
    };
    ImageOfSize(512);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteInputs();
        job.options.ExternalSram = true;
        job.options.SramMode = c.mode;
        job.options.SramAddress = c.address;
        job.options.SramSize = c.size;
        Assemble();
        EXPECT_EQ(ImageBytes("basic.bin", 0x1B0, 12), c.fields);
        EXPECT_EQ(ImageBytes("basic.bin", 0x1BC, 4), "....");
    }
}

TEST_F(AssembleTest, BootCdNameFieldsAndClusterReport) {
    // 393216 = 1.5 × 262144, reported as "1.5 Clusters". The 96-byte name field at 0x120 is padded
    // with spaces: 13 + 83 = 96.
    ImageOfSize(393216);
    job.options.OutputTarget = Target::BootCD;
    Assemble();
    EXPECT_EQ(ImageBytes("basic.iso", 0x120, 96), "Tarnwick Game" + std::string(83, ' '));
    EXPECT_EQ(ImageBytes("basic.iso", 0x180, 1), ".");
    // Without a security code the disc is built, and the build says so once, before the report.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, NoSecurityCodeText());
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(host.messages[1].text,
              InWork("Successfully Compiled for a Sega Boot CD!\r\nbasic.iso - 1.5 Clusters\r\n"
                     "Compilation Time: .46 Seconds"));
    EXPECT_TRUE(result.compileSucceeded);

    // 100 T's are cut to 86, so "Tarnwick: " plus the T's fills exactly 96 bytes.
    job.options.ProgramTitle = ": " + std::string(100, 'T');
    Assemble();
    EXPECT_EQ(ImageBytes("basic.iso", 0x120, 96), "Tarnwick: " + std::string(86, 'T'));
    EXPECT_EQ(ImageBytes("basic.iso", 0x180, 1), ".");
}

TEST_F(AssembleTest, ReportsPerTarget) {
    struct Case { Target target; std::size_t size; double seconds; const char* report; bool succeeded; };
    // The seconds are rounded to two places, with no leading zero and no trailing zeros: 0.456
    // gives ".46", 12.0 gives "12", 2.004 gives "2" and 0.0 gives "0". A CD program gets a report
    // but compileSucceeded stays false.
    const Case cases[] = {
        {Target::Cartridge, 131072, 0.456,
         "Successfully Compiled for a Sega Cartridge!\r\nbasic.bin - 131072 bytes\r\nCompilation Time: .46 Seconds", true},
        {Target::Cartridge, 1024, 12.0,
         "Successfully Compiled for a Sega Cartridge!\r\nbasic.bin - 1024 bytes\r\nCompilation Time: 12 Seconds", true},
        {Target::CDProgram, 1000, 2.004,
         "Successfully Compiled for a Sega CD program!\r\nbasic.scd - 1000 bytes\r\nCompilation Time: 2 Seconds", false},
        {Target::BootCD, 262144, 0.0,
         "Successfully Compiled for a Sega Boot CD!\r\nbasic.iso - 1 Clusters\r\nCompilation Time: 0 Seconds", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        WriteInputs();
        ImageOfSize(c.size);
        host.messages.clear();
        // Messages and result are reset, so each case sees only its own report and success flag.
        result = {};
        job.options.OutputTarget = c.target;
        job.compileSeconds = c.seconds;
        Assemble();
        // A boot CD without a security code is preceded by the note about it.
        ASSERT_EQ(host.messages.size(), c.target == Target::BootCD ? 2u : 1u);
        EXPECT_EQ(host.messages.back().caption, "Compile...");
        EXPECT_EQ(host.messages.back().text, InWork(c.report));
        EXPECT_EQ(host.messages.back().icon, MessageIcon::None);
        EXPECT_EQ(result.compileSucceeded, c.succeeded);
        // A successful run sends nothing to assemblerOutputs. Only the failed run in
        // OldImageIsNotMistakenForSuccess does.
        EXPECT_TRUE(host.assemblerOutputs.empty());
    }
}

TEST_F(AssembleTest, ImageCopiedBesideTheSource) {
    ScratchFolder source;
    fs::create_directories(source / "v1.2");
    struct Case { std::string document; std::string copy; };
    // Only the last extension is replaced with .bin. A dot in a folder name such as v1.2 is left
    // alone, and a name without an extension just gets .bin.
    const Case cases[] = {
        {"my.game.twk", "my.game.bin"},
        {"v1.2/demo.bas", "v1.2/demo.bin"},
        {"v1.2/demo", "v1.2/demo.bin"},
    };
    ImageOfSize(512);
    job.binToFolder = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        WriteInputs();
        host.messages.clear();
        job.documentPath = (source / c.document).string();
        Assemble();
        const fs::path copy = source / c.copy;
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(ReadFileText(copy), ReadFileText(work / "basic.bin"));  // patched before copying
        EXPECT_EQ(ReadFileText(copy).substr(0x150, 13), "Tarnwick Game");
        // After a copy, runTarget points at the copy beside the source, not at the image in the
        // work folder.
        EXPECT_EQ(result.runTarget, copy);
        EXPECT_EQ(host.messages.at(0).text,
                  "Successfully Compiled for a Sega Cartridge!\r\n" + copy.string() +
                      " - 512 bytes\r\nCompilation Time: .46 Seconds");
    }
}

TEST_F(AssembleTest, NoCopyForUntitledDocumentsOrFailedCopies) {
    ImageOfSize(512);
    job.binToFolder = true;
    // An empty document path, and a path into a folder that does not exist. In both cases there is
    // no copy, the build still succeeds, and the report names the image in the work folder.
    for (const std::string& document : {std::string(), (work / "no-such-folder" / "game.twk").string()}) {
        SCOPED_TRACE(document);
        WriteInputs();
        host.messages.clear();
        job.documentPath = document;
        Assemble();
        EXPECT_EQ(result.runTarget, work / "basic.bin");
        EXPECT_TRUE(result.compileSucceeded);
        EXPECT_NE(host.messages.at(0).text.find("\r\n" + (work / "basic.bin").string() + " - 512 bytes\r\n"), std::string::npos);
    }
}

TEST_F(AssembleTest, SourceCarryingTheImageExtensionIsNotOverwritten) {
    ScratchFolder source;
    // The document itself is named odd.bin, where the copy would go. It must keep its text, and
    // runTarget stays in the work folder.
    WriteFileText(source / "odd.bin", "PRINT 1\n");
    ImageOfSize(512);
    job.binToFolder = true;
    job.documentPath = (source / "odd.bin").string();
    Assemble();
    EXPECT_EQ(ReadFileText(source / "odd.bin"), "PRINT 1\n");
    EXPECT_EQ(result.runTarget, work / "basic.bin");
}

TEST_F(AssembleTest, MissingAssembler) {
    // With no assembler, one Critical message is shown and the generated inputs are still deleted,
    // basic.s included.
    job.assemblerPath = work / "nothing-here";
    Assemble();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "SNASM68K.EXE?");
    const std::string head =
        "snasm68k.exe needs to be in the application directory\r\nIf you don't have snasm68k, download it at ";
    EXPECT_EQ(host.messages[0].text.substr(0, head.size()), head);
    EXPECT_GT(host.messages[0].text.size(), head.size());
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(result.compileSucceeded);
    EXPECT_FALSE(fs::exists(work / "basicstr.s"));
    EXPECT_FALSE(fs::exists(work / "basic.s"));
}

TEST(AssemblerPath, BesideTheProgramUnlessNamed) {
    CompileRequest request;
    // With no assemblerPath in the request, the result is snasm68k in TARNWICK_BIN_DIR. A named
    // path is returned as given, and AssemblerPresent is true only for an existing file.
    EXPECT_EQ(ResolveAssemblerPath(request), fs::path(TARNWICK_BIN_DIR) / "snasm68k");
    request.assemblerPath = "/opt/asm/snasm68k";
    EXPECT_EQ(ResolveAssemblerPath(request), fs::path("/opt/asm/snasm68k"));
    EXPECT_FALSE(AssemblerPresent("/opt/asm/snasm68k"));
    EXPECT_TRUE(AssemblerPresent("/bin/sh"));
}

TEST(DeleteGeneratedFiles, KeepsBasicSOnlyWhenAsked) {
    ScratchFolder work;
    // Each pass recreates all six files. Only basic.s depends on keep, and the image is never
    // touched.
    for (bool keep : {true, false}) {
        for (const char* name : {"basic.s", "basicstr.s", "basicdat.s", "basicasm.cni", "basicorg.asm", "basic.bin"})
            WriteFileText(work / name, "x");
        DeleteGeneratedFiles(work.path(), keep);
        EXPECT_EQ(fs::exists(work / "basic.s"), keep);
        for (const char* name : {"basicstr.s", "basicdat.s", "basicasm.cni", "basicorg.asm"})
            EXPECT_FALSE(fs::exists(work / name));
        EXPECT_TRUE(fs::exists(work / "basic.bin"));
    }
}

}  // namespace
}  // namespace tarnwick::compile_test

namespace tarnwick::compile_test {
namespace {

TEST(WriteAssemblerInputs, WritesEverythingTheAssemblerReadsWithoutRunningIt) {
    testing_support::ScratchFolder work;
    testing_support::WriteFileText(work / "basic.s", "\tinclude\tbasicasm.cni\r\n\r\n");
    AssemblyJob job;
    job.workFolder = work.path();
    job.options.OutputTarget = Target::CDProgram;
    // Writes the tail, the origin file and the runtime library without running anything. With
    // CodeOrigin left at its default, the ORG is $200000.
    WriteAssemblerInputs(job);
    EXPECT_EQ(testing_support::ReadFileText(work / "basic.s"),
              "\tinclude\tbasicasm.cni\r\n\r\n__DATA_Pendcode:\r\n\t__END_CODE_:\r\n\r\n\tEND\r\n");
    EXPECT_EQ(testing_support::ReadFileText(work / "basicorg.asm"), "\tORG\t$200000\r\n");
    EXPECT_TRUE(std::filesystem::exists(work / "basicasm.cni"));
    EXPECT_FALSE(std::filesystem::exists(work / "basic.scd"));
}

}  // namespace
}  // namespace tarnwick::compile_test

namespace tarnwick::compile_test {
namespace {

// The bundled assembler built beside this test program, on a small source of our own (the
// runtime library is left out so that only the step itself is under test).
class RealAssemblerTest : public ::testing::Test {
protected:
    // basicstr.s is empty and basicdat.s holds only __DATASTART. The basic.s written by each test
    // does not include basicasm.cni.
    void SetUp() override {
        job.workFolder = work.path();
        job.assemblerPath = fs::path(TARNWICK_BIN_DIR) / "snasm68k";
        job.compileSeconds = 1.5;
        testing_support::WriteFileText(work / "basicstr.s", "");
        testing_support::WriteFileText(work / "basicdat.s", "__DATASTART:\r\n");
    }

    testing_support::ScratchFolder work;
    AssemblyJob job;
    RecordingHost host;
    CompileResult result;
};

TEST_F(RealAssemblerTest, TargetSymbolSelectsTheImageAndHeaderIsPatched) {
    struct Case { Target target; const char* image; const char* marker; std::size_t size; const char* amount; };
    const Case cases[] = {{Target::Cartridge, "basic.bin", "CA", 516, "basic.bin - 516 bytes"},
                          {Target::BootCD, "basic.iso", "CD", 262144, "basic.iso - 1 Clusters"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        host.messages.clear();
        // 0x200 spaces, then a two-byte marker chosen by the -e target symbol, then bra.s to
        // itself (0x60FE). The cartridge image is 0x200 + 2 + 2 = 516 bytes. The BootCD tail pads
        // with ds.b up to one 262144-byte cluster.
        testing_support::WriteFileText(
            work / "basic.s",
            "__initialize_reset_start:\r\n\tdcb.b\t$200,' '\r\n\tif\tdef(SegaCart)\r\n\tdc.b\t'CA'\r\n\telseif\tdef(SegaCD)\r\n\tdc.b\t'CD'\r\n"
            "\tendif\r\nforever:\r\n\tbra.s\tforever\r\n");
        job.options.OutputTarget = c.target;
        AssembleImage(job, host, result);
        ASSERT_TRUE(result.compileSucceeded) << result.assemblerOutput;
        const std::string image = testing_support::ReadFileText(work / c.image);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.substr(0x200, 2), c.marker);
        EXPECT_EQ(image.substr(0x202, 2), "\x60\xFE");
        // The name field is at 0x150 for a cartridge and at 0x120 for a boot CD, as in the tests
        // above.
        const std::size_t nameField = c.target == Target::Cartridge ? 0x150 : 0x120;
        EXPECT_EQ(image.substr(nameField, 14), "Tarnwick Game ");
        ASSERT_EQ(host.messages.size(), c.target == Target::BootCD ? 2u : 1u);
        EXPECT_EQ(host.messages.back().caption, "Compile...");
        EXPECT_NE(host.messages.back().text.find("\r\n" + work.path().string() + "/" + c.amount + "\r\nCompilation Time: 1.5 Seconds"),
                  std::string::npos) << host.messages.back().text;
        // keepAsm is false, so basic.s is gone after a successful run.
        EXPECT_FALSE(fs::exists(work / "basic.s"));
    }
}

TEST_F(RealAssemblerTest, AssemblerErrorsReachTheOutputWindow) {
    testing_support::WriteFileText(work / "basic.s", "\tmove.w\t#1,d0\r\n\tbogus\td0\r\n");
    job.keepAsm = true;
    AssembleImage(job, host, result);
    EXPECT_FALSE(result.compileSucceeded);
    EXPECT_FALSE(fs::exists(work / "basic.bin"));
    EXPECT_TRUE(fs::exists(work / "basic.s"));
    ASSERT_EQ(host.assemblerOutputs.size(), 1u);
    EXPECT_NE(host.assemblerOutputs[0].find("basic.s(2)"), std::string::npos) << host.assemblerOutputs[0];
    EXPECT_EQ(host.messages.at(0).text, "UnSuccessfully Compiled :( !\r\nHave a nice day");
}

}  // namespace
}  // namespace tarnwick::compile_test
