// The optimised code's fast paths of the sprite and tile statements against the literal
// routines: every program runs both ways and must leave the same VRAM (sprite table, planes),
// work RAM and VDP registers; the values are checked as well, at the edges (the last sprite
// slot and beyond, the last column and row of each plane, flip, priority and palette bits).
#include <string>

#include "harness/both_ways.h"
#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

// Variables in order of first use: done, s, x, y, r3, r1, r2, hit, none.
constexpr const char* kEdgeProgram = R"(	done = 0
	LOADTILES solid, 1, 256
	MOVESPRITE 79, 1023, 511
	s = 5
	x = 300
	y = 200
	MOVESPRITE s, x, y
	PROPSPRITE 79, &h1FFF, 3
	PROPSPRITE s, &h8801, 6
	MOVESPRITE 1, 1023, 1023
	SHIFTSPRITE 1, 2, 3
	MOVESPRITE 2, 10, 20
	SHIFTSPRITE 2, -11, -21
	MOVESPRITE 128 + 3, 40, 50
	INK 3
	DRAWTILE &h1801, 63, 63
	DRAWTILE 5, 64, 64
	DRAWTILE 6, -1, 1
	INK 0
	SETGFXPLANE WINDOW
	DRAWTILE 7, 63, 31
	DRAWTILE 8, 1, 33
	r3 = READTILE(1, 1)
	SETGFXPLANE SCROLL_B
	DRAWTILE 9, 62, 40
	SETGFXPLANE SCROLL_A
	r1 = READTILE(63, 63)
	r2 = READTILE(0, 0)
	DRAWTILES map, 500, 62, 10, 4, 2
	DRAWTILESOVR map, 600, 20, 63, 4, 2, 1
	MOVESPRITE 10, 200, 228
	PROPSPRITE 10, 256, 0
	MOVESPRITE 11, 204, 230
	PROPSPRITE 11, 256, 1
	hit = COLLISION(80, 140)
	none = COLLISION(300, 10)
	done = 1
solid:
	DATALONG &h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111
map:
	DATA 1,2,0,3,4,0,5,6
)";

class FastPaths : public SharedProgramRun<FastPaths> {
public:
    static constexpr const char* kProgram = kEdgeProgram;

protected:
    static std::uint16_t Variable(int index) { return run_->ReadWord(kFirstVariable + 2 * index); }
    static std::uint16_t Sprite(int sprite, int word) { return run_->VramWord(SpriteWord(sprite, word)); }
    static std::uint16_t Cell(std::uint32_t plane, int column, int row) {
        return run_->VramWord(PlaneCell(plane, column, row));
    }
};

TEST_F(FastPaths, SpritesAtTheirEdges) {
    EXPECT_EQ(Sprite(79, 0), 511u) << "the last slot";
    EXPECT_EQ(Sprite(79, 3), 1023u);
    EXPECT_EQ(Sprite(79, 2), 0x7FFFu) << "flips and palette 3";
    EXPECT_EQ(Sprite(5, 0), 200u);
    EXPECT_EQ(Sprite(5, 3), 300u);
    EXPECT_EQ(Sprite(5, 2), 0xC801u) << "priority, palette 6 kept to 2";
    EXPECT_EQ(Sprite(1, 0), 2u) << "y 1023 + 3 kept to 10 bits";
    EXPECT_EQ(Sprite(1, 3), 1u);
    EXPECT_EQ(Sprite(2, 0), 1023u) << "y 20 - 21";
    EXPECT_EQ(Sprite(2, 3), 1023u);
    EXPECT_EQ(Sprite(3, 0), 50u) << "sprite 131 is slot 3";
    EXPECT_EQ(Sprite(3, 3), 40u);
    EXPECT_EQ(Sprite(3, 1), 0x8004u) << "the size and link word stays";
}

TEST_F(FastPaths, TilesAtThePlaneEdges) {
    EXPECT_EQ(Cell(kPlaneA, 63, 63), 0x1801u + 0x6000u) << "flips and INK 3's palette";
    EXPECT_EQ(Cell(kPlaneA, 0, 0), 5u + 0x6000u) << "column and row 64 wrap to 0";
    EXPECT_EQ(Cell(kPlaneA, 63, 1), 6u + 0x6000u) << "column -1 is 63";
    EXPECT_EQ(Cell(kWindow, 63, 31), 7u) << "the window's last cell";
    EXPECT_EQ(Cell(kWindow, 1, 1), 8u) << "the window's rows wrap at 32";
    EXPECT_EQ(Cell(kPlaneB, 62, 40), 9u);
    EXPECT_EQ(Variable(5), 0x1801u + 0x6000u) << "READTILE(63, 63)";
    EXPECT_EQ(Variable(6), 5u + 0x6000u) << "READTILE(0, 0)";
    EXPECT_EQ(Variable(4), 8u) << "READTILE on the window";
}

TEST_F(FastPaths, MapsWrapAtTheRightEdgeAndSkipZeroBytes) {
    EXPECT_EQ(Cell(kPlaneA, 62, 10), 501u);
    EXPECT_EQ(Cell(kPlaneA, 63, 10), 502u);
    EXPECT_EQ(Cell(kPlaneA, 0, 10), 500u) << "a zero byte draws the base pattern";
    EXPECT_EQ(Cell(kPlaneA, 1, 10), 503u);
    EXPECT_EQ(Cell(kPlaneA, 62, 11), 504u);
    EXPECT_EQ(Cell(kPlaneA, 1, 11), 506u);
    EXPECT_EQ(Cell(kPlaneA, 20, 63), 602u) << "map bytes from offset 1";
    EXPECT_EQ(Cell(kPlaneA, 21, 63), 0u) << "DRAWTILESOVR leaves a cell under a zero byte";
    EXPECT_EQ(Cell(kPlaneA, 22, 63), 603u);
    EXPECT_EQ(Cell(kPlaneA, 20, 0), 0u) << "row 64 wraps to 0, whose first byte is 0";
    EXPECT_EQ(Cell(kPlaneA, 21, 0), 605u);
    EXPECT_EQ(Cell(kPlaneA, 22, 0), 606u);
}

TEST_F(FastPaths, CollisionWatchesItsLines) {
    // The overlap starts on line 100; the flag shows once the chip has drawn that line.
    EXPECT_GE(Variable(7), 100u);
    EXPECT_LE(Variable(7), 103u);
    EXPECT_EQ(Variable(8), 0u) << "a line above 255 gives 0 at once";
}

// The vertical blank routine draws a row of tiles and reads one back while the main loop moves
// and shifts sprites: each port sequence of either stays whole, so both land where they should.
TEST(FastPathsWithInterrupts, AnInterruptRoutineDrawsTilesWhileTheLoopMovesSprites) {
    TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    const BuildResult build = CompileBasic(R"(	done = 0
	frames = 0
	c = 0
	bad = 0
	ON VBLANKGOSUB draw
	ENABLE INTERRUPTVBLANK
	WHILE frames < 30
		FOR s = 0 TO 79
			MOVESPRITE s, s * 4, s * 2 + 1
			SHIFTSPRITE s, 1, 1
			PROPSPRITE s, s + 512, s
		NEXT
	WEND
	DISABLE INTERRUPTVBLANK
	done = 1
	END
draw:
	frames = frames + 1
	FOR c = 0 TO 39
		DRAWTILE 300 + c, c, 20
	NEXT
	IF READTILE(39, 20) <> 339 THEN bad = bad + 1
	RETURN
)");
    // How often the routine ran before the loop saw 30 frames depends on the loop's speed, and
    // so does where in the heap each run of the routine passed its arguments (above the main
    // loop's heap end at that moment): both differ between the builds by design.
    RunOptions options = UntilDone();
    options.differsByDesign = {StringHeap(build), VariableRange(build, "__INTEGER_frames", 2)};
    const ProgramRun program = RunBuilt(build, options);
    ASSERT_EQ(program.Problem(), "");
    ASSERT_TRUE(program.run.stopConditionMet) << program.run.ScreenDump();
    EXPECT_EQ(program.run.ReadWord(kFirstVariable + 6), 0u) << "READTILE in the routine read another word";
    for (int c = 0; c < 40; ++c)
        EXPECT_EQ(program.run.VramWord(PlaneCell(kPlaneA, c, 20)), 300u + c) << "column " << c;
    for (int s = 0; s < 80; ++s) {
        EXPECT_EQ(program.run.VramWord(SpriteWord(s, 0)), static_cast<unsigned>(s * 2 + 2)) << "sprite " << s;
        EXPECT_EQ(program.run.VramWord(SpriteWord(s, 3)), static_cast<unsigned>(s * 4 + 1)) << "sprite " << s;
        EXPECT_EQ(program.run.VramWord(SpriteWord(s, 2)), static_cast<unsigned>(s + 512 + (s % 4) * 0x2000))
            << "sprite " << s;
    }
    EXPECT_EQ(program.run.regs.at(15), 2u) << "the auto-increment the text routines expect";
}

}  // namespace
}  // namespace tarnwick::emulator::video
