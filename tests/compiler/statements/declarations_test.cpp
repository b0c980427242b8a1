// DIM, FAKE and OPTION: the variable table, the data-file equates and the option values.
#include <gtest/gtest.h>

#include "core/symbols.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {


// The source lines are compiled together; symbol is the prefixed name in the variable table and
// size is its expected size in bytes.
struct SizeCase {
    std::vector<std::string> source;
    std::string symbol;
    std::int32_t size;
};

// Index 0 is the empty placeholder entry, so it is treated as "not found". Returning -1 then fails
// every case, since no expected size equals it.
std::int32_t SizeOf(const CompileState& state, const std::string& symbol) {
    const std::size_t index = state.symbols.VariableNames.IndexOf(symbol);
    return index == 0 ? -1 : state.symbols.VariableSizes[index];
}

// Strings round up to an even size. STRING * 10 and * 11 both reserve 12, while OPTION STRINGSIZE
// 33 gives 34 and 64 stays 64. An assigned t$ takes the STRINGSIZE too. An array bound counts from
// 0: a(9) holds 10 elements, so 40 bytes for LONG and 20 for INTEGER. #TOP = 4 gives 5 × 2 = 10.
// FAKE declares its v& as a 4-byte long.
TEST(Declarations, DimReservesTheDeclaredSize) {
    const std::vector<SizeCase> cases = {
        {{"\tDIM n AS INTEGER"}, "__INTEGER_n", 2},
        {{"\tDIM n AS long"}, "__LONG_n", 4},
        {{"\tDIM s AS STRING"}, "__STRING_s", 128},
        {{"\tDIM s$ AS STRING * 10"}, "__STRING_s", 12},
        {{"\tDIM s AS STRING*11"}, "__STRING_s", 12},
        {{"\tOPTION STRINGSIZE 64", "\tDIM s AS STRING"}, "__STRING_s", 64},
        {{"\tOPTION STRINGSIZE 33", "\tDIM s AS STRING"}, "__STRING_s", 34},
        {{"\tOPTION STRINGSIZE 33", "\tt$ = \"a\""}, "__STRING_t", 34},
        {{"\tDIM a(9) AS LONG"}, "__LONG_a", 40},
        {{"\tDIM a(9) AS INTEGER"}, "__INTEGER_a", 20},
        {{"\tCONST #TOP = 4", "\tDIM a(#TOP) AS INTEGER"}, "__INTEGER_a", 10},
        {{"\tFAKE lbl, v&"}, "__LONG_v", 4},
    };
    for (const SizeCase& c : cases) {
        // The trace shows the last line, which is the one each case is about.
        SCOPED_TRACE(c.source.back());
        CaptureFixture compiler;
        compiler.Compile(c.source);
        EXPECT_EQ(compiler.Result().error, "");
        EXPECT_EQ(SizeOf(compiler.state, c.symbol), c.size);
    }
}

// Each type has its own prefix, so one name can exist once as an integer, once as a long and once
// as a string without "Variable Already Exists!".
TEST(Declarations, TheSameNameMayBeDeclaredOncePerType) {
    CaptureFixture compiler;
    compiler.Compile({"\tDIM x AS INTEGER", "\tDIM x AS LONG", "\tDIM x AS STRING"});
    EXPECT_EQ(compiler.Result().error, "");
    EXPECT_EQ(compiler.state.symbols.VariableNames.Entries(),
              (std::vector<std::string>{"", "__INTEGER_x", "__LONG_x", "__STRING_x"}));
}

// Each FAKE writes __LABEL_ and __DATA_P equates with the same value. A hex constant is written in
// decimal (&hFF0000 is 16711680). An element is the base plus element size times index: arr(2)
// gives +2*2 and big&(2) gives +4*2. The undimensioned n and name$ still resolve to prefixed
// names.
TEST(Declarations, FakeWritesTwoEquates) {
    const auto out = CompileLines({"\tDIM arr(3) AS INTEGER", "\tDIM big(3) AS LONG", "\tFAKE tbl, &hFF0000",
                                   "\tFAKE cnt, n", "\tFAKE el, arr(2)", "\tFAKE bl, big&(2)", "\tFAKE s, name$"});
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.data, (std::vector<std::string>{
                            "__LABEL_tbl\t=\t16711680", "__DATA_Ptbl\t=\t16711680", "__LABEL_cnt\t=\t__INTEGER_n",
                            "__DATA_Pcnt\t=\t__INTEGER_n", "__LABEL_el\t=\t__INTEGER_arr+2*2",
                            "__DATA_Pel\t=\t__INTEGER_arr+2*2", "__LABEL_bl\t=\t__LONG_big+4*2",
                            "__DATA_Pbl\t=\t__LONG_big+4*2", "__LABEL_s\t=\t__STRING_name",
                            "__DATA_Ps\t=\t__STRING_name"}));
    EXPECT_TRUE(out.code.empty());
}

// With labels prechecked, FAKE has put tbl in the label table, so RESTORE tbl finds it and tbl is
// no longer new.
TEST(Declarations, FakeAddsItsLabel) {
    CaptureFixture compiler;
    compiler.state.LabelsPrechecked = true;
    compiler.Compile({"\tFAKE tbl, 100", "\tRESTORE tbl"});
    EXPECT_EQ(compiler.Result().error, "");
    EXPECT_FALSE(IsNewLabel(compiler.state, "tbl"));
}

// The title is stored with a ": " prefix and STRINGSIZE as text. Lower-case keywords are accepted.
// EXTERNALSRAM with no arguments sets $200000, 16384 bytes and BOTH, and REORGVARS sets the
// variable base.
TEST(Declarations, OptionsSetTheProgramValues) {
    CaptureFixture compiler;
    compiler.Compile({"\tOPTION TITLE \"Run\"", "\tOPTION STRINGSIZE 64", "\toption varcaseoff",
                      "\tOPTION EXTERNALSRAM", "\tOPTION REORGVARS &hFF1000"});
    ASSERT_EQ(compiler.Result().error, "");
    const ProgramOptions& s = compiler.state.Options;
    EXPECT_EQ(s.ProgramTitle, ": Run");
    EXPECT_EQ(s.StringSize, "64");
    EXPECT_TRUE(s.VarCaseOff);
    EXPECT_TRUE(s.ExternalSram);
    EXPECT_EQ(s.SramAddress, 0x200000u);
    EXPECT_EQ(s.SramSize, 16384u);
    EXPECT_EQ(s.SramMode, "BOTH");
    EXPECT_EQ(s.VariableBase, 0xFF1000u);
}

// The apostrophe stays as it is, unlike in DATA strings, where it becomes byte 39.
TEST(Declarations, TitleKeepsItsApostrophe) {
    CaptureFixture compiler;
    compiler.Compile({"\tOPTION TITLE \"Tom's Quest\""});
    EXPECT_EQ(compiler.state.Options.ProgramTitle, ": Tom's Quest");
}

// The mode is stored upper-case, so odd becomes ODD. The word FAST leaves BOTH with no error, and
// empty arguments keep their defaults.
TEST(Declarations, ExternalSramArguments) {
    CaptureFixture compiler;
    compiler.Compile({"\tOPTION EXTERNALSRAM &h200001, 8192, odd"});
    ASSERT_EQ(compiler.Result().error, "");
    EXPECT_EQ(compiler.state.Options.SramAddress, 0x200001u);
    EXPECT_EQ(compiler.state.Options.SramSize, 8192u);
    EXPECT_EQ(compiler.state.Options.SramMode, "ODD");
    CaptureFixture other;
    other.Compile({"\tOPTION EXTERNALSRAM , , FAST"});
    ASSERT_EQ(other.Result().error, "");
    EXPECT_EQ(other.state.Options.SramMode, "BOTH");
    EXPECT_EQ(other.state.Options.SramAddress, 0x200000u);
    EXPECT_EQ(other.state.Options.SramSize, 16384u);
    // An empty address keeps the default and the next argument is still the size.
    CaptureFixture sizeOnly;
    sizeOnly.Compile({"\tOPTION EXTERNALSRAM , 8192, even"});
    ASSERT_EQ(sizeOnly.Result().error, "");
    EXPECT_EQ(sizeOnly.state.Options.SramAddress, 0x200000u);
    EXPECT_EQ(sizeOnly.state.Options.SramSize, 8192u);
    EXPECT_EQ(sizeOnly.state.Options.SramMode, "EVEN");
}

// The last target option wins, so SEGACD followed by CARTRIDGE ends as Cartridge. RowOf maps each
// target to its file extension. REORGCODE is accepted here only after SEGACDPROGRAM.
TEST(Declarations, TargetOptions) {
    struct TargetCase {
        std::vector<std::string> source;
        Target target;
        std::string extension;
    };
    const std::vector<TargetCase> cases = {
        {{"\tOPTION SEGACD"}, Target::BootCD, ".iso"},
        {{"\tOPTION SEGACDPROGRAM", "\tOPTION REORGCODE &h10000"}, Target::CDProgram, ".scd"},
        {{"\tOPTION SEGACD", "\tOPTION DEDICATEDSEGACD", "\tOPTION CARTRIDGE"}, Target::Cartridge, ".bin"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.source.back());
        CaptureFixture compiler;
        compiler.Compile(c.source);
        ASSERT_EQ(compiler.Result().error, "");
        EXPECT_EQ(compiler.state.Options.OutputTarget, c.target);
        EXPECT_EQ(RowOf(compiler.state.Options.OutputTarget).extension, c.extension);
    }
    CaptureFixture program;
    program.Compile({"\tOPTION SEGACDPROGRAM", "\tOPTION REORGCODE &h10000"});
    EXPECT_EQ(program.state.Options.CodeOrigin, 0x10000u);
}

// Unlike the data tests, a case may need several lines; the message belongs to the last one.
struct ErrorCase {
    std::vector<std::string> source;
    std::string message;
};

// x and x% both name __INTEGER_x, so the second DIM clashes. An array redeclared with another
// bound clashes too. REORGCODE needs SEGACDPROGRAM, and SEGACD alone is not enough. REORGVARS must
// be even.
TEST(Declarations, ReportTheirMessages) {
    const std::vector<ErrorCase> cases = {
        {{"\tDIM"}, "Missing variable name in Dim"},
        {{"\tDIM s AS STRING*0"}, "Invalid Size"},
        {{"\tDIM a(9) AS STRING"}, "Cannot identify variable type!"},
        {{"\tDIM x AS BYTE"}, "Cannot Identify Data Type!"},
        {{"\tDIM x AS INTEGER", "\tDIM x% AS INTEGER"}, "Variable Already Exists!"},
        {{"\tDIM a(2) AS LONG", "\tDIM a(5) AS LONG"}, "Variable Already Exists!"},
        {{"\tFAKE"}, "Missing Fake Data Label Name"},
        {{"\tFAKE lbl"}, "Missing Variable"},
        {{"\tFAKE lbl, arr(1)"}, "Arrays have to be predimensioned!"},
        {{"\tFAKE lbl, \"text\""}, "Expecting a variable, or a long constant"},
        {{"\tOPTION DEDICATEDSEGACD"}, "Program has to be compiled under Sega CD options"},
        {{"\tOPTION TITLE Run"}, "Title has to be a string constant"},
        {{"\tOPTION STRINGSIZE n"}, "Value has to be an integer/long constant"},
        {{"\tOPTION STRINGSIZE 0"}, "Size value must be greater than 0"},
        {{"\tOPTION EXTERNALSRAM where"}, "<ADDRESS> must be a long constant"},
        {{"\tOPTION EXTERNALSRAM &h200000, big"}, "<SIZE> must be an integer/long constant"},
        {{"\tOPTION REORGVARS here"}, "Value has to be an integer/long constant"},
        {{"\tOPTION REORGVARS &hFF0101"}, "Address has to be even"},
        {{"\tOPTION REORGCODE &h10000"}, "Program has to be compiled as a Sega CD Program!"},
        {{"\tOPTION SEGACD", "\tOPTION REORGCODE &h10000"}, "Program has to be compiled as a Sega CD Program!"},
        {{"\tOPTION TURBO"}, "Option cannot be identified"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source.back());
        EXPECT_EQ(CompileLines(c.source).error, c.message);
    }
}

// CdCommandsUsed blocks switching to a cartridge but still allows SEGACD. AddScdUsed blocks
// SEGACDPROGRAM.
TEST(Declarations, TargetSwitchesRefusedAfterCdStatements) {
    auto cdUsed = [](CompileState& state) { state.CdCommandsUsed = true; };
    EXPECT_EQ(CompileLines({"\tOPTION CARTRIDGE"}, cdUsed).error,
              "Cannot switch targets once Sega CD commands are used!");
    EXPECT_EQ(CompileLines({"\tOPTION SEGACD"}, cdUsed).error, "");
    auto addScdUsed = [](CompileState& state) { state.AddScdUsed = true; };
    EXPECT_EQ(CompileLines({"\tOPTION SEGACDPROGRAM"}, addScdUsed).error,
              "Cannot switch targets once AddSCD command is used");
}

// Once labels are prechecked, a FAKE name already in the label table is refused.
TEST(Declarations, FakeLabelCollidesWithALineLabelWhenLabelsAreChecked) {
    const auto out = CompileLines({"\tFAKE here, 5"}, [](CompileState& state) {
        state.LabelsPrechecked = true;
        state.symbols.LabelTable.Add("here");
    });
    EXPECT_EQ(out.error, "Label Name Already Exists");
}

}  // namespace
}  // namespace tarnwick::compile_test
