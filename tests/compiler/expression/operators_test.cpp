// Every operator for INTEGER, LONG and STRING expressions, the pending comparison and logical
// operator, and each refusal message.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

using Lines = std::vector<std::string>;
// An INTEGER load, zero-extended into d0.
const Lines kLoadA = {"clr.l d0", "move.w (__INTEGER_a),d0"};
// A LONG load, which fills d0 directly.
const Lines kLoadLongA = {"move.l (__LONG_a),d0"};
// The string operand is pushed with push_string from its address in a0.
const Lines kLoadS = {"move.l #__STRING_s,a0", "jsr push_string"};
// The bit test b.1 leaves 0 or 1 in d2, which the operator that follows then uses as its right
// operand.
const Lines kBitB = {"move.w (__INTEGER_b),d2", "btst.l #1,d2", "sne d2", "and.l #1,d2"};

// The expected code is prefix followed by rest.
struct OperatorCase {
    std::string expression;
    std::string requested;
    Lines prefix;  // the first operand's lines
    Lines rest;    // what the operator adds
    std::string type;
};

std::ostream& operator<<(std::ostream& out, const OperatorCase& c) { return out << '"' << c.expression << '"'; }

class Operator : public ::testing::TestWithParam<OperatorCase> {};

// Builds the expected list from the prefix and rest lines and compares it in full with the
// generated code.
TEST_P(Operator, GeneratesExactLines) {
    const OperatorCase& c = GetParam();
    const ExpressionRunResult run = CompileOneExpression(c.expression, c.requested);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.type, c.type);
    Lines expected = Instructions(c.prefix);
    for (const auto& line : Instructions(c.rest)) expected.push_back(line);
    EXPECT_EQ(run.code, expected);
}

// divu leaves the quotient in the low word and the remainder in the high word. / masks to the
// quotient, while % clears the quotient and swaps the remainder down. %% produces the same code as
// %. A variable shift count is loaded into d2 first.
INSTANTIATE_TEST_SUITE_P(IntegerArithmetic, Operator, ::testing::Values(
    OperatorCase{"a+5", "", kLoadA, {"add.w #5,d0"}, "INTEGER"},
    OperatorCase{"a-5", "", kLoadA, {"sub.w #5,d0"}, "INTEGER"},
    OperatorCase{"a*5", "", kLoadA, {"mulu #5,d0"}, "INTEGER"},
    OperatorCase{"a/5", "", kLoadA, {"divu #5,d0", "and.l #$0000FFFF,d0"}, "INTEGER"},
    OperatorCase{"a%5", "", kLoadA, {"divu #5,d0", "clr.w d0", "swap d0"}, "INTEGER"},
    OperatorCase{"a%%5", "", kLoadA, {"divu #5,d0", "clr.w d0", "swap d0"}, "INTEGER"},
    OperatorCase{"a<<2", "", kLoadA, {"lsl.w #2,d0"}, "INTEGER"},
    OperatorCase{"a>>2", "", kLoadA, {"lsr.w #2,d0"}, "INTEGER"},
    OperatorCase{"a+b", "", kLoadA, {"add.w (__INTEGER_b),d0"}, "INTEGER"},
    OperatorCase{"a-b", "", kLoadA, {"sub.w (__INTEGER_b),d0"}, "INTEGER"},
    OperatorCase{"a*b", "", kLoadA, {"mulu (__INTEGER_b),d0"}, "INTEGER"},
    OperatorCase{"a/b", "", kLoadA, {"divu (__INTEGER_b),d0", "and.l #$0000FFFF,d0"}, "INTEGER"},
    OperatorCase{"a%b", "", kLoadA, {"divu (__INTEGER_b),d0", "clr.w d0", "swap d0"}, "INTEGER"},
    OperatorCase{"a<<b", "", kLoadA, {"move.w (__INTEGER_b),d2", "lsl.w d2,d0"}, "INTEGER"},
    OperatorCase{"a>>b", "", kLoadA, {"move.w (__INTEGER_b),d2", "lsr.w d2,d0"}, "INTEGER"},
    OperatorCase{"a+b.1", "", kLoadA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "add.w d2,d0"}, "INTEGER"},
    OperatorCase{"a-b.1", "", kLoadA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "sub.w d2,d0"}, "INTEGER"},
    OperatorCase{"a*b.1", "", kLoadA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "mulu d2,d0"}, "INTEGER"},
    OperatorCase{"a/b.1", "", kLoadA,
                 {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "divu d2,d0", "and.l #$0000FFFF,d0"}, "INTEGER"},
    OperatorCase{"a%b.1", "", kLoadA,
                 {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "divu d2,d0", "clr.w d0", "swap d0"}, "INTEGER"},
    OperatorCase{"a<<b.1", "", kLoadA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "lsl.w d2,d0"}, "INTEGER"},
    OperatorCase{"a>>b.1", "", kLoadA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "lsr.w d2,d0"}, "INTEGER"}));

// An INTEGER right operand is widened with clr.l d2 then move.w. 5 = 101b has two set bits, so
// a&*5 is x*4+x. 70000 exceeds a word, so mulu32_32 and divu64_2 take the operand from the stack,
// and addq.l #4 pops it. For a&%b, b is pushed under a zero word to make a 32-bit value. a&<<n&
// uses only n&'s low word at offset +2. Under a LONG request, INTEGER operands use the LONG forms.
INSTANTIATE_TEST_SUITE_P(LongArithmetic, Operator, ::testing::Values(
    OperatorCase{"a&+5", "", kLoadLongA, {"add.l #5,d0"}, "LONG"},
    OperatorCase{"a&-70000", "", kLoadLongA, {"sub.l #70000,d0"}, "LONG"},
    OperatorCase{"a&+b", "", kLoadLongA, {"clr.l d2", "move.w (__INTEGER_b),d2", "add.l d2,d0"}, "LONG"},
    OperatorCase{"a&-b", "", kLoadLongA, {"clr.l d2", "move.w (__INTEGER_b),d2", "sub.l d2,d0"}, "LONG"},
    OperatorCase{"a&+b&", "", kLoadLongA, {"add.l (__LONG_b),d0"}, "LONG"},
    OperatorCase{"a&-b&", "", kLoadLongA, {"sub.l (__LONG_b),d0"}, "LONG"},
    OperatorCase{"a&+b.1", "", kLoadLongA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "add.l d2,d0"}, "LONG"},
    OperatorCase{"a&*5", "", kLoadLongA, {"move.l d0,-(a7)", "lsl.l #2,d0", "add.l (a7)+,d0"}, "LONG"},
    OperatorCase{"a&*70000", "", kLoadLongA, {"move.l #70000,-(a7)", "jsr mulu32_32", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&/70000", "", kLoadLongA, {"move.l #70000,-(a7)", "jsr divu64_2", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&%b", "", kLoadLongA,
                 {"move.w (__INTEGER_b),-(a7)", "clr.w -(a7)", "jsr divu64_r", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&*b&", "", kLoadLongA, {"move.l (__LONG_b),-(a7)", "jsr mulu32_32", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&/b.1", "", kLoadLongA,
                 {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "move.l d2,-(a7)", "jsr divu64_2", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&<<2", "", kLoadLongA, {"lsl.l #2,d0"}, "LONG"},
    OperatorCase{"a&>>2", "", kLoadLongA, {"lsr.l #2,d0"}, "LONG"},
    OperatorCase{"a&<<b", "", kLoadLongA, {"move.w (__INTEGER_b),d2", "lsl.l d2,d0"}, "LONG"},
    OperatorCase{"a&<<n&", "", kLoadLongA, {"move.w (__LONG_n+2),d2", "lsl.l d2,d0"}, "LONG"},
    OperatorCase{"a&>>b.1", "", kLoadLongA, {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "lsr.l d2,d0"}, "LONG"},
    OperatorCase{"x+70000", "LONG", {"clr.l d0", "move.w (__INTEGER_x),d0"}, {"add.l #70000,d0"}, "LONG"},
    OperatorCase{"a*b", "LONG", kLoadA, {"move.w (__INTEGER_b),-(a7)", "clr.w -(a7)", "jsr mulu32_32",
                                         "addq.l #4,a7"}, "LONG"}));

// LONG "*", "/" and "%" by a whole constant from 0 to 65535: inline code in d0 and the stack. A
// constant of one or two set bits multiplies by shifts and an add, a power of two divides by a
// shift and leaves its remainder by a mask, any other takes MULU or DIVU twice, word by word.
// Zero divisors, wider constants and negative ones (&hFFFF reads as -1) keep the runtime call.
const Lines kProductBy7 = {"move.w d0,-(a7)", "swap d0",         "mulu #7,d0", "move.w d0,-(a7)", "move.w 2(a7),d0",
                           "mulu #7,d0",      "swap d0",         "add.w (a7)+,d0", "swap d0",      "addq.l #2,a7"};
// Divides the high word by 7 first; its remainder stays in d0's upper half beneath the original
// low word for the second divu. For 70000 = $00011170, 1/7 gives 0 remainder 1, then 70000/7 gives
// 10000, so the popped long is 10000.
const Lines kQuotientBy7 = {"move.w d0,-(a7)", "clr.w d0",        "swap d0",          "divu #7,d0",  "move.w d0,-(a7)",
                            "move.w 2(a7),d0", "divu #7,d0",      "move.w d0,2(a7)", "move.l (a7)+,d0"};
// Uses the same two steps but keeps only the final remainder. For 70001, the high word gives
// remainder 1, then 70001/7 gives 10000 remainder 1, so the result is 1.
const Lines kRemainderBy7 = {"move.w d0,-(a7)", "clr.w d0",   "swap d0",  "divu #7,d0",
                             "move.w (a7)+,d0", "divu #7,d0", "clr.w d0", "swap d0"};

// Replaces only the single character after '#' in each line containing "#7,", so "mulu #7,d0"
// becomes "mulu #65535,d0"; other lines are copied unchanged.
Lines WithConstant(const Lines& by7, const std::string& constant) {
    Lines lines = by7;
    for (auto& line : lines)
        if (const auto at = line.find("#7,"); at != std::string::npos) line.replace(at + 1, 1, constant);
    return lines;
}

// *0 becomes moveq and *1 adds nothing. 32768 is 2^15, shifted as 8+7 because one immediate shift
// moves at most 8. 49152 = $C000 shifts 14, saves, shifts once more and adds, giving
// x*2^14+x*2^15. 32769 = $8001 adds x to x*2^15. %256 masks with 255, and %1 masks with 0.
INSTANTIATE_TEST_SUITE_P(LongByConstant, Operator, ::testing::Values(
    OperatorCase{"a&*0", "", kLoadLongA, {"moveq #0,d0"}, "LONG"},
    OperatorCase{"a&*1", "", kLoadLongA, {}, "LONG"},
    OperatorCase{"a&*2", "", kLoadLongA, {"lsl.l #1,d0"}, "LONG"},
    OperatorCase{"a&*3", "", kLoadLongA, {"move.l d0,-(a7)", "lsl.l #1,d0", "add.l (a7)+,d0"}, "LONG"},
    OperatorCase{"a&*256", "", kLoadLongA, {"lsl.l #8,d0"}, "LONG"},
    OperatorCase{"a&*32768", "", kLoadLongA, {"lsl.l #8,d0", "lsl.l #7,d0"}, "LONG"},
    OperatorCase{"a&*32769", "", kLoadLongA, {"move.l d0,-(a7)", "lsl.l #8,d0", "lsl.l #7,d0", "add.l (a7)+,d0"},
                 "LONG"},
    OperatorCase{"a&*49152", "", kLoadLongA,
                 {"lsl.l #8,d0", "lsl.l #6,d0", "move.l d0,-(a7)", "lsl.l #1,d0", "add.l (a7)+,d0"}, "LONG"},
    OperatorCase{"a&*7", "", kLoadLongA, kProductBy7, "LONG"},
    OperatorCase{"a&*65535", "", kLoadLongA, WithConstant(kProductBy7, "65535"), "LONG"},
    OperatorCase{"a*7", "LONG", kLoadA, kProductBy7, "LONG"},
    OperatorCase{"a&*65536", "", kLoadLongA, {"move.l #65536,-(a7)", "jsr mulu32_32", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&/1", "", kLoadLongA, {}, "LONG"},
    OperatorCase{"a&/2", "", kLoadLongA, {"lsr.l #1,d0"}, "LONG"},
    OperatorCase{"a&/256", "", kLoadLongA, {"lsr.l #8,d0"}, "LONG"},
    OperatorCase{"a&/32768", "", kLoadLongA, {"lsr.l #8,d0", "lsr.l #7,d0"}, "LONG"},
    OperatorCase{"a&/7", "", kLoadLongA, kQuotientBy7, "LONG"},
    OperatorCase{"a&/65535", "", kLoadLongA, WithConstant(kQuotientBy7, "65535"), "LONG"},
    OperatorCase{"a&/&hFFFF", "", kLoadLongA, {"move.l #-1,-(a7)", "jsr divu64_2", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&/0", "", kLoadLongA, {"move.l #0,-(a7)", "jsr divu64_2", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&/65536", "", kLoadLongA, {"move.l #65536,-(a7)", "jsr divu64_2", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&%1", "", kLoadLongA, {"and.l #0,d0"}, "LONG"},
    OperatorCase{"a&%256", "", kLoadLongA, {"and.l #255,d0"}, "LONG"},
    OperatorCase{"a&%32768", "", kLoadLongA, {"and.l #32767,d0"}, "LONG"},
    OperatorCase{"a&%7", "", kLoadLongA, kRemainderBy7, "LONG"},
    OperatorCase{"a&%%10", "", kLoadLongA, WithConstant(kRemainderBy7, "10"), "LONG"},
    OperatorCase{"a&%0", "", kLoadLongA, {"move.l #0,-(a7)", "jsr divu64_r", "addq.l #4,a7"}, "LONG"},
    OperatorCase{"a&/b&", "", kLoadLongA, {"move.l (__LONG_b),-(a7)", "jsr divu64_2", "addq.l #4,a7"}, "LONG"}));

// The right string is pushed after the left one. "x" gets the first data label, __DATA_0.
INSTANTIATE_TEST_SUITE_P(StringConcatenation, Operator, ::testing::Values(
    OperatorCase{"s$+\"x\"", "STRING", kLoadS, {"move.l #__DATA_0,a0", "jsr push_string"}, "STRING"},
    OperatorCase{"s$+t$", "", kLoadS, {"move.l #__STRING_t,a0", "jsr push_string"}, "STRING"}));

// Comparisons: the left side moves to d1, the right side is loaded into d0, then compared.
INSTANTIATE_TEST_SUITE_P(Comparisons, Operator, ::testing::Values(
    OperatorCase{"a=5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "seq d0"}, "INTEGER"},
    OperatorCase{"a<>5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "sne d0"}, "INTEGER"},
    OperatorCase{"a!=5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "sne d0"}, "INTEGER"},
    OperatorCase{"a>5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "scs d0"}, "INTEGER"},
    OperatorCase{"a<5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "shi d0"}, "INTEGER"},
    OperatorCase{"a>=5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "sls d0"}, "INTEGER"},
    OperatorCase{"a=>5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "sls d0"}, "INTEGER"},
    OperatorCase{"a<=5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "scc d0"}, "INTEGER"},
    OperatorCase{"a=<5", "", kLoadA, {"move.l d0,d1", "move.l #5,d0", "cmp.w d1,d0", "scc d0"}, "INTEGER"},
    OperatorCase{"a=b", "", kLoadA,
                 {"move.l d0,d1", "clr.l d0", "move.w (__INTEGER_b),d0", "cmp.w d1,d0", "seq d0"}, "INTEGER"},
    OperatorCase{"a=b+1", "", kLoadA,
                 {"move.l d0,d1", "clr.l d0", "move.w (__INTEGER_b),d0", "add.w #1,d0", "cmp.w d1,d0", "seq d0"},
                 "INTEGER"},
    OperatorCase{"a=b.1", "", kLoadA,
                 {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "move.l d0,d1", "clr.l d0", "move.w d2,d0", "cmp.w d1,d0",
                  "seq d0"},
                 "INTEGER"},
    OperatorCase{"a=1<2", "", kLoadA,
                 {"move.l d0,d1", "move.l #1,d0", "cmp.w d1,d0", "seq d0", "move.l d0,d1", "move.l #2,d0",
                  "cmp.w d1,d0", "shi d0"},
                 "INTEGER"},
    OperatorCase{"a&<>b", "", kLoadLongA,
                 {"move.l d0,d1", "clr.l d0", "move.w (__INTEGER_b),d0", "cmp.l d1,d0", "sne d0"}, "INTEGER"},
    OperatorCase{"a&>70000", "", kLoadLongA, {"move.l d0,d1", "move.l #70000,d0", "cmp.l d1,d0", "scs d0"},
                 "INTEGER"},
    OperatorCase{"a&=b&", "", kLoadLongA, {"move.l d0,d1", "move.l (__LONG_b),d0", "cmp.l d1,d0", "seq d0"},
                 "INTEGER"},
    OperatorCase{"a&<=b.1", "", kLoadLongA,
                 {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "move.l d0,d1", "move.l d2,d0", "cmp.l d1,d0", "scc d0"},
                 "INTEGER"},
    OperatorCase{"s$<>t$", "", kLoadS,
                 {"clr.b (a5)+", "move.l a5,a1", "move.l #__STRING_t,a0", "jsr push_string", "jsr str_cmp", "sne d0"},
                 "INTEGER"},
    OperatorCase{"s$<\"b\"", "", kLoadS,
                 {"clr.b (a5)+", "move.l a5,a1", "move.l #__DATA_0,a0", "jsr push_string", "jsr str_cmp", "shi d0"},
                 "INTEGER"}));

// The left value waits in d4 while the right side is computed into d0, then and, or or eor
// combines the two. Each comparison completes before the logical operator, and the chain runs in
// order: a[XOR]5[and]b is (a xor 5) and b. Lowercase names are accepted. With no comparison,
// a&[OR]b.1 stays LONG.
INSTANTIATE_TEST_SUITE_P(Logical, Operator, ::testing::Values(
    OperatorCase{"a=1[AND]b=2", "", kLoadA,
                 {"move.l d0,d1", "move.l #1,d0", "cmp.w d1,d0", "seq d0", "move.l d0,d4", "clr.l d0",
                  "move.w (__INTEGER_b),d0", "move.l d0,d1", "move.l #2,d0", "cmp.w d1,d0", "seq d0", "and.w d4,d0"},
                 "INTEGER"},
    OperatorCase{"a&=1[AND]b&=2", "", kLoadLongA,
                 {"move.l d0,d1", "move.l #1,d0", "cmp.l d1,d0", "seq d0", "move.l d0,d4", "move.l (__LONG_b),d0",
                  "move.l d0,d1", "move.l #2,d0", "cmp.l d1,d0", "seq d0", "and.l d4,d0"},
                 "INTEGER"},
    OperatorCase{"a[or]b", "", kLoadA, {"move.l d0,d4", "clr.l d0", "move.w (__INTEGER_b),d0", "or.w d4,d0"},
                 "INTEGER"},
    OperatorCase{"a[XOR]5[and]b", "", kLoadA,
                 {"move.l d0,d4", "move.l #5,d0", "eor.w d4,d0", "move.l d0,d4", "clr.l d0",
                  "move.w (__INTEGER_b),d0", "and.w d4,d0"},
                 "INTEGER"},
    OperatorCase{"a&[OR]b.1", "", kLoadLongA,
                 {kBitB[0], kBitB[1], kBitB[2], kBitB[3], "move.l d0,d4", "move.l d2,d0", "or.l d4,d0"}, "LONG"}));

// Holds an expression and the exact message it must produce.
struct RefusalCase {
    std::string expression;
    std::string message;
};

// Lets gtest name a failing parameter by its expression.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << '"' << c.expression << '"'; }

class OperatorRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Every refusal is compiled with no requested type, and only the message is compared.
TEST_P(OperatorRefusal, ReportsTheMessage) {
    EXPECT_EQ(CompileOneExpression(GetParam().expression, "").error, GetParam().message);
}

// Messages differ in wording and punctuation by operator and must match exactly. For example,
// a&-"x" lacks the "!" that a&+"x" has. Strings under [AND] get their own message.
INSTANTIATE_TEST_SUITE_P(Messages, OperatorRefusal, ::testing::Values(
    RefusalCase{"a+b&", "Argument Types Do Not Match!"},
    RefusalCase{"a-b&", "Argument Types Do Not Match!"},
    RefusalCase{"a*70000", "Argument Types Do Not Match!"},
    RefusalCase{"a<<\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"a&+\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"a&-\"x\"", "Argument Types Do Not Match"},
    RefusalCase{"a&*\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"a&>>\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"s$-\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"s$+5", "Argument Types Do Not Match!"},
    RefusalCase{"a=b&", "Argument Types Do Not Match!"},
    RefusalCase{"a>b&", "Argument types do not match"},
    RefusalCase{"a<b&", "Argument types do not match"},
    RefusalCase{"a>=b&", "Argument types don't match!"},
    RefusalCase{"a<=b&", "Argument Types Don't Match!"},
    RefusalCase{"a<>b&", "Argument Types Don't Match!"},
    RefusalCase{"a&=\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"a&>\"x\"", "Argument types do not match"},
    RefusalCase{"a&<\"x\"", "Argument types don't match!"},
    RefusalCase{"a&>=\"x\"", "Argument types don't match!"},
    RefusalCase{"a&<=\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"a&<>\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"s$=5", "Argument Types Do Not Match!"},
    RefusalCase{"s$>a", "Argument Types Do Not Match!"},
    RefusalCase{"a[AND]b&", "Argument Types Don't Match!"},
    RefusalCase{"a&[OR]\"x\"", "Argument Types Do Not Match!"},
    RefusalCase{"a$[AND]b$", "Argument Type Does Not Support Operator!"}));

}  // namespace
}  // namespace tarnwick::compile_test
