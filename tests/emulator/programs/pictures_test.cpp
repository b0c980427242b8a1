// Pictures converted from PNG files on the screen: the example examples/picnic.twk (its meadow
// converted by DATAFILE) and a true-colour picture converted by tarnwick image. The plane is
// rendered from the VRAM and CRAM dumps and compared with the PNG pixel for pixel.
#include <filesystem>
#include <string>

#include "../../png_writer.h"
#include "harness/child_process.h"
#include "tarnwick/image_convert.h"
#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = TARNWICK_SOURCE_DIR;
constexpr int kFrames = 60;

// The colour word a plane pixel shows, or -1 when its entry is 0 (transparent).
int PlanePixel(const RunResult& run, std::uint32_t plane, int x, int y) {
    const std::uint16_t cell = run.VramWord(PlaneCell(plane, x / 8, y / 8));
    const int column = (cell & image::kCellHorizontalFlip) ? 7 - x % 8 : x % 8;
    const int row = (cell & image::kCellVerticalFlip) ? 7 - y % 8 : y % 8;
    const std::uint8_t byte = run.vram[(cell & 0x7FF) * 32u + static_cast<unsigned>(row * 4 + column / 2)];
    const int entry = column % 2 == 0 ? byte >> 4 : byte & 0x0F;
    return entry == 0 ? -1 : run.cram[((cell >> image::kCellPaletteShift) & 3) * 16 + entry];
}

// What the picture's pixel should show: its console colour word, or -1 for transparent.
int PicturePixel(const image::Picture& picture, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * picture.width + x;
    if (picture.indexed) {
        const int index = picture.indices[at];
        return index % 16 == 0 ? -1 : image::ColourWord(picture.palette[index]);
    }
    return picture.pixels[at].a == 0 ? -1 : image::ColourWord(picture.pixels[at]);
}

// "" when the plane's top-left corner shows the picture, else the first pixel that differs.
std::string CompareWithPicture(const RunResult& run, std::uint32_t plane, const image::Picture& picture) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int shown = PlanePixel(run, plane, x, y);
            const int wanted = PicturePixel(picture, x, y);
            if (shown != wanted)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " shows " + std::to_string(shown) +
                       ", the picture " + std::to_string(wanted);
        }
    return "";
}

image::Picture ReadPicture(const fs::path& file) {
    const std::string text = ReadFileText(file);
    image::Picture picture;
    std::string error;
    EXPECT_TRUE(image::DecodePng(std::vector<std::uint8_t>(text.begin(), text.end()), picture, error)) << error;
    return picture;
}

// Builds the example where it stands (DATAFILE finds its pictures beside it).
BuildResult BuildPicnic() {
    TemporaryFolder folder("tarnwick-picnic");
    const fs::path image = folder.path() / "picnic.bin";
    const ChildRun run = RunChild({std::string(TARNWICK_BIN_DIR) + "/tarnwick", "build",
                                   (kSourceDir / "examples" / "picnic.twk").string(), "--output", image.string(),
                                   "--settings", (folder.path() / "settings.ini").string()},
                                  folder.path(), {}, 120);
    BuildResult built;
    built.log = run.output;
    const std::string bytes = ReadFileText(image);
    built.image.assign(bytes.begin(), bytes.end());
    built.ok = run.exitCode == 0 && !built.image.empty();
    return built;
}

TEST_F(MameTest, PicnicShowsItsMeadowPixelForPixelAndItsWalker) {
    const BuildResult build = BuildPicnic();
    ASSERT_TRUE(build.ok) << build.log;
    const RunResult run = RunImage(build.image, ForFrames(kFrames));
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_EQ(run.screen[0].substr(0, 7), " PICNIC") << run.ScreenDump();

    const fs::path meadowFile = kSourceDir / "examples" / "pictures" / "meadow.png";
    image::ConvertOptions options;
    options.map = true;
    options.firstPalette = 2;
    const image::Conversion meadow = image::ConvertPngFile(meadowFile, options);
    ASSERT_FALSE(meadow.Failed());
    const std::vector<std::uint8_t> tiles = image::TileBytes(meadow);
    EXPECT_TRUE(std::equal(tiles.begin(), tiles.end(), run.vram.begin() + 256 * 32)) << "the meadow's patterns in VRAM";
    for (int entry = 1; entry < 16; ++entry) EXPECT_EQ(run.cram[32 + entry], meadow.palettes[0][entry]) << entry;
    EXPECT_EQ(CompareWithPicture(run, kPlaneB, ReadPicture(meadowFile)), "");

    // The walker's first pattern (402) with palette 1, its tiles in sprite order.
    EXPECT_EQ(run.VramWord(SpriteWord(0, 2)), 0x2000 | 402);
    image::ConvertOptions sprite;
    sprite.spriteWidth = 2;
    sprite.spriteHeight = 2;
    const std::vector<std::uint8_t> walker =
        image::TileBytes(image::ConvertPngFile(kSourceDir / "examples" / "pictures" / "walker.png", sprite));
    ASSERT_EQ(walker.size(), 128u);
    EXPECT_TRUE(std::equal(walker.begin(), walker.end(), run.vram.begin() + 402 * 32)) << "the walker's patterns";
}

// A true-colour picture with a transparent corner and flipped copies of one tile, converted by
// the command into BASIC lines with a word map, and drawn cell by cell as they say.
TEST_F(MameTest, ACommandConvertedPictureMatchesPixelForPixel) {
    TemporaryFolder folder("tarnwick-picture");
    const auto colourAt = [](int x, int y) -> image::Rgba {
        const int tx = x / 8;
        int column = x % 8;
        int row = y % 8;
        if (tx == 1 || tx == 3) column = 7 - column;  // tiles 1 and 3 mirror tile 0 and 2
        if (y >= 8) row = 7 - row;                    // the second row of tiles upside down
        if (column == 0 && row == 0) return {0, 0, 0, 0};
        if (tx >= 2) return column < row ? image::Rgba{255, 255, 0, 255} : image::Rgba{0, 73, 146, 255};
        return column > row ? image::Rgba{255, 0, 0, 255} : image::Rgba{36, 219, 36, 255};
    };
    testing_support::WritePngFile(folder.path() / "flips.png", testing_support::RgbaPng(32, 16, colourAt));
    const ChildRun convert = RunChild({std::string(TARNWICK_BIN_DIR) + "/tarnwick", "image", "flips.png", "--map",
                                       "--fold-flips", "--palette", "1", "--label", "pic", "--output", "pic.twk"},
                                      folder.path(), {}, 60);
    ASSERT_EQ(convert.exitCode, 0) << convert.output;
    const std::string data = ReadFileText(folder.path() / "pic.twk");
    ASSERT_NE(data.find("' flips.png: 2 tiles"), std::string::npos) << data;
    const std::string program =
        "    done = 0\n    LOADTILES pic, 2, 256\n    PALLETTES pic_palette, 1, 0, 16\n"
        "    INK 0\n    RESTORE pic_map\n    FOR y = 0 TO 1\n        FOR x = 0 TO 3\n            READINT cell\n"
        "            DRAWTILE cell, x, y\n        NEXT x\n    NEXT y\n    done = 1\n    END\n" + data;
    const RunResult run = RunUntilDone(program);
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_EQ(CompareWithPicture(run, kPlaneA, ReadPicture(folder.path() / "flips.png")), "");
}

}  // namespace
}  // namespace tarnwick::emulator::video
