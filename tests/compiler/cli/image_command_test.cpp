// tarnwick image: its options, its output on standard output and in files, its diagnostics, and
// that it replaces neither the picture nor a file it was not told to.
#include <gtest/gtest.h>

#include "../../bounded_run.h"
#include "command_line.h"
#include "../../png_writer.h"
#include "scratch_folder.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;
using image::Rgba;
using testing_support::ReadFileText;

// Every fixture run starts this executable, found through the TARNWICK_BIN_DIR macro that the
// build must define.
const std::string kTarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";

// Each test gets a fresh scratch folder holding hero.png, so files written by one test never reach
// another.
class ImageCommand : public ::testing::Test {
protected:
    // Palette index 0 is transparent, 1 red and 2 blue, and only x 8 to 15 is blue. The 24 x 8
    // picture is therefore three 8 x 8 tiles: red, blue, red.
    void SetUp() override {
        // Two red tiles and one blue: with a map the red ones fold.
        testing_support::WritePngFile(folder / "hero.png",
                                      testing_support::IndexedPng(24, 8, {{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 0, 255, 255}},
                                                                  [](int x, int) { return x >= 8 && x < 16 ? 2 : 1; }));
    }
    // The binary path and the "image" subcommand go in front of the test's arguments. The run's
    // working folder is the scratch folder, so relative names such as hero.png and hero.twk
    // resolve there. TMPDIR points there too.
    bounded::Outcome Tarnwick(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {kTarnwick, "image"});
        return bounded::Run(arguments, folder.path(), {"TMPDIR=" + folder.path().string()});
    }
    testing_support::ScratchFolder folder;
};

// Only the parser is exercised here, with nothing run. "2x3" splits into width 2 and height 3, and
// --first feeds firstPattern rather than a palette.
TEST(ImageCommandLine, OptionsFillTheConversion) {
    const ParseOutcome parsed = ParseCommandLine(
        {"image", "a.png", "--sprite", "2x3", "--palette", "1", "--first", "300", "--label", "hero", "--binary"});
    ASSERT_TRUE(parsed.invocation) << parsed.error;
    const Invocation& invocation = *parsed.invocation;
    EXPECT_EQ(invocation.command, Command::Image);
    EXPECT_EQ(invocation.source, "a.png");
    EXPECT_EQ(invocation.image.options.spriteWidth, 2);
    EXPECT_EQ(invocation.image.options.spriteHeight, 3);
    EXPECT_EQ(invocation.image.options.firstPalette, 1);
    EXPECT_EQ(invocation.image.options.firstPattern, 300);
    EXPECT_EQ(invocation.image.label, "hero");
    EXPECT_TRUE(invocation.image.binary);
    // --fold-flips needs --map in the same call, or parsing fails as the next test shows.
    const ParseOutcome map = ParseCommandLine({"image", "a.png", "--map", "--fold-flips", "--priority", "--output", "o.twk"});
    ASSERT_TRUE(map.invocation) << map.error;
    EXPECT_TRUE(map.invocation->image.options.map && map.invocation->image.options.foldFlips &&
                map.invocation->image.options.priority);
    EXPECT_EQ(map.invocation->output, "o.twk");
}

// Each message must match exactly. "5x1" fails on the 1-to-4 width range, and "9lives" fails
// because it starts with a digit. --target is unknown to image even though build accepts it.
TEST(ImageCommandLine, WrongOptionsAreNamed) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"image"}, "no picture given"},
        {{"image", "a.png", "--sprite", "2"}, "--sprite needs a size in tiles such as 2x2"},
        {{"image", "a.png", "--sprite", "5x1"}, "a sprite is 1 to 4 tiles wide and 1 to 4 tiles high"},
        {{"image", "a.png", "--sprite", "2x2", "--map"}, "a sprite's tiles are stored in sprite order, without a map"},
        {{"image", "a.png", "--fold-flips"}, "folding flipped tiles needs a map"},
        {{"image", "a.png", "--palette", "4"}, "the palette is 0 to 3"},
        {{"image", "a.png", "--palette"}, "--palette needs a value (N)"},
        {{"image", "a.png", "--label", "9lives"}, "--label needs a name: a letter, then letters, digits or _"},
        {{"image", "a.png", "b.png"}, "more than one picture given"},
        {{"image", "a.png", "--target", "segacd"}, "unknown option '--target'"},
    };
    // Streaming the last argument names the failing row, since the messages alone could repeat.
    for (const auto& [arguments, error] : cases) EXPECT_EQ(ParseCommandLine(arguments).error, error) << arguments.back();
}

// Without --output the text goes to standard output, with labels taken from the picture's stem
// (hero, hero_map). With --output, standard output carries only the "Wrote" line, and --label
// replaces the stem.
TEST_F(ImageCommand, BasicLinesGoToStandardOutputOrToOutput) {
    const bounded::Outcome shown = Tarnwick({"hero.png", "--map"});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    // The first long is the red tile's top row: eight pixels of index 1, one hex digit each.
    EXPECT_NE(shown.output.find("hero:\n    DATALONG &h11111111"), std::string::npos) << shown.output;
    // The third tile is red like the first, so with a map it folds onto tile 0, giving 0, 1, 0.
    EXPECT_NE(shown.output.find("hero_map:\n    DATA 0, 1, 0\n"), std::string::npos) << shown.output;
    const bounded::Outcome written = Tarnwick({"hero.png", "--output", "hero.twk", "--label", "pic"});
    EXPECT_EQ(written.exitCode, 0) << written.output;
    EXPECT_EQ(written.output, "Wrote hero.twk\n");
    EXPECT_NE(ReadFileText(folder / "hero.twk").find("\npic:\n"), std::string::npos);
}

// --binary without --output names three files from the picture's stem, beside it. A rerun must
// refuse while any of them exists, and naming the stem with --output allows replacing them.
TEST_F(ImageCommand, BinaryFilesAreNewUnlessOutputNamesThem) {
    const bounded::Outcome first = Tarnwick({"hero.png", "--binary", "--map"});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // After folding only two distinct tiles remain; at 4 bits per pixel each 8 x 8 tile takes 32
    // bytes, so 64 in all.
    EXPECT_EQ(ReadFileText(folder / "hero-tiles.bin").size(), 64u);
    EXPECT_EQ(ReadFileText(folder / "hero-palette.bin").size(), 32u);
    // One byte per map entry, so three bytes for the three tiles.
    EXPECT_EQ(ReadFileText(folder / "hero-map.bin"), std::string("\0\1\0", 3));
    testing_support::WriteFileText(folder / "hero-map.bin", "mine");
    const bounded::Outcome again = Tarnwick({"hero.png", "--binary", "--map"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.output.find("hero-tiles.bin is there already; name the files with --output to replace them"),
              std::string::npos) << again.output;
    // The refusal comes before any write, so the hand-written map survives untouched.
    EXPECT_EQ(ReadFileText(folder / "hero-map.bin"), "mine");
    const bounded::Outcome named = Tarnwick({"hero.png", "--binary", "--map", "--output", "hero"});
    EXPECT_EQ(named.exitCode, 0) << named.output;
    EXPECT_EQ(ReadFileText(folder / "hero-map.bin"), std::string("\0\1\0", 3));
}

// "./hero.png" is spelt differently from "hero.png", so the run must catch the same file under
// another spelling and leave the picture byte for byte as before.
TEST_F(ImageCommand, ThePictureIsNeverTheOutput) {
    const std::string before = ReadFileText(folder / "hero.png");
    const bounded::Outcome run = Tarnwick({"hero.png", "--output", "./hero.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("is the picture"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFileText(folder / "hero.png"), before);
}

// A width of 12 leaves a partial tile column starting at x 8. That is why the diagnostic names
// pixel 8,0, and the failed run must leave no output file behind.
TEST_F(ImageCommand, DiagnosticsNameThePictureAndPixelAndFailTheRun) {
    testing_support::WritePngFile(folder / "odd.png",
                                  testing_support::IndexedPng(12, 8, {{0, 0, 0, 0}}, [](int, int) { return 0; }));
    const bounded::Outcome run = Tarnwick({"odd.png", "--output", "odd.twk"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "odd.png: pixel 8,0: error: the picture is 12 x 8 pixels; its width and height must be multiples of 8\n");
    EXPECT_FALSE(fs::exists(folder / "odd.twk"));
}

// After the subcommand, --help must print exactly the image usage text and succeed.
TEST_F(ImageCommand, HelpShowsTheImageOptions) {
    const bounded::Outcome help = Tarnwick({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output, ImageUsageText());
}

}  // namespace
}  // namespace tarnwick::cli
