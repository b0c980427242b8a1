// Faults that real programs hit, run in MAME: strings built in a vertical-blank routine while the
// main loop builds its own, RESTORE to word data after an odd number of DATA bytes, PUTS while the
// vertical-blank routine prints, and loop and IF bodies longer than a 16-bit branch reaches.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "harness/both_ways.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

class RuntimeFaults : public MameTest {};

// The main loop keeps the heap busy; every frame the VBLANK routine builds "OK" and checks it.
// A heap base that is briefly wrong when the interrupt arrives makes the check fail.
TEST_F(RuntimeFaults, VblankStringsStayRightWhileTheMainLoopBuildsStrings) {
    const BuildResult build = CompileBasic(R"(	ENABLE INTERRUPTVBLANK
	ON VBLANKGOSUB tick
	WHILE frames < 500
		a$ = "HELLO"
		b$ = a$ + " WORLD"
		c$ = b$
		a$ = c$ + "!"
	WEND
	PRINT "BAD="; bad
	PRINT "A="; a$
	END
tick:
	t$ = "OK"
	IF PEEK(VARPTR&(t$)) <> 79 THEN bad = bad + 1
	frames = frames + 1
	RETURN
)");
    // The routine builds its string where the heap stood when the interrupt came, which depends on
    // the code's speed: the heap's leftovers differ between the two builds.
    RunOptions options = ForFrames(620);
    options.differsByDesign = {StringHeap(build)};
    const ProgramRun program = RunBuilt(build, options);
    ASSERT_EQ(program.Problem(), "");
    EXPECT_EQ(program.Row(0), "BAD=0") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(1), "A=HELLO WORLD!") << program.run.ScreenDump();
}

// RESTORE to a word or long table that follows an odd number of DATA bytes reads it back
// instead of stopping on the address-error screen.
TEST_F(RuntimeFaults, WordDataAfterOddBytesIsReadBackFromItsLabel) {
    const BuildResult build = CompileBasic(R"(	DATA 1,2,3
words: DATAINT 1000, 2000
	DATA 9
longs:
	DATALONG 123456
	RESTORE words
	READINT a, b
	PRINT a; ","; b
	RESTORE longs
	READLONG l&
	PRINT l&
	x& = LBLPTR&(words)
	h& = x& / 2
	h& = h& * 2
	y& = x& - h&
	PRINT "ODD="; y&
)");
    // x& and h& hold the label's address, which moves with the code's size.
    RunOptions options = ForFrames(90);
    options.differsByDesign = {VariableRange(build, "__LONG_x", 4), VariableRange(build, "__LONG_h", 4)};
    const ProgramRun program = RunBuilt(build, options);
    ASSERT_EQ(program.Problem(), "");
    EXPECT_EQ(program.Row(0), "1000,2000") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(1), "123456") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(2), "ODD=0") << program.run.ScreenDump();
}

// PUTS in the main loop while the VBLANK routine prints elsewhere: neither text lands in the other.
TEST_F(RuntimeFaults, PutsTextDoesNotInterleaveWithVblankPrinting) {
    const BuildResult build = CompileBasic(R"(	ENABLE INTERRUPTVBLANK
	ON VBLANKGOSUB clock
	WHILE frames < 300
		PUTS 65, "SCORE "; score
		score = score + 1
	WEND
	END
clock:
	LOCATE 5, 0
	PRINT "CLOCK"; frames;
	frames = frames + 1
	RETURN
)");
    // score counts how often the loop ran in 300 frames, and row 0 shows it: faster code counts more.
    RunOptions options = ForFrames(400);
    options.differsByDesign = {VariableRange(build, "__INTEGER_score", 2)};
    options.vramDiffersByDesign = {TextRowVram(0)};
    const ProgramRun program = RunBuilt(build, options);
    ASSERT_EQ(program.Problem(), "");
    EXPECT_TRUE(std::regex_match(program.Row(0), std::regex("SCORE [0-9]+"))) << program.run.ScreenDump();
    EXPECT_TRUE(std::regex_match(program.Row(5), std::regex("CLOCK[0-9]+"))) << program.run.ScreenDump();
}

// A body of about 45 KB: the loop's branch back and the IF's branch forward cannot reach with a
// 16-bit displacement; the assembler turns them into jumps and the program runs as written.
TEST_F(RuntimeFaults, BodiesLongerThan32KilobytesAssembleAndRun) {
    std::string body;
    for (int i = 0; i < 2500; ++i) body += "\t\tx = x + 1\n";
    const std::string source = "\tWHILE n < 2\n" + body + "\t\tn = n + 1\n\tWEND\n\tPRINT x\n" +
                               "\tIF x = 0 THEN\n" + body + "\tENDIF\n\tPRINT x\n" +
                               "\tIF x = 5000 THEN\n" + body + "\tENDIF\n\tPRINT x\n";
    const ProgramRun program = RunBasic(source, ForFrames(120));
    ASSERT_EQ(program.Problem(), "");
    EXPECT_EQ(program.Row(0), "5000") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(1), "5000") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(2), "7500") << program.run.ScreenDump();
}

}  // namespace
}  // namespace tarnwick::emulator
