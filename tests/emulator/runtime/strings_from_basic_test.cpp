// String routines as BASIC programs use them: a program compiled with the tarnwick command runs in
// MAME and its text screen is read back. Each line checks that a function leaves the heap clean
// for what follows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

constexpr const char* kProgram = R"(	a$ = "HELLO"
	b$ = "WORLD"
	PRINT LEN(a$)
	PRINT b$
	c$ = RIGHT$("HELLO", VAL("2"))
	PRINT c$
	PRINT READ$() + "X"
	PRINT STR$(LEN("ABC")) + "|"
	PRINT STR$(4294967295) + STR$(0)
	PRINT ASCW("AB")
	PRINT "A" + MID$("HELLO", 1, 9) + "B"
	PRINT STRING$("Z", 3) + LEFT$("HELLO", 0) + "!"
	PRINT LEFT$("HELLO", JOYPAD() + 9) + "|"
	DATA "AB"
)";

class RuntimeLibBasic : public MameTest {};

TEST_F(RuntimeLibBasic, StringFunctionsLeaveTheHeapReadyForWhatFollows) {
    const ProgramRun program = RunBasic(kProgram, ForFrames(30));
    ASSERT_EQ(program.Problem(), "");
    const std::vector<std::string> expected = {
        "5",                     // LEN drops the measured string ...
        "WORLD",                 // ... so the next PRINT shows only b$
        "LO",                    // VAL ends the string it leaves with a zero
        "ABX",                   // READ$ leaves a5 on its zero, so "X" follows directly
        "3|",
        "42949672950",
        "16706",                 // ASCW reads "AB" byte by byte: $4142
        "AELLOB",
        "ZZZ!",
        "HELLO|",                // JOYPAD leaves the string under construction intact
    };
    for (std::size_t y = 0; y < expected.size(); ++y)
        EXPECT_EQ(program.Row(static_cast<int>(y)), expected[y]) << "row " << y << "\n" << program.run.ScreenDump();
}

}  // namespace
}  // namespace tarnwick::emulator
