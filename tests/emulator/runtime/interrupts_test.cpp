// The exception screens: fatal messages with Start restarting the program, the resumable TRAP
// screens and the breakpoint screen, and interrupt routines that run beside the program.
#include "harness/runtime_fixture.h"

namespace tarnwick::emulator {
namespace {

// Trailing blanks go, and an all-blank row becomes empty because npos + 1 wraps to 0.
std::string Trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Prints "RUN" on the first boot (a marker in the top 8 KB, which a restart does not clear) and
// then runs `fault`; after a restart prints "AGAIN" and finishes.
std::string FaultDriver(const std::string& fault) {
    // The marker long at $FFF000 decides which boot this is. The first boot stores $1234 at
    // $FF0100; after a restart that word is copied to the results, so the expected 0 shows the
    // restart cleared it while the marker survived. @stuck catches a fault handler that returns,
    // so the driver cannot finish without a restart.
    return "\tcmpi.l\t#$424F4F54,$FFF000\n"
           "\tbeq\t@again\n"
           "\tmove.l\t#$424F4F54,$FFF000\n"
           "\tmove.w\t#$1234,$FF0100\n"
           "\tlea\t@run(pc),a0\n"
           "\tbsr\tprint_z\n" +
           fault +
           "@stuck:\n\tbra.s\t@stuck\n"
           "@run:\n\tdc.b\t'RUN',0\n"
           "@restarted:\n\tdc.b\t'AGAIN',0\n\teven\n"
           "@again:\n"
           "\tmove.w\t$FF0100,$FF8000\n"
           "\tlea\t@restarted(pc),a0\n"
           "\tbsr\tprint_z\n" +
           kDriverDone;
}

// name labels failures, code raises the exception and message is the text expected on row 26.
struct Fault {
    const char* name;
    const char* code;
    const char* message;
};

// Each message is 37 characters, e.g. 18 for "68K Divide by Zero", 6 blanks and 13 for
// "(START:reset)", and the test adds one blank for the 38-wide row. TRAPV needs V set through ccr,
// CHK traps because -1 is below 0, the andi clears the supervisor bit so the move to sr is
// privileged, the address error is a word read at an odd address and the trace bit traps the nop
// after it. The sprite limit entry jumps into vector_do with its message in a0.
const Fault kFaults[] = {
    {"zero divide", "\tmoveq\t#0,d1\n\tdivu\td1,d0\n", "68K Divide by Zero      (START:reset)"},
    {"illegal instruction", "\tdc.w\t$4AFC\n", "68K Illegal Instruction (START:reset)"},
    {"address error", "\tmove.w\t$FF0001,d0\n", "68K Address Error       (START:reset)"},
    {"CHK", "\tmoveq\t#-1,d0\n\tchk\t#10,d0\n", "68K CHK Instruction     (START:reset)"},
    {"TRAPV", "\tmove.w\t#2,ccr\n\ttrapv\n", "68K TRAPV Instruction   (START:reset)"},
    {"privilege violation", "\tandi.w\t#$DFFF,sr\n\tmove.w\t#$2700,sr\n", "68K Privilege Violation (START:reset)"},
    {"trace", "\tori.w\t#$8000,sr\n\tnop\n", "68K TRACE               (START:reset)"},
    {"line 1010", "\tdc.w\t$A000\n", "68K Line 1010 Emulator  (START:reset)"},
    {"line 1111", "\tdc.w\t$F000\n", "68K Line 1111 Emulator  (START:reset)"},
    {"sprite limit", "\tlea\tmsg_spritelimit,a0\n\tjmp\tvector_do\n", "SPRITE LIMIT REACHED    (START:reset)"},
};

// No pad input is given, so each fault must still be on its screen after 20 frames; "RUN" on row 0
// shows the text printed before the fault stays, and bit 6 of VDP register 1, the display enable,
// must be set.
TEST_F(RuntimeTest, FatalExceptionsShowTheirMessageBelowTheText) {
    for (const Fault& fault : kFaults) {
        RunOptions options;
        options.frames = 20;
        const RunResult run = RunUntilDone(FaultDriver(fault.code), options);
        ASSERT_TRUE(run.ran) << fault.name;
        EXPECT_FALSE(run.stopConditionMet) << fault.name;
        EXPECT_EQ(Trimmed(run.screen[0]), "RUN") << fault.name;
        EXPECT_EQ(run.screen[26], std::string(fault.message) + " ") << fault.name << "\n" << run.ScreenDump();
        EXPECT_EQ(run.regs[1] & 0x40, 0x40) << "display on";
    }
}

// Start is pressed at frame 30 for 3 frames; the surviving marker sends the second boot to @again,
// which prints "AGAIN" on a cleared row 0 with the message row blank.
TEST_F(RuntimeTest, StartOnAFatalScreenRestartsWithVariablesCleared) {
    RunOptions options;
    options.frames = 200;
    options.presses = {{30, {"Start"}, 3, 1}};
    const RunResult run = RunUntilDone(FaultDriver(kFaults[0].code), options);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_GE(run.framesRun, 30);
    EXPECT_EQ(Trimmed(run.screen[0]), "AGAIN");
    EXPECT_EQ(Trimmed(run.screen[26]), "");
    EXPECT_EQ(run.ReadWord(kResults), 0u) << "program variables are cleared by the restart";
}

// Start is held from frame 0 to 40 and never pressed again, so after 60 frames the screen must
// still be up; reacting to the held button would have restarted the program.
TEST_F(RuntimeTest, FatalScreenWaitsForThePadToBeReleasedFirst) {
    // Start held before the fault and through it: the screen waits for the release, then for a
    // new press.
    RunOptions options;
    options.frames = 60;
    options.presses = {{0, {"Start"}, 40, 1}};
    const RunResult run = RunUntilDone(FaultDriver(kFaults[1].code), options);
    EXPECT_FALSE(run.stopConditionMet);
    EXPECT_EQ(run.screen[26], std::string(kFaults[1].message) + " ");
}

// Loads every register with a known value, prints "AB", traps, prints "CD" and stores the
// registers at the result area.
std::string TrapDriver(const std::string& trap) {
    // The cursor word $0304 puts "AB" at column 3, row 4. a5 is loaded with the address $FF1000
    // rather than a pattern, since the runtime's routines take arguments through a5, and ccr $1F
    // sets all five flags. After the trap, sr goes to $FF8040, the fifteen registers to
    // $FF8000..$FF803B and the cursor to $FF8042.
    return "\tmove.w\t#$0304,CURSORX\n"
           "\tlea\t@ab(pc),a0\n"
           "\tbsr\tprint_z\n"
           "\tmovem.l\t@values(pc),d0-d7/a0-a6\n"
           "\tmove.w\t#$1F,ccr\n" +
           trap +
           "\tmove.w\tsr,$FF8040\n"
           "\tmovem.l\td0-d7/a0-a6,$FF8000\n"
           "\tlea\t@cd(pc),a0\n"
           "\tbsr\tprint_z\n"
           "\tmove.w\tCURSORX,$FF8042\n" +
           std::string(kDriverDone) +
           "@values:\n"
           "\tdc.l\t$11111111,$22222222,$33333333,$44444444,$55555555,$66666666,$77777777,$88888888\n"
           "\tdc.l\t$99999999,$AAAAAAAA,$BBBBBBBB,$CCCCCCCC,$DDDDDDDD,$FF1000,$EEEEEEEE\n"
           "@ab:\n\tdc.b\t'AB',0\n@cd:\n\tdc.b\t'CD',0\n\teven\n";
}

void ExpectRegistersIntact(const RunResult& run) {
    const std::uint32_t values[] = {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555,
                                    0x66666666, 0x77777777, 0x88888888, 0x99999999, 0xAAAAAAAA,
                                    0xBBBBBBBB, 0xCCCCCCCC, 0xDDDDDDDD, 0xFF1000,   0xEEEEEEEE};
    for (std::uint32_t i = 0; i < 15; ++i) EXPECT_EQ(run.ReadLong(kResults + 4 * i), values[i]) << "register " << i;
    // 0x201F is the supervisor bit, interrupt mask 0 and all five flags as they were loaded before
    // the trap.
    EXPECT_EQ(run.ReadWord(kResults + 0x40), 0x201Fu) << "status register and flags";
}

TEST_F(RuntimeTest, TrapScreensNameTheTrapAndWait) {
    // The gap keeps the key hint in one column: "#1" and "#9" take three blanks, "#10" and "#15"
    // two. Row 4 holding only "AB" shows nothing after the trap ran.
    for (int n : {1, 9, 10, 15}) {
        RunOptions options;
        options.frames = 20;
        const RunResult run = RunUntilDone(TrapDriver("\ttrap\t#" + std::to_string(n) + "\n"), options);
        EXPECT_FALSE(run.stopConditionMet);
        const std::string gap = n < 10 ? "   " : "  ";
        EXPECT_EQ(Trimmed(run.screen[26]), "68K TRAP #" + std::to_string(n) + gap + "(START:return, C:reset)")
            << run.ScreenDump();
        EXPECT_EQ(Trimmed(run.screen[4]), "   AB");
    }
}

TEST_F(RuntimeTest, StartOnATrapScreenResumesWithRegistersAndCursorIntact) {
    RunOptions options;
    options.frames = 200;
    options.presses = {{30, {"Start"}, 3, 1}};
    const RunResult run = RunUntilDone(TrapDriver("\ttrap\t#7\n"), options);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    ExpectRegistersIntact(run);
    // "ABCD" run together and the cursor at 0x0704, column 7 of row 4, show the cursor came back
    // along with the registers.
    EXPECT_EQ(Trimmed(run.screen[4]), "   ABCD");
    EXPECT_EQ(Trimmed(run.screen[26]), "") << "the message line is blanked";
    EXPECT_EQ(run.ReadWord(kResults + 0x42), 0x0704u);
}

TEST_F(RuntimeTest, COnATrapScreenRestartsTheProgram) {
    // Only the marker decides the boot here: reaching kDriverDone at all shows that C restarted
    // the program, and a blank row 26 that the restart removed the message.
    const std::string driver =
        "\tcmpi.l\t#$424F4F54,$FFF000\n"
        "\tbeq\t@again\n"
        "\tmove.l\t#$424F4F54,$FFF000\n"
        "\ttrap\t#3\n"
        "@stuck:\n\tbra.s\t@stuck\n"
        "@again:\n" +
        std::string(kDriverDone);
    RunOptions options;
    options.frames = 200;
    options.presses = {{30, {"C"}, 3, 1}};
    const RunResult run = RunUntilDone(driver, options);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_EQ(Trimmed(run.screen[26]), "");
}

TEST_F(RuntimeTest, BreakpointShowsTheLineAndResumesAfterIt) {
    // The long after TRAP #0 is the line number the screen shows, and resuming must skip its four
    // bytes. "BREAKPOINT-Line: " is 17 characters, so six digits reach column 23: 4000000123 is
    // cut to 400000, while 12 is followed by blanks up to the hint.
    const std::string trap = "\ttrap\t#0\n\tdc.l\t4000000123\n";
    RunOptions waiting;
    waiting.frames = 20;
    const RunResult shown = RunUntilDone(TrapDriver(trap), waiting);
    EXPECT_FALSE(shown.stopConditionMet);
    // The key hint sits at column 23 and covers digits beyond the sixth.
    EXPECT_EQ(shown.screen[26], "BREAKPOINT-Line: 400000(START:return) ") << shown.ScreenDump();

    const RunResult shortLine = RunUntilDone(TrapDriver("\ttrap\t#0\n\tdc.l\t12\n"), waiting);
    EXPECT_EQ(Trimmed(shortLine.screen[26]), "BREAKPOINT-Line: 12    (START:return)");

    RunOptions resume;
    resume.frames = 200;
    resume.presses = {{30, {"Start"}, 3, 1}};
    const RunResult run = RunUntilDone(TrapDriver(trap), resume);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    ExpectRegistersIntact(run);
    EXPECT_EQ(Trimmed(run.screen[4]), "   ABCD");
    EXPECT_EQ(Trimmed(run.screen[26]), "");
}

// A VBLANK routine that prints at row 20 and counts its calls, building its text on the heap;
// the main program has "HELLO" under construction on the heap, waits for 30 calls and then
// prints it and "WORLD" at its own cursor.
TEST_F(RuntimeTest, VblankRoutineThatPrintsLeavesTheMainCursorAndHeapAlone) {
    // $8174 writes VDP register 1 with the vertical interrupt enabled. "HELLO" is pushed before
    // the routine is hooked and displayed after it is unhooked, so each call's own push and
    // popdisplay must leave it alone. The last call prints 30 on row 20, and the main cursor ends
    // at column 10 of row 0 (0x0A00), just after HELLOWORLD.
    const std::string driver =
        "\tlea\t@hello(pc),a0\n"
        "\tbsr\tpush_string\n"
        "\tmove.l\t#@vblank_routine,VBLANK_JUMP\n"
        "\tmove.w\t#$8174,VDP_CTRL\n"
        "@wait:\n"
        "\tcmpi.w\t#30,$FF8000\n"
        "\tblo.s\t@wait\n"
        "\tclr.l\tVBLANK_JUMP\n"
        "\tbsr\tpopdisplay\n"
        "\tlea\t@world(pc),a0\n"
        "\tbsr\tprint_z\n"
        "\tmove.w\tCURSORX,$FF8002\n"
        "\tmove.l\ta5,$FF8008\n" +
        std::string(kDriverDone) +
        "@vblank_routine:\n"
        "\taddq.w\t#1,$FF8000\n"
        "\tmove.l\ta5,$FF8004\n"
        "\tmove.w\t#$0014,CURSORX\n"
        "\tlea\t@v(pc),a0\n"
        "\tbsr\tpush_string\n"
        "\tbsr\tpopdisplay\n"
        "\tmove.w\t$FF8000,d0\n"
        "\tbsr\tprint_w\n"
        "\trts\n"
        "@hello:\n\tdc.b\t'HELLO',0\n@world:\n\tdc.b\t'WORLD',0\n@v:\n\tdc.b\t'V',0\n\teven\n";
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_EQ(Trimmed(run.screen[0]), "HELLOWORLD");
    EXPECT_EQ(Trimmed(run.screen[20]), "V30");
    EXPECT_EQ(run.ReadWord(kResults + 2), 0x0A00u);
    // "HELLO" leaves a5 odd: the routine's heap starts 2048 bytes higher, rounded up to even so
    // that it can take word and long arguments (CALL).
    EXPECT_EQ(run.ReadLong(kResults + 4), kHeapStart + 5 + 2048 + 1) << "the routine's heap lies 2048 bytes higher";
    EXPECT_EQ(run.ReadLong(kResults + 8), kHeapStart) << "the program's heap pointer is back at the base";
    EXPECT_EQ(run.ReadWord(0xFF001A), 0u) << "the heap base offset is put back";
}

// An HBLANK routine every 8 lines counts its calls and scribbles on registers; the main
// program's registers survive hundreds of interrupts.
TEST_F(RuntimeTest, HblankRoutineRunsWithoutDisturbingTheProgram) {
    // $8A07 sets the line counter in VDP register 10 to 7, one interrupt every 8 lines, and $8014
    // enables the horizontal interrupt in register 0. The routine overwrites d0, d7 and a0 without
    // saving them, so the test expects the runtime to keep the registers around each call; the
    // count must reach 500 before the main program stores its 13 registers.
    const std::string driver =
        "\tmove.l\t#@hblank_routine,HBLANK_JUMP\n"
        "\tmove.w\t#$8A07,VDP_CTRL\n"
        "\tmove.w\t#$8014,VDP_CTRL\n"
        "\tmovem.l\t@values(pc),d0-d7/a0-a4\n"
        "@wait:\n"
        "\tcmpi.w\t#500,$FF8040\n"
        "\tblo.s\t@wait\n"
        "\tclr.l\tHBLANK_JUMP\n"
        "\tmovem.l\td0-d7/a0-a4,$FF8000\n" +
        std::string(kDriverDone) +
        "@hblank_routine:\n"
        "\taddq.w\t#1,$FF8040\n"
        "\tmoveq\t#-1,d0\n"
        "\tmovea.l\td0,a0\n"
        "\tmove.l\td0,d7\n"
        "\trts\n"
        "@values:\n"
        "\tdc.l\t$11111111,$22222222,$33333333,$44444444,$55555555,$66666666,$77777777,$88888888\n"
        "\tdc.l\t$99999999,$AAAAAAAA,$BBBBBBBB,$CCCCCCCC,$DDDDDDDD\n";
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    const std::uint32_t values[] = {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555,
                                    0x66666666, 0x77777777, 0x88888888, 0x99999999, 0xAAAAAAAA,
                                    0xBBBBBBBB, 0xCCCCCCCC, 0xDDDDDDDD};
    for (std::uint32_t i = 0; i < 13; ++i) EXPECT_EQ(run.ReadLong(kResults + 4 * i), values[i]) << "register " << i;
    EXPECT_GE(run.ReadWord(kResults + 0x40), 500u);
}

}  // namespace
}  // namespace tarnwick::emulator
