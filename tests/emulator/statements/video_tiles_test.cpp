// Tile statements in a real program: patterns loaded by LOADTILES, tiles and maps drawn by
// DRAWTILE, DRAWTILESINC, DRAWTILES and DRAWTILESOVR (with INK's palette), drawing that runs
// off the plane wrapping inside it, the graphics plane choice, and VDPRAMWRITE.
#include <string>

#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

// 2048 empty patterns and then a marked one, so that LOADTILES with an offset of 2048 tiles
// (64 KB) shows whether the offset wrapped round to the start of the data.
std::string BigPatternData() {
    std::string lines;
    const int zeroLongs = 2048 * 8;
    for (int done = 0; done < zeroLongs; done += 100) {
        lines += "\tDATALONG 0";
        for (int i = 1; i < 100 && done + i < zeroLongs; ++i) lines += ",0";
        lines += "\n";
    }
    return lines + "\tDATALONG &h12345678,&h12345678,&h12345678,&h12345678,&h12345678,&h12345678,&h12345678,"
                   "&h12345678\n";
}

std::string TileProgram() {
    return R"(	done = 0
	LOADTILES tiles, 2, 256
	LOADTILES tiles, 1, 300, 1
	start& = 65846
	LOADTILES tiles, 1, start&
	LOADTILES big, 1, 320, 2048
	INK 1
	DRAWTILE 256, 3, 4
	DRAWTILE 257, 70, 5
	DRAWTILE 258, 5, 70
	INK 0
	DRAWTILESINC 400, 10, 2, 3, 2
	DRAWTILES map, 500, 20, 2, 4, 2
	DRAWTILES map, 500, 30, 2, 2, 1, 2
	DRAWTILE 88, 22, 10
	DRAWTILE 88, 21, 11
	DRAWTILESOVR map, 500, 20, 10, 4, 2
	DRAWTILESINC 600, 62, 62, 4, 4
	DRAWTILES map, 700, 10, 63, 4, 2
	DRAWTILES map, 900, 62, 40, 4, 2
	SETGFXPLANE WINDOW
	DRAWTILE 800, 2, 33
	SETGFXPLANE SCROLL_B
	DRAWTILE 801, 1, 1
	SETGFXPLANE SCROLL_A
	VDPRAMWRITE 49232, READTILE(3, 4)
	done = 1
tiles:
	DATALONG &h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111
	DATALONG &h22222222,&h22222222,&h22222222,&h22222222,&h22222222,&h22222222,&h22222222,&h22222222
big:
)" + BigPatternData() +
           R"(map:
	DATA 1,2,0,3,4,0,5,6
)";
}

class VideoTiles : public SharedProgramRun<VideoTiles> {
public:
    static inline const std::string kProgram = TileProgram();

protected:
    static std::uint16_t A(int column, int row) { return run_->VramWord(PlaneCell(kPlaneA, column, row)); }
    // Every word of the pattern (16 words).
    static void ExpectPattern(int pattern, std::uint16_t word) {
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(run_->VramWord(static_cast<std::uint32_t>(pattern * 32 + i * 2)), word) << "pattern " << pattern;
    }
};

TEST_F(VideoTiles, LoadTilesPutsPatternsWhereAsked) {
    ExpectPattern(256, 0x1111);
    ExpectPattern(257, 0x2222);
    ExpectPattern(258, 0);
    ExpectPattern(300, 0x2222);  // the offset skipped the first pattern
    ExpectPattern(301, 0);
}

// The start 65846 (65536 + 310) leaves bits above the VRAM address in the upper half of the
// registers: exactly one pattern is loaded, at 310.
TEST_F(VideoTiles, LoadTilesTakesOnlyTheCountAndAddressItWasGiven) {
    ExpectPattern(310, 0x1111);
    ExpectPattern(311, 0);
    EXPECT_EQ(A(3, 4), 0x2100u) << "the planes are intact";
}

TEST_F(VideoTiles, AnOffsetOf2048TilesDoesNotWrap) {
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(run_->VramWord(320 * 32 + row * 4), 0x1234u) << "row " << row;
        EXPECT_EQ(run_->VramWord(320 * 32 + row * 4 + 2), 0x5678u) << "row " << row;
    }
}

TEST_F(VideoTiles, DrawTileAddsTheInkPalette) {
    EXPECT_EQ(A(3, 4), 0x2000u + 256);
    EXPECT_EQ(A(4, 4), 0u);
}

TEST_F(VideoTiles, MapsAndRectanglesAreDrawnRowByRow) {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(A(10 + c, 2 + r), 400 + r * 3 + c) << "DRAWTILESINC " << c << "," << r;
    EXPECT_EQ(A(13, 2), 0u);
    const int map[2][4] = {{1, 2, 0, 3}, {4, 0, 5, 6}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(A(20 + c, 2 + r), 500 + map[r][c]) << "DRAWTILES " << c << "," << r;
    EXPECT_EQ(A(30, 2), 500u) << "the map offset starts at byte 2";
    EXPECT_EQ(A(31, 2), 503u);
    EXPECT_EQ(A(30, 3), 0u);
}

TEST_F(VideoTiles, DrawTilesOvrLeavesTheCellsUnderZeroBytesAlone) {
    const int expected[2][4] = {{501, 502, 88, 503}, {504, 88, 505, 506}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(A(20 + c, 10 + r), expected[r][c]) << c << "," << r;
}

// Off the 64 x 64 plane the column and the row wrap inside it, as the VDP's own address
// arithmetic does, instead of running into the next row, plane B or the VDP's tables.
TEST_F(VideoTiles, DrawingOffThePlaneWrapsInsideIt) {
    EXPECT_EQ(A(6, 5), 0x2000u + 257) << "column 70";
    EXPECT_EQ(A(5, 6), 0x2000u + 258) << "row 70";
    const int rows[4] = {62, 63, 0, 1};
    const int columns[4] = {62, 63, 0, 1};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(A(columns[c], rows[r]), 600 + r * 4 + c) << "DRAWTILESINC " << c << "," << r;
    const int map[2][4] = {{1, 2, 0, 3}, {4, 0, 5, 6}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(A(10 + c, 63), 700 + map[0][c]) << "map row 63, column " << c;
        EXPECT_EQ(A(10 + c, 0), 700 + map[1][c]) << "map row 0, column " << c;
        EXPECT_EQ(A(columns[c], 40), 900 + map[0][c]) << "map row 40, column " << c;
        EXPECT_EQ(A(columns[c], 41), 900 + map[1][c]) << "map row 41, column " << c;
    }
    EXPECT_EQ(A(2, 40), 0u);
    EXPECT_EQ(A(2, 41), 0u);
    EXPECT_EQ(A(2, 2), 0u) << "the 4 x 4 rectangle stopped at row 1";
}

TEST_F(VideoTiles, TheGraphicsPlaneCanBePlaneBOrTheWindow) {
    EXPECT_EQ(run_->VramWord(PlaneCell(kPlaneB, 1, 1)), 801u);
    EXPECT_EQ(run_->VramWord(PlaneCell(kWindow, 2, 1)), 800u) << "the window has 32 rows: row 33 is row 1";
    EXPECT_EQ(A(2, 1), 0u) << "plane A right after the window's table";
    int planeBWords = 0;
    for (std::uint32_t address = kPlaneB; address < 0x10000; address += 2) planeBWords += run_->VramWord(address) != 0;
    EXPECT_EQ(planeBWords, 1) << "nothing but the one tile reached plane B";
    int windowWords = 0;
    for (std::uint32_t address = kWindow; address < kPlaneA; address += 2) windowWords += run_->VramWord(address) != 0;
    EXPECT_EQ(windowWords, 1);
}

// The value (a READTILE of plane A) is read before the VDP address of the write is set.
TEST_F(VideoTiles, VdpRamWriteStoresAValueThatReadsVideoMemory) {
    EXPECT_EQ(A(40, 0), 0x2100u);
}

}  // namespace
}  // namespace tarnwick::emulator::video
