// RANDOMIZE, TRAPCPU, HALT, VALT and DALT in programs run in MAME.
#include <set>

#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

class SystemTiming : public MameTest {
protected:
    std::vector<int> Words(const RunResult& run, std::uint32_t address, int count) {
        std::vector<int> words;
        for (int i = 0; i < count; ++i) words.push_back(run.ReadWord(address + 2 * i));
        return words;
    }
};

TEST_F(SystemTiming, RandomizeWithTheSameSeedRepeatsTheSequence) {
    // Between the two seeds the program compares and computes, so d1 holds something else.
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tDIM r(8) AS INTEGER\n"
        "\tRANDOMIZE 1234\n"
        "\tFOR i = 0 TO 3\n"
        "\t\tr(i) = RND(30000)\n"
        "\tNEXT\n"
        "\tIF i > 2 THEN j = 77\n"
        "\tRANDOMIZE 1234\n"
        "\tFOR i = 4 TO 7\n"
        "\t\tr(i) = RND(30000)\n"
        "\tNEXT\n"
        "\tRANDOMIZE 99\n"
        "\tr(8) = RND(30000)\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    const std::vector<int> r = Words(run, program.Address("__INTEGER_r"), 9);
    EXPECT_EQ(std::vector<int>(r.begin(), r.begin() + 4), std::vector<int>(r.begin() + 4, r.begin() + 8));
    EXPECT_GT(std::set<int>(r.begin(), r.begin() + 4).size(), 1u) << "a sequence, not one value";
    EXPECT_NE(r[8], r[0]) << "another seed, another sequence";
}

TEST_F(SystemTiming, RandomizeTimerSeedsDifferBetweenFrames) {
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tDIM r(5) AS INTEGER\n"
        "\tFOR i = 0 TO 5\n"
        "\t\tSLEEP 1\n"
        "\t\tRANDOMIZE TIMER\n"
        "\t\tr(i) = RND(30000)\n"
        "\tNEXT\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    // The seeds come from the H/V counter, whose value at each RANDOMIZE depends on the code's speed.
    const RunResult run = RunUntilProgramDone(program, 300, {},
                                              {{0xFF000A, 0xFF0011}, VariableRange(program.build, "__INTEGER_r", 12)});
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    const std::vector<int> r = Words(run, program.Address("__INTEGER_r"), 6);
    EXPECT_EQ(std::set<int>(r.begin(), r.end()).size(), r.size()) << ::testing::PrintToString(r);
}

// Line 7 holds the TRAPCPU.
const std::string kTrapProgram = std::string(
    "\ta = 11\n"
    "\tb& = 70000\n"
    "\tc$ = \"KEEP\"\n"
    "\tREGMOVE.L b&, d5\n"
    "\tPRINT \"BEFORE\"\n"
    "\tDIM t(2) AS INTEGER\n"
    "\tTRAPCPU\n"
    "\tREGMOVE.L d5, r&\n"
    "\tPRINT a; \" \"; b&; \" \"; c$\n") + kDoneLine;

TEST_F(SystemTiming, TrapCpuShowsItsLineAndWaits) {
    const SystemProgram program = BuildSystemProgram(kTrapProgram);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program, 90);
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_FALSE(run.stopConditionMet) << "the program waits on the breakpoint screen";
    const std::string message = run.screen.at(kTextRows - 1);
    EXPECT_NE(message.find("BREAKPOINT-Line: 7"), std::string::npos) << run.ScreenDump();
    EXPECT_NE(message.find("(START:return)"), std::string::npos) << run.ScreenDump();
}

TEST_F(SystemTiming, StartResumesAfterTrapCpuWithEverythingIntact) {
    const SystemProgram program = BuildSystemProgram(kTrapProgram);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program, 200, {PadPress{60, {"Start"}, 3, 1}});
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_a")), 11);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_b")), 70000u);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_r")), 70000u) << "registers are kept too";
    std::string row = run.screen.at(1);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, "11 70000 KEEP") << run.ScreenDump();
    EXPECT_EQ(run.screen.at(kTextRows - 1).find("BREAKPOINT"), std::string::npos) << "the message line is cleared";
}

TEST_F(SystemTiming, WaitsReturnInTheirDisplayPhase) {
    // Right after each VALT and DALT the VDP status and the H/V counter are stored by ASM lines;
    // eight rounds, each started at a different moment of the frame. HALT returns in a
    // horizontal blank and DALT after it, so each HALT-DALT pair takes one line: forty pairs
    // from the top of the display end forty lines further down.
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tDIM vs(7) AS INTEGER : DIM vc(7) AS INTEGER\n"
        "\tDIM ds(7) AS INTEGER : DIM dc(7) AS INTEGER\n"
        "\tDIM lines(7) AS INTEGER\n"
        "\tFOR i = 0 TO 7\n"
        "\t\tFOR j = 0 TO i * 40 : NEXT\n"
        "\t\tVALT\n"
        "\t\tASM \"move.w ($C00004),(__INTEGER_s1)\"\n"
        "\t\tASM \"move.w ($C00008),(__INTEGER_c1)\"\n"
        "\t\tvs(i) = s1 : vc(i) = c1\n"
        "\t\tDALT\n"
        "\t\tASM \"move.w ($C00004),(__INTEGER_s2)\"\n"
        "\t\tASM \"move.w ($C00008),(__INTEGER_c2)\"\n"
        "\t\tds(i) = s2 : dc(i) = c2\n"
        "\t\tFOR j = 1 TO 40\n"
        "\t\t\tHALT : DALT\n"
        "\t\tNEXT\n"
        "\t\tASM \"move.w ($C00008),(__INTEGER_c3)\"\n"
        "\t\tlines(i) = (c3 >> 8) - (c2 >> 8)\n"
        "\tNEXT\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    // What the status and the H/V counter read depends on the code's speed between the reads.
    std::vector<AddressRange> timed;
    for (const char* array : {"__INTEGER_vs", "__INTEGER_vc", "__INTEGER_ds", "__INTEGER_dc", "__INTEGER_lines"})
        timed.push_back(VariableRange(program.build, array, 16));
    for (const char* word : {"__INTEGER_s1", "__INTEGER_c1", "__INTEGER_s2", "__INTEGER_c2", "__INTEGER_c3"})
        timed.push_back(VariableRange(program.build, word, 2));
    const RunResult run = RunUntilProgramDone(program, 300, {}, timed);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    const auto vs = Words(run, program.Address("__INTEGER_vs"), 8), vc = Words(run, program.Address("__INTEGER_vc"), 8);
    const auto ds = Words(run, program.Address("__INTEGER_ds"), 8), dc = Words(run, program.Address("__INTEGER_dc"), 8);
    const auto lines = Words(run, program.Address("__INTEGER_lines"), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(vs[i] & 8, 0) << "VALT: vertical blanking";
        EXPECT_GE(vc[i] >> 8, 0xE0) << "VALT: below the 224 displayed lines";
        EXPECT_EQ(ds[i] & 12, 0) << "DALT: neither blanking";
        EXPECT_LT(dc[i] >> 8, 0xE0) << "DALT: on a displayed line";
        EXPECT_GE(lines[i], 39) << "HALT waits for the line's horizontal blank";
        EXPECT_LE(lines[i], 41) << "HALT waits for the line's horizontal blank";
    }
}

}  // namespace
}  // namespace tarnwick::emulator
