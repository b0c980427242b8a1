// The sample game examples/collector.twk: its first frame of play compared pixel by pixel with
// the committed picture docs/collector.png (the README shows the same picture), and a gem
// collected with the pad.
#include <filesystem>
#include <string>

#include "harness/child_process.h"
#include "harness/png_image.h"
#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

const std::filesystem::path kSourceDir = TARNWICK_SOURCE_DIR;
// The set-up (tiles, colours, the background and the first gem) is done well before this frame.
constexpr int kFirstPlayFrame = 60;
// The game stirs RND once a frame from the end of its set-up, which the optimised build reaches
// sooner: the generator's state (rnd_seed) differs between the builds by design.
constexpr AddressRange kRandomState{0xFF000A, 0xFF0011};

std::string CollectorSource() { return ReadFileText(kSourceDir / "examples" / "collector.twk"); }

BuildResult CompileCollector() { return CompileBasic(CollectorSource()); }

TEST_F(MameTest, CollectorFirstFrameMatchesTheReferencePicture) {
    const BuildResult build = CompileCollector();
    ASSERT_TRUE(build.ok) << build.log;
    RunOptions options;
    options.snapshotFrame = kFirstPlayFrame;
    options.frames = kFirstPlayFrame + 1;
    options.differsByDesign = {kRandomState};
    const RunResult run = RunBuiltImage(build, options);
    ASSERT_TRUE(run.ran) << run.error;
    ASSERT_FALSE(run.snapshotPng.empty()) << "MAME wrote no snapshot";

    std::string error;
    const PngImage actual = DecodePng(run.snapshotPng, error);
    ASSERT_GT(actual.width, 0) << error;
    const PngImage reference = DecodePng(ReadFileText(kSourceDir / "docs" / "collector.png"), error);
    ASSERT_GT(reference.width, 0) << error;

    // A differing picture is kept for a look (and, after a deliberate change, as the new reference).
    const std::filesystem::path kept = std::filesystem::path(::testing::TempDir()) / "collector-actual.png";
    if (actual.width != reference.width || actual.height != reference.height || actual.pixels != reference.pixels)
        WriteFileText(kept, run.snapshotPng);
    ASSERT_EQ(actual.width, reference.width) << "picture kept in " << kept;
    ASSERT_EQ(actual.height, reference.height) << "picture kept in " << kept;
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) == reference.At(x, y)) continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first difference at (" << firstX << ", " << firstY << "); picture kept in " << kept;
}

// The ball starts with its middle on cell (20, 15) and the first gem lies at (24, 15): holding
// Right brings the ball over it. The next gem lands where RND puts it, which differs between the
// builds (see kRandomState), so each build is played on its own.
TEST_F(MameTest, CollectorScoresAGemPickedUpWithThePad) {
    for (const CodeMode mode : {CodeMode::Optimised, CodeMode::Literal}) {
        SCOPED_TRACE(mode == CodeMode::Optimised ? "optimised" : "literal");
        const BuildResult build = CompileBasicAs(CollectorSource(), mode);
        ASSERT_TRUE(build.ok) << build.log;
        RunOptions options;
        options.presses = {PadPress{kFirstPlayFrame, {"Right"}, 30}};
        options.frames = kFirstPlayFrame + 40;
        const RunResult run = RunBuiltImage(build, options);
        ASSERT_TRUE(run.ran) << run.error;
        EXPECT_NE(run.screen[0].find("SCORE 1"), std::string::npos) << run.ScreenDump();
        EXPECT_EQ(run.VramWord(PlaneCell(kPlaneA, 24, 15)) & 0x7FF, 0u) << "the gem is gone";
        EXPECT_GT(run.VramWord(SpriteWord(0, 3)), 152u + 128 + 32) << "the ball moved right";
        int gems = 0;
        for (int row = 0; row < 28; ++row)
            for (int column = 0; column < 40; ++column)
                gems += (run.VramWord(PlaneCell(kPlaneA, column, row)) & 0x7FF) == 258;
        EXPECT_EQ(gems, 1) << "a new gem appeared";
    }
}

}  // namespace
}  // namespace tarnwick::emulator::video
