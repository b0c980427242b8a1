// Faults that real programs hit, run in MAME: strings built in a vertical-blank routine while the
// main loop builds its own, RESTORE to word data after an odd number of DATA bytes, PUTS while the
// vertical-blank routine prints, loop and IF bodies longer than a 16-bit branch reaches, CALL in
// a horizontal-blank routine, tiles and colours after odd DATA, and TVSET and VDPRAMWRITE inside
// an interrupt routine.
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

// The main loop builds strings (its heap end is often odd) while every eighth scan line the
// HBLANK routine CALLs a routine with two numbers: the routine finds them at a5, which is
// HEAPSTART plus HEAP_OFFSET, and the main loop's strings stay whole.
TEST_F(RuntimeFaults, CallInAHorizontalBlankRoutineFindsItsArgumentsInItsOwnHeapArea) {
    const BuildResult build = CompileBasic(R"(	good = 0
	bad = 0
	ON HBLANKGOSUB raster
	HBLANK 8
	ENABLE INTERRUPTHBLANK
	WHILE n < 1500
		a$ = "HELLO"
		b$ = a$ + " WORLD"
		n = n + 1
	WEND
	DISABLE INTERRUPTHBLANK
	PRINT "BAD="; bad
	IF good > 100 THEN PRINT "CALLED"
	PRINT b$
	END
raster:
	CALL check, 7, 70000
	RETURN
	ASM
check:
	movea.l	#HEAPSTART,a0
	adda.w	(HEAP_OFFSET),a0
	cmpa.l	a0,a5
	bne.s	@wrong
	cmpi.l	#7,(a5)
	bne.s	@wrong
	cmpi.l	#70000,4(a5)
	bne.s	@wrong
	addq.w	#1,(__INTEGER_good)
	rts
@wrong	addq.w	#1,(__INTEGER_bad)
	rts
	ENDASM
)");
    // How many lines the routine ran on before the loop ended, and the heap leftovers of its
    // arguments, depend on the main loop's speed: they differ between the two builds.
    RunOptions options = ForFrames(240);
    options.differsByDesign = {StringHeap(build), VariableRange(build, "__INTEGER_good", 2)};
    const ProgramRun program = RunBuilt(build, options);
    ASSERT_EQ(program.Problem(), "");
    EXPECT_EQ(program.Row(0), "BAD=0") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(1), "CALLED") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(2), "HELLO WORLD") << program.run.ScreenDump();
}

// Tiles, colours and a word read after an odd number of DATA bytes: each label that LOADTILES,
// PALLETTES or READINT (after RESTORE) uses starts on an even address; byte data read straight
// through from the start keeps its bytes.
TEST_F(RuntimeFaults, TilesColoursAndWordsAfterOddDataLoadFromTheirLabels) {
    std::string tileBytes;
    for (int i = 0; i < 32; ++i) tileBytes += (i == 0 ? "" : ",") + std::to_string(0x11 * (i % 15 + 1));
    const ProgramRun program = RunBasic(R"(	DATA 9
bytes:
	DATA 5
	DATA "ABC"
tiles:
	DATA )" + tileBytes + R"(
colours:
	DATA &h0E, &h24, &h02, &h46
	DATA 7
words:
	DATA 1, 2
	READ a, b
	PRINT "BYTES="; a; ","; b
	LOADTILES tiles, 1, 256
	PALLETTES colours, 1, 0, 2
	RESTORE words
	READINT w
	PRINT "WORD="; w
)",
                                        ForFrames(90));
    ASSERT_EQ(program.Problem(), "");
    EXPECT_EQ(program.Row(0), "BYTES=9,5") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(1), "WORD=258") << program.run.ScreenDump();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(program.run.vram[0x2000 + i], 0x11 * (i % 15 + 1)) << "tile byte " << i;
    ASSERT_GE(program.run.cram.size(), 18u);
    EXPECT_EQ(program.run.cram[16], 0x0E24);
    EXPECT_EQ(program.run.cram[17], 0x0246);
}

// TVSET and VDPRAMWRITE inside the VBLANK routine leave the interrupt mask at the routine's
// level 6 instead of opening every interrupt.
TEST_F(RuntimeFaults, TvsetAndVdpramwriteInAnInterruptRoutineKeepItsMask) {
    const ProgramRun program = RunBasic(R"(	ON VBLANKGOSUB tick
	ENABLE INTERRUPTVBLANK
	WHILE done = 0
	WEND
	PRINT "TVSET="; a
	PRINT "VDPRAMWRITE="; b
	PRINT "VDPRAMREAD="; c
	PRINT "MAIN="; CALL(mask)
	END
tick:
	IF done = 0 THEN
		TVSET 0
		a = CALL(mask)
		VDPRAMWRITE 12288, 4660
		b = CALL(mask)
		c = VDPRAMREAD(12288) - 4660 + CALL(mask)
		done = 1
	ENDIF
	RETURN
	ASM
mask:
	move.w	sr,d0
	lsr.w	#8,d0
	andi.w	#7,d0
	rts
	ENDASM
)",
                                        ForFrames(60));
    ASSERT_EQ(program.Problem(), "");
    EXPECT_EQ(program.Row(0), "TVSET=6") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(1), "VDPRAMWRITE=6") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(2), "VDPRAMREAD=6") << program.run.ScreenDump();
    EXPECT_EQ(program.Row(3), "MAIN=0") << program.run.ScreenDump();
    EXPECT_EQ(program.run.VramWord(12288), 4660);
}

}  // namespace
}  // namespace tarnwick::emulator
