// The Sega CD statements: their code, the targets they need, IgnoreScd, the ADDSCD blocks and
// the target options they lock.
#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_folder.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

using TargetSetup = void (*)(CompileState&);

// Each setup sets a target on the state before compiling.
void BootCd(CompileState& state) {
    state.Options.OutputTarget = Target::BootCD;
}

void CdProgram(CompileState& state) {
    state.Options.OutputTarget = Target::CDProgram;
}

// Changes nothing; the tests below expect the state's default target to refuse the CD statements
// like a cartridge.
void Cartridge(CompileState&) {}

// Copies what the tests check out of the fixture before it is destroyed: the generated lines, both
// lock flags and the ADDSCD results.
struct Compiled {
    compile_test::GeneratedLines lines;
    bool cdCommandsUsed = false;
    bool addScdUsed = false;
    std::string cdProgramText;
    std::vector<std::string> cdProgramFiles;
    std::int32_t cdProgramCount = 0;
};

// The setup runs first, then IgnoreScd and the folder are set. "/nowhere/" serves the cases that
// look up no file.
Compiled Compile(const std::vector<std::string>& source, TargetSetup setup, bool ignoreScd = false,
                 const std::string& folder = "/nowhere/") {
    compile_test::CaptureFixture compiler;
    setup(compiler.state);
    compiler.state.Options.IgnoreScd = ignoreScd;
    compiler.state.SourceFolder = folder;
    compiler.state.SourceFolderShort = folder;
    compiler.Compile(source);
    return {compiler.Result(), compiler.state.CdCommandsUsed, compiler.state.AddScdUsed,
            compiler.state.output.CdProgramText, compiler.state.CdProgramFiles, compiler.state.CdProgramCount};
}

struct CallCase {
    const char* source;
    std::vector<std::string> code;
    const char* cartridgeMessage;
};

// Each statement puts its argument in d0 and calls its driver routine. The message is the one a
// cartridge reports for it.
const CallCase kCalls[] = {
    {"\tCDPLAY 2", {"\tmove.l\t#2,d0", "\tjsr\tsegacd_play_track"},
     "CDPlay Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {"\tCDPLAY2 t", {"\tclr.l\td0", "\tmove.w\t(__INTEGER_t),d0", "\tjsr\tsegacd_play_track2"},
     "CDPlay2 Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {"\tCDSTOP", {"\tjsr\tsegacd_stop_play"},
     "CDStop Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {"\tLOADSCD c&", {"\tmove.l\t(__LONG_c),d0", "\tjsr\tsegacd_load"},
     "LoadSCD Command can only be used in Sega Boot CD's or Sega CD Programs"},
};

// Both CD targets give the same code. Each statement sets CdCommandsUsed but not AddScdUsed.
TEST(SegaCdStatements, CallTheCommandChannelOnBothCdTargets) {
    for (TargetSetup setup : {BootCd, CdProgram}) {
        for (const CallCase& c : kCalls) {
            SCOPED_TRACE(c.source);
            const Compiled out = Compile({c.source}, setup);
            EXPECT_EQ(out.lines.error, "");
            EXPECT_EQ(out.lines.code, c.code);
            EXPECT_TRUE(out.cdCommandsUsed);
            EXPECT_FALSE(out.addScdUsed);
        }
    }
}

// A refused statement emits no code and sets no flag. ADDSCD is refused on a CD program as well as
// on a cartridge.
TEST(SegaCdStatements, CartridgeRefusesThem) {
    for (const CallCase& c : kCalls) {
        SCOPED_TRACE(c.source);
        const Compiled out = Compile({c.source}, Cartridge);
        EXPECT_EQ(out.lines.error, c.cartridgeMessage);
        EXPECT_TRUE(out.lines.code.empty());
        EXPECT_FALSE(out.cdCommandsUsed);
    }
    EXPECT_EQ(Compile({"\tADDSCD \"a.scd\""}, Cartridge).lines.error, "AddSCD Command can only be used in Sega Boot CD's");
    EXPECT_EQ(Compile({"\tADDSCD \"a.scd\""}, CdProgram).lines.error, "AddSCD Command can only be used in Sega Boot CD's");
}

// No flag, program text or file entry is produced, and the missing none.scd is not reported.
// cdProgramFiles keeps only its empty placeholder.
TEST(SegaCdStatements, IgnoreScdCompilesThemToNothing) {
    // Each statement consumes its argument, so the PRINT after it on the line still compiles.
    for (TargetSetup setup : {Cartridge, BootCd}) {
        const Compiled out = Compile({"\tCDPLAY 2 : CDPLAY2 x+1 : CDSTOP : LOADSCD 3 : ADDSCD \"none.scd\" : PRINT 1"},
                                     setup, true);
        EXPECT_EQ(out.lines.error, "");
        EXPECT_EQ(out.lines.code, (std::vector<std::string>{"\tmove.l\t#1,d0", "\tjsr\tprint_w", "\tjsr\tprint_cr"}));
        EXPECT_FALSE(out.cdCommandsUsed);
        EXPECT_FALSE(out.addScdUsed);
        EXPECT_EQ(out.cdProgramText, "");
        EXPECT_EQ(out.cdProgramFiles, std::vector<std::string>{""});
    }
}

// Each program gets start and end labels, an incbin and ds.b padding up to 262144 bytes. A name
// with a space is quoted in the incbin. The file list holds the bare names after the placeholder.
TEST(SegaCdStatements, AddScdAppendsOneClusterPerProgram) {
    testing_support::ScratchFolder folder;
    testing_support::WriteFileText(folder / "level1.scd", "x");
    testing_support::WriteFileText(folder / "level 2.scd", "y");
    const std::string base = folder.path().string() + "/";
    const Compiled out = Compile({"\tADDSCD \"level1.scd\"", "\tADDSCD \"level 2.scd\""}, BootCd, false, base);
    ASSERT_EQ(out.lines.error, "");
    EXPECT_TRUE(out.lines.code.empty()) << "the programs go to the image's tail, not the program text";
    EXPECT_EQ(compile_test::SplitCrLf(out.cdProgramText),
              (std::vector<std::string>{
                  "__segacd_program_0_start:", "\tincbin\t" + base + "level1.scd", "__segacd_program_0_end:",
                  "\tds.b\t262144-(__segacd_program_0_end-__segacd_program_0_start)",
                  "__segacd_program_1_start:", "\tincbin\t\"" + base + "level 2.scd\"", "__segacd_program_1_end:",
                  "\tds.b\t262144-(__segacd_program_1_end-__segacd_program_1_start)"}));
    EXPECT_EQ(out.cdProgramFiles, (std::vector<std::string>{"", "level1.scd", "level 2.scd"}));
    EXPECT_EQ(out.cdProgramCount, 2);
    EXPECT_TRUE(out.cdCommandsUsed);
    EXPECT_TRUE(out.addScdUsed);
}

// With no name, the message has no path. 262145 bytes is refused and exactly 262144 is accepted,
// since the padding is 262144 minus the size. A directory is reported as a missing file.
TEST(SegaCdStatements, AddScdWithoutItsFile) {
    testing_support::ScratchFolder folder;
    const std::string base = folder.path().string() + "/";
    EXPECT_EQ(Compile({"\tADDSCD"}, BootCd, false, base).lines.error, "Cannot Find File!");
    EXPECT_EQ(Compile({"\tADDSCD \"gone.scd\""}, BootCd, false, base).lines.error,
              "Cannot Find File!\r\n" + base + "gone.scd");
    // A program that does not fit its cluster would overlap the next one.
    testing_support::WriteFileText(folder / "big.scd", std::string(262145, 'x'));
    testing_support::WriteFileText(folder / "full.scd", std::string(262144, 'x'));
    EXPECT_EQ(Compile({"\tADDSCD \"big.scd\""}, BootCd, false, base).lines.error,
              "AddSCD program is larger than one cluster (262144 bytes): " + base + "big.scd");
    EXPECT_EQ(Compile({"\tADDSCD \"full.scd\""}, BootCd, false, base).lines.error, "");
    // A folder of that name is not a program file.
    std::filesystem::create_directory(folder / "dir.scd");
    EXPECT_EQ(Compile({"\tADDSCD \"dir.scd\""}, BootCd, false, base).lines.error,
              "Cannot Find File!\r\n" + base + "dir.scd");
}

// Every case starts as a boot CD. ADDSCD sets both flags, so a later CARTRIDGE reports the
// CD-commands message. A CARTRIDGE before any CD statement switches the target, so the CDPLAY
// after it is refused.
TEST(SegaCdStatements, TargetOptionsLockedAfterCdStatements) {
    struct Case {
        std::vector<std::string> source;
        std::string error;
    };
    testing_support::ScratchFolder folder;
    testing_support::WriteFileText(folder / "p.scd", "x");
    const std::string base = folder.path().string() + "/";
    const Case cases[] = {
        {{"\tCDPLAY 2", "\tOPTION CARTRIDGE"}, "Cannot switch targets once Sega CD commands are used!"},
        {{"\tCDPLAY 2", "\tOPTION SEGACDPROGRAM"}, ""},
        {{"\tCDSTOP", "\tOPTION SEGACD"}, ""},
        {{"\tADDSCD \"p.scd\"", "\tOPTION SEGACDPROGRAM"}, "Cannot switch targets once AddSCD command is used"},
        {{"\tADDSCD \"p.scd\"", "\tOPTION CARTRIDGE"}, "Cannot switch targets once Sega CD commands are used!"},
        {{"\tOPTION CARTRIDGE", "\tCDPLAY 1"}, "CDPlay Command can only be used in Sega Boot CD's or Sega CD Programs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.back());
        EXPECT_EQ(Compile(c.source, BootCd, false, base).lines.error, c.error);
    }
    // Under IgnoreScd nothing is locked.
    EXPECT_EQ(Compile({"\tCDPLAY 2", "\tOPTION CARTRIDGE"}, BootCd, true).lines.error, "");
}

}  // namespace
}  // namespace tarnwick::compile_test
