/*
 * Turns a BuildResult into a MAME run. A single image runs once, while a build that carries a
 * literal image runs both through RunBothWays and keeps the optimised run plus any difference
 * between the two. RunBuilt gathers everything in a ProgramRun for the test to inspect later
 * through Problem; RunBuiltImage and ExpectRun report failures at once as gtest expectations.
 */
#include "harness/program_run.h"

#include "harness/both_ways.h"

#include <utility>

namespace tarnwick::emulator {

std::string ProgramRun::Problem() const {
    // Failures are reported in order: the build first, then the run, then how the literal run
    // differed.
    if (!build.ok) return "build failed:\n" + build.log;
    if (!run.ran) return "run failed:\n" + run.error;
    return bothWaysDifference;
}

std::string ProgramRun::Row(int y) const {
    std::string row = run.screen.at(y);
    // A row of only blanks gives npos, and npos + 1 is 0, so the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

ProgramRun RunBuilt(BuildResult build, const RunOptions& options) {
    ProgramRun program{std::move(build), {}, {}};
    if (!program.build.ok) return program;
    if (program.build.literalImage.empty()) {
        program.run = RunImage(program.build.image, options);
        return program;
    }
    BothRuns both = RunBothWays(program.build.image, program.build.literalImage, options);
    program.run = std::move(both.optimised);
    program.bothWaysDifference = std::move(both.difference);
    return program;
}

RunResult RunBuiltImage(const BuildResult& build, const RunOptions& options) {
    if (build.literalImage.empty()) return RunImage(build.image, options);
    BothRuns both = RunBothWays(build.image, build.literalImage, options);
    // The expectation does not stop the test, so the optimised run is still returned.
    EXPECT_EQ(both.difference, "");
    return std::move(both.optimised);
}

ProgramRun RunBasic(const std::string& source, const RunOptions& options) {
    return RunBuilt(CompileBasic(source), options);
}

RunResult ExpectRun(const BuildResult& build, const RunOptions& options, bool mustStop) {
    EXPECT_TRUE(build.ok) << build.log;
    if (!build.ok) return {};
    RunResult run = RunBuiltImage(build, options);
    EXPECT_TRUE(run.ran) << run.error;
    if (mustStop) EXPECT_TRUE(run.stopConditionMet) << "the run ended before its stop condition\n" << run.ScreenDump();
    return run;
}

}  // namespace tarnwick::emulator
