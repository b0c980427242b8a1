// Running the BASIC programs of the video tests: each program starts with "done = 0", which
// makes `done` its first variable (allocated at $FF002A), and ends with "done = 1"; the run
// stops there and the RAM, VRAM, CRAM, VSRAM and VDP registers are read back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator::video {

// The program's variables in the order they are first used, a word (INTEGER) or a long each.
constexpr std::uint32_t kFirstVariable = 0xFF002A;

// VRAM tables the runtime sets up.
constexpr std::uint32_t kPlaneA = 0xC000;
constexpr std::uint32_t kPlaneB = 0xE000;
constexpr std::uint32_t kWindow = 0xB000;
constexpr std::uint32_t kHScrollTable = 0xA800;
constexpr std::uint32_t kSpriteTable = 0xAC00;

// VRAM address of cell (column, row) of a plane 64 cells wide.
inline std::uint32_t PlaneCell(std::uint32_t plane, int column, int row) {
    return plane + static_cast<std::uint32_t>((row * 64 + column) * 2);
}

inline std::uint32_t SpriteWord(int sprite, int word) {
    return kSpriteTable + static_cast<std::uint32_t>(sprite * 8 + word * 2);
}

// Compiles and runs the program until `done` is 1; the test fails when that does not happen.
inline RunResult RunUntilDone(const std::string& source, RunOptions options = {}) {
    const BuildResult build = CompileBasic(source);
    EXPECT_TRUE(build.ok) << build.log;
    if (!build.ok) return {};
    options.stopWhen = StopCondition{kFirstVariable, 1, 2, 2};
    if (options.frames == RunOptions{}.frames) options.frames = 300;
    RunResult run = RunImage(build.image, options);
    EXPECT_TRUE(run.ran) << run.error;
    EXPECT_TRUE(run.stopConditionMet) << "the program did not reach done = 1\n" << run.ScreenDump();
    return run;
}

// Skips the test when MAME is not there.
class VideoProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (MamePath().empty()) GTEST_SKIP() << "MAME is not installed";
    }
};

// One run of Suite::kProgram shared by every test of the suite (MAME starts once).
template <typename Suite>
class SharedProgramRun : public VideoProgramTest {
protected:
    static void SetUpTestSuite() {
        if (MamePath().empty()) return;
        run_ = new RunResult(RunUntilDone(Suite::kProgram));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override {
        VideoProgramTest::SetUp();
        if (!IsSkipped()) ASSERT_TRUE(run_->ran && run_->stopConditionMet);
    }
    static inline RunResult* run_ = nullptr;
};

}  // namespace tarnwick::emulator::video
