// Golden text of every built-in function generator: function name and argument text in, the
// exact generated lines (or the exact message) out.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "core/symbols.h"

namespace tarnwick::compile_test {
namespace {

// One golden case: a function name as the table spells it, the raw argument text (blanks
// included), and the full expected listing in the written form.
struct GoldenCase {
    std::string name;
    std::string arguments;
    std::vector<std::string> lines;  // "mnemonic operands"
};

// Lets gtest show a failing case as NAME(arguments).
std::ostream& operator<<(std::ostream& out, const GoldenCase& c) { return out << c.name << "(" << c.arguments << ")"; }

// Saves and restores around an argument.
const std::string S = "move.l d2,-(a7)", R = "move.l (a7)+,d2";
// String arguments also keep a2, because a2 holds the mark where the string argument starts.
// SDA/RDA add d7, which carries MID$'s start while its third argument is computed.
const std::string SA = "movem.l d2/a2,-(a7)", RA = "movem.l (a7)+,d2/a2";
const std::string SDA = "movem.l d2/d7/a2,-(a7)", RDA = "movem.l (a7)+,d2/d7/a2";
// Copies the heap write pointer a5 into a2 before a string argument is built, so a2 marks where
// that argument's text begins.
const std::string MARK = "move.l a5,a2";
// Argument loads as the expression compiler writes them.
const std::string PUSH_A0 = "move.l #__STRING_a,a0", PUSH = "jsr push_string";
// A long variable loads straight into d0. An integer variable instead clears d0 and loads a word,
// as the STR$ case shows.
const std::string LONG_N = "move.l (__LONG_n),d0";

class FunctionGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FunctionGolden, GeneratesExactLines) {
    const GoldenCase& c = GetParam();
    CaptureFixture f;
    // Generate takes the upper-case table name and the raw argument text, and hands back the code
    // buffer as separate lines.
    std::vector<std::string> lines = f.Generate(c.name, c.arguments);
    EXPECT_EQ(f.Error(), "");
    // Instructions turns each "mnemonic operands" string into the generated TAB-separated form, so
    // the whole listing must match in order.
    EXPECT_EQ(lines, Instructions(c.lines));
}

// CHRW$ and CHRL$ align the heap before writing a word or long. MID$ picks strings_mid_dsg1 for
// two arguments and strings_mid_1 for three, and an empty trailing third argument counts as
// absent. READ$ never looks at its argument text, so even the unbalanced "whatever(1" gives no
// error.
INSTANTIATE_TEST_SUITE_P(StringFunctions, FunctionGolden, ::testing::Values(
    GoldenCase{"CHR$", "65", {S, "move.l #65,d0", R, "move.b d0,(a5)+", "clr.b (a5)"}},
    GoldenCase{"CHRW$", "n&", {"jsr allign_heap2", S, LONG_N, R, "move.w d0,(a5)+", "clr.b (a5)"}},
    GoldenCase{"CHRL$", "n&", {"jsr allign_heap2", S, LONG_N, R, "move.l d0,(a5)+", "clr.b (a5)"}},
    GoldenCase{"LEFT$", "a$,2", {MARK, SA, PUSH_A0, PUSH, RA, SA, "move.l #2,d0", RA, "jsr strings_left"}},
    GoldenCase{"RIGHT$", " a$ ,\t2 ", {MARK, SA, PUSH_A0, PUSH, RA, SA, "move.l #2,d0", RA, "jsr strings_right"}},
    GoldenCase{"MID$", "a$,2", {MARK, SA, PUSH_A0, PUSH, RA, SA, "move.l #2,d0", RA, "jsr strings_mid_dsg1"}},
    GoldenCase{"MID$", "a$,2,3", {MARK, SA, PUSH_A0, PUSH, RA, SA, "move.l #2,d0", RA, "move.l d0,d7",
                                  SDA, "move.l #3,d0", RDA, "jsr strings_mid_1"}},
    GoldenCase{"MID$", "a$, 2 , ", {MARK, SA, PUSH_A0, PUSH, RA, SA, "move.l #2,d0", RA, "jsr strings_mid_dsg1"}},
    GoldenCase{"HEX$", "n&", {S, LONG_N, R, "jsr strings_hex"}},
    GoldenCase{"BIN$", "n&", {S, LONG_N, R, "jsr strings_bin"}},
    GoldenCase{"STR$", "n", {S, "clr.l d0", "move.w (__INTEGER_n),d0", R, "jsr l_to_string"}},
    GoldenCase{"STRING$", "a$,5", {MARK, SA, PUSH_A0, PUSH, RA, SA, "move.l #5,d0", RA, "move.b (a2),d7",
                                   "move.l a2,a5", "jsr strings_string"}},
    GoldenCase{"READ$", "", {"jsr popdatastring_toheap"}},
    GoldenCase{"READ$", "whatever(1", {"jsr popdatastring_toheap"}}));

// RGB masks each level to three bits and places it in d2. For 7,3,1: 7 lsl 1 = $000E, 3 lsl 5 =
// $0060, and 1 ror.w 7 = $0200, so d2 = $026E. RND ignores a second argument. CALL pushes its
// arguments at a5 by type (word, string then heap alignment, long), then resets a5 from HEAPSTART
// plus HEAP_OFFSET before the jsr. In "r,1,,2" pushing stops at the empty argument, so 2 is never
// pushed.
INSTANTIATE_TEST_SUITE_P(IntegerFunctions, FunctionGolden, ::testing::Values(
    GoldenCase{"JOYPAD", "", {"clr.l d0", "jsr joypad"}},
    GoldenCase{"JOYPAD", "1", {S, "move.l #1,d0", R, "jsr joypad"}},
    GoldenCase{"RGB", "7,3,1", {"clr.l d2",
                                S, "move.l #7,d0", R, "and.w #$0007,d0", "lsl.w #1,d0", "move.w d0,d2",
                                S, "move.l #3,d0", R, "and.w #$0007,d0", "lsl.w #5,d0", "add.w d0,d2",
                                S, "move.l #1,d0", R, "and.w #$0007,d0", "ror.w #7,d0", "add.w d0,d2"}},
    GoldenCase{"ADDSPRITE", "n, m", {S, "clr.l d0", "move.w (__INTEGER_n),d0", R, "sub.b #1,d0", "and.w #3,d0",
                                     "move.w d0,(a5)+", S, "clr.l d0", "move.w (__INTEGER_m),d0", R,
                                     "jsr sprites_add"}},
    GoldenCase{"COLLISION", "n,m", {"clr.l d0", "move.w (__INTEGER_n),d0", "move.w d0,(a5)+",
                                    "clr.l d0", "move.w (__INTEGER_m),d0", "jsr sprites_collision"}},
    GoldenCase{"RND", "10", {S, "move.l #10,d0", R, "jsr GenRandom", "move.w d0,d2"}},
    GoldenCase{"RND", "10,5", {S, "move.l #10,d0", R, "jsr GenRandom", "move.w d0,d2"}},
    GoldenCase{"SPRITEPOSX", "1", {S, "move.l #1,d0", R, "jsr getspriteposx"}},
    GoldenCase{"SPRITEPOSY", "1", {S, "move.l #1,d0", R, "jsr getspriteposy"}},
    GoldenCase{"LEN", "a$", {MARK, SA, PUSH_A0, PUSH, RA, "jsr strings_length"}},
    GoldenCase{"VAL", "a$", {MARK, SA, PUSH_A0, PUSH, RA, "jsr string_to_long"}},
    GoldenCase{"PEEK", "a&", {S, "move.l (__LONG_a),d0", R, "move.l d0,a0", "clr.l d2", "move.b (a0),d2"}},
    GoldenCase{"PEEK", "&h1000000", {S, "move.l #16777216,d0", R, "move.l d0,a0", "clr.l d2", "move.b (a0),d2"}},
    GoldenCase{"PEEKINT", "a&", {S, "move.l (__LONG_a),d0", R, "move.l d0,a0", "clr.l d2", "move.w (a0),d2"}},
    GoldenCase{"TVSCANX", "", {"clr.l d2", "move.w ($C00008),d2", "and.w #$00FF,d2"}},
    GoldenCase{"TVSCANY", "", {"clr.l d2", "move.w ($C00008),d2", "lsr.w #8,d2"}},
    GoldenCase{"NOT", "5", {S, "move.l #5,d0", R, "move.l d0,d2", "not.w d2"}},
    GoldenCase{"ASC", "a$", {MARK, SA, PUSH_A0, PUSH, RA, "clr.l d2", "move.b (a2),d2", "move.l a2,a5", "clr.b (a5)"}},
    GoldenCase{"ASCW", "a$", {MARK, SA, PUSH_A0, PUSH, RA, "jsr strings_ascw"}},
    GoldenCase{"HFLIPTILE", "1", {S, "move.l #1,d0", R, "move.l d0,d2", "and.w #$0001,d2", "ror.w #5,d2"}},
    GoldenCase{"VFLIPTILE", "1", {S, "move.l #1,d0", R, "move.l d0,d2", "and.w #$0001,d2", "ror.w #4,d2"}},
    GoldenCase{"ROTATETILE", "3", {S, "move.l #3,d0", R, "move.l d0,d2", "and.w #$0003,d2", "ror.w #5,d2"}},
    GoldenCase{"PALLETTE", "2", {S, "move.l #2,d0", R, "move.l d0,d2", "and.w #$0003,d2", "ror.w #3,d2"}},
    GoldenCase{"PRIORITY", "1", {S, "move.l #1,d0", R, "move.l d0,d2", "and.w #$0001,d2", "ror.w #1,d2"}},
    GoldenCase{"VDPRAMREAD", "n&", {S, LONG_N, R, "and.l #$0000FFFF,d0", "move.w sr,-(a7)", "move #$2700,sr",
                                    "lsl.l #2,d0", "lsr.w #2,d0", "swap d0", "move.l d0,($C00004)",
                                    "move.w ($C00000),d2", "move.w (a7)+,sr"}},
    GoldenCase{"READ", "", {"clr.l d2", "move.b (a6)+,d2"}},
    GoldenCase{"READINT", "", {"clr.l d2", "move.w (a6)+,d2"}},
    GoldenCase{"TVTYPE", "", {"clr.l d2", "move.b ($A10001),d2", "rol.b #2,d2", "and.b #$01,d2"}},
    GoldenCase{"UNITTYPE", "", {"clr.l d2", "move.b ($A10001),d2", "rol.b #1,d2", "and.b #$01,d2"}},
    GoldenCase{"READTILE", "1,2", {S, "move.l #1,d0", R, "move.w d0,(a5)+", S, "move.l #2,d0", R, "jsr readtile"}},
    GoldenCase{"POSX", "", {"clr.l d2", "move.b (CURSORX),d2"}},
    GoldenCase{"POSY", "", {"clr.l d2", "move.b (CURSORY),d2"}},
    GoldenCase{"CURINK", "", {"clr.l d2", "move.w (COLOR),d2", "rol.w #3,d2"}},
    GoldenCase{"CALL", "myroutine,a,b$,c&",
               {S, "clr.l d0", "move.w (__INTEGER_a),d0", R, "move.w d0,(a5)+",
                S, "move.l #__STRING_b,a0", PUSH, R, "jsr allign_heap",
                S, "move.l (__LONG_c),d0", R, "move.l d0,(a5)+",
                "move.l #HEAPSTART,a5", "adda.w (HEAP_OFFSET),a5", "jsr myroutine", "clr.l d2", "move.w d0,d2"}},
    GoldenCase{"CALL", "myroutine",
               {"move.l #HEAPSTART,a5", "adda.w (HEAP_OFFSET),a5", "jsr myroutine", "clr.l d2", "move.w d0,d2"}},
    GoldenCase{"CALL", "r,1,,2", {S, "move.l #1,d0", R, "move.w d0,(a5)+", "move.l #HEAPSTART,a5",
                                  "adda.w (HEAP_OFFSET),a5", "jsr r", "clr.l d2", "move.w d0,d2"}}));

// CALL& keeps the whole long returned in d0 rather than a word. VARPTR& on a plain variable just
// loads its label address, and n and n% name the same integer variable. LBLPTR& prefixes the label
// with __DATA_P.
INSTANTIATE_TEST_SUITE_P(LongFunctions, FunctionGolden, ::testing::Values(
    GoldenCase{"CALL&", "sum,70000", {S, "move.l #70000,d0", R, "move.l d0,(a5)+", "move.l #HEAPSTART,a5",
                                      "adda.w (HEAP_OFFSET),a5", "jsr sum", "move.l d0,d2"}},
    GoldenCase{"VARPTR&", "a$", {"move.l #__STRING_a,d2"}},
    GoldenCase{"VARPTR&", "n", {"move.l #__INTEGER_n,d2"}},
    GoldenCase{"VARPTR&", "n%", {"move.l #__INTEGER_n,d2"}},
    GoldenCase{"VARPTR&", "n&", {"move.l #__LONG_n,d2"}},
    GoldenCase{"PEEKLONG&", "a&", {S, "move.l (__LONG_a),d0", R, "move.l d0,a0", "move.l (a0),d2"}},
    GoldenCase{"DATAPTR&", "", {"move.l a6,d2"}},
    GoldenCase{"LBLPTR&", "table", {"move.l #__DATA_Ptable,d2"}},
    GoldenCase{"NOT&", "5", {S, "move.l #5,d0", R, "move.l d0,d2", "not.l d2"}},
    GoldenCase{"ASCL&", "a$", {MARK, SA, PUSH_A0, PUSH, RA, "jsr strings_ascl"}},
    GoldenCase{"ENDCODE&", "", {"move.l __END_CODE_,d2"}},
    GoldenCase{"STARTCODE&", "", {"move.l __START_CODE_,d2"}},
    GoldenCase{"READLONG&", "", {"move.l (a6)+,d2"}}));

// Messages: the generator stops at the error and leaves the lines before it.
struct MessageCase {
    std::string name;
    std::string arguments;
    std::string message;
    // The lines already in the code buffer when the error was raised; generation stops there
    // without removing them.
    std::vector<std::string> linesBefore;
};

std::ostream& operator<<(std::ostream& out, const MessageCase& c) { return out << c.name << "(" << c.arguments << ")"; }

class FunctionMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FunctionMessage, ReportsExactMessage) {
    const MessageCase& c = GetParam();
    CaptureFixture f;
    std::vector<std::string> lines = f.Generate(c.name, c.arguments);
    // The failure flag must be set and the first message must match word for word.
    EXPECT_TRUE(f.state.CompileFailed);
    EXPECT_EQ(f.Error(), c.message);
    EXPECT_EQ(lines, Instructions(c.linesBefore));
}

// Bracket errors come from splitting the arguments, before any code is written. The second
// COLLISION case keeps the first argument's complete code and stops after loading the long. PEEK,
// RND and similar stop right after saving d2, once the argument's type is known to be wrong.
INSTANTIATE_TEST_SUITE_P(Messages, FunctionMessage, ::testing::Values(
    MessageCase{"LEFT$", "a$,2)", ") without (", {}},
    MessageCase{"MID$", "a$,(2", "Extra ('s", {}},
    MessageCase{"CALL", "", "Missing Call Name", {}},
    MessageCase{"CALL&", ",1", "Missing Call Name", {}},
    MessageCase{"COLLISION", "n&,m", "1st Argument Has to be an integer", {"move.l (__LONG_n),d0"}},
    MessageCase{"COLLISION", "n,m&", "2nd Argument Has to be an integer",
                {"clr.l d0", "move.w (__INTEGER_n),d0", "move.w d0,(a5)+", "move.l (__LONG_m),d0"}},
    MessageCase{"VARPTR&", "x(5)", "Arrays have to be predimensioned!", {}},
    MessageCase{"VARPTR&", "5", "Expecting a variable", {}},
    MessageCase{"VARPTR&", "\"a\"", "Expecting a variable", {}},
    MessageCase{"VARPTR&", "s$(1)", "Expecting a variable", {}},
    MessageCase{"VARPTR&", "", "Expecting a variable", {}},
    MessageCase{"PEEK", "a", "Expecting an integer data type", {S}},
    MessageCase{"PEEK", "5", "Expecting an integer data type", {S}},
    MessageCase{"PEEKLONG&", "n", "Expecting an integer data type", {S}},
    MessageCase{"ADDSPRITE", "n&,1", "Expecting a long data type", {S}},
    MessageCase{"RND", "a$", "Expecting a string data type", {S}},
    MessageCase{"LEN", "5", "Data Types Do Not Match!", {MARK, SA}},
    MessageCase{"STR$", "", "Missing expression", {S}}));

// n& is generated twice but appears once: each new name adds one entry, and repeats add nothing.
// Entry 0 is an empty name of size 0. A string takes 128 bytes, an integer 2 and a long 4.
TEST(FunctionVarPtr, DeclaresPlainVariablesWithTheirSizes) {
    CaptureFixture f;
    f.Generate("VARPTR&", "a$");
    f.Generate("VARPTR&", "n");
    f.Generate("VARPTR&", "n&");
    f.Generate("VARPTR&", "n&");
    ASSERT_EQ(f.state.symbols.VariableNames.Entries(),
              (std::vector<std::string>{"", "__STRING_a", "__INTEGER_n", "__LONG_n"}));
    EXPECT_EQ(f.state.symbols.VariableSizes, (std::vector<std::int32_t>{0, 128, 2, 4}));
}

TEST(FunctionVarPtr, ArrayElementAddressesScaleTheIndex) {
    CaptureFixture f;
    // Arrays must be declared before VARPTR& is used on an element; these give x and y their
    // sizes.
    AddVariable(f.state, "__INTEGER_x", 20);
    AddVariable(f.state, "__LONG_y", 40);
    // The index is scaled to bytes before the array's base label is added: lsl 1 for integer
    // elements, lsl 2 for long ones.
    EXPECT_EQ(f.Generate("VARPTR&", "x(5)"),
              Instructions({S, "move.l #5,d0", R, "move.l d0,d2", "lsl.w #1,d2", "add.l #__INTEGER_x,d2"}));
    // Clears the buffer so the second comparison sees only the y&(i) lines; i itself loads as an
    // integer variable.
    f.state.output.CodeBuffer.clear();
    EXPECT_EQ(f.Generate("VARPTR&", "y&(i)"),
              Instructions({S, "clr.l d0", "move.w (__INTEGER_i),d0", R, "move.l d0,d2", "lsl.w #2,d2",
                            "add.l #__LONG_y,d2"}));
    EXPECT_EQ(f.Error(), "");
}

TEST(FunctionLblPtr, ChecksLabelsOnlyWhenPrechecked) {
    CaptureFixture f;
    // Labels are checked only with this flag set. Once it is set, "table" resolves and an
    // unregistered name reports "Label does not exist!".
    f.state.LabelsPrechecked = true;
    AddLabel(f.state, "table");
    EXPECT_EQ(f.Generate("LBLPTR&", "table"), Instructions({"move.l #__DATA_Ptable,d2"}));
    f.Generate("LBLPTR&", "missing");
    EXPECT_EQ(f.Error(), "Label does not exist!");
}

TEST(FunctionTable, EveryFunctionHasAGenerator) {
    for (const FunctionRow& row : FunctionRows()) {
        EXPECT_NE(row.generator, nullptr) << row.name;
        // FindFunction must return this very row. That also means no two rows share a name,
        // because a repeated name would find the earlier row.
        EXPECT_EQ(FindFunction(row.name), &row) << row.name;
    }
}

}  // namespace
}  // namespace tarnwick::compile_test
