// Generated text of the system statements (memory, registers, inline assembly, libraries, CALL,
// sound, the random seed, the trap and the waits) and their messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "compile_fixture.h"
#include "core/paths.h"
#include "core/symbols.h"
#include "scratch_folder.h"
#include "statements/generators.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

struct ErrorCase {
    const char* source;
    const char* message;
};

// Each source is compiled alone as one line, with the optional setup applied first, and its error
// text must match exactly; SCOPED_TRACE makes a failure name the source. An empty setup leaves the
// state as CompileLines builds it.
void ExpectErrors(const std::vector<ErrorCase>& cases, const std::function<void(CompileState&)>& setup = {}) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(CompileLines({c.source}, setup).error, c.message);
    }
}

// CALL points a5 back at the heap base (HEAPSTART plus the word at HEAP_OFFSET) after its
// arguments are pushed and before the jsr, so these two lines sit between the pushes and the call
// in every CALL case.
const std::vector<std::string> kHeapBaseA5 = {"\tmove.l\t#HEAPSTART,a5", "\tadda.w\t(HEAP_OFFSET),a5"};

// --- POKE, MEMCOPY ------------------------------------------------------------------------------

TEST(SystemStatements, PokeWritesEachWidthThroughA4) {
    // The address is evaluated into d0 and moved to a4 before the value is evaluated, and the
    // store width follows the statement: byte for POKE, word for POKEINT, long for POKELONG. For
    // example, &hFF9000 is written in decimal as #16748544.
    ExpectCases({
        {"POKE with an address expression",
         {"\tPOKE base& + 4, 7"},
         {"\tmove.l\t(__LONG_base),d0", "\tadd.l\t#4,d0", "\tmove.l\td0,a4", "\tmove.l\t#7,d0",
          "\tmove.b\td0,(a4)"}},
        {"POKEINT", {"\tPOKEINT &hFF9000, x"},
         {"\tmove.l\t#16748544,d0", "\tmove.l\td0,a4", "\tclr.l\td0", "\tmove.w\t(__INTEGER_x),d0",
          "\tmove.w\td0,(a4)"}},
        {"POKELONG", {"\tPOKELONG a&, 70000"},
         {"\tmove.l\t(__LONG_a),d0", "\tmove.l\td0,a4", "\tmove.l\t#70000,d0", "\tmove.l\td0,(a4)"}},
    });
}

TEST(SystemStatements, PokeMessages) {
    // A missing address and a missing value both report the same lowercase "Missing expression".
    ExpectErrors({
        {"\tPOKE 100, 7", "Expecting an integer data type"},  // the address must be a LONG
        {"\tPOKE", "Missing expression"},
        {"\tPOKELONG a&", "Missing expression"},
    });
}

TEST(SystemStatements, MemCopyComputesTheCountBeforeTheAddresses) {
    // The count goes into d0 first, then the source label into a0 and the destination label into
    // a1, each with the __DATA_P prefix. In the array case the element read uses a0 as its base,
    // so it has to finish before the source is loaded. That read saves d0/d1/d4 around it and
    // returns the element in d2, which is then widened into d0.
    ExpectCases({
        {"constant count",
         {"\tMEMCOPY src, dst, 10"},
         {"\tmove.l\t#10,d0", "\tmove.l\t#__DATA_Psrc,a0", "\tmove.l\t#__DATA_Pdst,a1", "\tjsr\tmem_cpy"}},
        {"an array element count uses a0 before the source is loaded",
         {"\tDIM n(3) AS INTEGER", "\tMEMCOPY src, dst, n(1)"},
         {"\tmovem.l\td0/d1/d4,-(a7)", "\tmove.l\t#1,d0", "\tlsl.w\t#1,d0", "\tmove.l\t#__INTEGER_n,a0",
          "\tclr.l\td2", "\tmove.w\t0(d0.w,a0),d2", "\tmovem.l\t(a7)+,d0/d1/d4", "\tclr.l\td0", "\tmove.w\td2,d0",
          "\tmove.l\t#__DATA_Psrc,a0", "\tmove.l\t#__DATA_Pdst,a1", "\tjsr\tmem_cpy"}},
    });
    // Turns on label prechecking and registers only src and dst, so any other label name in
    // MEMCOPY is rejected.
    const auto checked = [](CompileState& state) {
        state.LabelsPrechecked = true;
        AddLabel(state, "src");
        AddLabel(state, "dst");
    };
    ExpectCases({{"known labels under label checking",
                  {"\tMEMCOPY src, dst, 2"},
                  {"\tmove.l\t#2,d0", "\tmove.l\t#__DATA_Psrc,a0", "\tmove.l\t#__DATA_Pdst,a1", "\tjsr\tmem_cpy"}}},
                checked);
    // Under checking, an unknown name in either label position gives the same message, while a
    // missing count still reports a missing expression.
    ExpectErrors({{"\tMEMCOPY src, nowhere, 2", "Label Does Not Exist"},
                  {"\tMEMCOPY nowhere, dst, 2", "Label Does Not Exist"},
                  {"\tMEMCOPY src, dst", "Missing expression"}},
                 checked);
    // Without checking, an empty source or a missing destination is reported as a missing label
    // rather than a missing expression.
    ExpectErrors({{"\tMEMCOPY , dst, 2", "Label Does Not Exist"}, {"\tMEMCOPY src", "Label Does Not Exist"}});
}

// --- REGMOVE ------------------------------------------------------------------------------------

TEST(SystemStatements, RegMoveBetweenVariablesAndRegisters) {
    // With .L an INTEGER is widened by clearing the register and then moving a word. With .W or .B
    // a LONG is read at +2 or +3, and an INTEGER byte at +1, so only the low part is moved. A .L
    // move from a register into an INTEGER writes only a word, and the register name keeps its
    // letter case (D2, D1).
    ExpectCases({
        {".L INTEGER to a data register widens", {"\tREGMOVE.L x, d3"}, {"\tclr.l\td3", "\tmove.w\t(__INTEGER_x),d3"}},
        {".L LONG to an address register", {"\tREGMOVE.L p&, a0"}, {"\tmove.l\t(__LONG_p),a0"}},
        {".W INTEGER and LONG to a register", {"\tREGMOVE.W x, D2", "\tREGMOVE.W y&, d2"},
         {"\tmove.w\t(__INTEGER_x),D2", "\tmove.w\t(__LONG_y+2),d2"}},
        {".B INTEGER and LONG to a register", {"\tREGMOVE.B x%, d2", "\tREGMOVE.B y&, d2"},
         {"\tmove.b\t(__INTEGER_x+1),d2", "\tmove.b\t(__LONG_y+3),d2"}},
        {".L register to variables", {"\tREGMOVE.L d3, x", "\tREGMOVE.L a0, p&"},
         {"\tmove.w\td3,(__INTEGER_x)", "\tmove.l\ta0,(__LONG_p)"}},
        {".W register to variables", {"\tREGMOVE.W d3, x", "\tREGMOVE.W d3, y&"},
         {"\tmove.w\td3,(__INTEGER_x)", "\tmove.w\td3,(__LONG_y+2)"}},
        {".B register to variables", {"\tREGMOVE.B D1, x", "\tREGMOVE.B d1, y&"},
         {"\tmove.b\tD1,(__INTEGER_x+1)", "\tmove.b\td1,(__LONG_y+3)"}},
    });
}

TEST(SystemStatements, RegMoveConstantsAreWrittenAsTheAssemblerReadsThem) {
    // Registers LIMIT with the value 31 through the parallel name and value lists, so #LIMIT can
    // be looked up.
    const auto withConstant = [](CompileState& state) {
        state.symbols.ConstantNames.Add("LIMIT");
        state.symbols.ConstantValues.push_back(31);
    };
    // Every constant is written as a decimal immediate: &H1F gives 31, &O17 gives 15, and four hex
    // digits are read as a signed word, so &hFFFF gives -1. Five digits stay unsigned, so &hFFFFF
    // gives 1048575. A #name is found whatever its letter case.
    ExpectCases({
        {"decimal", {"\tREGMOVE.W 1000, d1"}, {"\tmove.w\t#1000,d1"}},
        {"negative", {"\tREGMOVE.B -3, d1"}, {"\tmove.b\t#-3,d1"}},
        {"&H hexadecimal", {"\tREGMOVE.L &H1F, d0"}, {"\tmove.l\t#31,d0"}},
        {"&h with four digits is a signed word", {"\tREGMOVE.W &hFFFF, d0"}, {"\tmove.w\t#-1,d0"}},
        {"&h with five digits", {"\tREGMOVE.L &hFFFFF, a1"}, {"\tmove.l\t#1048575,a1"}},
        {"&O octal", {"\tREGMOVE.B &O17, d4"}, {"\tmove.b\t#15,d4"}},
        {"LONG constant into an address register", {"\tREGMOVE.L 70000, a2"}, {"\tmove.l\t#70000,a2"}},
        {"named constant in any letter case", {"\tREGMOVE.L #limit, d0", "\tREGMOVE.B #LIMIT, d7"},
         {"\tmove.l\t#31,d0", "\tmove.b\t#31,d7"}},
    },
                withConstant);
}

TEST(SystemStatements, RegMoveDeclaresItsVariables) {
    compile_test::CaptureFixture compiler;
    // An unknown name is declared when used: fresh, with no suffix, becomes an INTEGER, and big&
    // becomes a LONG.
    compiler.Compile({"\tREGMOVE.L d0, fresh", "\tREGMOVE.W big&, d1"});
    EXPECT_EQ(compiler.Result().error, "");
    const CompileState& state = compiler.state;
    // Three entries means entry 0 plus the two new names, appended in order of use with sizes 2
    // for INTEGER and 4 for LONG.
    ASSERT_EQ(state.symbols.VariableNames.size(), 3u);
    EXPECT_EQ(state.symbols.VariableNames[1], "__INTEGER_fresh");
    EXPECT_EQ(state.symbols.VariableSizes[1], 2);
    EXPECT_EQ(state.symbols.VariableNames[2], "__LONG_big");
    EXPECT_EQ(state.symbols.VariableSizes[2], 4);
}

TEST(SystemStatements, RegMoveMessages) {
    // The text is compared exactly, including the capital E of "Missing Expression" here. d8, r1
    // or a missing register cannot be identified. An INTEGER may not go into an address register
    // with .L. With .W or .B an address register is refused in either direction, even with a
    // constant source. Strings, constants and array elements are refused as destinations, and
    // strings as sources. An unknown #name reports a two-line message joined by CR LF.
    ExpectErrors({
        {"\tREGMOVE.L", "Missing Expression"},
        {"\tREGMOVE.L d0", "Missing Expression"},
        {"\tREGMOVE.L d0,", "Missing Expression"},
        {"\tREGMOVE.L x, d8", "Cannot identify the register!"},
        {"\tREGMOVE.L x", "Cannot identify the register!"},
        {"\tREGMOVE.W x, r1", "Cannot identify the register!"},
        {"\tREGMOVE.L x, a0", "Cannot move integers into address registers!"},
        {"\tREGMOVE.W a1, x", "Cannot move address registers using word lengthed varaibles!"},
        {"\tREGMOVE.W x, A1", "Cannot move address registers using word lengthed varaibles!"},
        {"\tREGMOVE.B a0, x", "Cannot move address registers using byte lengthed varaibles!"},
        {"\tREGMOVE.B 5, a3", "Cannot move address registers using byte lengthed varaibles!"},
        {"\tREGMOVE.L d0, s$", "'RegMove Variable,Register' cannot be used with this variable type"},
        {"\tREGMOVE.L d0, 5", "'RegMove Variable,Register' cannot be used with this variable type"},
        {"\tREGMOVE.W d0, t(1)", "'RegMove Variable,Register' cannot be used with this variable type"},
        {"\tREGMOVE.L s$, d0", "'RegMove Variable/Constant,Register' cannot be used with this variable type"},
        {"\tREGMOVE.B \"A\", d0", "'RegMove Variable/Constant,Register' cannot be used with this variable type"},
        {"\tREGMOVE.L #NOPE, d0", "Cannot find constant name!\r\nConstant MUST be defined before it is used"},
    });
}

// --- ASM lines, CALL ----------------------------------------------------------------------------

TEST(SystemStatements, AsmLineWritesTheTextAsWritten) {
    // The quoted text is written after a tab exactly as given, inner quotes included, and a colon
    // after the string starts the next statement.
    ExpectCases({
        {"plain", {"\tASM \"move.w d0,d1\""}, {"\tmove.w d0,d1"}},
        {"quotes stay quotes", {"\tASM \"move.b #'A',d0\""}, {"\tmove.b #'A',d0"}},
        {"next statement on the line", {"\tASM \"nop\" : CLS"}, {"\tnop", "\tjsr\tscreen_cls"}},
    });
    // Only a string constant is accepted, so a bare word or a number is refused.
    ExpectErrors({{"\tASM nop", "Assembly Statement must be a String Constant"},
                  {"\tASM 5", "Assembly Statement must be a String Constant"}});
}

TEST(SystemStatements, CallAppendsEveryArgumentAndCallsFromTheHeapBase) {
    // Each argument is pushed to the heap as a long through (a5)+, with an INTEGER first widened
    // by clr.l. A string goes through push_string and is then followed by allign_heap. An empty
    // argument between commas pushes nothing.
    ExpectCases({
        {"constant and string",
         {"\tCALL myroutine, 5, \"AB\""},
         Join({{"\tmove.l\t#5,d0", "\tmove.l\td0,(a5)+", "\tmove.l\t#__DATA_0,a0", "\tjsr\tpush_string",
                "\tjsr\tallign_heap"},
               kHeapBaseA5,
               {"\tjsr\tmyroutine"}})},
        {"INTEGER and LONG both as longs, empty arguments skipped",
         {"\tCALL Sum, x,, y&"},
         Join({{"\tclr.l\td0", "\tmove.w\t(__INTEGER_x),d0", "\tmove.l\td0,(a5)+", "\tmove.l\t(__LONG_y),d0",
                "\tmove.l\td0,(a5)+"},
               kHeapBaseA5,
               {"\tjsr\tSum"}})},
        {"no arguments", {"\tCALL setup"}, Join({kHeapBaseA5, {"\tjsr\tsetup"}})},
    });
    // Both a missing name and a leading comma report a missing call name.
    ExpectErrors({{"\tCALL", "Missing Call Name"}, {"\tCALL , 5", "Missing Call Name"}});
}

// --- PSG, RANDOMIZE, TRAPCPU, waits --------------------------------------------------------------

TEST(SystemStatements, SoundTrapAndWaits) {
    // PSG and PSGVOL put the first argument's low byte in d7 and the second argument in d0 before
    // the call. TRAPCPU writes trap #0 followed by a dc.l of its own source line; the empty second
    // line still counts, so the third line gives 3.
    ExpectCases({
        {"PSG", {"\tPSG 0, 254"},
         {"\tmove.l\t#0,d0", "\tmove.b\td0,d7", "\tmove.l\t#254,d0", "\tjsr\tpsg_sound"}},
        {"PSGVOL", {"\tPSGVOL ch, v&"},
         {"\tclr.l\td0", "\tmove.w\t(__INTEGER_ch),d0", "\tmove.b\td0,d7", "\tmove.l\t(__LONG_v),d0",
          "\tjsr\tpsg_volume"}},
        {"TRAPCPU stores its line number", {"\tCLS", "", "\tTRAPCPU"}, {"\tjsr\tscreen_cls", "\ttrap\t#0", "\tdc.l\t3"}},
        {"HALT, VALT, DALT", {"\tHALT : VALT : DALT"},
         {"\tjsr\twait_hblank", "\tjsr\twait_vblank", "\tjsr\twait_activedisplay"}},
    });
}

TEST(SystemStatements, RandomizeSeeds) {
    // With no seed, or with TIMER, the long read from ($C00006) becomes the seed in d0.
    const std::vector<std::string> timer = {"\tmove.l\t($C00006),d0", "\tjsr\tRandomSeed"};
    // An explicit seed goes into d0, and d1 is set to zero before RandomSeed. A lone comma is
    // treated like no argument.
    ExpectCases({
        {"alone", {"\tRANDOMIZE"}, timer},
        {"TIMER in any letter case", {"\tRANDOMIZE TIMER", "\tRANDOMIZE Timer"}, Join({timer, timer})},
        {"empty argument", {"\tRANDOMIZE ,"}, timer},
        {"a seed clears the second seed word", {"\tRANDOMIZE 5"},
         {"\tmove.l\t#5,d0", "\tmoveq\t#0,d1", "\tjsr\tRandomSeed"}},
        {"a LONG seed", {"\tRANDOMIZE s&"}, {"\tmove.l\t(__LONG_s),d0", "\tmoveq\t#0,d1", "\tjsr\tRandomSeed"}},
    });
    // A string variable or a string constant as the seed is refused.
    ExpectErrors({{"\tRANDOMIZE a$", "1st Argument Has to be an integer or long"},
                  {"\tRANDOMIZE \"x\"", "1st Argument Has to be an integer or long"}});
}

// --- whole programs: ASM blocks, LIBRARY, INCASM -------------------------------------------------


// The lines of basic.s from the end loop up to the variables: the collected library text.
std::vector<std::string> AfterEndLoop(const compile_test::Compilation& compilation) {
    // Collects lines from the "forever:" line onward, dropping empty lines, and stops at the first
    // line holding "\tEQU\t". The break comes before the push, so that EQU line is left out; if no
    // "forever:" line exists, the result is empty.
    const std::vector<std::string> code = compilation.Code();
    std::vector<std::string> tail;
    bool inside = false;
    for (const std::string& line : code) {
        if (line == "forever:") inside = true;
        if (inside && line.find("\tEQU\t") != std::string::npos) break;
        if (inside && !line.empty()) tail.push_back(line);
    }
    return tail;
}

TEST(SystemStatements, AsmBlockEndsAtEndAsmWrittenAnyWay) {
    // The end line may be indented or not, use any letter case, have spaces or tabs between or
    // inside the words, or carry trailing blanks; each form ends the block. The block lines are
    // written verbatim after an __INDEPLABEL0 label, and the end line itself is not written.
    for (const char* ending : {"\tENDASM", "ENDASM", "  end asm", "\tEnd\tAsm  ", "E N D A S M"}) {
        SCOPED_TRACE(ending);
        const auto c = CompileSource(std::string("\tASM\n  move.w d0,d1\nlbl:\tnop\n") + ending + "\n\tCLS\n");
        EXPECT_EQ(c->Error(), "");
        EXPECT_EQ(c->Body(), (std::vector<std::string>{"__INDEPLABEL0:", "  move.w d0,d1", "lbl:\tnop",
                                                       "\tjsr\tscreen_cls"}));
    }
}

TEST(SystemStatements, AsmBlockWithoutEndAsmRunsToTheEndOfTheSource) {
    // With no end line, every line after ASM, including rts, is taken as assembly.
    const auto c = CompileSource("\tCLS\n\tASM\n\tnop\n\n\trts");
    EXPECT_EQ(c->Error(), "");
    EXPECT_EQ(c->Body(), (std::vector<std::string>{"\tjsr\tscreen_cls", "__INDEPLABEL0:", "\tnop", "\trts"}));
}

TEST(SystemStatements, AsmBlockLinesAreCompiledLines) {
    // Line 1 opens the block, lines 2-25 are assembly, 26 ends it; TRAPCPU on line 27 and an
    // error on line 28 name their own lines, and the status counts the block lines.
    std::string source = "\tASM\n";
    for (int i = 0; i < 24; ++i) source += "\tnop\n";
    source += "\tENDASM\n\tTRAPCPU\n\tPRINT (1\n";
    const auto c = CompileSource(source);
    EXPECT_EQ(c->Error(), "Extra ('s");
    ASSERT_EQ(c->host.errors.size(), 1u);
    EXPECT_EQ(c->host.errors[0].line, 28);
    EXPECT_EQ(c->host.statuses.front(), "Compiling Line 20");

    const auto traps = CompileSource(source.substr(0, source.rfind("\tPRINT")));
    EXPECT_EQ(traps->Body().back(), "\tdc.l\t27");
}

TEST(SystemStatements, AsmBlockLineIsTheCurrentLineWhileItIsEmitted) {
    // Whatever records where generated text came from reads LineNumber / CurrentLine when the
    // text is appended: after each block line they must name that line.
    CompileState state;
    compile_test::RecordingHost host;
    state.Host = &host;
    // Only three lines are counted, and the extra empty entry lies past SourceLineCount.
    // LineNumber 1 is the ASM line, and the token positions are reset as if that line had just
    // been read.
    state.source.SourceLines = {"\tASM", "\tbogus d0", "\tENDASM", ""};
    state.source.SourceLineCount = 3;
    state.source.LineNumber = 1;
    state.line.LastToken = -1;
    state.line.TokenIndex = 0;
    std::vector<std::pair<std::int32_t, std::string>> seen;
    // Emit through the generator one block line at a time by stopping the source after it.
    for (std::int32_t end = 2; end <= 3; ++end) {
        // Each pass restarts at the ASM line with an empty buffer. An end of 2 stops after the
        // first block line, and an end of 3 runs through the ENDASM line.
        state.output.CodeBuffer.clear();
        state.source.LineNumber = 1;
        state.source.SourceLineCount = end;
        GenerateAsm(state);
        seen.emplace_back(state.source.LineNumber, state.source.CurrentLine);
    }
    EXPECT_EQ(seen[0], (std::pair<std::int32_t, std::string>{2, "\tbogus d0"}));
    EXPECT_EQ(seen[1], (std::pair<std::int32_t, std::string>{3, "\tENDASM"}));
}

TEST(SystemStatements, LabelCheckSkipsAsmBlocks) {
    // Assembly labels are not BASIC labels: the same local label in two blocks, a label named
    // like a BASIC one and a line the BASIC reader could not read pass the label pre-pass.
    const std::string source =
        "start:\n\tASM\n@loop:\tdbra d0,@loop\ndone:\n\tnop\t; wait (a cycle\n\tENDASM\n"
        "\tASM\n@loop:\tdbra d1,@loop\n\tENDASM\ndone:\n\tGOTO start\n";
    // The labelCheck override turns on the label pre-pass. The source has @loop in two blocks and
    // done: both inside a block and as a BASIC label after it, and none of these may count as a
    // clash.
    const auto c = CompileSource(source, [](CompileRequest& request) { request.overrides.labelCheck = true; });
    EXPECT_EQ(c->Error(), "");
}

class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The library folder name contains a blank, which the include lines and messages below
        // must cope with.
        fs::create_directories(library_ / "");
        fs::create_directories(sources_);
    }
    // Writes the source to main.twk in the src folder and compiles it with that file name and the
    // library folder, so names in LIBRARY and INCASM lines are found relative to those folders.
    std::unique_ptr<compile_test::Compilation> Compile(const std::string& source) {
        WriteFileText(sources_ / "main.twk", source);
        return CompileSource(source, [this](CompileRequest& request) {
            request.fileName = (sources_ / "main.twk").string();
            request.libraryFolder = library_;
        });
    }
    // scratch_ is declared before the two paths, so it is built before they are derived from its
    // path.
    ScratchFolder scratch_;
    fs::path library_ = scratch_.path() / "lib folder";
    fs::path sources_ = scratch_.path() / "src";
};

TEST_F(LibraryFiles, LabelCheckSkipsAsmBlocksOfIncludedFiles) {
    // The label pre-pass reads included files too: their assembly lines are not BASIC labels,
    // while a BASIC label after the block still counts.
    WriteFileText(sources_ / "inc.twk",
                  "\tASM\n@loop:\tdbra d0,@loop\ndone:\n\tENDASM\n\tASM\n@loop:\tdbra d1,@loop\n\tENDASM\n"
                  "after:\n\tRETURN\n");
    WriteFileText(sources_ / "main.twk", "");
    // GOSUB targets the label "after", which exists only in the included file after its two
    // blocks, so the pre-pass must still find BASIC labels there.
    const std::string source = "\tGOSUB after\n\tEND\n\tINCLUDE inc.twk\n";
    const auto c = CompileSource(source, [this](CompileRequest& request) {
        request.fileName = (sources_ / "main.twk").string();
        request.overrides.labelCheck = true;
    });
    EXPECT_EQ(c->Error(), "");
}

TEST_F(LibraryFiles, LibraryAndAsmBlocksAreNumberedTogetherAfterTheProgram) {
    WriteFileText(library_ / "a.s", "a_routine:\trts\n");
    WriteFileText(library_ / "b.s", "b_routine:\trts\n");
    // LIBRARY names may be quoted or not. The two libraries and the ASM block take __INDEPLABEL
    // numbers in source order (0, 1, 2), but only the block stays in the body.
    const auto c = Compile("\tLIBRARY a.s\n\tASM\n\tnop\n\tENDASM\n\tLIBRARY \"b.s\"\n\tCLS\n");
    ASSERT_EQ(c->Error(), "");
    EXPECT_EQ(c->Body(), (std::vector<std::string>{"__INDEPLABEL1:", "\tnop", "\tjsr\tscreen_cls"}));
    const std::string folder = library_.string();
    // The library text goes after the end loop as include lines with the path quoted, since the
    // folder name has a blank, and it closes with EVEN.
    EXPECT_EQ(AfterEndLoop(*c), (std::vector<std::string>{"forever:", "\tbra\tforever", "__INDEPLABEL0:",
                                                           "\tinclude\t\"" + folder + "/a.s\"", "__INDEPLABEL2:",
                                                           "\tinclude\t\"" + folder + "/b.s\"", "\tEVEN"}));
}

TEST_F(LibraryFiles, IncAsmIncludesTheFileBesideTheSource) {
    WriteFileText(sources_ / "routines.s", "r:\trts\n");
    // INCASM takes the file from the source's own folder, writes no label before it and leaves
    // this path unquoted because it has no blank.
    const auto c = Compile("\tINCASM routines.s\n\tCLS\n");
    ASSERT_EQ(c->Error(), "");
    EXPECT_EQ(AfterEndLoop(*c), (std::vector<std::string>{"forever:", "\tbra\tforever",
                                                           "\tinclude\t" + (sources_ / "routines.s").string(),
                                                           "\tEVEN"}));
}

TEST_F(LibraryFiles, MissingFilesAreNamedWithTheirPath) {
    // LIBRARY names the library folder plus "/nope.s". INCASM uses a two-line message with CR LF,
    // and with no name it reports the source folder with a trailing slash.
    EXPECT_EQ(Compile("\tLIBRARY nope.s\n")->Error(), "Library File not Found: " + library_.string() + "/nope.s");
    EXPECT_EQ(Compile("\tINCASM nope.s\n")->Error(), "Cannot Find File!\r\n" + (sources_ / "nope.s").string());
    EXPECT_EQ(Compile("\tINCASM\n")->Error(), "Cannot Find File!\r\n" + sources_.string() + "/");
}

TEST_F(LibraryFiles, ErrorInAnIncludedAssemblyFileNamesThatFileAndLine) {
    // The include line lets the bundled assembler find the file from any work folder, and its
    // error names the file's own path and line.
    WriteFileText(sources_ / "bad.s", "bad_routine:\n\tmove.l\t(a5),d0\n\tbogus\td0\n\trts\n");
    WriteFileText(library_ / "worse.s", "worse_routine:\n\tmovv.l\td0,d1\n\trts\n");
    const std::string assembler = std::string(TARNWICK_BIN_DIR) + "/snasm68k";
    for (const auto& [source, file, line] :
         {std::tuple{"\tCALL bad_routine, 5\n\tINCASM bad.s\n", sources_ / "bad.s", 3},
          std::tuple{"\tLIBRARY worse.s\n", library_ / "worse.s", 2}}) {
        SCOPED_TRACE(source);
        WriteFileText(sources_ / "main.twk", source);
        const auto c = CompileSource(
            source,
            [&](CompileRequest& request) {
                request.fileName = (sources_ / "main.twk").string();
                request.libraryFolder = library_;
                request.assemblerPath = assembler;
            },
            CompileStop::Normal);
        EXPECT_FALSE(c->result.compileSucceeded);
        // Backslash-escapes every regex metacharacter in the path so the path matches literally.
        const std::string path = std::regex_replace(file.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        // "FILE(LINE) : Error : ..." as the assembler writes it, or "FILE:LINE: error: ..."
        const std::regex named(path + R"((\()" + std::to_string(line) + R"(\) : Error|:)" + std::to_string(line) +
                               R"(: error))");
        EXPECT_TRUE(std::regex_search(c->result.assemblerOutput, named)) << c->result.assemblerOutput;
    }
}

// An assembler error in a line of an ASM block is shown at the BASIC line the block line came
// from. The block generator makes each block line the current line while it is emitted (see
// AsmBlockLineIsTheCurrentLineWhileItIsEmitted); reporting assembler errors at the current line
// of the generated text is the job of the line map of basic.s, which this test waits for.
TEST_F(LibraryFiles, AssemblyErrorInAnAsmBlockIsReportedAtTheBasicLine) {
    const std::string source = "\tCLS\n\tASM\n\tmove.w d0,d1\n\tbogus d0\n\tENDASM\n";
    WriteFileText(sources_ / "main.twk", source);
    const auto c = CompileSource(
        source,
        [&](CompileRequest& request) {
            request.fileName = (sources_ / "main.twk").string();
            request.assemblerPath = std::string(TARNWICK_BIN_DIR) + "/snasm68k";
        },
        CompileStop::Normal);
    ASSERT_EQ(c->host.errors.size(), 1u) << c->result.assemblerOutput;
    EXPECT_EQ(c->host.errors[0].sourceFile, (sources_ / "main.twk").string());
    EXPECT_EQ(c->host.errors[0].line, 4);
    EXPECT_NE(c->host.errors[0].message.find("bogus"), std::string::npos) << c->host.errors[0].message;
}

TEST(SystemStatements, LibraryFolderFallsBackToTheUserDataFolder) {
    // The test expects the user data folder, so it is skipped when a slibrary folder beside the
    // application would be found instead.
    if (fs::is_directory(ApplicationDirectory() / "slibrary")) GTEST_SKIP() << "a slibrary folder stands beside the tests";
    ScratchFolder data;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string savedValue = saved ? saved : "";
    // XDG_DATA_HOME is pointed at a scratch folder and restored, or removed, before any
    // expectation runs, so a failure cannot leave it changed.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const std::string folder = LibraryFolder();
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // The folder is the data home plus tarnwick/slibrary with a trailing slash, and it must exist
    // after the call.
    EXPECT_EQ(folder, (data.path() / "tarnwick" / "slibrary").string() + "/");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(SystemStatements, AssemblerPathsWithBlanksAreQuoted) {
    // A path is wrapped in double quotes only when it holds a blank or a tab; otherwise it is
    // returned unchanged.
    EXPECT_EQ(AssemblerPathText("/home/me/lib/a.s"), "/home/me/lib/a.s");
    EXPECT_EQ(AssemblerPathText("/home/me/my games/a.s"), "\"/home/me/my games/a.s\"");
    EXPECT_EQ(AssemblerPathText("/home/me/tab\tname.s"), "\"/home/me/tab\tname.s\"");
}

}  // namespace
}  // namespace tarnwick::compile_test
