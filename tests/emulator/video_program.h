// Running the BASIC programs of the video tests: each program starts with "done = 0", which
// makes `done` its first variable (allocated at $FF002A), and ends with "done = 1"; the run
// stops there and the RAM, VRAM, CRAM, VSRAM and VDP registers are read back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "harness/program_run.h"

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

// The run stops once `done` is 1 (300 frames at the most unless told otherwise).
inline RunOptions UntilDone(RunOptions options = {}) {
    options.stopWhen = StopCondition{kFirstVariable, 1, 2, 2};
    if (options.frames == RunOptions{}.frames) options.frames = 300;
    return options;
}

// Compiles and runs the program until `done` is 1; the test fails when that does not happen.
inline RunResult RunUntilDone(const std::string& source, RunOptions options = {}) {
    return ExpectRun(CompileBasic(source), UntilDone(std::move(options)), true);
}

// One run of Suite::kProgram until done = 1, shared by every test of the suite.
template <typename Suite>
class SharedProgramRun : public SharedRun<SharedProgramRun<Suite>> {
public:
    static ProgramRun BuildAndRun() { return RunBasic(Suite::kProgram, UntilDone()); }

protected:
    void SetUp() override {
        SharedRun<SharedProgramRun<Suite>>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        ASSERT_TRUE(this->run_->stopConditionMet) << "the program did not reach done = 1\n" << this->run_->ScreenDump();
    }
};

}  // namespace tarnwick::emulator::video
