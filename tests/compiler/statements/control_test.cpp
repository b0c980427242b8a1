// Generated text of the control-flow statements, their block labels and their messages.
#include <gtest/gtest.h>

#include "statements/generators.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {


// Loads and tests of the conditions used below.
const std::vector<std::string> kTestA = {"\tclr.l\td0", "\tmove.w\t(__INTEGER_a),d0", "\ttst.l\td0"};
// Each condition on a plain integer variable zero-extends the word into d0 and then tests the
// whole long.
const std::vector<std::string> kTestB = {"\tclr.l\td0", "\tmove.w\t(__INTEGER_b),d0", "\ttst.l\td0"};
const std::vector<std::string> kTestC = {"\tclr.l\td0", "\tmove.w\t(__INTEGER_c),d0", "\ttst.l\td0"};

// The loop opens with __WHILE_JUMP_n, puts the test after __WHILE_JUMP3_n at the bottom and
// branches back while it holds; __WHILE_JUMP2_n follows the loop. A constant 1 gives an
// unconditional bra with no test. A comparison sets a byte with shi and tests only that byte.
// Nested loops are numbered as they open (outer 0, inner 1), and the inner one closes first.
TEST(ControlStatements, WhileLoops) {
    ExpectCases({
        {"endless loop has no test",
         {"\tWHILE 1", "\tWEND"},
         {"__WHILE_JUMP_0", "__WHILE_JUMP3_0:", "\tbra\t__WHILE_JUMP_0", "__WHILE_JUMP2_0:"}},
        {"whole-value condition tested at the bottom",
         {"\tWHILE a", "\tCLS", "\tWEND"},
         Join({{"__WHILE_JUMP_0", "\tjsr\tscreen_cls", "__WHILE_JUMP3_0:"},
               kTestA,
               {"\tbne\t__WHILE_JUMP_0", "__WHILE_JUMP2_0:"}})},
        {"comparison tested as a byte",
         {"\tWHILE a<10", "\tWEND"},
         {"__WHILE_JUMP_0", "__WHILE_JUMP3_0:", "\tclr.l\td0", "\tmove.w\t(__INTEGER_a),d0", "\tmove.l\td0,d1",
          "\tmove.l\t#10,d0", "\tcmp.w\td1,d0", "\tshi\td0", "\ttst.b\td0", "\tbne\t__WHILE_JUMP_0",
          "__WHILE_JUMP2_0:"}},
        {"nested loops numbered in opening order",
         {"\tWHILE 1", "\tWHILE 1", "\tWEND", "\tWEND"},
         {"__WHILE_JUMP_0", "__WHILE_JUMP_1", "__WHILE_JUMP3_1:", "\tbra\t__WHILE_JUMP_1", "__WHILE_JUMP2_1:",
          "__WHILE_JUMP3_0:", "\tbra\t__WHILE_JUMP_0", "__WHILE_JUMP2_0:"}},
    });
}

// beq to IF_JUMP_n skips a branch whose condition is zero, and a following ELSE or ELSEIF adds a
// bra to IF_SKIP_n before IF_JUMP_n. Each ELSEIF takes the next number, and ENDIF emits the
// chain's IF_SKIP labels newest first (IF_SKIP_1, then IF_SKIP_0). A chain nested in a branch
// closes only its own labels, so the outer IF_JUMP_1 comes after the inner block.
TEST(ControlStatements, IfBlocks) {
    ExpectCases({
        {"IF without ELSE", {"\tIF a THEN", "\tENDIF"}, Join({kTestA, {"\tbeq\tIF_JUMP_0", "IF_JUMP_0:"}})},
        {"LONG condition accepted",
         {"\tIF x& THEN", "\tEND IF"},
         {"\tmove.l\t(__LONG_x),d0", "\ttst.l\td0", "\tbeq\tIF_JUMP_0", "IF_JUMP_0:"}},
        {"IF ELSE", {"\tIF a THEN", "\tELSE", "\tENDIF"},
         Join({kTestA, {"\tbeq\tIF_JUMP_0", "\tbra\tIF_SKIP_0", "IF_JUMP_0:", "IF_SKIP_0:"}})},
        {"IF ELSEIF ELSE chain",
         {"\tIF a THEN", "\tCLS", "\tELSEIF b THEN", "\tCLS", "\tELSE", "\tCLS", "\tENDIF"},
         Join({kTestA,
               {"\tbeq\tIF_JUMP_0", "\tjsr\tscreen_cls", "\tbra\tIF_SKIP_0", "IF_JUMP_0:"},
               kTestB,
               {"\tbeq\tIF_JUMP_1", "\tjsr\tscreen_cls", "\tbra\tIF_SKIP_1", "IF_JUMP_1:", "\tjsr\tscreen_cls",
                "IF_SKIP_1:", "IF_SKIP_0:"}})},
        {"two ELSEIF without ELSE",
         {"\tIF a THEN", "\tELSEIF b THEN", "\tELSEIF c THEN", "\tENDIF"},
         Join({kTestA,
               {"\tbeq\tIF_JUMP_0", "\tbra\tIF_SKIP_0", "IF_JUMP_0:"},
               kTestB,
               {"\tbeq\tIF_JUMP_1", "\tbra\tIF_SKIP_1", "IF_JUMP_1:"},
               kTestC,
               {"\tbeq\tIF_JUMP_2", "IF_JUMP_2:", "IF_SKIP_1:", "IF_SKIP_0:"}})},
        {"chain nested in a chain's branch closes only its own labels",
         {"\tIF a THEN", "\tELSEIF b THEN", "\tIF c THEN", "\tELSEIF a THEN", "\tENDIF", "\tCLS", "\tENDIF"},
         Join({kTestA,
               {"\tbeq\tIF_JUMP_0", "\tbra\tIF_SKIP_0", "IF_JUMP_0:"},
               kTestB,
               {"\tbeq\tIF_JUMP_1"},
               kTestC,
               {"\tbeq\tIF_JUMP_2", "\tbra\tIF_SKIP_2", "IF_JUMP_2:"},
               kTestA,
               {"\tbeq\tIF_JUMP_3", "IF_JUMP_3:", "IF_SKIP_2:", "\tjsr\tscreen_cls", "IF_JUMP_1:", "IF_SKIP_0:"}})},
        {"plain IF inside an ELSEIF branch",
         {"\tIF a THEN", "\tELSEIF b THEN", "\tIF c THEN", "\tENDIF", "\tENDIF"},
         Join({kTestA,
               {"\tbeq\tIF_JUMP_0", "\tbra\tIF_SKIP_0", "IF_JUMP_0:"},
               kTestB,
               {"\tbeq\tIF_JUMP_1"},
               kTestC,
               {"\tbeq\tIF_JUMP_2", "IF_JUMP_2:", "IF_JUMP_1:", "IF_SKIP_0:"}})},
        {"single-line IF with ELSE",
         {"\tIF a THEN CLS ELSE PRINT"},
         Join({kTestA,
               {"\tbeq\tIF_JUMP_0", "\tjsr\tscreen_cls", "\tbra\tIF_SKIP_0", "IF_JUMP_0:", "\tjsr\tprint_cr",
                "IF_SKIP_0:"}})},
        {"END alone stops the program", {"\tEND"}, {"\tjmp\tforever"}},
    });
}

// IF and both ELSEIFs each take a number (0, 1, 2), so IfCount ends at 3 while the ELSEIF counter
// and the depth return to 0.
TEST(ControlStatements, ElseIfCountIsBackToZeroAfterTheChain) {
    compile_test::CaptureFixture compiler;
    compiler.Compile({"\tIF a THEN", "\tELSEIF b THEN", "\tELSEIF c THEN", "\tENDIF"});
    EXPECT_EQ(compiler.state.blocks.ElseIfCount, 0);
    EXPECT_EQ(compiler.state.blocks.IfDepth, 0);
    EXPECT_EQ(compiler.state.blocks.IfCount, 3);
}

// The initial value is stored before the loop label. At the bottom the end value is compared with
// the variable, and beq leaves the loop, so the loop ends only on equality; otherwise the step is
// added (1 without STEP). The sizes of cmp and add follow the variable: .w for i, .l for x&. A
// statement after ":" goes inside the loop, before the test label.
TEST(ControlStatements, ForLoops) {
    ExpectCases({
        {"FOR without STEP adds 1",
         {"\tFOR i = 1 TO 10", "\tNEXT i"},
         {"\tmove.l\t#1,d0", "\tmove.w\td0,(__INTEGER_i)", "__FOR_JUMP_0", "__FOR_JUMP3_0:", "\tmove.l\t#10,d0",
          "\tcmp.w\t(__INTEGER_i),d0", "\tbeq\t__FOR_JUMP2_0", "\tmove.l\t#1,d0", "\tadd.w\td0,(__INTEGER_i)",
          "\tbra\t__FOR_JUMP_0", "__FOR_JUMP2_0:"}},
        {"LONG variable with STEP",
         {"\tFOR x& = a TO 100000 STEP 2", "\tNEXT"},
         {"\tclr.l\td0", "\tmove.w\t(__INTEGER_a),d0", "\tmove.l\td0,(__LONG_x)", "__FOR_JUMP_0", "__FOR_JUMP3_0:",
          "\tmove.l\t#100000,d0", "\tcmp.l\t(__LONG_x),d0", "\tbeq\t__FOR_JUMP2_0", "\tmove.l\t#2,d0",
          "\tadd.l\td0,(__LONG_x)", "\tbra\t__FOR_JUMP_0", "__FOR_JUMP2_0:"}},
        {"statement after FOR on the same line",
         {"\tFOR i = 1 TO 2: CLS", "\tNEXT"},
         {"\tmove.l\t#1,d0", "\tmove.w\td0,(__INTEGER_i)", "__FOR_JUMP_0", "\tjsr\tscreen_cls", "__FOR_JUMP3_0:",
          "\tmove.l\t#2,d0", "\tcmp.w\t(__INTEGER_i),d0", "\tbeq\t__FOR_JUMP2_0", "\tmove.l\t#1,d0",
          "\tadd.w\td0,(__INTEGER_i)", "\tbra\t__FOR_JUMP_0", "__FOR_JUMP2_0:"}},
    });
}

// --- FOR loops whose constant steps pass over the end value ---------------------------------

// What a program is told besides errors, one "LINE: warning: TEXT" each; the program compiles.
std::vector<std::string> DiagnosticsOf(const std::vector<std::string>& lines) {
    // Also requires the compile to succeed. Any diagnostic kind other than Warning is shown as a
    // note.
    auto fixture = std::make_unique<CaptureFixture>();
    fixture->Compile(lines);
    EXPECT_EQ(fixture->Error(), "");
    std::vector<std::string> shown;
    for (const CompileDiagnostic& d : fixture->host.diagnostics)
        shown.push_back(std::to_string(d.line) + (d.kind == DiagnosticKind::Warning ? ": warning: " : ": note: ") +
                        d.message);
    return shown;
}

struct ForWarningCase {
    const char* name;
    std::vector<std::string> source;
    std::vector<std::string> diagnostics;
};

// For 0 TO 27 STEP 4 the variable takes 0, 4, ..., 24, 28, so 27 is never equal and the warning
// names the two nearest values reached, 24 and 28. Starting at 0 with STEP -4 moves away from 27,
// so the values wrap around before coming down through 28 and 24. In the nest only the outer loop
// is warned, because j = 0 TO 9 STEP 3 lands on 9 (0, 3, 6, 9). Constants and hexadecimal numbers
// count as constant bounds.
TEST(ForLoopEnds, ALoopThatStepsOverItsConstantEndValueIsWarnedAtItsForLine) {
    const std::vector<ForWarningCase> cases = {
        {"the manual's loop",
         {"\tCLS", "\tFOR y = 0 TO 27 STEP 4", "\tNEXT"},
         {"2: warning: FOR loop misses its end value 27: y takes 0, 4, 8, ..., 24, 28, ... and the loop ends only "
          "when y equals the end value; an end value of 24 or 28 would be reached"}},
        {"constants and hexadecimal numbers are constant bounds",
         {"\tCONST #LAST = 27", "\tFOR y = 0 TO #LAST STEP &H4: NEXT"},
         {"2: warning: FOR loop misses its end value 27: y takes 0, 4, 8, ..., 24, 28, ... and the loop ends only "
          "when y equals the end value; an end value of 24 or 28 would be reached"}},
        {"a negative step",
         {"\tFOR i = 10 TO 1 STEP -2", "\tNEXT"},
         {"1: warning: FOR loop misses its end value 1: i takes 10, 8, 6, ..., 2, 0, ... and the loop ends only "
          "when i equals the end value; an end value of 2 or 0 would be reached"}},
        {"a few values are all listed",
         {"\tFOR k& = 0 TO 5 STEP 4", "\tNEXT k&"},
         {"1: warning: FOR loop misses its end value 5: k& takes 0, 4, 8, ... and the loop ends only when k& "
          "equals the end value; an end value of 4 or 8 would be reached"}},
        {"STEP 0 keeps the variable where it started",
         {"\tFOR i = 1 TO 5 STEP 0", "\tNEXT"},
         {"1: warning: FOR loop misses its end value 5: i stays 1 (STEP 0) and the loop ends only when i equals "
          "the end value; an end value of 1 would be reached"}},
        {"a step away from the end value wraps around first",
         {"\tFOR i = 0 TO 27 STEP -4", "\tNEXT"},
         {"1: warning: FOR loop misses its end value 27: i takes 0, -4, -8, ..., wraps around, ..., 28, 24, ... and "
          "the loop ends only when i equals the end value; an end value of 28 or 24 would be reached"}},
        {"each loop of a nest on its own line",
         {"\tFOR i = 1 TO 10 STEP 2", "\tFOR j = 0 TO 9 STEP 3", "\tNEXT", "\tNEXT"},
         {"1: warning: FOR loop misses its end value 10: i takes 1, 3, 5, ..., 9, 11, ... and the loop ends only "
          "when i equals the end value; an end value of 9 or 11 would be reached"}},
    };
    for (const ForWarningCase& c : cases) {
        // Names the failing case in gtest's output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiagnosticsOf(c.source), c.diagnostics);
    }
}

// No warning is given when the values land on the end, when the step is 1, or when a value reached
// after wrapping equals the end: 65535 + 3 = 65538, which is 2 modulo 65536. A bound or step given
// by a variable or by an expression such as 20 + 7 is not constant.
TEST(ForLoopEnds, LoopsThatLandOnTheirEndOrHaveNoConstantBoundsGetNoWarning) {
    const std::vector<std::vector<std::string>> sources = {
        {"\tFOR y = 0 TO 28 STEP 4", "\tNEXT"},
        {"\tFOR i = 10 TO 0 STEP -2", "\tNEXT"},
        {"\tFOR i = 1 TO 10", "\tNEXT"},
        {"\tFOR i = 1 TO 10 STEP 1", "\tNEXT"},
        {"\tFOR i = 10 TO 1 STEP 1", "\tNEXT"},  // lands once the variable wraps around
        {"\tFOR i = 5 TO 5 STEP 0", "\tNEXT"},
        {"\tFOR i = 65535 TO 2 STEP 3", "\tNEXT"},  // 65535 + 3 is 2 in 16 bits
        {"\tn = 27", "\tFOR y = 0 TO n STEP 4", "\tNEXT"},
        {"\tn = 0", "\tFOR y = n TO 27 STEP 4", "\tNEXT"},
        {"\ts = 4", "\tFOR y = 0 TO 27 STEP s", "\tNEXT"},
        {"\tFOR y = 0 TO 20 + 7 STEP 4", "\tNEXT"},
    };
    for (const auto& source : sources) {
        // Every source here has at least two lines and ends with NEXT, so the line before the last
        // is the FOR line that is traced.
        SCOPED_TRACE(source.size() > 1 ? source[source.size() - 2] : source[0]);
        EXPECT_EQ(DiagnosticsOf(source), std::vector<std::string>{});
    }
}

// The warning leaves the code unchanged. The warned loop must emit exactly the landing loop's code
// with its end value 28 replaced by 27.
TEST(ForLoopEnds, TheWarnedLoopCompilesAsAnyOther) {
    const auto warned = CompileLines({"\tFOR y = 0 TO 27 STEP 4", "\tNEXT"});
    const auto landing = CompileLines({"\tFOR y = 0 TO 28 STEP 4", "\tNEXT"});
    EXPECT_EQ(warned.error, "");
    auto expected = landing.code;
    for (auto& line : expected)
        if (line == "\tmove.l\t#28,d0") line = "\tmove.l\t#27,d0";
    EXPECT_EQ(warned.code, expected);
}

TEST(ControlStatements, ExitAndContinueTargetTheInnermostLoopOfTheirKind) {
    const auto out = CompileLines({"\tFOR i = 1 TO 3", "\tWHILE 1", "\tEXIT FOR", "\tCONTINUE while", "\texit While",
                                   "\tcontinue for", "\tWEND", "\tNEXT"});
    ASSERT_EQ(out.error, "");
    const std::vector<std::string> middle(out.code.begin() + 4, out.code.begin() + 8);
    EXPECT_EQ(middle, (std::vector<std::string>{"\tbra\t__FOR_JUMP2_0", "\tbra\t__WHILE_JUMP3_0",
                                                "\tbra\t__WHILE_JUMP2_0", "\tbra\t__FOR_JUMP3_0"}));
}

TEST(ControlStatements, JumpsAndInterrupts) {
    ExpectCases({
        {"GOTO GOSUB RETURN",
         {"\tGOTO there", "\tGOSUB sub", "\tRETURN"},
         {"\tjmp\t__LABEL_there", "\tjsr\t__LABEL_sub", "\trts"}},
        {"SHLINK",
         {"\tSHLINK start"},
         {"\tmove.l\t#$1000000,a7", "\tmove.l\t#HEAPSTART,a5", "\tadda.w\t(HEAP_OFFSET),a5", "\tjmp\t__LABEL_start"}},
        {"ON in any letter case, statement after it still compiled",
         {"\tON vblankgosub tick: CLS", "\tON HBLANKGOSUB h", "\tON ExtIntGosub e"},
         {"\tmove.l\t#__LABEL_tick,(VBLANK_JUMP)", "\tjsr\tscreen_cls", "\tmove.l\t#__LABEL_h,(HBLANK_JUMP)",
          "\tmove.l\t#__LABEL_e,(EXTINT_JUMP)"}},
        {"ENABLE and DISABLE switches",
         {"\tENABLE INTERRUPTVBLANK", "\tDISABLE interrupthblank", "\tENABLE SCREEN"},
         {"\tor.b\t#$20,(VDP_MODE2)", "\tmove.w\t#$8100,d0", "\tadd.b\t(VDP_MODE2),d0", "\tmove.w\td0,($C00004)",
          "\tand.b\t#$EF,(VDP_MODE1)", "\tmove.w\t#$8000,d0", "\tadd.b\t(VDP_MODE1),d0", "\tmove.w\td0,($C00004)",
          "\tor.b\t#$40,(VDP_MODE2)", "\tmove.w\t#$8100,d0", "\tadd.b\t(VDP_MODE2),d0", "\tmove.w\td0,($C00004)"}},
        {"external interrupt sets the port first",
         {"\tENABLE INTERRUPTEXTERNAL, 1", "\tDISABLE INTERRUPTEXTERNAL, 0"},
         {"\tmove.l\t#1,d0", "\tlsl.l\t#1,d0", "\tmove.l\t#$A10009,a0", "\tmove.b\t#$80,0(d0,a0)",
          "\tor.b\t#$08,(VDP_MODE3)", "\tmove.w\t#$8B00,d0", "\tadd.b\t(VDP_MODE3),d0", "\tmove.w\td0,($C00004)",
          "\tmove.l\t#0,d0", "\tlsl.l\t#1,d0", "\tmove.l\t#$A10009,a0", "\tmove.b\t#$40,0(d0,a0)",
          "\tand.b\t#$F7,(VDP_MODE3)", "\tmove.w\t#$8B00,d0", "\tadd.b\t(VDP_MODE3),d0", "\tmove.w\td0,($C00004)"}},
        {"DISABLE WINDOW", {"\tDISABLE WINDOW"}, {"\tmove.w\t#$9100,($C00004)", "\tmove.w\t#$9200,($C00004)"}},
        {"HBLANK", {"\tHBLANK 100"},
         {"\tmove.l\t#100,d0", "\tmove.w\t#$8A00,d1", "\tadd.b\td0,d1", "\tmove.w\td1,($C00004)"}},
    });
}

// The setup function runs on the state before compiling: it turns the label check on and adds
// "known", so both references pass.
TEST(ControlStatements, KnownLabelsPassTheLabelCheck) {
    ExpectCases({{"checked labels", {"\tGOTO known", "\tON VBLANKGOSUB known"},
                  {"\tjmp\t__LABEL_known", "\tmove.l\t#__LABEL_known,(VBLANK_JUMP)"}}},
                [](CompileState& state) {
                    state.LabelsPrechecked = true;
                    state.symbols.LabelTable.Add("known");
                });
}

struct ErrorCase {
    std::vector<std::string> source;
    std::string message;
};

// Each message is checked by compiling its lines alone, and a failure is traced by the last source
// line.
TEST(ControlStatements, ReportTheirMessages) {
    const std::vector<ErrorCase> cases = {
        {{"\tWHILE x&", "\tWEND"}, "Cannot identify variable type"},
        {{"\tWHILE"}, "Missing Expression"},
        {{"\tWHILE ,"}, "What Newbie?"},
        {{"\tWEND"}, "Wend without While"},
        {{"\tELSE"}, "Else without If"},
        {{"\tELSEIF a THEN"}, "ElseIf without If"},
        {{"\tENDIF"}, "EndIf without If"},
        {{"\tEND IF"}, "EndIf without If"},
        {{"\tIF a$ THEN"}, "Cannot identify variable type"},
        {{"\tIF a THEN", "\tELSE", "\tELSE"}, "Else after Else"},
        {{"\tIF a THEN", "\tELSE", "\tELSEIF b THEN"}, "ElseIf after Else"},
        {{"\tNEXT"}, "Next without for"},
        {{"\tFOR a$ = 1 TO 2"}, "Cannot use this variable type with the FOR command"},
        {{"\tFOR i = 1 TO"}, "FOR statement must have a valid end value!"},
        {{"\tFOR i TO 2"}, "For Statement must have a valid initial value!"},
        {{"\tEXIT DO"}, "First Argument has to be While or For"},
        {{"\tEXIT WHILE"}, "Exit While without While"},
        {{"\tEXIT FOR"}, "Exit For without For"},
        {{"\tCONTINUE WHILE"}, "Continue While without While"},
        {{"\tCONTINUE FOR"}, "Continue For without For"},
        {{"\tON TIMERGOSUBxx"}, "Argument missing!"},
        {{"\tENABLE WINDOW"}, "Argument missing!"},
        {{"\tDISABLE SPRITES"}, "Argument missing!"},
        {{"\tGOTO"}, "Missing label name"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source.back());
        EXPECT_EQ(CompileLines(c.source).error, c.message);
    }
}

// ASSERT_NE stops the check of a keyword before row is dereferenced when it has no row.
TEST(ControlStatements, EveryKeywordOfTheFamilyHasAGenerator) {
    for (const char* keyword : {"WHILE", "WEND", "IF", "ELSE", "ELSEIF", "ENDIF", "END", "FOR", "NEXT", "EXIT",
                                "CONTINUE", "GOTO", "GOSUB", "RETURN", "SHLINK", "ON", "ENABLE", "DISABLE", "HBLANK",
                                "PRINT", "PUTS", "CLS", "LOCATE", "INK", "SETTEXTPLANE", "SLEEP", "SLEEP2",
                                "WAITPADUP", "INPUT", "GETS", "DIM", "FAKE", "OPTION", "DATA", "DC.B", "DATAINT",
                                "DC.W", "DATALONG", "DC.L", "DATAFILE", "READ", "READINT", "READLONG", "RESTORE",
                                "RELOAD", "WRITE", "WRITEINT", "WRITELONG"}) {
        const KeywordRow* row = FindKeyword(keyword);
        ASSERT_NE(row, nullptr) << keyword;
        EXPECT_NE(row->generator, nullptr) << keyword;
    }
}

// With the check on and an empty label table every reference is refused. Without the check the
// same line compiles with no error.
TEST(ControlStatements, UnknownLabelsAreReportedWhenLabelsAreChecked) {
    for (const char* line : {"\tGOTO nowhere", "\tGOSUB nowhere", "\tSHLINK nowhere", "\tON VBLANKGOSUB nowhere"}) {
        SCOPED_TRACE(line);
        const auto out = CompileLines({line}, [](CompileState& state) { state.LabelsPrechecked = true; });
        EXPECT_EQ(out.error, "Label does not exist!");
        EXPECT_EQ(CompileLines({line}).error, "");  // unchecked: left to the assembler
    }
}

// Twenty open blocks of one kind compile without error even though none is closed, and the
// twenty-first is refused with a message naming the limit.
TEST(ControlStatements, TwentyOneOpenBlocksOfOneKindAreRefused) {
    for (const auto& [opener, message] :
         std::vector<std::pair<std::string, std::string>>{{"\tWHILE 1", "Too many nested While loops (at most 20)"},
                                                          {"\tIF a THEN", "Too many nested If blocks (at most 20)"},
                                                          {"\tFOR i = 1 TO 2", "Too many nested For loops (at most 20)"}}) {
        SCOPED_TRACE(opener);
        std::vector<std::string> source(20, opener);
        EXPECT_EQ(CompileLines(source).error, "");
        source.push_back(opener);
        EXPECT_EQ(CompileLines(source).error, message);
    }
}

}  // namespace
}  // namespace tarnwick::compile_test
