// Colour statements in a real program: PALLETTE and PALLETTES write colour RAM, BGCOLOR register
// 7, BRIGHTEN and DARKEN step a colour; text is written whole after a fade.
#include <string>

#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

// The DATAINT words under pal follow done = 1, so they are only read as colour data. Palette 1
// gets entries 3 and 4 set before they are faded.
constexpr const char* kColourProgram = R"(	done = 0
	PALLETTE &h0E24, 2, 5
	PALLETTES pal, 3, 1, 3
	PALLETTES pal, 3, 8, 2, 2
	BGCOLOR 2, 5
	PALLETTE &h0222, 1, 3
	BRIGHTEN 1, 3, &h0222, 1, 2
	LOCATE 2, 0
	PRINT "AFTER BRIGHTEN"
	PALLETTE &h0888, 1, 4
	DARKEN 1, 4, &h0111, 1, 3
	done = 1
pal:
	DATAINT &h000E, &h00E0, &h0E00
)";

class VideoColours : public SharedProgramRun<VideoColours> {
public:
    static constexpr const char* kProgram = kColourProgram;

protected:
    // Colour entry of a palette.
    static std::uint16_t Colour(int palette, int entry) { return run_->cram.at(palette * 16 + entry); }
};

TEST_F(VideoColours, PalletteSetsOneColour) {
    EXPECT_EQ(Colour(2, 5), 0x0E24u);
    EXPECT_EQ(Colour(2, 4), 0u);
    EXPECT_EQ(Colour(2, 6), 0u);
}

TEST_F(VideoColours, PallettesCopiesColourWordsFromALabel) {
    EXPECT_EQ(Colour(3, 0), 0u);
    EXPECT_EQ(Colour(3, 1), 0x000Eu);
    EXPECT_EQ(Colour(3, 2), 0x00E0u);
    EXPECT_EQ(Colour(3, 3), 0x0E00u);
    EXPECT_EQ(Colour(3, 8), 0x00E0u) << "a byte offset of 2 skips the first word";
    EXPECT_EQ(Colour(3, 9), 0x0E00u);
    EXPECT_EQ(Colour(3, 10), 0u);
}

// BGCOLOR 2, 5 packs the palette into the high nibble and the entry into the low one: 2 * 16 + 5 =
// $25.
TEST_F(VideoColours, BgColorSetsRegister7) { EXPECT_EQ(run_->regs[7], 0x25u); }

TEST_F(VideoColours, BrightenAndDarkenStepTheColour) {
    // $222 + 2 * $222 = $666, and $888 - 3 * $111 = $555.
    EXPECT_EQ(Colour(1, 3), 0x0666u) << "$222 brightened twice by $222";
    EXPECT_EQ(Colour(1, 4), 0x0555u) << "$888 darkened three times by $111";
    EXPECT_EQ(Colour(1, 1), 0x0EE0u) << "the neighbours are untouched";
    EXPECT_EQ(Colour(1, 5), 0u);
}

TEST_F(VideoColours, TextIsWrittenWholeAfterAFade) {
    EXPECT_EQ(run_->screen[2].substr(0, 14), "AFTER BRIGHTEN");
    // Register 15 is the VDP's auto-increment; 2 steps one word per access.
    EXPECT_EQ(run_->regs[15], 2u) << "auto-increment after DARKEN";
}

}  // namespace
}  // namespace tarnwick::emulator::video
