// Sprite statements in a real program: sprites taken with ADDSPRITE, given attributes, moved,
// shifted past x 1023, hidden, freed and taken again, with the link chain of the sprite table
// intact; FREEALLSPRITES; and the VDP's auto-increment back at 2 for the text routines.
#include <string>

#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

// Variables in order of first use: done, then the sprite numbers a..e, px, py, f.
constexpr const char* kSpriteProgram = R"(	done = 0
	a = ADDSPRITE(1, 1)
	b = ADDSPRITE(1, 1)
	FREEALLSPRITES
	a = ADDSPRITE(2, 2)
	b = ADDSPRITE(1, 1)
	c = ADDSPRITE(1, 1)
	d = ADDSPRITE(1, 1)
	PROPSPRITE a, 256, 2
	MOVESPRITE a, 200, 150
	MOVESPRITE b, 1023, 300
	SHIFTSPRITE b, 2, -1
	MOVESPRITE c, 400, 401
	HIDESPRITE c
	MOVESPRITE d, 10, 11
	PROPSPRITE d, 7, 1
	FREESPRITE d
	e = ADDSPRITE(1, 3)
	px = SPRITEPOSX(a)
	py = SPRITEPOSY(a)
	LOCATE 3, 0
	PRINT "AFTER THE SPRITES"
	f = ADDSPRITE(4, 1)
	SHIFTSPRITE f, 1, 1
	done = 1
)";

class VideoSprites : public SharedProgramRun<VideoSprites> {
public:
    static constexpr const char* kProgram = kSpriteProgram;

protected:
    static std::uint16_t Variable(int index) { return run_->ReadWord(kFirstVariable + 2 * index); }
    static std::uint16_t Word(int sprite, int word) { return run_->VramWord(SpriteWord(sprite, word)); }
};

TEST_F(VideoSprites, AddSpriteTakesTheFirstFreeEntries) {
    EXPECT_EQ(Variable(1), 0u) << "FREEALLSPRITES freed the first two again";
    EXPECT_EQ(Variable(2), 1u);
    EXPECT_EQ(Variable(3), 2u);
    EXPECT_EQ(Variable(4), 3u);
    EXPECT_EQ(Variable(5), 3u) << "the freed sprite is taken again";
    EXPECT_EQ(Variable(8), 4u);
}

TEST_F(VideoSprites, PropMoveShiftAndHideWriteTheEntries) {
    EXPECT_EQ(Word(0, 0), 150u);
    EXPECT_EQ(Word(0, 1), 0x0501u) << "2 x 2 cells, link 1";
    EXPECT_EQ(Word(0, 2), 0x4000u + 256) << "palette 2";
    EXPECT_EQ(Word(0, 3), 200u);
    EXPECT_EQ(Variable(6), 200u) << "SPRITEPOSX";
    EXPECT_EQ(Variable(7), 150u) << "SPRITEPOSY";
    EXPECT_EQ(Word(1, 0), 299u);
    EXPECT_EQ(Word(1, 3), 1u) << "x 1023 + 2 kept to 10 bits";
    EXPECT_EQ(Word(2, 0), 0u) << "hidden";
    EXPECT_EQ(Word(2, 3), 0u);
}

// A freed entry is cleared and marked free, and taking it again keeps the link.
TEST_F(VideoSprites, FreedSpritesComeBackClean) {
    EXPECT_EQ(Word(3, 0), 0u);
    EXPECT_EQ(Word(3, 1), 0x0804u) << "3 cells wide, 1 high, link 4";
    EXPECT_EQ(Word(3, 2), 0u);
    EXPECT_EQ(Word(3, 3), 0u);
}

TEST_F(VideoSprites, TheLinkChainStaysIntact) {
    for (int sprite = 0; sprite < 80; ++sprite) {
        const std::uint16_t word = Word(sprite, 1);
        EXPECT_EQ(word & 0xFF, (sprite + 1) % 80) << "link of sprite " << sprite;
        EXPECT_EQ((word & 0x8000) != 0, sprite > 4) << "free flag of sprite " << sprite;
    }
    EXPECT_EQ(Word(4, 1), 0x0305u) << "1 wide, 4 high";
    EXPECT_EQ(Word(4, 0), 1u);
    EXPECT_EQ(Word(4, 3), 1u);
}

TEST_F(VideoSprites, TextStillWritesWholeStrings) {
    EXPECT_EQ(run_->screen[3].substr(0, 17), "AFTER THE SPRITES");
    EXPECT_EQ(run_->regs[15], 2u) << "auto-increment after the last sprite routine";
}

}  // namespace
}  // namespace tarnwick::emulator::video
