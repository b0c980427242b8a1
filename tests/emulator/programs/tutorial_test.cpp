// The manual's tutorial: every step of examples/tutorial builds, and its first screen in MAME is
// the picture the tutorial page shows (docs/manual/tutorial/STEP.png), pixel by pixel.
#include <filesystem>
#include <string>

#include "harness/child_process.h"
#include "harness/png_image.h"
#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

const std::filesystem::path kSourceDir = TARNWICK_SOURCE_DIR;
// Every step has drawn its first screen well before this frame.
constexpr int kFirstScreenFrame = 60;

class TutorialStep : public MameTest, public ::testing::WithParamInterface<const char*> {};

// The number of pixels that differ, and where the first one is ("" when the sizes differ).
std::string Difference(const PngImage& actual, const PngImage& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return "the size is " + std::to_string(actual.width) + " x " + std::to_string(actual.height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (actual.At(x, y) != expected.At(x, y) && differing++ == 0)
                first = " from (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ" + first;
}

TEST_P(TutorialStep, BuildsAndItsFirstScreenIsThePictureOfThePage) {
    const std::string step = GetParam();
    const BuildResult build = CompileBasic(ReadFileText(kSourceDir / "examples/tutorial" / (step + ".twk")));
    ASSERT_TRUE(build.ok) << build.log;
    RunOptions options;
    options.snapshotFrame = kFirstScreenFrame;
    options.frames = kFirstScreenFrame + 1;
    const RunResult run = RunImage(build.image, options);
    ASSERT_TRUE(run.ran) << run.error;
    ASSERT_FALSE(run.snapshotPng.empty()) << "MAME wrote no snapshot";
    std::string error;
    const PngImage actual = DecodePng(run.snapshotPng, error);
    ASSERT_GT(actual.width, 0) << error;
    const PngImage expected = DecodePng(ReadFileText(kSourceDir / "docs/manual/tutorial" / (step + ".png")), error);
    ASSERT_GT(expected.width, 0) << error;
    const std::string difference = Difference(actual, expected);
    // A differing picture is kept for a look (and, after a deliberate change, as the new one).
    const std::filesystem::path kept = std::filesystem::path(::testing::TempDir()) / (step + "-actual.png");
    if (!difference.empty()) WriteFileText(kept, run.snapshotPng);
    EXPECT_EQ(difference, "") << "picture kept in " << kept;
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialStep,
                         ::testing::Values("step1-tiles", "step2-sprite", "step3-pad", "step4-scrolling",
                                           "step5-sound", "step6-hiscore"));

}  // namespace
}  // namespace tarnwick::emulator::video
