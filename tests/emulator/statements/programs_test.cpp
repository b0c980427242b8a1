// BASIC programs built from the text, control-flow, declaration and data statements, compiled
// with the tarnwick command and run in MAME; the text screen and work RAM are read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

// --- printing, blocks, subroutines, arrays, DATA and WRITE ---------------------------------

constexpr const char* kStatementsProgram = R"(	ENABLE INTERRUPTVBLANK
	ON VBLANKGOSUB tick
	x& = 70000
	PRINT 1;2;"AB";x&
	PRINT "A","B"
	PRINT "X";
	PRINT "Y"
	PRINT "T",
	PRINT 5
	FOR i = 1 TO 10
		PRINT i;" ";
	NEXT
	PRINT
	PRINT i
	n = 0
	FOR k = 1 TO 4
		IF k = 1 THEN
			PRINT "A";
		ELSEIF k = 2 THEN
			PRINT "B";
			IF n = 7 THEN
				PRINT "x";
			ELSEIF k = 2 THEN
				PRINT "b";
			ELSE
				PRINT "y";
			ENDIF
		ELSEIF k = 3 THEN
			n = 0
			WHILE n < 3
				m = 0
				WHILE m < 2
					PRINT "w";
					m = m + 1
				WEND
				n = n + 1
			WEND
		ELSE
			PRINT "E";
		ENDIF
	NEXT
	PRINT
	IF k = 5 THEN PRINT "five" ELSE PRINT "other"
	GOSUB sub1: PRINT "back"
	DIM a(5) AS INTEGER
	DIM b(3) AS LONG
	FOR i = 0 TO 5
		a(i) = i * 3
	NEXT
	b&(2) = 100000
	PRINT a(0);",";a(5);",";b&(2)
	RESTORE tbl
	READ s$
	READ c
	READINT w
	READLONG l&
	PRINT s$;",";c;",";w;",";l&
	RESTORE tbl, 1
	READ c
	RESTORE tbl, 4
	READINT w
	PRINT c;",";w
	FAKE buf, &hFF8000
	RESTORE buf
	WRITELONG 123456
	WRITEINT 513
	WRITE 65
	WRITE "OK"
	RESTORE buf
	READLONG q&
	READINT w
	READ c
	READ t$
	PRINT q&;",";w;",";c;",";t$
	LOCATE 20, 5
	INK 2
	PRINT "INK"
	INK 0
	LOCATE 14, 0
	frames = 0
	FOR j = 1 TO 5: PRINT "p";: NEXT: PRINT
	SLEEP 20
	f = frames
	PRINT f
	PUTS 1153, "PUTS"; 7
	LOCATE 21, 0
	PRINT "DONE"
	END
sub1:
	PRINT "in";
	RETURN
tick:
	frames = frames + 1
	RETURN
tbl: DATA "HI",0,7
	DATAINT 4660
	DATALONG 305419896
)";

// BuildAndRun compiles kStatementsProgram and runs it for 90 frames. Each test below checks the
// text rows or RAM of that one run through program_, so each test reads only the rows its
// statements printed.
class StatementsProgram : public SharedRun<StatementsProgram> {
public:
    static ProgramRun BuildAndRun() {
        return RunBasic(kStatementsProgram, ForFrames(90));
    }
};

TEST_F(StatementsProgram, PrintListsWithCommasAndSemicolons) {
    // Semicolons put nothing between items, and numbers print without padding, so 1, 2, "AB" and
    // 70000 run together.
    EXPECT_EQ(program_->Row(0), "12AB70000") << program_->run.ScreenDump();
    // A comma moves the next item to the next column stop: "A" starts at column 0 and "B" at
    // column 8.
    EXPECT_EQ(program_->Row(1), "A       B");
    EXPECT_EQ(program_->Row(2), "XY");
    // The trailing comma after "T" keeps the cursor on the same row at column 8, so the following
    // PRINT 5 lands there.
    EXPECT_EQ(program_->Row(3), "T       5");
}

TEST_F(StatementsProgram, ForLoopCountsToTenAndKeepsTen) {
    EXPECT_EQ(program_->Row(4), "1 2 3 4 5 6 7 8 9 10") << program_->run.ScreenDump();
    // After NEXT the counter holds its last value, 10, not 11.
    EXPECT_EQ(program_->Row(5), "10");
}

TEST_F(StatementsProgram, IfChainsAndNestedWhileLoopsChooseTheirBranches) {
    // Traced through the program: k=1 prints "A". k=2 prints "B", then the inner chain skips n=7
    // and prints "b". k=3 runs three outer passes of two "w" each, giving six. k=4 prints "E". k
    // is then 4, so row 7 shows "other".
    EXPECT_EQ(program_->Row(6), "ABbwwwwwwE") << program_->run.ScreenDump();
    EXPECT_EQ(program_->Row(7), "other");
}

TEST_F(StatementsProgram, GosubReturnsAfterTheCall) { EXPECT_EQ(program_->Row(8), "inback"); }

// a(5) is 5*3 = 15, and b&(2) holds a value that needs a long.
TEST_F(StatementsProgram, ArraysReadBackWhatWasWritten) { EXPECT_EQ(program_->Row(9), "0,15,100000"); }

TEST_F(StatementsProgram, DataIsReadBackInEveryWidthAndFromALabelWithAnOffset) {
    EXPECT_EQ(program_->Row(10), "HI,7,4660,305419896") << program_->run.ScreenDump();
    // RESTORE tbl, 1 reads the byte 'I' of "HI", which is 73. RESTORE tbl, 4 lands on the DATAINT
    // word 4660.
    EXPECT_EQ(program_->Row(11), "73,4660");
}

TEST_F(StatementsProgram, WriteFillsARamAreaThatReadReadsBack) {
    EXPECT_EQ(program_->Row(12), "123456,513,65,OK") << program_->run.ScreenDump();
    // The bytes are big-endian: 123456 is 00 01 E2 40, 513 is 02 01, 65 is 'A', and "OK" is
    // followed by a zero byte.
    const std::vector<std::uint8_t> expected = {0x00, 0x01, 0xE2, 0x40, 0x02, 0x01, 'A', 'O', 'K', 0x00};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(program_->run.ReadByte(0xFF8000 + static_cast<std::uint32_t>(i)), expected[i]) << "byte " << i;
    }
}

TEST_F(StatementsProgram, LocateAndInkPlaceAndColourText) {
    EXPECT_EQ(program_->Row(20), "     INK") << program_->run.ScreenDump();
    // Bits 13 and 14 of a text cell hold its palette. INK 2 gives 2 in the three cells of "INK",
    // while row 0, printed before INK, keeps 0.
    for (int x = 5; x < 8; ++x) EXPECT_EQ((program_->run.TextCell(x, 20) >> 13) & 3, 2) << "column " << x;
    EXPECT_EQ((program_->run.TextCell(0, 0) >> 13) & 3, 0);
    EXPECT_EQ(program_->Row(21), "DONE");
}

// Cell index 1153 is plane row 18, column 1: text row 17, column 0.
TEST_F(StatementsProgram, PutsWritesStraightIntoThePlane) { EXPECT_EQ(program_->Row(17), "PUTS7"); }

TEST_F(StatementsProgram, VblankRoutineCountsFramesWhileTheProgramPrints) {
    EXPECT_EQ(program_->Row(14), "ppppp") << program_->run.ScreenDump();
    const std::string counted = program_->Row(15);
    ASSERT_FALSE(counted.empty());
    // frames is reset before the "p" loop, so the count covers that loop, the PRINT and SLEEP 20.
    // This gives the range 20 to 23 rather than exactly 20.
    const int frames = std::stoi(counted);
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 23);
}

// --- wrapping, scrolling and the divide-by-zero screen -------------------------------------

constexpr const char* kScrollProgram = R"(	FOR i = 1 TO 30
		PRINT i
	NEXT
	PRINT "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XYZW"
	z = 0
	y = 5 / z
	PRINT "NOT REACHED"
)";

class ScrollProgram : public SharedRun<ScrollProgram> {
public:
    static ProgramRun BuildAndRun() {
        return RunBasic(kScrollProgram, ForFrames(60));
    }
};

TEST_F(ScrollProgram, LongLinesWrapAndTheScreenScrolls) {
    // 30 numbers plus the two-row alphabet line scroll the first seven numbers off, leaving 8 to
    // 30 on rows 0 to 22.
    for (int y = 0; y <= 22; ++y) EXPECT_EQ(program_->Row(y), std::to_string(y + 8)) << program_->run.ScreenDump();
    // A row holds 38 characters, so "ZW" wraps to row 24. Row 25 stays empty because the division
    // stops the program before "NOT REACHED".
    EXPECT_EQ(program_->Row(23), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XY");
    EXPECT_EQ(program_->Row(24), "ZW");
    EXPECT_EQ(program_->Row(25), "");
}

TEST_F(ScrollProgram, DivisionByZeroShowsItsScreen) {
    EXPECT_EQ(program_->Row(26), "68K Divide by Zero      (START:reset)") << program_->run.ScreenDump();
}

// --- INPUT and GETS answered with the pad --------------------------------------------------

constexpr const char* kInputProgram = R"(	INPUT "NAME"; a$
	INPUT n
	GETS g$
	PRINT
	PRINT a$;"|";n;"|";g$
)";

// Presses held two frames, twenty frames apart: the pickers wait ten frames after each step.
std::vector<PadPress> InputPresses() {
    // Each answer is picked with Up, Down and A, and then Start ends the entry. For 42, four Ups
    // and two Downs choose the digits.
    const std::vector<std::string> script = {
        "Up", "Up", "A", "Start",                            // INPUT a$: "B"
        "Up", "Up", "Up", "Up", "A", "Down", "Down", "A", "Start",  // INPUT n: 42
        "Down", "A", "Start",                                 // GETS g$: "9" (Down wraps)
    };
    std::vector<PadPress> presses;
    // The first press comes at frame 100 and the sixteenth at frame 400.
    int frame = 100;
    for (const std::string& button : script) {
        presses.push_back(PadPress{frame, {button}, 2, 1});
        frame += 20;
    }
    return presses;
}

class InputProgram : public SharedRun<InputProgram> {
public:
    static ProgramRun BuildAndRun() {
        RunOptions options;
        // 440 frames leave 40 frames after the last press for GETS to finish and for the final
        // PRINT.
        options.frames = 100 + 20 * 17;
        options.presses = InputPresses();
        return RunBasic(kInputProgram, options);
    }
};

TEST_F(InputProgram, PadPressesAnswerInputAndGets) {
    EXPECT_EQ(program_->Row(0), "NAMEB") << program_->run.ScreenDump();
    // INPUT without a prompt shows "?" before the answer, while GETS on row 2 shows no prompt.
    EXPECT_EQ(program_->Row(1), "?42");
    EXPECT_EQ(program_->Row(2), "9");
    EXPECT_EQ(program_->Row(3), "B|42|9");
}

}  // namespace
}  // namespace tarnwick::emulator
