// The expression compiler: operands, typing, sub-expressions, array elements, bit tests,
// constants, string constants and every refusal.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

using Lines = std::vector<std::string>;
// The INTEGER load clears d0 first, so the 16-bit value is zero-extended and the same lines also
// serve a LONG request.
const Lines kLoadA = {"clr.l d0", "move.w (__INTEGER_a),d0"};
// These lines bracket every parenthesised sub-expression and array read. d0, d1 and d4 are pushed,
// the inner value ends in d2, and the registers are popped; d2 carries the result across the
// restore.
const std::string kSave = "movem.l d0/d1/d4,-(a7)", kRestore = "movem.l (a7)+,d0/d1/d4";

// Holds an expression, the request string passed to CompileOneExpression ("", a type, or an IFF_
// form), the type expected back, and the exact code expected.
struct ExpressionCase {
    std::string expression;
    std::string requested;
    std::string type;
    Lines lines;
    // Expected false in every case here that contains a bit test or a comparison, and true in all
    // the others.
    bool wholeValue = true;
};

// Lets gtest name a failing parameter by its expression and request.
std::ostream& operator<<(std::ostream& out, const ExpressionCase& c) {
    return out << '"' << c.expression << "\" as \"" << c.requested << '"';
}

class Expression : public ::testing::TestWithParam<ExpressionCase> {};

// arr and t& are registered as variables before compiling; without that, arr(2) would be refused
// as "Cannot Identify Function!", as the refusal cases show.
TEST_P(Expression, GeneratesExactLines) {
    const ExpressionCase& c = GetParam();
    const ExpressionRunResult run =
        CompileOneExpression(c.expression, c.requested, WithVariables({{"__INTEGER_arr", 22}, {"__LONG_t", 40}}));
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.type, c.type);
    EXPECT_EQ(run.code, Instructions(c.lines));
    EXPECT_EQ(run.wholeValue, c.wholeValue);
}

INSTANTIATE_TEST_SUITE_P(Operands, Expression, ::testing::Values(
    ExpressionCase{"5", "", "INTEGER", {"move.l #5,d0"}},
    ExpressionCase{"  5  ", "", "INTEGER", {"move.l #5,d0"}},
    ExpressionCase{"-5", "", "INTEGER", {"move.l #-5,d0"}},
    ExpressionCase{"70000", "", "LONG", {"move.l #70000,d0"}},
    ExpressionCase{"70000", "LONG", "LONG", {"move.l #70000,d0"}},
    ExpressionCase{"&hFF", "", "INTEGER", {"move.l #255,d0"}},
    ExpressionCase{"&hFFFF", "", "INTEGER", {"move.l #-1,d0"}},
    ExpressionCase{"007", "INTEGER", "INTEGER", {"move.l #7,d0"}},
    ExpressionCase{"a", "", "INTEGER", kLoadA},
    ExpressionCase{"a", "LONG", "LONG", kLoadA},
    ExpressionCase{"a", "IFF_INTEGER", "INTEGER", kLoadA},
    ExpressionCase{"b&", "", "LONG", {"move.l (__LONG_b),d0"}},
    ExpressionCase{"b&", "IFF_LONG", "LONG", {"move.l (__LONG_b),d0"}},
    ExpressionCase{"s$", "STRING", "STRING", {"move.l #__STRING_s,a0", "jsr push_string"}},
    ExpressionCase{"s$", "IFF_STRING", "STRING", {"move.l #__STRING_s,a0", "jsr push_string"}},
    ExpressionCase{"\"hi\"", "", "STRING", {"move.l #__DATA_0,a0", "jsr push_string"}},
    ExpressionCase{"a-5", "", "INTEGER", Join({kLoadA, {"sub.w #5,d0"}})},
    ExpressionCase{"a*-5", "", "INTEGER", Join({kLoadA, {"mulu #-5,d0"}})},
    ExpressionCase{"a+b*c", "", "INTEGER",
                   Join({kLoadA, {"add.w (__INTEGER_b),d0", "mulu (__INTEGER_c),d0"}})},
    ExpressionCase{"(a)-5", "INTEGER", "INTEGER",
                   Join({{kSave}, kLoadA, {"move.l d0,d2", kRestore, "clr.l d0", "move.w d2,d0", "sub.w #5,d0"}})},
    ExpressionCase{"(a+1)*2", "INTEGER", "INTEGER",
                   Join({{kSave}, kLoadA,
                         {"add.w #1,d0", "move.l d0,d2", kRestore, "clr.l d0", "move.w d2,d0", "mulu #2,d0"}})},
    ExpressionCase{"(b&)", "LONG", "LONG",
                   {kSave, "move.l (__LONG_b),d0", "move.l d0,d2", kRestore, "move.l d2,d0"}},
    ExpressionCase{"arr(2)", "", "INTEGER",
                   {kSave, "move.l #2,d0", "lsl.w #1,d0", "move.l #__INTEGER_arr,a0", "clr.l d2",
                    "move.w 0(d0.w,a0),d2", kRestore, "clr.l d0", "move.w d2,d0"}},
    ExpressionCase{"t&(i)", "", "LONG",
                   {kSave, "clr.l d0", "move.w (__INTEGER_i),d0", "lsl.w #2,d0", "move.l #__LONG_t,a0",
                    "move.l 0(d0.w,a0),d2", kRestore, "move.l d2,d0"}},
    ExpressionCase{"arr(arr(1))+1", "", "INTEGER",
                   {kSave, kSave, "move.l #1,d0", "lsl.w #1,d0", "move.l #__INTEGER_arr,a0", "clr.l d2",
                    "move.w 0(d0.w,a0),d2", kRestore, "clr.l d0", "move.w d2,d0", "lsl.w #1,d0",
                    "move.l #__INTEGER_arr,a0", "clr.l d2", "move.w 0(d0.w,a0),d2", kRestore, "clr.l d0",
                    "move.w d2,d0", "add.w #1,d0"}},
    ExpressionCase{"x.3", "", "INTEGER",
                   {"move.w (__INTEGER_x),d2", "btst.l #3,d2", "sne d2", "and.l #1,d2", "clr.l d0", "move.w d2,d0"},
                   false},
    ExpressionCase{"x&.n", "", "INTEGER",
                   {"move.l (__LONG_x),d2", "move.w (__INTEGER_n),d3", "btst.l d3,d2", "sne d2", "and.l #1,d2",
                    "clr.l d0", "move.w d2,d0"},
                   false},
    ExpressionCase{"x.n&", "", "INTEGER",
                   {"move.w (__INTEGER_x),d2", "move.l (__LONG_n),d3", "btst.l d3,d2", "sne d2", "and.l #1,d2",
                    "clr.l d0", "move.w d2,d0"},
                   false},
    ExpressionCase{"&h10.4", "", "INTEGER",
                   {"move.l #16,d2", "btst.l #4,d2", "sne d2", "and.l #1,d2", "clr.l d0", "move.w d2,d0"}, false},
    ExpressionCase{"arr(1).2+1", "", "INTEGER",
                   {kSave, "move.l #1,d0", "lsl.w #1,d0", "move.l #__INTEGER_arr,a0", "clr.l d2",
                    "move.w 0(d0.w,a0),d2", kRestore, "btst.l #2,d2", "sne d2", "and.l #1,d2", "clr.l d0",
                    "move.w d2,d0", "add.w #1,d0"},
                   false},
    ExpressionCase{"a=(b)", "INTEGER", "INTEGER",
                   Join({kLoadA, {kSave, "clr.l d0", "move.w (__INTEGER_b),d0", "move.l d0,d2", kRestore,
                                  "move.l d0,d1", "clr.l d0", "move.w d2,d0", "cmp.w d1,d0", "seq d0"}}),
                   false}));

// The two identical constants still get separate labels __DATA_0 and __DATA_1, and the apostrophe
// is written as byte 39 between quoted pieces.
TEST(ExpressionStrings, EveryConstantGetsItsOwnLabelInTheStringFile) {
    const ExpressionRunResult run = CompileOneExpression("\"It's\"+\"It's\"", "STRING");
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.code, Instructions({"move.l #__DATA_0,a0", "jsr push_string", "move.l #__DATA_1,a0",
                                      "jsr push_string"}));
    EXPECT_EQ(run.strings, (Lines{"__DATA_0:\tdc.b\t'It',39,'s',0", "__DATA_1:\tdc.b\t'It',39,'s',0"}));
}

// The comparison result is INTEGER even under a LONG request. The left string is pushed and
// terminated by clr.b (a5)+, a1 takes the position of the right string, and str_cmp sets the flags
// that seq reads.
TEST(ExpressionStrings, AComparisonIsAnIntegerEvenUnderANumericRequest) {
    for (const std::string requested : {"", "INTEGER", "LONG"}) {
        const ExpressionRunResult run = CompileOneExpression("s$=\"a\"", requested);
        EXPECT_EQ(run.error, "") << requested;
        EXPECT_EQ(run.type, "INTEGER") << requested;
        EXPECT_FALSE(run.wholeValue);
        EXPECT_EQ(run.code, Instructions({"move.l #__STRING_s,a0", "jsr push_string", "clr.b (a5)+", "move.l a5,a1",
                                          "move.l #__DATA_0,a0", "jsr push_string", "jsr str_cmp", "seq d0"}));
        EXPECT_EQ(run.strings, (Lines{"__DATA_0:\tdc.b\t'a',0"}));
    }
}

// The variables are listed once each, in order of first use, so the second a adds nothing.
TEST(ExpressionVariables, AreDeclaredOnFirstUseWithTheirSizes) {
    const ExpressionRunResult run = CompileOneExpression("a+b+a", "", [](CompileState& state) {
        state.Options.StringSize = "64";
    });
    EXPECT_EQ(run.variables, (Lines{"__INTEGER_a", "__INTEGER_b"}));
    // The same compile state compiles both expressions. Names keep an empty entry 0 of size 0,
    // strings take StringSize (64) bytes, and a LONG takes 4.
    RecordingHost host;
    CompileState state;
    state.Host = &host;
    state.Options.StringSize = "64";
    CompileExpression(state, "s$+t$", Requested::String);
    CompileExpression(state, "n&+1", Requested::Any);
    EXPECT_EQ(state.symbols.VariableNames.Entries(), (Lines{"", "__STRING_s", "__STRING_t", "__LONG_n"}));
    EXPECT_EQ(state.symbols.VariableSizes, (std::vector<std::int32_t>{0, 64, 64, 4}));
}

// ConstantNames and ConstantValues are parallel lists indexed alike.
TEST(ExpressionConstants, AreReplacedByTheirValues) {
    const auto withConstants = [](CompileState& state) {
        state.symbols.ConstantNames.Add("SPEED");
        state.symbols.ConstantValues.push_back(7);
        state.symbols.ConstantNames.Add("BIG");
        state.symbols.ConstantValues.push_back(100000);
    };
    // "#speed" finds SPEED. The value 7 gives INTEGER, while 100000 gives LONG.
    ExpressionRunResult run = CompileOneExpression("#speed+1", "", withConstants);
    EXPECT_EQ(run.type, "INTEGER");
    EXPECT_EQ(run.code, Instructions({"move.l #7,d0", "add.w #1,d0"}));
    run = CompileOneExpression("#BIG", "", withConstants);
    EXPECT_EQ(run.type, "LONG");
    EXPECT_EQ(run.code, Instructions({"move.l #100000,d0"}));
}

// Forty levels compile: the first line saves registers and the last one moves d2 into d0. A depth
// of 5000 gives the nesting error, while a string of only opening parentheses gives "Missing )".
TEST(ExpressionNesting, FortyParenthesesCompileAndTooDeepIsAnError) {
    const auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
    const ExpressionRunResult ok = CompileOneExpression(nested(40), "INTEGER");
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.type, "INTEGER");
    EXPECT_EQ(ok.code.front(), Instruction(kSave));
    EXPECT_EQ(ok.code.back(), Instruction("move.w d2,d0"));
    EXPECT_EQ(CompileOneExpression(nested(5000), "INTEGER").error, "Expression nested too deeply");
    EXPECT_EQ(CompileOneExpression(std::string(100000, '('), "INTEGER").error, "Missing )");
}

// Holds an expression, a request string, and the exact error message expected.
struct RefusalCase {
    std::string expression;
    std::string requested;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << '"' << c.expression << "\" as \"" << c.requested << '"';
}

class ExpressionRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Every refusal also leaves the type empty.
TEST_P(ExpressionRefusal, ReportsTheMessage) {
    const RefusalCase& c = GetParam();
    const ExpressionRunResult run = CompileOneExpression(c.expression, c.requested, WithVariables({{"__INTEGER_arr", 22}}));
    EXPECT_EQ(run.error, c.message);
    EXPECT_EQ(run.type, "");
}

// Under an IFF_ request, a mismatch names the type the expression actually has (b& gives
// "Expecting a long data type"). A plain request gives "Data Types Do Not Match!". (a+1)*2 is
// refused with no request but accepted under INTEGER.
INSTANTIATE_TEST_SUITE_P(Messages, ExpressionRefusal, ::testing::Values(
    RefusalCase{"", "", "Missing expression"},
    RefusalCase{"   ", "INTEGER", "Missing expression"},
    RefusalCase{"arr(3", "", "Missing )"},
    RefusalCase{"a+", "", "Expression ends with an operator"},
    RefusalCase{"a+-", "", "A minus sign can only start a number; write 0- before a variable or function"},
    RefusalCase{"a<<9", "", "Shift count must be 1 to 8"},
    RefusalCase{"a&>>0", "", "Shift count must be 1 to 8"},
    RefusalCase{"5(2)", "", "Functions cannot start with numbers!"},
    RefusalCase{"zz(2)", "", "Cannot Identify Function!"},
    RefusalCase{"zz&(2)", "", "Cannot Identify Function!"},
    RefusalCase{"zz$(2)", "STRING", "Cannot Identify Function!"},
    RefusalCase{"arr(b&)", "", "Arguments in an array have to be integers"},
    RefusalCase{"s$+(1)", "STRING", "No parenthesis in string expressions!"},
    RefusalCase{"(a+1)*2", "", "Cannot Identify Argument"},
    RefusalCase{"(a)", "IFF_INTEGER", "Cannot Identify Argument"},
    RefusalCase{"#SPEED", "", "Cannot find constant name!\r\nConstant MUST be defined before it is used"},
    RefusalCase{"s$.3", "", "Argument Type Cannot Support This Operation"},
    RefusalCase{"x.\"a\"", "", "Argument Type Cannot Support This Operation"},
    RefusalCase{"b&", "INTEGER", "Data Types Do Not Match!"},
    RefusalCase{"b&", "STRING", "Data Types Do Not Match!"},
    RefusalCase{"b&", "IFF_INTEGER", "Expecting a long data type"},
    RefusalCase{"b&", "IFF_STRING", "Expecting a long data type"},
    RefusalCase{"5", "STRING", "Data Types Do Not Match!"},
    RefusalCase{"5", "IFF_LONG", "Expecting an integer data type"},
    RefusalCase{"a", "IFF_STRING", "Expecting an integer data type"},
    RefusalCase{"s$", "IFF_LONG", "Expecting a string data type"},
    RefusalCase{"s$", "IFF_INTEGER", "Expecting a string data type"},
    RefusalCase{"s$", "INTEGER", "Data Types Do Not Match!"},
    RefusalCase{"s$+t$", "LONG", "Data Types Do Not Match!"},
    RefusalCase{"x+70000", "", "Argument Types Do Not Match!"}));

}  // namespace
}  // namespace tarnwick::compile_test
