// Scrolling statements in a real program: SCROLL and SCROLL2 in every direction, on the whole
// plane, per line, per cell row and per column pair, on both planes; SETSCROLLMODE's register 11.
#include <string>

#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

constexpr const char* kScrollProgram = R"(	done = 0
	SETSCROLLMODE HSCROLL_LINE, VSCROLL_2CELL
	SCROLL2 RIGHT, 20, 5
	SCROLL LEFT, 3, 5
	SCROLL RIGHT, 4, 6
	SETSCROLLPLANE SCROLL_B
	SCROLL2 LEFT, 30, 5
	SCROLL RIGHT, 2, 5
	SCROLL2 UP, 9, 3
	SCROLL DOWN, 4, 3
	SCROLL UP, 6, 2
	SETSCROLLPLANE SCROLL_A
	SCROLL2 DOWN, 11, 3
	SCROLL UP, 1, 3
	SCROLL DOWN, 2, 1
	SCROLL2 RIGHT, 5, 300
	mode3a = PEEK(&hFF0018)
	SETSCROLLMODE HSCROLL_CELL, VSCROLL_OVERALL
	SCROLL2 RIGHT, 40, 2
	SCROLL LEFT, 1, 2
	SETSCROLLPLANE SCROLL_B
	SCROLL RIGHT, 8, 3
	SCROLL2 UP, 50
	SCROLL DOWN
	SETSCROLLPLANE SCROLL_A
	SCROLL UP
	SCROLL2 LEFT, 77
	SCROLL RIGHT
	done = 1
)";

class VideoScroll : public SharedProgramRun<VideoScroll> {
public:
    static constexpr const char* kProgram = kScrollProgram;

protected:
    // The H-scroll table: plane A's word and then plane B's for every line.
    static std::uint16_t HScroll(int line, int plane) {
        return run_->VramWord(kHScrollTable + static_cast<std::uint32_t>(line * 4 + plane * 2));
    }
};

TEST_F(VideoScroll, HorizontalPerLineOnBothPlanes) {
    EXPECT_EQ(HScroll(5, 0), 17u) << "plane A line 5: set to 20, left by 3";
    EXPECT_EQ(HScroll(6, 0), 4u);
    EXPECT_EQ(HScroll(5, 1), 32u) << "plane B line 5: set to 30, right by 2";
    EXPECT_EQ(HScroll(6, 1), 0u);
}

// Line 300 lies past the 1 KB table: its offset wraps inside the table (to line 44) instead of
// running into the sprite table behind it.
TEST_F(VideoScroll, ALinePastTheTableStaysInsideIt) {
    EXPECT_EQ(HScroll(44, 0), 5u);
    EXPECT_EQ(run_->VramWord(SpriteWord(22, 0)), 0u);
    EXPECT_EQ(run_->VramWord(SpriteWord(22, 1)), 0x8017u) << "sprite 22 still free, link 23";
}

TEST_F(VideoScroll, HorizontalPerCellRowAndWhole) {
    EXPECT_EQ(HScroll(16, 0), 39u) << "cell row 2 starts at line 16";
    EXPECT_EQ(HScroll(24, 1), 8u) << "plane B, cell row 3";
    EXPECT_EQ(HScroll(0, 0), 78u) << "the whole plane A: set to 77, right by 1";
    EXPECT_EQ(HScroll(0, 1), 0u);
}

// VSRAM holds plane A's and plane B's word for every column pair.
TEST_F(VideoScroll, VerticalPerColumnPairOnBothPlanes) {
    EXPECT_EQ(run_->vsram[7], 5u) << "plane B pair 3: set to 9, down by 4";
    EXPECT_EQ(run_->vsram[5], 6u) << "plane B pair 2: up by 6";
    EXPECT_EQ(run_->vsram[6], 12u) << "plane A pair 3: set to 11, up by 1";
    EXPECT_EQ(run_->vsram[2], 0xFFFEu) << "plane A pair 1: down by 2";
    EXPECT_EQ(run_->vsram[4], 0u);
}

TEST_F(VideoScroll, VerticalWholePlanes) {
    EXPECT_EQ(run_->vsram[0], 1u) << "plane A: up by 1";
    EXPECT_EQ(run_->vsram[1], 49u) << "plane B: set to 50, down by 1";
}

TEST_F(VideoScroll, SetScrollModeWritesRegister11AndItsCopy) {
    EXPECT_EQ(run_->ReadWord(kFirstVariable + 2), 0x07u) << "line and 2-cell modes";
    EXPECT_EQ(run_->regs[11], 0x02u) << "cell mode, whole-plane vertical";
    EXPECT_EQ(run_->ReadByte(0xFF0018), 0x02u);
}

}  // namespace
}  // namespace tarnwick::emulator::video
