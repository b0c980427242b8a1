// Generated text of the text and input statements, and their messages.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {


// Widens INTEGER a into d0 by clearing the whole register before the word move.
const std::string kLoadA[] = {"\tclr.l\td0", "\tmove.w\t(__INTEGER_a),d0"};

TEST(TextStatements, GenerateExactCode) {
    // A comma writes print_tab after the item before it, a semicolon writes nothing, and a
    // trailing comma or semicolon drops the final print_cr. INTEGERs print with print_w, LONGs
    // with print_l. Each PUTS saves sr and masks interrupts, turns the position in d0 into a value
    // added to TEXT_PLANE and written to ($C00004), then restores sr after its last item. INK
    // masks to two bits before rotating. INPUT's semicolon omits the tab its comma adds, and a
    // number is read through string_to_long and stored from d2 as a word or a long.
    const std::vector<CodeCase> cases = {
        {"PRINT alone", {"\tPRINT"}, {"\tjsr\tprint_cr"}},
        {"semicolons join strings",
         {"\tPRINT \"A\";\"B\""},
         {"\tmove.l\t#__DATA_0,a0", "\tjsr\tpush_string", "\tjsr\tpopdisplay", "\tmove.l\t#__DATA_1,a0",
          "\tjsr\tpush_string", "\tjsr\tpopdisplay", "\tjsr\tprint_cr"}},
        {"a semicolon suppresses only its own tab",
         {"\tPRINT 1,2;3,4"},
         {"\tmove.l\t#1,d0", "\tjsr\tprint_w", "\tjsr\tprint_tab", "\tmove.l\t#2,d0", "\tjsr\tprint_w",
          "\tmove.l\t#3,d0", "\tjsr\tprint_w", "\tjsr\tprint_tab", "\tmove.l\t#4,d0", "\tjsr\tprint_w",
          "\tjsr\tprint_cr"}},
        {"trailing semicolon: no line break", {"\tPRINT x&;"}, {"\tmove.l\t(__LONG_x),d0", "\tjsr\tprint_l"}},
        {"trailing comma: tab, no line break",
         {"\tPRINT a,"},
         {kLoadA[0], kLoadA[1], "\tjsr\tprint_w", "\tjsr\tprint_tab"}},
        {"empty item between commas",
         {"\tPRINT 1,,2"},
         {"\tmove.l\t#1,d0", "\tjsr\tprint_w", "\tjsr\tprint_tab", "\tjsr\tprint_tab", "\tmove.l\t#2,d0",
          "\tjsr\tprint_w", "\tjsr\tprint_cr"}},
        {"next statement ends the list",
         {"\tPRINT 1: CLS"},
         {"\tmove.l\t#1,d0", "\tjsr\tprint_w", "\tjsr\tprint_cr", "\tjsr\tscreen_cls"}},
        {"PUTS sets up VRAM every time, with interrupts masked until its text is out",
         {"\tPUTS 10, \"HI\"; x&", "\tPUTS 0, a"},
         {"\tmove.l\t#10,d0", "\tmove.w\tsr,-(a7)", "\tor.w\t#$0700,sr", "\tmove.w\t#$8F02,($C00004)",
          "\tlsl.l\t#3,d0", "\tlsr.w\t#2,d0", "\tswap\td0", "\tadd.l\t(TEXT_PLANE), d0", "\tmove.l\td0,($C00004)",
          "\tmove.l\t#__DATA_0,a0", "\tjsr\tpush_string", "\tjsr\tputs_popdisplay", "\tmove.l\t(__LONG_x),d0",
          "\tjsr\tputs_print_l", "\tmove.w\t(a7)+,sr", "\tmove.l\t#0,d0", "\tmove.w\tsr,-(a7)",
          "\tor.w\t#$0700,sr", "\tmove.w\t#$8F02,($C00004)", "\tlsl.l\t#3,d0", "\tlsr.w\t#2,d0", "\tswap\td0",
          "\tadd.l\t(TEXT_PLANE), d0", "\tmove.l\td0,($C00004)", kLoadA[0], kLoadA[1], "\tjsr\tputs_print_w",
          "\tmove.w\t(a7)+,sr"}},
        {"CLS", {"\tCLS"}, {"\tjsr\tscreen_cls"}},
        {"LOCATE row and column",
         {"\tLOCATE 3, 5"},
         {"\tmove.l\t#3,d0", "\tmove.b\td0,(CURSORY)", "\tmove.l\t#5,d0", "\tmove.b\td0,(CURSORX)"}},
        {"LOCATE row only", {"\tLOCATE 3,"}, {"\tmove.l\t#3,d0", "\tmove.b\td0,(CURSORY)"}},
        {"LOCATE column only", {"\tLOCATE ,5"}, {"\tmove.l\t#5,d0", "\tmove.b\td0,(CURSORX)"}},
        {"INK",
         {"\tINK 2"},
         {"\tmove.l\t#2,d0", "\tand.l\t#$00000003,d0", "\tror.w\t#3,d0", "\tmove.w\td0,(COLOR)"}},
        {"SETTEXTPLANE in any letter case",
         {"\tSETTEXTPLANE scroll_b", "\tSETTEXTPLANE WINDOW", "\tSETTEXTPLANE Scroll_A"},
         {"\tmove.l\t#$60000003,(TEXT_PLANE)", "\tmove.l\t#$70000002,(TEXT_PLANE)",
          "\tmove.l\t#$40000003,(TEXT_PLANE)"}},
        {"SLEEP and SLEEP2",
         {"\tSLEEP 60", "\tSLEEP2 x&"},
         {"\tmove.l\t#60,d0", "\tjsr\tdelay", "\tmove.l\t(__LONG_x),d0", "\tjsr\tdelay2"}},
        {"WAITPADUP widens to LONG", {"\tWAITPADUP a"}, {kLoadA[0], kLoadA[1], "\tjsr\twaitpadup"}},
        {"INPUT with prompt and semicolon into an INTEGER",
         {"\tINPUT \"Age\"; a"},
         {"\tmove.l\t#__DATA_0,a0", "\tjsr\tpush_string", "\tjsr\tpopdisplay", "\tmove.l\t#HEAPSTART,a5",
          "\tadda.w\t(HEAP_OFFSET),a5", "\tjsr\tstring_input2", "\tmove.l\t#HEAPSTART,a2", "\tadda.w\t(HEAP_OFFSET),a2",
          "\tjsr\tstring_to_long", "\tmove.w\td2,(__INTEGER_a)", "\tclr.l\td0", "\tjsr\twaitpadup", "\tjsr\tprint_cr"}},
        {"INPUT with prompt and comma into a LONG",
         {"\tINPUT \"N\", n&"},
         {"\tmove.l\t#__DATA_0,a0", "\tjsr\tpush_string", "\tjsr\tpopdisplay", "\tjsr\tprint_tab",
          "\tmove.l\t#HEAPSTART,a5", "\tadda.w\t(HEAP_OFFSET),a5", "\tjsr\tstring_input2", "\tmove.l\t#HEAPSTART,a2",
          "\tadda.w\t(HEAP_OFFSET),a2", "\tjsr\tstring_to_long",
          "\tmove.l\td2,(__LONG_n)", "\tclr.l\td0", "\tjsr\twaitpadup", "\tjsr\tprint_cr"}},
        {"INPUT without prompt asks with ?",
         {"\tINPUT a$"},
         {"\tmove.b\t#'?',d0", "\tjsr\tprint_c", "\tjsr\tstring_input", "\tmove.l\t#__STRING_a,a0", "\tjsr\tpopstring",
          "\tclr.l\td0", "\tjsr\twaitpadup", "\tjsr\tprint_cr"}},
        {"GETS reads only", {"\tGETS s$"}, {"\tjsr\tstring_input", "\tmove.l\t#__STRING_s,a0", "\tjsr\tpopstring"}},
        {"INVERTINK does nothing", {"\tINVERTINK"}, {}},
    };
    // Each case is compiled alone and must give no error and exactly the listed lines; INVERTINK's
    // empty list means no code at all.
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = CompileLines(c.source);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.code, c.code);
    }
}

struct ErrorCase {
    std::string source;
    std::string message;
};

TEST(TextStatements, ReportTheirMessages) {
    // "LOCATE 3" without a comma is a missing expression, while "LOCATE 3," is accepted above.
    // Messages differ in small ways, such as "Missing Expression!" for SLEEP with a lone comma,
    // and they are compared exactly.
    const std::vector<ErrorCase> cases = {
        {"\tLOCATE 3", "Missing Expression"},
        {"\tLOCATE \"a\", 1", "LOCATE: Expecting integer or long"},
        {"\tLOCATE 1, \"a\"", "LOCATE: Expecting integer or long"},
        {"\tINK", "Missing Expression"},
        {"\tINK ,", "Argument missing!"},
        {"\tINK \"x\"", "Expression needs to be an integer or long"},
        {"\tSETTEXTPLANE SCROLL_C", "Argument has to be SCROLL_A, SCROLL_B, or WINDOW"},
        {"\tSETTEXTPLANE", "Argument has to be SCROLL_A, SCROLL_B, or WINDOW"},
        {"\tSLEEP", "Missing Expression"},
        {"\tSLEEP ,", "Missing Expression!"},
        {"\tSLEEP2 \"a\"", "Expecting integer or long"},
        {"\tPUTS 5", "Expecting an expression!"},
        {"\tINPUT 5", "Variable can only be a string"},
        {"\tGETS a(1)", "Variable can only be a string"},
        {"\tINPUT \"Name?\";", "Missing Variable"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(CompileLines({c.source}).error, c.message);
    }
}

TEST(TextStatements, InputDeclaresItsVariable) {
    compile_test::CaptureFixture compiler;
    // Each read target is declared in order of use, and n with no suffix becomes an INTEGER.
    compiler.Compile({"\tINPUT a$", "\tGETS n", "\tINPUT \"x\"; l&"});
    const auto& names = compiler.state.symbols.VariableNames.Entries();
    // Entry 0 is an empty name of size 0. A string takes 128 bytes, an INTEGER 2 and a LONG 4.
    EXPECT_EQ(names, (std::vector<std::string>{"", "__STRING_a", "__INTEGER_n", "__LONG_l"}));
    EXPECT_EQ(compiler.state.symbols.VariableSizes, (std::vector<std::int32_t>{0, 128, 2, 4}));
}

}  // namespace
}  // namespace tarnwick::compile_test
