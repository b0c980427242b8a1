// The picture converter on PNGs the tests make: tile bytes, palettes and maps exact, and every
// diagnostic with its pixel.
#include <gtest/gtest.h>

#include "../../png_writer.h"
#include "scratch_folder.h"

namespace tarnwick::image {
namespace {

using testing_support::IndexedPng;
using testing_support::RgbaPng;

// Alpha 0 makes a pixel transparent, which the converter turns into entry 0.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A console colour from its three levels (0 to 7).
Rgba Levels(int r, int g, int b) {
    // Spreads a 3-bit level over 8 bits by repeating its bits: 7 gives 224|28|3 = 255, 5 gives
    // 160|20|2 = 182 (#B6) and 1 gives 36.
    auto expand = [](int level) { return static_cast<std::uint8_t>((level << 5) | (level << 2) | (level >> 1)); };
    return {expand(r), expand(g), expand(b), 255};
}

Picture Decoded(const std::vector<std::uint8_t>& png) {
    Picture picture;
    std::string error;
    // A decode failure fails the test with the decoder's message, and the possibly empty picture
    // is still returned.
    EXPECT_TRUE(DecodePng(png, picture, error)) << error;
    return picture;
}

Conversion Converted(const std::vector<std::uint8_t>& png, ConvertOptions options = {}) {
    return ConvertPicture(Decoded(png), options);
}

// One tile's eight rows as longs.
std::array<std::uint32_t, 8> Rows(const Tile& tile) {
    std::array<std::uint32_t, 8> rows{};
    // Each tile row is four bytes, two pixels per byte with the left pixel in the high nibble,
    // read here as one big-endian long. A tile's 32 bytes therefore become eight longs.
    for (int r = 0; r < 8; ++r)
        rows[r] = (std::uint32_t{tile[4 * r]} << 24) | (tile[4 * r + 1] << 16) | (tile[4 * r + 2] << 8) | tile[4 * r + 3];
    return rows;
}

std::array<std::uint32_t, 8> Filled(std::uint32_t entry) {
    std::array<std::uint32_t, 8> rows{};
    // Repeats a 4-bit entry in all eight nibbles, so every pixel of the row has that entry: 1
    // gives 0x11111111.
    rows.fill(entry * 0x11111111u);
    return rows;
}

std::string Texts(const Conversion& conversion) {
    std::string text;
    // Every diagnostic is rendered against the name "p.png", whatever file it came from.
    for (const Diagnostic& d : conversion.diagnostics) text += DiagnosticText("p.png", d) + "\n";
    return text;
}

TEST(ImageConvert, IndexedPictureKeepsItsPaletteOrderAndIndexZeroIsTransparent) {
    // In the left tile, index (x + y) % 4 gives rows such as 0x01230123, because index i keeps
    // entry i. The palette words show red as $000E, green as $00E0 and blue as $0E00.
    const auto png = IndexedPng(16, 8, {kClear, kRed, kGreen, kBlue}, [](int x, int y) { return x < 8 ? (x + y) % 4 : 1; });
    const Conversion c = Converted(png);
    ASSERT_FALSE(c.Failed()) << Texts(c);
    ASSERT_EQ(c.tiles.size(), 2u);
    EXPECT_EQ(Rows(c.tiles[0]), (std::array<std::uint32_t, 8>{0x01230123, 0x12301230, 0x23012301, 0x30123012, 0x01230123,
                                                              0x12301230, 0x23012301, 0x30123012}));
    EXPECT_EQ(Rows(c.tiles[1]), Filled(1));
    ASSERT_EQ(c.palettes.size(), 1u);
    EXPECT_EQ(c.palettes[0], (Palette{0x0000, 0x000E, 0x00E0, 0x0E00}));
    EXPECT_TRUE(c.diagnostics.empty()) << Texts(c);
}

TEST(ImageConvert, IndexedPaletteOneIsTheSecondPaletteAndGoesIntoTheCellWords) {
    std::vector<Rgba> palette(32, kClear);
    palette[1] = kRed;
    palette[17] = kGreen;
    const auto png = IndexedPng(16, 8, palette, [](int x, int) { return x < 8 ? 1 : 17; });
    ConvertOptions options;
    options.map = true;
    // Index 17 is entry 1 of the PNG's second palette. With firstPalette 1, the cells carry
    // palette 1 ($2000) and palette 2 ($4000). Both tiles have the same entry pattern, so they
    // share pattern 256.
    options.firstPalette = 1;
    const Conversion c = Converted(png, options);
    ASSERT_FALSE(c.Failed()) << Texts(c);
    ASSERT_EQ(c.palettes.size(), 2u);
    EXPECT_EQ(c.palettes[0][1], 0x000E);
    EXPECT_EQ(c.palettes[1][1], 0x00E0);
    EXPECT_EQ(c.tiles.size(), 1u);  // both tiles are entry 1 everywhere
    EXPECT_EQ(c.map, (std::vector<std::uint16_t>{0x2000 | 256, 0x4000 | 256}));
    // Cells with palette bits set do not fit bytes.
    EXPECT_FALSE(c.mapFitsBytes);
}

TEST(ImageConvert, TrueColourIsQuantisedAndFullyTransparentPixelsBecomeEntryZero) {
    // True-colour pixels get entries in the order met: the clear pixel gets 0, green at 1,0 gets
    // 1, red gets 2 and #C80000 gets 3. That gives row 0 = 0x01222222 and row 5 = 0x22232222.
    const auto png = RgbaPng(8, 8, [](int x, int y) {
        if (x == 0 && y == 0) return kClear;
        if (x == 1 && y == 0) return kGreen;
        if (x == 3 && y == 5) return Rgba{200, 0, 0, 255};
        return kRed;
    });
    const Conversion c = Converted(png);
    ASSERT_FALSE(c.Failed()) << Texts(c);
    ASSERT_EQ(c.tiles.size(), 1u);
    EXPECT_EQ(Rows(c.tiles[0]), (std::array<std::uint32_t, 8>{0x01222222, 0x22222222, 0x22222222, 0x22222222, 0x22222222,
                                                              0x22232222, 0x22222222, 0x22222222}));
    EXPECT_EQ(c.palettes, (std::vector<Palette>{Palette{0x0000, 0x00E0, 0x000E, 0x000A}}));
    // 200 is moved to the nearest level, 5, which expands to 182 (#B6) and is stored as $000A
    // (level times two in the red nibble).
    EXPECT_EQ(Texts(c), "p.png: pixel 3,5: warning: colour #C80000 is not a console colour; it became #B60000 ($000A)\n");
}

TEST(ImageConvert, RgbWithoutAlphaHasNoTransparentPixels) {
    // The last argument false means the RGB file has no alpha, so black is an opaque colour. It
    // takes entry 1 as $0000 while entry 0 stays reserved. Levels(1,2,3) packs to $0642.
    const auto png = RgbaPng(8, 8, [](int x, int) { return x < 4 ? Levels(0, 0, 0) : Levels(1, 2, 3); }, false);
    const Conversion c = Converted(png);
    ASSERT_FALSE(c.Failed()) << Texts(c);
    EXPECT_EQ(Rows(c.tiles[0]), (std::array<std::uint32_t, 8>{0x11112222, 0x11112222, 0x11112222, 0x11112222, 0x11112222,
                                                              0x11112222, 0x11112222, 0x11112222}));
    EXPECT_EQ(c.palettes[0], (Palette{0x0000, 0x0000, 0x0642}));
}

TEST(ImageConvert, TilesShareAPaletteUntilItIsFull) {
    // Tile 0 has 13 colours, tile 1 white and red, tile 2 two more than fit: a second palette.
    const auto png = RgbaPng(24, 8, [](int x, int y) {
        // i is capped at 12, so tile 0 has 13 distinct colours at entries 1 to 13. Tile 1's white
        // takes entry 14 and red takes 15, filling the palette; tile 1's row 0 is then 0xEFFFFFFF.
        const int i = std::min(y * 8 + x % 8, 12);
        if (x < 8) return Levels(i % 8, i / 8, 1);
        if (x < 16) return x == 8 ? Levels(7, 7, 7) : kRed;
        return y == 0 ? kGreen : kBlue;
    });
    const Conversion c = Converted(png);
    ASSERT_FALSE(c.Failed()) << Texts(c);
    ASSERT_EQ(c.palettes.size(), 2u);
    EXPECT_EQ(c.palettes[0][15], 0x000E);
    // Green and blue no longer fit, so tile 2 opens palette 1 with them at entries 1 and 2.
    EXPECT_EQ(c.palettes[1], (Palette{0x0000, 0x00E0, 0x0E00}));
    EXPECT_EQ(Rows(c.tiles[1])[0], 0xEFFFFFFF);
    EXPECT_EQ(Rows(c.tiles[2]), (std::array<std::uint32_t, 8>{0x11111111, 0x22222222, 0x22222222, 0x22222222,
                                                              0x22222222, 0x22222222, 0x22222222, 0x22222222}));
}

// Tile (tx, ty) of a 32 x 16 picture is filled with entry 1 + tx + 4 * ty.
std::vector<std::uint32_t> FirstLongs(const std::vector<std::uint8_t>& png, ConvertOptions options) {
    const Conversion c = Converted(png, options);
    EXPECT_FALSE(c.Failed()) << Texts(c);
    std::vector<std::uint32_t> longs;
    // Row 0 is enough because each tile here is filled with one entry.
    for (const Tile& tile : c.tiles) longs.push_back(Rows(tile)[0]);
    return longs;
}

TEST(ImageConvert, SpriteOrderTakesEachSpritesTilesColumnAfterColumn) {
    std::vector<Rgba> palette(16, kRed);
    palette[0] = kClear;
    // Tile (tx, ty) is filled with entry 1 + tx + 4 * ty, so each tile's first long shows where it
    // came from.
    const auto png = IndexedPng(32, 16, palette, [](int x, int y) { return 1 + x / 8 + 4 * (y / 8); });
    EXPECT_EQ(FirstLongs(png, {}), (std::vector<std::uint32_t>{0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555,
                                                                0x66666666, 0x77777777, 0x88888888}));
    ConvertOptions twoByTwo;
    twoByTwo.spriteWidth = 2;
    twoByTwo.spriteHeight = 2;
    // A 2 x 2 sprite takes its left column of tiles, then its right column: sprite 0 gives tiles
    // 1,5,2,6 and sprite 1 gives 3,7,4,8. One-row sprites keep the plain row order.
    EXPECT_EQ(FirstLongs(png, twoByTwo), (std::vector<std::uint32_t>{0x11111111, 0x55555555, 0x22222222, 0x66666666,
                                                                      0x33333333, 0x77777777, 0x44444444, 0x88888888}));
    ConvertOptions fourByOne;
    fourByOne.spriteWidth = 4;
    fourByOne.spriteHeight = 1;
    EXPECT_EQ(FirstLongs(png, fourByOne), FirstLongs(png, {}));
}

// An asymmetric tile (entry 1 at its top-left corner), then the same tile, then it flipped as
// `flip` says (1 horizontal, 2 vertical, 3 both).
std::vector<std::uint8_t> RepeatedTiles(int flip) {
    // Entry 1 sits at pixels 0,0 and 1,0 of each tile. The third tile is mirrored by the flip
    // bits, so the first two tiles are always identical.
    return IndexedPng(24, 8, {kClear, kRed}, [flip](int x, int y) {
        int column = x % 8;
        int row = y;
        if (x >= 16 && (flip & 1)) column = 7 - column;
        if (x >= 16 && (flip & 2)) row = 7 - row;
        return column <= 1 && row == 0 ? 1 : 0;
    });
}

TEST(ImageConvert, TheMapFoldsDuplicatesAndFlippedOnesOnlyWhenAsked) {
    struct Case {
        int flip;
        bool foldFlips;
        std::size_t tiles;
        std::vector<std::uint16_t> map;
        bool bytes;
    };
    // Without folding, the flipped tile becomes pattern 257. With folding it reuses 256 and the
    // cell gets the flip bits. In these cases the map fits bytes only when no cell carries a flip
    // bit.
    const Case cases[] = {
        {1, false, 2, {256, 256, 257}, true},
        {1, true, 1, {256, 256, 256 | kCellHorizontalFlip}, false},
        {2, true, 1, {256, 256, 256 | kCellVerticalFlip}, false},
        {3, true, 1, {256, 256, 256 | kCellHorizontalFlip | kCellVerticalFlip}, false},
        {0, true, 1, {256, 256, 256}, true},
    };
    for (const Case& test : cases) {
        ConvertOptions options;
        options.map = true;
        options.foldFlips = test.foldFlips;
        const Conversion c = Converted(RepeatedTiles(test.flip), options);
        ASSERT_FALSE(c.Failed()) << Texts(c);
        EXPECT_EQ(c.tiles.size(), test.tiles) << test.flip;
        EXPECT_EQ(c.map, test.map) << test.flip;
        EXPECT_EQ(c.mapFitsBytes, test.bytes) << test.flip;
        EXPECT_EQ(c.mapWidth, 3);
        EXPECT_EQ(c.mapHeight, 1);
    }
}

TEST(ImageConvert, PriorityAndFirstPatternGoIntoEveryCell) {
    ConvertOptions options;
    options.map = true;
    options.priority = true;
    options.firstPattern = 300;
    const Conversion c = Converted(RepeatedTiles(1), options);
    // Priority sets bit 15 ($8000) in every cell, and pattern numbers count up from firstPattern
    // 300.
    EXPECT_EQ(c.map, (std::vector<std::uint16_t>{0x8000 | 300, 0x8000 | 300, 0x8000 | 301}));
}

// --- diagnostics ---------------------------------------------------------------------------

Rgba SixteenColours(int x, int y) { return y < 2 ? Levels((y * 8 + x) % 8, (y * 8 + x) / 8, 0) : Levels(0, 0, 0); }

struct DiagnosticCase {
    const char* name;
    std::vector<std::uint8_t> png;
    ConvertOptions options;
    std::string expected;
};

ConvertOptions Sprite(int width, int height) {
    ConvertOptions options;
    options.spriteWidth = width;
    options.spriteHeight = height;
    return options;
}

ConvertOptions FromPattern(int first) {
    ConvertOptions options;
    options.firstPattern = first;
    return options;
}

// Five tiles of 15 colours each, no colour shared.
std::vector<std::uint8_t> FiveFullTiles() {
    return RgbaPng(40, 8, [](int x, int y) {
        // code = tile * 15 + (pixel, capped at 14) + 1 gives 15 colours per tile and 75 in all.
        // Since every code is below 512, its three level digits keep the colours distinct, so each
        // tile needs a palette of its own.
        const int code = (x / 8) * 15 + std::min((y * 8 + x % 8), 14) + 1;
        return Levels(code % 8, (code / 8) % 8, code / 64);
    });
}

TEST(ImageConvert, EveryDiagnosticNamesItsPixel) {
    // 80 opaque entries, so the PNG defines indices up to 79, past the four 16-entry palettes (0
    // to 63).
    std::vector<Rgba> wide(80, kRed);
    wide[0] = kClear;
    const std::vector<Rgba> tinted{kClear, Rgba{200, 0, 0, 255}};
    // Each error names a pixel. For width 12 it is the first column past the last whole tile
    // (8,0). For 2 x 1 sprites on 24 pixels it is 16,0. SixteenColours has 16 opaque colours, and
    // the sixteenth is met at 7,1. From pattern 1342 only patterns 1342 and 1343 exist, so the
    // third tile, at 16,0, is the first that does not fit.
    const DiagnosticCase cases[] = {
        {"width", IndexedPng(12, 8, {kClear}, [](int, int) { return 0; }), {},
         "p.png: pixel 8,0: error: the picture is 12 x 8 pixels; its width and height must be multiples of 8\n"},
        {"height", IndexedPng(8, 12, {kClear}, [](int, int) { return 0; }), {},
         "p.png: pixel 0,8: error: the picture is 8 x 12 pixels; its width and height must be multiples of 8\n"},
        {"sprites", IndexedPng(24, 8, {kClear}, [](int, int) { return 0; }), Sprite(2, 1),
         "p.png: pixel 16,0: error: the picture is 24 x 8 pixels, not a whole number of 16 x 8 sprites\n"},
        {"sprite size", IndexedPng(8, 8, {kClear}, [](int, int) { return 0; }), Sprite(5, 1),
         "p.png: error: a sprite is 1 to 4 tiles wide and 1 to 4 tiles high\n"},
        {"sixteen colours", RgbaPng(8, 8, SixteenColours), {},
         "p.png: pixel 7,1: error: the tile at 0,0 has more than 15 colours besides transparent: a palette holds 16 "
         "colours and entry 0 is transparent\n"},
        {"two indexed palettes", IndexedPng(16, 8, wide, [](int x, int y) { return x == 11 && y == 2 ? 17 : 1; }), {},
         "p.png: pixel 11,2: error: the tile at 8,0 has more than 16 colours: index 17 is in palette 1, its other "
         "colours in palette 0\n"},
        {"index 64", IndexedPng(8, 8, wide, [](int x, int y) { return x == 5 && y == 6 ? 64 : 0; }), {},
         "p.png: pixel 5,6: error: index 64 needs more than four palettes: the console has four palettes of 16 colours "
         "(indices 0 to 63)\n"},
        {"five palettes", FiveFullTiles(), {},
         "p.png: pixel 32,0: error: the tile at 32,0 needs a fifth palette: the console has four palettes of 16 colours\n"},
        {"video memory", IndexedPng(32, 8, wide, [](int x, int) { return 1 + x / 8; }), FromPattern(1342),
         "p.png: pixel 16,0: error: 4 tiles do not fit in video memory: from pattern 1342 it holds 2 (patterns up to "
         "1343); the tile at 16,0 is the first that does not fit\n"},
        {"indexed colour", IndexedPng(8, 8, tinted, [](int x, int y) { return x == 2 && y == 3 ? 1 : 0; }), {},
         "p.png: pixel 2,3: warning: colour #C80000 (index 1) is not a console colour; it became #B60000 ($000A)\n"},
    };
    // Only the text is compared, and the case name labels any failure.
    for (const DiagnosticCase& test : cases) EXPECT_EQ(Texts(Converted(test.png, test.options)), test.expected) << test.name;
}

TEST(ImageConvert, ADamagedOrForeignFileIsOneError) {
    testing_support::ScratchFolder folder;
    const auto good = IndexedPng(8, 8, {kClear, kRed}, [](int x, int) { return x & 1; });
    // Keeps only the first 60 bytes of a valid file, so the reader hits the end of the file early.
    testing_support::WritePngFile(folder / "cut.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 60));
    testing_support::WriteFileText(folder / "text.png", "hello, world\n");
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() - 20] ^= 0xFF;  // inside the image data: its checksum fails
    testing_support::WritePngFile(folder / "bad.png", flipped);
    const Conversion cut = ConvertPngFile(folder / "cut.png", {});
    EXPECT_EQ(Texts(cut), "p.png: error: damaged PNG file: the file ends early\n");
    EXPECT_EQ(Texts(ConvertPngFile(folder / "text.png", {})), "p.png: error: not a PNG file\n");
    EXPECT_TRUE(ConvertPngFile(folder / "bad.png", {}).Failed());
    EXPECT_EQ(Texts(ConvertPngFile(folder / "missing.png", {})), "p.png: error: cannot read the picture: it does not exist\n");
    // 4104 pixels wide is past the 4096 limit, so conversion stops with a single error.
    testing_support::WritePngFile(folder / "huge.png", RgbaPng(4104, 8, [](int, int) { return kRed; }));
    EXPECT_EQ(Texts(ConvertPngFile(folder / "huge.png", {})), "p.png: error: the picture is larger than 4096 x 4096 pixels\n");
}

// --- output --------------------------------------------------------------------------------

TEST(ImageConvert, BasicSourceHasTheDataUnderTheLabelsAndSaysHowToDrawIt) {
    ConvertOptions options;
    options.map = true;
    const Conversion c = Converted(RepeatedTiles(1), options);
    // This map fits bytes, so it is written with DATA as cells counted from pattern 256 (0, 0, 1).
    // Each tile gives one DATALONG line of eight rows, and the palette is always written as 16
    // words.
    EXPECT_EQ(BasicSource(c, {"hero", "hero_palette", "hero_map"}, "hero.png"),
              "' hero.png: 2 tiles, 1 palette, a 3 x 1 map\n"
              "'     LOADTILES hero, 2, 256\n"
              "'     PALLETTES hero_palette, 0, 0, 16\n"
              "'     INK 0\n"
              "'     DRAWTILES hero_map, 256, 0, 0, 3, 1\n"
              "hero:\n"
              "    DATALONG &h11000000, &h00000000, &h00000000, &h00000000, &h00000000, &h00000000, &h00000000, &h00000000\n"
              "    DATALONG &h00000011, &h00000000, &h00000000, &h00000000, &h00000000, &h00000000, &h00000000, &h00000000\n"
              "hero_palette:\n"
              "    DATAINT &h0000, &h000E, &h0000, &h0000, &h0000, &h0000, &h0000, &h0000, &h0000, &h0000, &h0000, "
              "&h0000, &h0000, &h0000, &h0000, &h0000\n"
              "hero_map:\n"
              "    DATA 0, 0, 1\n");
}

TEST(ImageConvert, AWordMapIsDrawnCellByCell) {
    ConvertOptions options;
    options.map = true;
    options.foldFlips = true;
    const Conversion c = Converted(RepeatedTiles(1), options);
    const std::string text = BasicSource(c, {"hero", "", "hero_map"}, "hero.png");
    // A map that needs words (folded flips) has no single draw call, so the comment block reads
    // and draws it cell by cell with READINT and DRAWTILE.
    EXPECT_NE(text.find("'     RESTORE hero_map\n'     FOR y = 0 TO 0\n'         FOR x = 0 TO 2\n"
                        "'             READINT cell\n'             DRAWTILE cell, x, y\n'         NEXT x\n'     NEXT y\n"),
              std::string::npos)
        << text;
    // $0100 is pattern 256, and $0900 is 256 with the horizontal flip bit. An empty palette label
    // leaves the palette section out.
    EXPECT_NE(text.find("hero_map:\n    DATAINT &h0100, &h0100, &h0900\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("hero_palette"), std::string::npos);
}

TEST(ImageConvert, BinaryPartsAreBigEndian) {
    ConvertOptions options;
    options.map = true;
    options.foldFlips = true;
    const Conversion c = Converted(RepeatedTiles(1), options);
    std::vector<std::uint8_t> tile(32, 0);
    tile[0] = 0x11;
    // One tile of 32 bytes, whose first byte 0x11 holds the two entry-1 pixels.
    EXPECT_EQ(TileBytes(c), tile);
    const std::vector<std::uint8_t> palette = PaletteBytes(c);
    ASSERT_EQ(palette.size(), 32u);
    EXPECT_EQ(palette[2], 0x00);
    // Entry 1 ($000E) sits at bytes 2 and 3, high byte first.
    EXPECT_EQ(palette[3], 0x0E);
    EXPECT_EQ(MapBytes(c), (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x00, 0x09, 0x00}));
    options.foldFlips = false;
    // Cell words are written high byte first. The unfolded map fits bytes, so it is written as
    // pattern offsets from 256.
    EXPECT_EQ(MapBytes(Converted(RepeatedTiles(1), options)), (std::vector<std::uint8_t>{0, 0, 1}));
}

TEST(ImageConvert, LabelsFromFileNames) {
    // The folder, the extension and characters that are not letters or digits are dropped. A name
    // that starts with a digit gets "picture" in front.
    EXPECT_EQ(LabelFromFileName("art/hero-1.png"), "hero1");
    EXPECT_EQ(LabelFromFileName("8bit.png"), "picture8bit");
}

}  // namespace
}  // namespace tarnwick::image
