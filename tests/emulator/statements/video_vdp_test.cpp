// VDP register statements in a real program: WINDOWPROP's registers 17 and 18, TVSET's 240-line
// mode in register 1 and its copy, and COLLISION with lines the vertical counter never shows.
#include <string>

#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

// The comparison before TVSET leaves 1000 ($03E8) in d1: a high byte of 3 there would turn
// the register-1 write into a write of register 4 (plane B's address).
constexpr const char* kRegisterProgram = R"(	done = 0
	hit = 99
	late = 99
	WINDOWPROP RIGHT, DOWN, 10, 4
	x = 1000
	IF x > 999 THEN TVSET 1
	hit = COLLISION(300, 310)
	late = COLLISION(100, 100)
	done = 1
)";

class VideoRegisters : public SharedProgramRun<VideoRegisters> {
public:
    static constexpr const char* kProgram = kRegisterProgram;

protected:
};

TEST_F(VideoRegisters, WindowPropSetsRegisters17And18) {
    EXPECT_EQ(run_->regs[17], 0x80u + 20 - 5) << "10 cells from the right: 5 units of 2 cells";
    EXPECT_EQ(run_->regs[18], 0x80u + 28 - 4) << "4 rows from the bottom";
}

TEST_F(VideoRegisters, TvSetSwitchesTo240LinesInRegister1Only) {
    EXPECT_EQ(run_->regs[1], 0x5Cu);
    EXPECT_EQ(run_->ReadByte(0xFF0017), 0x5Cu) << "the register copy";
    EXPECT_EQ(run_->regs[4], 0x07u) << "plane B's address is untouched";
}

TEST_F(VideoRegisters, CollisionWithUnreachableLinesReturnsZero) {
    EXPECT_EQ(run_->ReadWord(kFirstVariable + 2), 0u) << "lines 300 to 310";
    EXPECT_EQ(run_->ReadWord(kFirstVariable + 4), 0u) << "line 100, no sprites touching";
}

// Two sprites drawn on each other: the VDP's collision flag is seen on one of their lines. The
// sprites sit at y = 200, screen line 72, and cover 8 lines of the font's "#".
constexpr const char* kOverlapProgram = R"(	done = 0
	hit = 0
	a = ADDSPRITE(1, 1)
	b = ADDSPRITE(1, 1)
	PROPSPRITE a, ASC("#"), 0
	PROPSPRITE b, ASC("#"), 0
	MOVESPRITE a, 200, 200
	MOVESPRITE b, 200, 200
	SLEEP 2
	hit = COLLISION(40, 120)
	done = 1
)";

class SpriteCollision : public SharedProgramRun<SpriteCollision> {
public:
    static constexpr const char* kProgram = kOverlapProgram;
};

TEST_F(SpriteCollision, OverlappingSpritesGiveTheLineTheyTouchedOn) {
    const std::uint16_t line = run_->ReadWord(kFirstVariable + 2);
    EXPECT_GE(line, 71u) << "the VDP looks at a line's sprites on the line before";
    EXPECT_LE(line, 80u);
}

// The H/V counter latch (bit 1 of register 0) stays off: on a console it would freeze the
// counter that COLLISION and SLEEP with the display off watch.
TEST_F(VideoRegisters, TheHvCounterIsNotLatched) {
    EXPECT_EQ(run_->regs[0] & 0x02, 0u);
    EXPECT_EQ(run_->ReadByte(0xFF0016) & 0x02, 0u);
}

}  // namespace
}  // namespace tarnwick::emulator::video
