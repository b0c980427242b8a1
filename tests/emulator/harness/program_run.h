// The one build-and-run fixture of the emulator tests: an image built (from BASIC, an assembly
// driver or anything else that yields a BuildResult) and run in MAME, the skip when MAME is not
// installed, and one run shared by every test of a suite.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {

// A built image and its run; the run is empty when the build failed. For a BASIC program the run
// is the optimised image's, and its literal build ran too.
struct ProgramRun {
    BuildResult build;
    RunResult run;
    std::string bothWaysDifference;  // how the literal build's run differed ("" when it did not)

    // Empty when the image was built and ran (the same both ways); otherwise why not.
    std::string Problem() const;
    // Text row y with its trailing blanks removed.
    std::string Row(int y) const;
};

// Options that run for that many frames.
inline RunOptions ForFrames(int frames) {
    RunOptions options;
    options.frames = frames;
    return options;
}

// Runs the image when the build succeeded; a BASIC program's literal image as well (both_ways.h).
ProgramRun RunBuilt(BuildResult build, const RunOptions& options = {});

// Runs the built image and returns its run; for a BASIC program also the literal image, and the
// test fails when the two left different states.
RunResult RunBuiltImage(const BuildResult& build, const RunOptions& options);

// Compiles the BASIC source with the tarnwick command and runs it.
ProgramRun RunBasic(const std::string& source, const RunOptions& options = {});

// Builds and runs; the test fails when either step does (and, with `mustStop`, when the run
// ended before options.stopWhen held, or a BASIC program ran differently optimised and literal).
// The run is empty when the build failed.
RunResult ExpectRun(const BuildResult& build, const RunOptions& options, bool mustStop = false);

// Skips the test when MAME is not installed (fails instead when tools are required).
class MameTest : public ::testing::Test {
protected:
    void SetUp() override {
        TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    }
};

// One build and run shared by every test of the suite (MAME starts once): Suite::BuildAndRun()
// makes it. The tests read run_ (and build_); a suite that must see more than a finished run
// checks it in its own SetUp after this one.
template <typename Suite>
class SharedRun : public MameTest {
protected:
    static void SetUpTestSuite() {
        if (MamePath().empty()) return;
        program_ = new ProgramRun(Suite::BuildAndRun());
        build_ = &program_->build;
        run_ = &program_->run;
    }
    static void TearDownTestSuite() {
        delete program_;
        program_ = nullptr;
        build_ = nullptr;
        run_ = nullptr;
    }
    void SetUp() override {
        MameTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(program_->Problem(), "");
    }
    static std::string Row(int y) { return program_->Row(y); }

    static inline ProgramRun* program_ = nullptr;
    static inline const BuildResult* build_ = nullptr;
    static inline const RunResult* run_ = nullptr;
};

}  // namespace tarnwick::emulator
