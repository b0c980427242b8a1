// DATAFILE of a PNG: the converted tiles, colours and map in the data area under their labels,
// the picture's problems at the BASIC line, and every other DATAFILE as before.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "../../png_writer.h"

namespace tarnwick::compile_test {
namespace {

using image::Rgba;

// Red, blue, red: with a map the third tile folds into the first.
std::vector<std::uint8_t> HeroPng() {
    // The picture is three tiles wide: x from 8 to 15 uses index 2 (blue) and the rest index 1
    // (red), so the tiles are red, blue, red. Entry 0 is transparent.
    return testing_support::IndexedPng(24, 8, {{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 0, 255, 255}},
                                       [](int x, int) { return x >= 8 && x < 16 ? 2 : 1; });
}

// Compiles `source` with hero.png (and `extra` files) beside it, labels checked in the pre-pass.
std::unique_ptr<Compilation> CompileWithPicture(const std::string& source, const std::vector<std::uint8_t>& png = HeroPng()) {
    // Writes the PNG into the request's work folder as hero.png before compiling.
    return CompileSource(source, [&](CompileRequest& request) {
        testing_support::WritePngFile(request.workFolder / "hero.png", png);
        request.overrides.labelCheck = true;
    });
}

// basicdat.s without its mark and start lines.
std::vector<std::string> DataLines(const Compilation& compilation) {
    // Keeps only the data itself by dropping empty lines, lines starting with ';' and the
    // __DATASTART: label.
    std::vector<std::string> lines = SplitCrLf(compilation.text.data);
    std::vector<std::string> data;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] != ';' && line != "__DATASTART:") data.push_back(line);
    return data;
}

// Eight longs, one per pixel row, with each pixel's index in a nibble, so a tile all of index 1
// reads $11111111.
const std::string kRedTile = "\tdc.l\t$11111111, $11111111, $11111111, $11111111, $11111111, $11111111, $11111111, $11111111";
const std::string kBlueTile = "\tdc.l\t$22222222, $22222222, $22222222, $22222222, $22222222, $22222222, $22222222, $22222222";
const std::string kColours =
    "\tdc.w\t$0000, $000E, $0E00, $0000, $0000, $0000, $0000, $0000, $0000, $0000, $0000, $0000, $0000, $0000, $0000, $0000";

// With MAP the third tile folds into the first, so two tiles are stored and the map reads 0, 1, 0.
// Each block starts with EVEN under a __DATA_P label, and the DATA 7 on the next line follows the
// last block.
TEST(DataPicture, TilesColoursAndMapGoUnderTheirLabels) {
    const auto compiled = CompileWithPicture(
        "    LOADTILES hero, 2, 256\n    PALLETTES colours, 0, 0, 16\n    DRAWTILES map, 256, 0, 0, 3, 1\n    END\n"
        "hero:\n    DATAFILE hero.png, PALETTE colours, MAP map\n    DATA 7\n");
    ASSERT_EQ(compiled->Error(), "");
    EXPECT_EQ(DataLines(*compiled), (std::vector<std::string>{"\tEVEN", "__DATA_Phero:", kRedTile, kBlueTile, "\tEVEN",
                                                              "__DATA_Pcolours:", kColours, "\tEVEN", "__DATA_Pmap:",
                                                              "\tdc.b\t0, 1, 0", "\tdc.b\t7"}));
    EXPECT_TRUE(compiled->host.diagnostics.empty());
}

// Without a map all three tiles are stored in order, and SPRITE 1x1 and 3x1 keep that order for
// this picture. MAP with INK, FIRST and PRIORITY stores word cells counting from pattern 300
// ($12C) instead of byte indexes. Options are matched in any letter case.
TEST(DataPicture, OptionsChooseOrderFoldingAndCellBits) {
    struct Case {
        std::string options;
        std::vector<std::string> data;
    };
    const std::vector<Case> cases = {
        {"", {"\tEVEN", "__DATA_Phero:", kRedTile, kBlueTile, kRedTile}},
        {", SPRITE 1x1", {"\tEVEN", "__DATA_Phero:", kRedTile, kBlueTile, kRedTile}},
        {", SPRITE 3x1", {"\tEVEN", "__DATA_Phero:", kRedTile, kBlueTile, kRedTile}},
        {", MAP cells, INK 2, FIRST 300, PRIORITY",
         {"\tEVEN", "__DATA_Phero:", kRedTile, kBlueTile, "\tEVEN", "__DATA_Pcells:", "\tdc.w\t$C12C, $C12D, $C12C"}},
        {", map cells, foldflips", {"\tEVEN", "__DATA_Phero:", kRedTile, kBlueTile, "\tEVEN", "__DATA_Pcells:", "\tdc.b\t0, 1, 0"}},
    };
    for (const Case& test : cases) {
        const auto compiled = CompileWithPicture("    END\nhero:\n    DATAFILE hero.png" + test.options + "\n");
        EXPECT_EQ(compiled->Error(), "") << test.options;
        EXPECT_EQ(DataLines(*compiled), test.data) << test.options;
    }
}

TEST(DataPicture, ProblemsLandAtTheBasicLine) {
    struct Case {
        std::string line;
        std::vector<std::uint8_t> png;
        std::string message;
    };
    const auto odd = testing_support::IndexedPng(12, 8, {{0, 0, 0, 0}}, [](int, int) { return 0; });
    const std::vector<std::uint8_t> hero = HeroPng();
    const std::vector<std::uint8_t> damaged(hero.begin(), hero.begin() + 50);
    const std::string options =
        "DATAFILE of a picture takes PALETTE label, MAP label, SPRITE WxH, FOLDFLIPS, PRIORITY, INK palette and FIRST pattern";
    const std::vector<Case> cases = {
        {"DATAFILE hero.png", odd, "hero.png: pixel 8,0: the picture is 12 x 8 pixels; its width and height must be multiples of 8"},
        {"DATAFILE hero.png", damaged, "hero.png: damaged PNG file: the file ends early"},
        {"DATAFILE hero.png, COLOURS", HeroPng(), options},
        {"DATAFILE hero.png, SPRITE 2", HeroPng(), options},
        {"DATAFILE hero.png, INK x", HeroPng(), options},
        {"DATAFILE hero.png, SPRITE 5x5", HeroPng(), "DATAFILE: a sprite is 1 to 4 tiles wide and 1 to 4 tiles high"},
        {"DATAFILE hero.png, FOLDFLIPS", HeroPng(), "DATAFILE: folding flipped tiles needs a map"},
        {"DATAFILE hero.png, SPRITE 3x1, MAP m", HeroPng(), "DATAFILE: a sprite's tiles are stored in sprite order, without a map"},
    };
    for (const Case& test : cases) {
        const auto compiled = CompileWithPicture("    END\nhero:\n    " + test.line + "\n", test.png);
        ASSERT_EQ(compiled->host.errors.size(), 1u) << test.line << " " << test.message;
        EXPECT_EQ(compiled->host.errors[0].message, test.message) << test.line;
        EXPECT_EQ(compiled->host.errors[0].line, 3) << test.line;
    }
}

// An inexact colour still compiles; it gives one warning at the DATAFILE line, naming the pixel
// and the colour it became.
TEST(DataPicture, AnInexactColourIsAWarningAtTheLine) {
    const auto png = testing_support::IndexedPng(8, 8, {{0, 0, 0, 0}, {200, 0, 0, 255}}, [](int x, int) { return x == 4 ? 1 : 0; });
    const auto compiled = CompileWithPicture("    END\nhero:\n    DATAFILE hero.png\n", png);
    EXPECT_EQ(compiled->Error(), "");
    ASSERT_EQ(compiled->host.diagnostics.size(), 1u);
    EXPECT_EQ(compiled->host.diagnostics[0].kind, DiagnosticKind::Warning);
    EXPECT_EQ(compiled->host.diagnostics[0].line, 3);
    EXPECT_EQ(compiled->host.diagnostics[0].message,
              "hero.png: pixel 4,0: colour #C80000 (index 1) is not a console colour; it became #B60000 ($000A)");
}

// PALETTE hero asks for a label named like the existing hero: label.
TEST(DataPicture, ALabelItNamesMustBeNew) {
    const auto compiled = CompileWithPicture("    END\nhero:\n    DATAFILE hero.png, PALETTE hero\n");
    EXPECT_EQ(compiled->Error(), "Label Already Exists!");
    EXPECT_EQ(compiled->host.errors[0].line, 3);
}

// With BIN the file is included as it is: three data lines, the last an incbin naming hero.png.
TEST(DataPicture, WithBinOrAnotherNameDataFileIsUnchanged) {
    const auto compiled = CompileWithPicture("    END\nhero:\n    DATAFILE hero.png, BIN\n");
    EXPECT_EQ(compiled->Error(), "");
    const std::vector<std::string> data = DataLines(*compiled);
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[2].rfind("\tincbin\t", 0), 0u) << data[2];
    EXPECT_NE(data[2].find("hero.png"), std::string::npos) << data[2];
}

}  // namespace
}  // namespace tarnwick::compile_test
