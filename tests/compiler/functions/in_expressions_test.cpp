// Built-in functions met inside expressions: dispatch by name, the register saving around
// them, and functions whose arguments call other functions that move a2 or d7.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

const std::string SA = "movem.l d2/a2,-(a7)", RA = "movem.l (a7)+,d2/a2";
const std::string SDA = "movem.l d2/d7/a2,-(a7)", RDA = "movem.l (a7)+,d2/d7/a2";
const std::string S = "move.l d2,-(a7)", R = "move.l (a7)+,d2";
const std::string MARK = "move.l a5,a2";
// These wrap each function with an integer or long result called from inside an expression,
// keeping the caller's d0, d1 and d4. The result in d2 then moves to d0, as a cleared word for
// INTEGER or a full long for LONG.
const std::string SAVE_RESULT = "movem.l d0/d1/d4,-(a7)", RESTORE_RESULT = "movem.l (a7)+,d0/d1/d4";

struct ExpressionCase {
    std::string expression;
    // The type asked of the expression compiler by name. The empty string asks for none, and the
    // compiled type is then checked through resultType.
    std::string requestedType;
    std::string resultType;
    std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const ExpressionCase& c) { return out << c.expression; }

class FunctionInExpression : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(FunctionInExpression, GeneratesExactLines) {
    const ExpressionCase& c = GetParam();
    CaptureFixture f;
    std::vector<std::string> lines = f.Compile(c.expression, c.requestedType);
    EXPECT_EQ(f.Error(), "");
    EXPECT_EQ(f.resultType, c.resultType);
    EXPECT_EQ(lines, Instructions(c.lines));
}

// In PEEK(VARPTR&(n)) the inner function gets its own SAVE_RESULT pair inside PEEK's d2 save. In
// RND(10,5)+1 the second argument is ignored, and the add happens in d0 only after the result has
// been moved there. The string functions STRING$ and LEFT$ at the top get no SAVE_RESULT pair.
INSTANTIATE_TEST_SUITE_P(Cases, FunctionInExpression, ::testing::Values(
    // the count argument calls LEN, which marks a2 itself: a2 is kept around it
    ExpressionCase{"STRING$(\"*\",LEN(a$))", "STRING", "STRING",
                   {MARK, SA, "move.l #__DATA_0,a0", "jsr push_string", RA,
                    SA, SAVE_RESULT, MARK, SA, "move.l #__STRING_a,a0", "jsr push_string", RA, "jsr strings_length",
                    RESTORE_RESULT, "clr.l d0", "move.w d2,d0", RA,
                    "move.b (a2),d7", "move.l a2,a5", "jsr strings_string"}},
    // STR$ leaves a2 on its first digit: the string argument still starts at the mark
    ExpressionCase{"LEFT$(\"BOB\"+STR$(120),4)", "STRING", "STRING",
                   {MARK, SA, "move.l #__DATA_0,a0", "jsr push_string", S, "move.l #120,d0", R, "jsr l_to_string",
                    RA, SA, "move.l #4,d0", RA, "jsr strings_left"}},
    ExpressionCase{"LEN(\"X\"+STR$(5))", "", "INTEGER",
                   {SAVE_RESULT, MARK, SA, "move.l #__DATA_0,a0", "jsr push_string", S, "move.l #5,d0", R,
                    "jsr l_to_string", RA, "jsr strings_length", RESTORE_RESULT, "clr.l d0", "move.w d2,d0"}},
    // MID$'s start waits in d7 while its count calls a function
    ExpressionCase{"MID$(a$,2,LEN(b$))", "STRING", "STRING",
                   {MARK, SA, "move.l #__STRING_a,a0", "jsr push_string", RA, SA, "move.l #2,d0", RA,
                    "move.l d0,d7", SDA, SAVE_RESULT, MARK, SA, "move.l #__STRING_b,a0", "jsr push_string", RA,
                    "jsr strings_length", RESTORE_RESULT, "clr.l d0", "move.w d2,d0", RDA, "jsr strings_mid_1"}},
    ExpressionCase{"left$(a$,1)", "STRING", "STRING",
                   {MARK, SA, "move.l #__STRING_a,a0", "jsr push_string", RA, SA, "move.l #1,d0", RA,
                    "jsr strings_left"}},
    ExpressionCase{"JOYPAD()", "INTEGER", "INTEGER",
                   {SAVE_RESULT, "clr.l d0", "jsr joypad", RESTORE_RESULT, "clr.l d0", "move.w d2,d0"}},
    ExpressionCase{"NOT(5)", "", "INTEGER",
                   {SAVE_RESULT, S, "move.l #5,d0", R, "move.l d0,d2", "not.w d2", RESTORE_RESULT, "clr.l d0",
                    "move.w d2,d0"}},
    ExpressionCase{"NOT&(5)", "", "LONG",
                   {SAVE_RESULT, S, "move.l #5,d0", R, "move.l d0,d2", "not.l d2", RESTORE_RESULT, "move.l d2,d0"}},
    ExpressionCase{"PEEK(VARPTR&(n))", "", "INTEGER",
                   {SAVE_RESULT, S, SAVE_RESULT, "move.l #__INTEGER_n,d2", RESTORE_RESULT, "move.l d2,d0", R,
                    "move.l d0,a0", "clr.l d2", "move.b (a0),d2", RESTORE_RESULT, "clr.l d0", "move.w d2,d0"}},
    ExpressionCase{"RND(10,5)+1", "INTEGER", "INTEGER",
                   {SAVE_RESULT, S, "move.l #10,d0", R, "jsr GenRandom", "move.w d0,d2", RESTORE_RESULT,
                    "clr.l d0", "move.w d2,d0", "add.w #1,d0"}}));

TEST(FunctionInExpression, StringConstantsOfArgumentsGoToTheStringFile) {
    CaptureFixture f;
    f.Compile("LEFT$(\"It's\",2)+MID$(\"abc\",1)", "STRING");
    // String constants are numbered __DATA_0, __DATA_1 in the order met. An apostrophe is written
    // as byte 39 between quoted pieces, and each constant ends with 0 and CR LF.
    EXPECT_EQ(f.stringText, "__DATA_0:\tdc.b\t'It',39,'s',0\r\n__DATA_1:\tdc.b\t'abc',0\r\n");
}

TEST(FunctionInExpression, BlanksAreDroppedBetweenArgumentsAndKeptInsideQuotes) {
    CaptureFixture f;
    // The blanks around the arguments are dropped, but the blank inside "A B" is kept in the
    // string constant.
    std::vector<std::string> lines = f.Compile("LEFT$( \"A B\" ,\t1 )", "STRING");
    EXPECT_EQ(f.Error(), "");
    EXPECT_EQ(lines, Instructions({MARK, SA, "move.l #__DATA_0,a0", "jsr push_string", RA, SA, "move.l #1,d0", RA,
                                   "jsr strings_left"}));
    EXPECT_EQ(f.stringText, "__DATA_0:\tdc.b\t'A B',0\r\n");
}

struct ExpressionMessageCase {
    std::string expression;
    std::string requestedType;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const ExpressionMessageCase& c) { return out << c.expression; }

class FunctionInExpressionMessage : public ::testing::TestWithParam<ExpressionMessageCase> {};

TEST_P(FunctionInExpressionMessage, ReportsExactMessage) {
    CaptureFixture f;
    f.Compile(GetParam().expression, GetParam().requestedType);
    EXPECT_TRUE(f.state.CompileFailed);
    EXPECT_EQ(f.Error(), GetParam().message);
}

// PEEK& has no table row, so it is unknown like FOO$. Inside an expression, the unclosed "(" of
// MID$(a$,(2 reports "Missing )", whereas the generator alone reports "Extra ('s" for the same
// arguments.
INSTANTIATE_TEST_SUITE_P(Cases, FunctionInExpressionMessage, ::testing::Values(
    ExpressionMessageCase{"PEEK(a)", "", "Expecting an integer data type"},
    ExpressionMessageCase{"PEEK(5)", "INTEGER", "Expecting an integer data type"},
    ExpressionMessageCase{"VARPTR&(x(5))", "LONG", "Arrays have to be predimensioned!"},
    ExpressionMessageCase{"FOO$(1)", "STRING", "Cannot Identify Function!"},
    ExpressionMessageCase{"PEEK&(a&)", "LONG", "Cannot Identify Function!"},
    ExpressionMessageCase{"MID$(a$,(2)", "STRING", "Missing )"},
    ExpressionMessageCase{"CALL(,1)", "INTEGER", "Missing Call Name"}));

}  // namespace
}  // namespace tarnwick::compile_test
