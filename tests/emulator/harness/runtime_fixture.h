// Shared fixture for the runtime tests: assembles a small driver (placed where a compiled
// program's code goes, right after the cold start) with the runtime library and runs it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "harness/program_run.h"

namespace tarnwick::emulator {

// Work RAM the drivers use for their results, far above the runtime's variables and the heap.
constexpr std::uint32_t kResults = 0xFF8000;
// Set to 1 by a driver when it has finished; the run stops there.
constexpr std::uint32_t kDoneFlag = 0xFF8FFE;
constexpr std::uint32_t kHeapStart = 0xFF1000;

class RuntimeTest : public MameTest {
protected:
    // Assembles the driver; the test fails when that does not work.
    std::vector<std::uint8_t> Build(const std::string& driver, const AssembleOptions& options = {}) {
        const BuildResult build = AssembleProgram(driver, options);
        EXPECT_TRUE(build.ok) << build.log;
        return build.image;
    }

    // Runs the driver until it sets the done flag (or `frames` frames have passed).
    RunResult RunUntilDone(const std::string& driver, RunOptions options = {}) {
        if (!options.stopWhen) options.stopWhen = StopCondition{kDoneFlag, 1, 2, 2};
        return ExpectRun(AssembleProgram(driver), options);
    }
};

// The driver's last lines: raise the done flag and stay.
inline const char* kDriverDone = "\tmove.w\t#1,$FF8FFE\n@done_loop:\n\tbra.s\t@done_loop\n";

}  // namespace tarnwick::emulator
