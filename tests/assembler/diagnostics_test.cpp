// Errors name file and line, carry the source line, all of a run are reported, and a failed run
// returns no image.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

// Each source is assembled under the name test.s, so every expected message begins "test.s(line)".
// After a newline comes the offending source line exactly as written, tabs included.
struct ErrorCase {
    const char* source;
    const char* message;  // the first diagnostic, formatted
};

// The range rows trace to their numbers. In the bra.s row the branch is at 0 and far lands at
// 2+200 = 202; the displacement is counted from address 2, giving 200, which is over 127. In the
// bra.w row the 4-byte branch plus 40000 bytes puts far at 40004, and 40004-2 = 40002 does not fit
// a signed word. A bra.s to the next instruction would need displacement 0, which the 68000 reads
// as "word displacement follows".
const ErrorCase kErrors[] = {
    {"\tnop\n\tmove.w\tnowhere,d0", "test.s(2) : Error : Undefined symbol 'nowhere'\n\tmove.w\tnowhere,d0"},
    {"\tbra.s\tfar\n\tds.b\t200\nfar:\tnop", "test.s(1) : Error : Branch target out of range: 200\n\tbra.s\tfar"},
    {"\tbra.s\tnext\nnext:\tnop", "test.s(1) : Error : A short branch cannot go to the next instruction\n\tbra.s\tnext"},
    {"\tbra.w\tfar\n\tds.b\t40000\nfar:\tnop", "test.s(1) : Error : Branch target out of range: 40002\n\tbra.w\tfar"},
    {"\tmove.w\td0,#1", "test.s(1) : Error : Addressing mode not allowed here (move)\n\tmove.w\td0,#1"},
    {"\tlea\td0,a0", "test.s(1) : Error : Addressing mode not allowed here (lea)\n\tlea\td0,a0"},
    {"\tmovem.w\td0-d2,(a3)+", "test.s(1) : Error : Addressing mode not allowed here (movem)\n\tmovem.w\td0-d2,(a3)+"},
    {"\tmovem.w\t-(a3),d0-d2", "test.s(1) : Error : Addressing mode not allowed here (movem)\n\tmovem.w\t-(a3),d0-d2"},
    {"\tmove.b\ta0,d0", "test.s(1) : Error : Addressing mode not allowed here (move)\n\tmove.b\ta0,d0"},
    {"\tbra.l\tlab\nlab:", "test.s(1) : Error : Size not allowed for this instruction (bra)\n\tbra.l\tlab"},
    {"\tmoveq.w\t#1,d0", "test.s(1) : Error : Size not allowed for this instruction (moveq)\n\tmoveq.w\t#1,d0"},
    {"\tmove.x\td0,d1", "test.s(1) : Error : Size not allowed for this instruction '.x'\n\tmove.x\td0,d1"},
    {"\tadda.b\td0,a0", "test.s(1) : Error : Size not allowed for this instruction (adda)\n\tadda.b\td0,a0"},
    {"\tinclude\tnofile.s", "test.s(1) : Error : Cannot open file 'nofile.s'\n\tinclude\tnofile.s"},
    {"\tdc.w\t1/0", "test.s(1) : Error : Division by zero in expression\n\tdc.w\t1/0"},
    {"\tlsl.w\t#9,d0", "test.s(1) : Error : Shift count must be 1 to 8\n\tlsl.w\t#9,d0"},
    {"\tlsl.w\t#0,d0", "test.s(1) : Error : Shift count must be 1 to 8\n\tlsl.w\t#0,d0"},
    {"\tmoveq\t#200,d0", "test.s(1) : Error : Quick value out of range: 200\n\tmoveq\t#200,d0"},
    {"\taddq\t#9,d0", "test.s(1) : Error : Quick value out of range: 9\n\taddq\t#9,d0"},
    {"\tdc.b\t256", "test.s(1) : Error : Value out of range: 256\n\tdc.b\t256"},
    {"\tfrobnicate\td0", "test.s(1) : Error : Unknown instruction or directive 'frobnicate'\n\tfrobnicate\td0"},
    {"x\tequ\t1\nx\tequ\t2", "test.s(2) : Error : Symbol 'x' is already defined\nx\tequ\t2"},
    {"\tdc.b\t1\n\tnop", "test.s(2) : Error : Instruction at an odd address\n\tnop"},
    {"\tif\t1\n\tnop", "test.s(1) : Error : if without endif\n\tif\t1"},
    {"\tendif", "test.s(1) : Error : endif without matching if\n\tendif"},
    {"\trept\t2\n\tnop", "test.s(1) : Error : rept without endr\n\trept\t2"},
    {"m\tmacro\n\tnop", "test.s(1) : Error : macro without endm\nm\tmacro"},
    {"\tif\tlater\n\tendif\nlater:", "test.s(1) : Error : Value must be known when the line is read\n\tif\tlater"},
    {"\tfail\t\"stop here\"", "test.s(1) : Error : Assembly failed: stop here\n\tfail\t\"stop here\""},
    {"\tmove.w\t(a0,d0.w\n", "test.s(1) : Error : Bad expression: ')' expected\n\tmove.w\t(a0,d0.w"},
    {"\tmove.w\t12(a0),$12345.w", "test.s(1) : Error : Address does not fit an absolute word\n\tmove.w\t12(a0),$12345.w"},
    {"\tmove.w\t200(a0,d0.w),d1", "test.s(1) : Error : Displacement out of range: 200\n\tmove.w\t200(a0,d0.w),d1"},
    {"\tbtst\t#8,(a0)", "test.s(1) : Error : Value out of range: bit 8\n\tbtst\t#8,(a0)"},
    {"\tbset.l\t#1,(a0)", "test.s(1) : Error : Size not allowed for this instruction (memory takes .b)\n\tbset.l\t#1,(a0)"},
};

// Every row must fail three ways: ok false, an empty image, and at least one diagnostic. The
// ASSERT guards the diagnostics[0] access, and it ends the whole loop on the first row that
// produces no diagnostic.
TEST(Errors, MessageFileAndLine) {
    for (const ErrorCase& c : kErrors) {
        AssembleResult r = AssembleText(c.source);
        // All rows share one test, so streaming the source is the only way a failure names its
        // row.
        EXPECT_FALSE(r.ok) << c.source;
        EXPECT_TRUE(r.image.empty()) << c.source;
        ASSERT_FALSE(r.diagnostics.empty()) << c.source;
        EXPECT_EQ(tarnwick::assembler::FormatDiagnostic(r.diagnostics[0]), c.message) << c.source;
    }
}

TEST(Errors, EveryErrorOfARunIsReported) {
    AssembleResult r = AssembleText("\tnop\n\tmove.w\tnone1,d0\n\tbogus\n\tdc.w\tnone2\n");
    EXPECT_EQ(r.errors, 3);
    EXPECT_EQ(Messages(r),
              "test.s(3) : Error : Unknown instruction or directive 'bogus'\n\tbogus\n"
              "test.s(2) : Error : Undefined symbol 'none1'\n\tmove.w\tnone1,d0\n"
              "test.s(4) : Error : Undefined symbol 'none2'\n\tdc.w\tnone2\n");
}

// With omq+ and oaq+ on, each line's immediate holds an undefined symbol that a quick form could
// also consider. The count of 2 requires exactly one message per line, not one per form tried.
TEST(Errors, OneMessagePerProblemAndLine) {
    AssembleResult r = AssembleText("\tmove.l\t#nothing,d0\n\tadd.w\t#nothing,d1\n", "omq+,oaq+");
    EXPECT_EQ(r.errors, 2) << Messages(r);
}

// 150 bad lines give an error count of exactly 100, and the final diagnostic is the stop notice
// rather than the 100th "bogus" message.
TEST(Errors, ReportingStopsAtTheLimit) {
    std::string src;
    for (int i = 0; i < 150; ++i) src += "\tbogus\n";
    AssembleResult r = AssembleText(src);
    EXPECT_EQ(r.errors, 100);
    EXPECT_EQ(r.diagnostics.back().message, "Too many errors, stopping");
}

TEST(Errors, IncludedFileIsNamed) {
    AssembleResult r = AssembleText("\tnop\n\tinclude\tpart.s\n", "", {{"part.s", "\tnop\n\n\tmove.w\td0,#3\n"}});
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_EQ(r.diagnostics[0].file, "part.s");
    EXPECT_EQ(r.diagnostics[0].line, 3);
}

TEST(Errors, MacroErrorsNameTheCallingLine) {
    AssembleResult r = AssembleText("m\tmacro\n\tmove.w\td0,\\1\n\tendm\n\tnop\n\tm\t#1\n");
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_EQ(tarnwick::assembler::FormatDiagnostic(r.diagnostics[0]),
              "test.s(5) : Error : Addressing mode not allowed here (move)\n\tmove.w\td0,#1");
}

// Messages found on a later pass quote their line exactly as it was read, whatever ends the lines
// and wherever the line came from (blank and comment lines between, rept bodies, macro bodies).
const MessagesCase kLateMessages[] = {
    {"\tnop\r\n\r\n* note\r\n\tdc.w\tnone1\r\n\tmove.w\tnone2,d0\r\n",
     "test.s(4) : Error : Undefined symbol 'none1'\n\tdc.w\tnone1\n"
     "test.s(5) : Error : Undefined symbol 'none2'\n\tmove.w\tnone2,d0\n"},
    {"\tnop\r\r\tdc.w\tnone1\r\tnop\n\r\n\tdc.l\tnone2",
     "test.s(3) : Error : Undefined symbol 'none1'\n\tdc.w\tnone1\n"
     "test.s(6) : Error : Undefined symbol 'none2'\n\tdc.l\tnone2\n"},
    {"\trept\t2\n\tdc.w\tnone1\n\tnop\n\tendr\n\tdc.b\t300\n",
     "test.s(2) : Error : Undefined symbol 'none1'\n\tdc.w\tnone1\n"
     "test.s(5) : Error : Value out of range: 300\n\tdc.b\t300\n"},
    {"m\tmacro\n\tdc.w\t\\1\n\tmove.w\td0,d1\n\tdc.w\tnone2\n\tendm\n\tm\tnone1\n\tbra.s\tnone3\n",
     "test.s(6) : Error : Undefined symbol 'none1'\n\tdc.w\tnone1\n"
     "test.s(6) : Error : Undefined symbol 'none2'\n\tdc.w\tnone2\n"
     "test.s(7) : Error : Undefined symbol 'none3'\n\tbra.s\tnone3\n"},
    {"\tinclude\tpart.s\n\tdc.w\tnone2\n",
     "part.s(2) : Error : Undefined symbol 'none1'\n\tdc.w\tnone1\n"
     "test.s(2) : Error : Undefined symbol 'none2'\n\tdc.w\tnone2\n"},
};

TEST(Errors, LateMessagesDeepInALongFileQuoteTheirLine) {
    std::string src;
    for (int i = 0; i < 200000; ++i) src += "\tdc.w\tnone" + std::to_string(i % 7) + "\r\n";
    AssembleResult r = AssembleText(src);
    EXPECT_EQ(r.errors, 100);
    ASSERT_GE(r.diagnostics.size(), 100u);
    EXPECT_EQ(tarnwick::assembler::FormatDiagnostic(r.diagnostics[99]),
              "test.s(100) : Error : Undefined symbol 'none1'\n\tdc.w\tnone1");
}

TEST(Errors, LaterPassesQuoteTheLineAsRead) {
    for (const MessagesCase& c : kLateMessages) {
        AssembleResult r = AssembleText(c.source, "", {{"part.s", "\tnop\r\n\tdc.w\tnone1\r\n"}});
        EXPECT_EQ(Messages(r), c.messages) << c.source;
    }
}

}  // namespace
