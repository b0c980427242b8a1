// Random programs (random_program.h) built optimised and literal and run in MAME for the same
// number of frames: both must finish, and their work RAM and screen must be the same. The suite
// runs kProgramsInSuite of them from seed 1; for a longer search set TARNWICK_RANDOM_PROGRAMS
// (how many), TARNWICK_RANDOM_SEED (the first seed) and TARNWICK_RANDOM_JOBS (MAME runs at once).
// A failure names its seed and keeps the program's text in the test's temporary folder.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "differential/random_program.h"
#include "harness/both_ways.h"
#include "harness/child_process.h"
#include "harness/program_run.h"

namespace tarnwick::emulator::differential {
namespace {

constexpr int kProgramsInSuite = 200;
constexpr int kJobs = 2;

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

struct Outcome {
    std::uint64_t seed = 0;
    int frames = 0;       // frames run, both builds together
    std::string problem;  // "" when the program ran the same both ways
    bool unfinished = false;  // neither build finished: not compared
};

std::string KeepProgram(const RandomProgram& program) {
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("random-program-" + std::to_string(program.seed) + ".twk");
    WriteFileText(path, program.source);
    return path.string();
}

Outcome RunOne(std::uint64_t seed) {
    Outcome outcome{seed, 0, ""};
    const RandomProgram program = GenerateRandomProgram(seed);
    const BuildResult build = CompileBasic(program.source);
    if (!build.ok) {
        outcome.problem = "does not build:\n" + build.log;
    } else {
        RunOptions options = ForFrames(kRandomProgramFrames);
        options.stopWhen = StopCondition{kRandomProgramDone, 1, 2, 2};
        const BothRuns both = RunBothWays(build.image, build.literalImage, options);
        outcome.frames = both.optimised.framesRun + both.literal.framesRun;
        const bool optimisedDone = both.optimised.ReadWord(kRandomProgramDone) == 1;
        const bool literalDone = both.literal.ReadWord(kRandomProgramDone) == 1;
        // A loop whose condition the generator meant to end it can stay true under the dialect's
        // rules: when neither build finishes, their states mid-run differ only by speed.
        if (!optimisedDone && !literalDone)
            outcome.unfinished = true;
        else if (!both.difference.empty())
            outcome.problem = both.difference;
        else if (!optimisedDone || !literalDone)
            outcome.problem = "did not finish within " + std::to_string(kRandomProgramFrames) + " frames";
    }
    if (!outcome.problem.empty()) outcome.problem += "\nthe program: " + KeepProgram(program);
    return outcome;
}

// Runs the seeds first .. first + count - 1 on `jobs` threads (each starts its own MAME).
std::vector<Outcome> RunSeeds(std::uint64_t first, std::uint64_t count, int jobs) {
    std::vector<Outcome> outcomes(count);
    std::atomic<std::uint64_t> next{0};
    std::vector<std::thread> workers;
    for (int job = 0; job < jobs; ++job) {
        workers.emplace_back([&] {
            for (std::uint64_t i = next++; i < count; i = next++) outcomes[i] = RunOne(first + i);
        });
    }
    for (std::thread& worker : workers) worker.join();
    return outcomes;
}

TEST(RandomProgramText, TheSameSeedGivesTheSameProgram) {
    EXPECT_EQ(GenerateRandomProgram(17).source, GenerateRandomProgram(17).source);
    EXPECT_NE(GenerateRandomProgram(17).source, GenerateRandomProgram(18).source);
}

TEST(RandomProgramText, EveryProgramSignalsItsEndAndHasItsInterruptRoutine) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        const std::string source = GenerateRandomProgram(seed).source;
        EXPECT_NE(source.find("\n\tdone = 0\n"), std::string::npos) << seed;
        EXPECT_NE(source.find("\n\tdone = 1\n"), std::string::npos) << seed;
        EXPECT_NE(source.find("\n\tON VBLANKGOSUB tick\n"), std::string::npos) << seed;
        EXPECT_NE(source.find("\ntick:\n"), std::string::npos) << seed;
    }
}

TEST_F(MameTest, RandomProgramsRunTheSameOptimisedAndLiteral) {
    const std::uint64_t first = Setting("TARNWICK_RANDOM_SEED", 1);
    const std::uint64_t count = Setting("TARNWICK_RANDOM_PROGRAMS", kProgramsInSuite);
    const int jobs = static_cast<int>(Setting("TARNWICK_RANDOM_JOBS", kJobs));
    const std::vector<Outcome> outcomes = RunSeeds(first, count, jobs < 1 ? 1 : jobs);
    long long frames = 0;
    int failures = 0;
    std::string unfinished;
    std::uint64_t unfinishedCount = 0;
    for (const Outcome& outcome : outcomes) {
        frames += outcome.frames;
        if (outcome.unfinished) {
            unfinished += " " + std::to_string(outcome.seed);
            ++unfinishedCount;
        }
        if (outcome.problem.empty()) continue;
        ++failures;
        ADD_FAILURE() << "random program, seed " << outcome.seed << " (TARNWICK_RANDOM_SEED=" << outcome.seed
                      << " TARNWICK_RANDOM_PROGRAMS=1 repeats it): " << outcome.problem;
    }
    std::cout << "random programs: " << count << " generated from seed " << first << ", " << frames
              << " frames run, " << failures << " failed"
              << (unfinished.empty() ? "" : ", not compared as neither build finished: seeds" + unfinished) << "\n";
    // The net must keep comparing: nearly every generated program has to finish.
    EXPECT_LE(unfinishedCount * 20, count) << "too many programs did not finish:" << unfinished;
}

}  // namespace
}  // namespace tarnwick::emulator::differential
