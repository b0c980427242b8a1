// The joypad, timing and sound routines of the runtime library, and the fatal screen of a
// division by zero, run in MAME from an assembly driver that records its results in work RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "harness/child_process.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

constexpr std::uint32_t kHeapStart = 0xFF1000;
constexpr std::uint32_t kResults = 0xFF8000;   // consecutive longs (pad_driver.asm)
constexpr std::uint32_t kDoneFlag = 0xFF8FF0;
constexpr std::uint32_t kDone = 0x600D600D;

class RuntimeLibPad : public SharedRun<RuntimeLibPad> {
public:
    // Assembles pad_driver.asm with the heap at kHeapStart and runs it for up to 400 frames. Start
    // and A are held from frame 40 and Up and Right from frame 90, each for 20 frames; the tests
    // read these as 192 and 0x0009.
    static ProgramRun BuildAndRun() {
        AssembleOptions assemble;
        assemble.heapStart = kHeapStart;
        RunOptions options;
        options.frames = 400;
        options.presses = {{.frame = 40, .buttons = {"Start", "A"}, .frames = 20},
                           {.frame = 90, .buttons = {"Up", "Right"}, .frames = 20}};
        // The run ends once the long at kDoneFlag equals kDone, with 20 more frames allowed after
        // the match.
        options.stopWhen = StopCondition{.address = kDoneFlag, .value = kDone, .size = 4, .settleFrames = 20};
        return RunBuilt(
            AssembleProgram(ReadFileText(std::string(TARNWICK_TEST_DATA) + "/runtime_lib/pad_driver.asm"), assemble),
            options);
    }

protected:
    // Every test reads results written by the driver, so a run that never set the done flag fails
    // here with a dump of the screen instead of failing on stale RAM.
    void SetUp() override {
        SharedRun::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(run_->stopConditionMet) << "the driver did not finish:\n" << run_->ScreenDump();
    }
    // Each result is a long, so Result(12) reads $FF8030.
    static std::uint32_t Result(int i) { return run_->ReadLong(kResults + 4 * i); }
};

TEST_F(RuntimeLibPad, NothingHeldReadsZeroAndTheRoutineKeepsItsCallersState) {
    EXPECT_EQ(Result(0), 0u) << "pad word";
    EXPECT_EQ(Result(1), 0u) << "d0 (the port) kept";
    EXPECT_EQ(Result(2), 0xD1D1D1D1u) << "d1 kept";
    EXPECT_EQ(Result(3), kHeapStart + 1) << "a5 unchanged (odd scratch address)";
    // Only the high byte of the status register is compared: 0x23 is the supervisor bit with
    // interrupt level 3.
    EXPECT_EQ(Result(4) & 0xFF00, 0x2300u) << "the interrupt mask it found is put back";
    for (std::uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(run_->ReadByte(kHeapStart + i), 0xA5) << "heap byte " << i << " left as it was";
    }
    EXPECT_EQ(Result(6), 0u) << "pad 2";
}

TEST_F(RuntimeLibPad, PortThreeHasNoDataPortAndReadsZero) {
    EXPECT_EQ(Result(5), 0u);
}

TEST_F(RuntimeLibPad, StartAndAReadAs192AndWaitpadupWaitsForTheRelease) {
    EXPECT_EQ(Result(12), 192u);
    EXPECT_EQ(Result(13), 0u) << "waitpadup keeps d0";
    EXPECT_EQ(Result(14), 0u) << "pad word after the release";
    // Start and A are released at frame 60, so the waiting routine must have counted several
    // frames before it returned.
    EXPECT_GT(Result(15), 5u) << "frames spent in waitpadup while the buttons were held";
}

TEST_F(RuntimeLibPad, ThreeButtonPadLeavesTheSixButtonBitsClear) {
    EXPECT_EQ(Result(16), 0x0009u) << "Up and Right";
}

TEST_F(RuntimeLibPad, DelayCountsVerticalBlanks) {
    EXPECT_EQ(Result(7), 0u) << "delay 0 returns at once";
    EXPECT_EQ(Result(8), 10u) << "frames during delay 10";
    EXPECT_EQ(Result(9), 10u) << "d0 kept";
    EXPECT_EQ(Result(10), 0xD1D1D1D1u) << "d1 kept";
}

TEST_F(RuntimeLibPad, DelayKeepsCountingFramesWithTheDisplayOff) {
    EXPECT_EQ(Result(17), 10u);
}

TEST_F(RuntimeLibPad, Delay2CountsScanLines) {
    EXPECT_EQ(Result(11), 40u);
}

TEST_F(RuntimeLibPad, DivisionByZeroEndsOnTheFatalScreen) {
    // Row 26 is the bottom text row, and only its first 37 characters are compared.
    EXPECT_EQ(run_->screen[26].substr(0, 37), "68K Divide by Zero      (START:reset)") << run_->ScreenDump();
    EXPECT_EQ(run_->ReadLong(kDoneFlag), kDone) << "the division must not return";
}

}  // namespace
}  // namespace tarnwick::emulator
