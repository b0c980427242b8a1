// The compile driver: layout of the generated files, label pre-pass, progress, end-of-program
// checks, variable layout, INCLUDE, check-only mode and hostile input.
#include <gtest/gtest.h>

#include <fstream>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Writes in binary mode so "\r\n", "\n" and "\r" reach the file unchanged. The stream is a
// temporary, so it is closed and flushed before the next statement reads the file.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// With no source and no variables, the heap starts at the first variable address, $FF002A. The
// data text holds only the __DATASTART label and no strings are made. The code still carries the
// idle loop, the includes and the end label.
TEST(DriverLayout, AnEmptyDocumentIsTheIdleLoopTheHeapAndTheIncludes) {
    const auto compiled = CompileSource("");
    EXPECT_EQ(compiled->Error(), "");
    EXPECT_EQ(compiled->text.code,
              "\tinclude\tbasicasm.cni\r\n\r\n"
              "forever:\r\n\tbra\tforever\r\n\r\n\r\n\tEVEN\r\n\r\n\r\n"
              "HEAPSTART\tEQU\t$FF002A\r\n"
              "\tinclude\tbasicstr.s\r\n\tEVEN\r\n\r\n\tinclude\tbasicdat.s\r\n\tEVEN\r\n\r\n\r\n"
              "__DATA_Pendcode:\r\n\tEND\r\n");
    EXPECT_EQ(compiled->text.data, "__DATASTART:\r\n");
    EXPECT_EQ(compiled->text.strings, "");
    EXPECT_EQ(compiled->result.heapStart, 0xFF002Au);
}

// A column-1 label gives two labels: __LABEL_loop in the code, before the statement on the next
// line, and __DATA_Ploop in the data text.
TEST(DriverLayout, ALabelLinePlacesTheCodeAndDataLabels) {
    const auto compiled = CompileSource("loop:\n\tx++");
    EXPECT_EQ(compiled->Body(), (Lines{"__LABEL_loop:", "\taddq.w\t#1,(__INTEGER_x)"}));
    EXPECT_EQ(compiled->text.data, "__DATASTART:\r\n__DATA_Ploop:\r\n");
}

// code[0] is the include line and code[1] is blank, so the first block fills indices 2 to 21. A
// blank line follows at 22, and the last five statements fill 23 to 27. No blank line follows that
// last short block, so "forever:" is at 28.
TEST(DriverLayout, CodeIsWrittenInBlocksOfTwentyLines) {
    std::string source;
    for (int i = 0; i < 25; ++i) source += "\tx++\n";
    const auto compiled = CompileSource(source);
    const Lines code = compiled->Code();
    // This guards the indexing up to code[28] below, so a short output fails here and does not run
    // past the end.
    ASSERT_GT(code.size(), 30u);
    for (int i = 2; i < 22; ++i) EXPECT_EQ(code[i], "\taddq.w\t#1,(__INTEGER_x)") << i;
    EXPECT_EQ(code[22], "");
    EXPECT_EQ(code[23], "\taddq.w\t#1,(__INTEGER_x)");
    EXPECT_EQ(code[28], "forever:");
}

// Each target changes only the tail. BootCD pads the image with ds.b up to 262144 bytes counted
// from __initialize_reset_start. CDProgram ends with the __END_CODE_ label and also leaves
// basicorg.asm in the work folder.
TEST(DriverLayout, LibraryTextAndTargetTailsFollowTheProgram) {
    const auto bootCd = CompileSource("", [](CompileRequest& r) { r.overrides.target = Target::BootCD; });
    Lines code = bootCd->Code();
    EXPECT_EQ(Lines(code.end() - 5, code.end()),
              (Lines{"__DATA_Pendcode:", "__end_segacd:", "\tds.b\t262144-(__end_segacd-__initialize_reset_start)",
                     "", "\tEND"}));
    const auto program = CompileSource("", [](CompileRequest& r) { r.overrides.target = Target::CDProgram; });
    code = program->Code();
    EXPECT_EQ(Lines(code.end() - 4, code.end()), (Lines{"__DATA_Pendcode:", "\t__END_CODE_:", "", "\tEND"}));
    EXPECT_TRUE(fs::exists(program->work.path() / "basicorg.asm"));
}

// All three line-end forms must give the same code. Four body lines are two assignments of two
// instructions each: a move.l into d0, then a move to the variable.
TEST(DriverLayout, SourceLineEndsMayBeCrLfLfOrCr) {
    const auto crlf = CompileSource("\tx = 1\r\n\ty = 2\r\n");
    const auto lf = CompileSource("\tx = 1\n\ty = 2\n");
    const auto cr = CompileSource("\tx = 1\r\ty = 2\r");
    EXPECT_EQ(crlf->text.code, lf->text.code);
    EXPECT_EQ(crlf->text.code, cr->text.code);
    EXPECT_EQ(crlf->Body().size(), 4u);
}

// A name beginning EXT_, in any case, goes to $200000; all other names start at $FF002A. Trace: x
// takes 2 bytes at FF002A, s$ takes 128 at FF002C, y takes 2 at FF00AC, so the heap starts at
// FF00AE. EXT_hi uses 2 bytes at 200000, so Ext_lo& sits at 200002.
TEST(DriverVariables, AreLaidOutInDeclarationOrderWithSaveRamApart) {
    const auto compiled = CompileSource("\tEXT_hi = 1\n\tx = 2\n\ts$ = \"\"\n\tExt_lo& = 3\n\ty = 4");
    ASSERT_EQ(compiled->Error(), "");
    const Lines code = compiled->Code();
    const auto first = std::find(code.begin(), code.end(), "__INTEGER_EXT_hi\tEQU\t$200000");
    ASSERT_NE(first, code.end());
    EXPECT_EQ(Lines(first, first + 6),
              (Lines{"__INTEGER_EXT_hi\tEQU\t$200000", "__INTEGER_x\tEQU\t$FF002A", "__STRING_s\tEQU\t$FF002C",
                     "__LONG_Ext_lo\tEQU\t$200002", "__INTEGER_y\tEQU\t$FF00AC", "HEAPSTART\tEQU\t$FF00AE"}));
    EXPECT_EQ(compiled->result.heapStart, 0xFF00AEu);
}

// Trace: x (2 bytes) FF002A, n& (4) FF002C, name$ (128) FF0030, so the heap starts at FF00B0.
// EXT_s$ at 200000 stays out of that range. The used bytes are FF00B0 minus FF0000, which is 0xB0,
// and the free bytes run from there to 0x1000000.
TEST(DriverMemoryReport, ListsTheHeapAndEveryVariable) {
    const auto compiled = CompileSource("\tx = 1\n\tn& = 2\n\tEXT_s$ = \"\"\n\tname$ = \"\"",
                                        [](CompileRequest& r) { r.checkOnly = true; });
    ASSERT_EQ(compiled->Error(), "");
    EXPECT_EQ(MemoryReportLines(compiled->result),
              (Lines{"Variable Name                     Address    Size",
                     "HEAPSTART                         0xFF00B0   xxxx Bytes",
                     "__INTEGER_x                       0xFF002A   2 Bytes",
                     "__LONG_n                          0xFF002C   4 Bytes",
                     "__STRING_EXT_s                    0x200000   128 Bytes",
                     "__STRING_name                     0xFF0030   128 Bytes"}));
    const MemoryTotals totals = MemoryReportTotals(compiled->result);
    EXPECT_EQ(totals.usedBytes, 0xB0);
    EXPECT_EQ(totals.freeBytes, 0x1000000 - 0xFF00B0);
}

// The repeated label x would fail with the pre-pass, as the first DriverError case shows. No error
// here shows that check-only mode skips that pass. The variable table is still filled, starting
// with an empty entry, while the generated files are gone afterwards.
TEST(DriverCheckOnly, DeletesTheFilesKeepsTheTablesAndSkipsThePrePass) {
    const auto compiled = CompileSource("x: a = 1\nx: b& = 2", [](CompileRequest& r) {
        r.checkOnly = true;
        r.overrides.labelCheck = true;
    });
    EXPECT_EQ(compiled->Error(), "");
    EXPECT_EQ(compiled->result.variableNames, (Lines{"", "__INTEGER_a", "__LONG_b"}));
    for (const char* name : {"basic.s", "basicstr.s", "basicdat.s", "basicasm.cni"})
        EXPECT_FALSE(fs::exists(compiled->work.path() / name)) << name;
}

TEST(DriverProgress, ShowsEveryTwentiethNonEmptyLine) {
    std::string source;
    for (int i = 1; i <= 45; ++i) source += (i == 11 ? "\n\tx++\n" : "\tx++\n");
    const auto compiled = CompileSource(source);
    EXPECT_EQ(compiled->host.statuses, (Lines{"Compiling Line 21", "Compiling Line 41", "Compiling Line 47"}));
    const auto checked = CompileSource(source, [](CompileRequest& r) { r.checkOnly = true; });
    EXPECT_EQ(checked->host.statuses, (Lines{"Checking Line 21", "Checking Line 41", "Checking Line 47"}));
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "\tx++\n";
    const auto prechecked = CompileSource(sixty, [](CompileRequest& r) { r.overrides.labelCheck = true; });
    EXPECT_EQ(prechecked->host.statuses.front(), "Label Check 50");
}

// One row holds the source, whether the label pre-pass runs, the expected error text and the line
// it must be reported at.
struct DriverErrorCase {
    std::string source;
    bool labelCheck;
    std::string message;
    int line;
};

// Makes googletest print the source of a failing case instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const DriverErrorCase& c) { return out << '"' << c.source << '"'; }

class DriverError : public ::testing::TestWithParam<DriverErrorCase> {};

// Each case must give exactly one error, set compileFailed and leave no basic.s behind.
TEST_P(DriverError, ReportsTheMessageAtTheLine) {
    const DriverErrorCase& c = GetParam();
    const auto compiled = CompileSource(c.source, [&c](CompileRequest& r) { r.overrides.labelCheck = c.labelCheck; });
    EXPECT_EQ(compiled->Error(), c.message);
    ASSERT_EQ(compiled->host.errors.size(), 1u);
    EXPECT_EQ(compiled->host.errors[0].line, c.line);
    EXPECT_TRUE(compiled->result.compileFailed);
    EXPECT_FALSE(fs::exists(compiled->work.path() / "basic.s"));
}

INSTANTIATE_TEST_SUITE_P(Messages, DriverError, ::testing::Values(
    DriverErrorCase{"x: a = 1\n\n\nx: b = 2", true, "Label Already Exists!", 4},
    DriverErrorCase{"endcode: a = 1", true, "Label Already Exists!", 1},
    DriverErrorCase{"\ta = 1\n\tFROB 1", false, "Cannot identify instruction!", 2},
    DriverErrorCase{"\tWHILE a\n\tIF a THEN", false, "If...Then without EndIf", 2},  // at the IF
    DriverErrorCase{"\tWHILE a\n", false, "While without Wend", 1},                   // at the WHILE
    DriverErrorCase{"\tFOR i = 1 TO 2\n", false, "For without Next", 1},              // at the FOR
    DriverErrorCase{"\ta = 1\n\tPRINT (1", false, "Extra ('s", 2},
    DriverErrorCase{"\tINCLUDE missing.twk", false, "File does not exist!", 1},
    DriverErrorCase{"\tINCLUDE", false, "File does not exist!", 1}));

// No workFolder is set. The current folder holds a 4-byte basic.s, and it still has 4 bytes
// afterwards, so nothing was written there. The current folder is restored before any ASSERT can
// leave the test early.
TEST(DriverWorkFolder, WithoutOneNothingIsWrittenOrDeleted) {
    ScratchFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    WriteFile(folder.path() / "basic.s", "keep");
    RecordingHost host;
    CompileRequest request;
    request.documentText = "\tx = 1";
    const CompileResult result = CompileProgramCapturing(request, host, nullptr, CompileStop::BeforeAssembly);
    fs::current_path(before);
    EXPECT_TRUE(result.compileFailed);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].message, "No work folder for the generated files");
    EXPECT_EQ(fs::file_size(folder.path() / "basic.s"), 4u);
}

// A host that asks to stop after a number of turns (Yield calls).
class StoppingHost : public RecordingHost {
public:
    explicit StoppingHost(int turns) : turns_(turns) {}
    // yields is counted by RecordingHost. A stop is requested from the turn-th Yield on.
    bool StopRequested() override { return yields >= turns_; }

private:
    int turns_;
};

// The host stops a compilation between two lines, in the label pre-pass or the main pass: nothing
// is reported, no image is made, the generated files go, and the result says it was cancelled.
TEST(DriverStop, TheHostStopsTheCompilationBetweenLines) {
    std::string program;
    for (int i = 0; i < 200; ++i) program += "\ta = a + 1\n";
    program += "\tFOR i = 1 TO 2\n";  // an open FOR: the end of the program is never reached
    // Several turn counts make the stop fall at different points of the run. Yields must equal
    // turns, so the first request must be obeyed. An empty work folder shows the generated files
    // were removed and no image was left.
    for (const int turns : {3, 150, 300}) {
        ScratchFolder work;
        StoppingHost host(turns);
        CompileRequest request;
        request.documentText = program;
        request.fileName = (work.path() / "main.twk").string();
        request.uniqueFileName = true;
        request.workFolder = work.path();
        request.assemblerPath = fs::path(TARNWICK_BIN_DIR) / "snasm68k";
        request.overrides.labelCheck = true;
        const CompileResult result = CompileProgram(request, host);
        EXPECT_TRUE(result.cancelled) << turns;
        EXPECT_FALSE(result.compileFailed) << turns;
        EXPECT_FALSE(result.compileSucceeded) << turns;
        EXPECT_EQ(host.yields, turns) << turns;
        EXPECT_TRUE(host.errors.empty()) << turns;
        EXPECT_TRUE(host.messages.empty()) << turns;
        EXPECT_TRUE(fs::is_empty(work.path())) << turns;
    }
}

// With the pre-pass off, the driver itself does not report the repeated label.
TEST(DriverLabels, WithoutThePrePassDuplicateLabelsAreLeftToTheAssembler) {
    const auto compiled = CompileSource("x: a = 1\nx: b = 2", [](CompileRequest& r) { r.overrides.labelCheck = false; });
    EXPECT_EQ(compiled->Error(), "");
}

// The included lines take the place of the statement, and ": z = 9" after it on the same line is
// not compiled. The included file uses "\r\n" line ends. Its label sub still gets both the code
// label and the data label.
TEST(DriverInclude, CompilesTheFileInPlaceOfTheStatement) {
    ScratchFolder folder;
    WriteFile(folder.path() / "lib.twk", "\tx = 1\r\nsub: y = 2");
    const auto compiled = CompileSource("\tINCLUDE lib.twk : z = 9\n\tw = 3", [&folder](CompileRequest& r) {
        r.fileName = (folder.path() / "main.twk").string();
    });
    EXPECT_EQ(compiled->Error(), "");
    EXPECT_EQ(compiled->Body(), Instructions({"move.l #1,d0", "move.w d0,(__INTEGER_x)", "__LABEL_sub:",
                                              "move.l #2,d0", "move.w d0,(__INTEGER_y)", "move.l #3,d0",
                                              "move.w d0,(__INTEGER_w)"}));
    EXPECT_EQ(compiled->text.data, "__DATASTART:\r\n__DATA_Psub:\r\n");
}

// The error carries the full path of lib.twk and the line inside it, while the message box shows
// only the file name.
TEST(DriverInclude, ErrorsNameTheIncludedFileAndItsLine) {
    ScratchFolder folder;
    WriteFile(folder.path() / "lib.twk", "\tx = 1\n\t5 = 1\n");
    const auto compiled = CompileSource("\ta = 1\n\tINCLUDE lib.twk\n", [&folder](CompileRequest& r) {
        r.fileName = (folder.path() / "main.twk").string();
    });
    ASSERT_EQ(compiled->host.errors.size(), 1u);
    const CompileError& error = compiled->host.errors[0];
    EXPECT_EQ(error.message, "Expecting a variable");
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.sourceFile, (folder.path() / "lib.twk").string());
    EXPECT_EQ(error.boxText, "ERROR:\r\nProgram:lib.twk\r\nLine 2: Expecting a variable");
}

TEST(DriverInclude, TheMainProgramGoesOnWithItsOwnLineNumbers) {
    ScratchFolder folder;
    WriteFile(folder.path() / "lib.twk", "\tx = 1\n\tx = 2\n\tx = 3\n");
    const auto compiled = CompileSource("\tINCLUDE lib.twk\n\ta = 1\n\t5 = 1", [&folder](CompileRequest& r) {
        r.fileName = (folder.path() / "main.twk").string();
    });
    ASSERT_EQ(compiled->host.errors.size(), 1u);
    EXPECT_EQ(compiled->host.errors[0].line, 3);
    EXPECT_EQ(compiled->host.errors[0].sourceFile, (folder.path() / "main.twk").string());
}

TEST(DriverInclude, IncludesCannotBeNested) {
    ScratchFolder folder;
    WriteFile(folder.path() / "lib.twk", "\tINCLUDE other.twk\n");
    WriteFile(folder.path() / "other.twk", "\tx = 1\n");
    const auto compiled = CompileSource("\tINCLUDE lib.twk", [&folder](CompileRequest& r) {
        r.fileName = (folder.path() / "main.twk").string();
    });
    EXPECT_EQ(compiled->Error(), "Include programs cannot be nested into other included programs");
}

// A fixed seed gives the same 200000 bytes on every run, and unsigned overflow wraps by the
// language rules. The result must be consistent: at most one error, and compileFailed set exactly
// when one was reported.
TEST(DriverHostileInput, BinaryGarbageEndsInAnErrorOrAProgram) {
    std::string garbage;
    unsigned seed = 99;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245 + 12345;
        garbage += static_cast<char>((seed >> 16) & 0xFF);
    }
    const auto compiled = CompileSource(garbage);
    EXPECT_LE(compiled->host.errors.size(), 1u);
    EXPECT_EQ(compiled->result.compileFailed, !compiled->host.errors.empty());
}

// A 10 MiB literal must come through the parser and reach the ordinary type check.
TEST(DriverHostileInput, ATenMegabyteLineCompiles) {
    const auto compiled = CompileSource("\tx = " + std::string(10 * 1024 * 1024, '1'));
    EXPECT_EQ(compiled->Error(), "Data Types Do Not Match!");  // a LONG constant for an INTEGER target
}

}  // namespace
}  // namespace tarnwick::compile_test
