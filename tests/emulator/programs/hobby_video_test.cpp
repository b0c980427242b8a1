// Whole graphics programs as a hobbyist writes them from the manual (a starfield scrolled per
// line in 240-line mode, a sprite shooter, palette fades, a tile map with a window HUD, video
// memory written at hexadecimal addresses, scrolling, colour cycling and fading beside a VBLANK
// routine that prints, functions as arguments), each with the video memory, colours, scroll
// tables, registers and text it must leave behind.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "video_program.h"

namespace tarnwick::emulator::video {
namespace {

// Selects which dump of the finished run Read takes a word from.
enum class Memory { Vram, Cram, Vsram, Register, Variable };

// One value the program must leave: a VRAM word at a byte address, a CRAM or VSRAM word or a
// VDP register by its index, or the word of the program's variable number n (0 = done).
struct Expected {
    Memory memory;
    std::uint32_t where;
    std::uint16_t value;
    // Streamed with a failed comparison so the message names the value that went wrong.
    const char* what;
};

// Text that PRINT left on the text screen: line, column, characters.
struct ExpectedText {
    // Indexes run.screen; column is the offset into that row's string.
    int line;
    int column;
    std::string text;
};

// One parameter of the suite: a program run until done, then checked value by value and text by
// text.
struct HobbyProgram {
    const char* name;
    std::string source;
    std::vector<Expected> values;
    std::vector<ExpectedText> texts;
    // What depends on how fast the main loop runs, and so differs between the optimised and the
    // literal build: work RAM and CRAM words.
    std::vector<AddressRange> timedRam;
    // Pairs of CRAM indices. The colour-cycling program gives {35, 35}, palette 2 entry 3 (2 * 16
    // + 3), the entry that PALLETTE c + 1, 2, 3 keeps rewriting; every other program leaves both
    // vectors empty.
    std::vector<AddressRange> timedCram;
};

constexpr std::uint32_t HScroll(int line, int plane) {
    return kHScrollTable + static_cast<std::uint32_t>(line * 4 + plane * 2);
}

std::uint16_t Read(const RunResult& run, const Expected& expected) {
    switch (expected.memory) {
        // VRAM is addressed by byte here, unlike the other dumps, which are indexed by word.
        case Memory::Vram: return run.VramWord(expected.where);
        // A CRAM index is palette * 16 + entry: palette 1 entry 0 in the fades is 16, brightened
        // from 0x0000 three times by 0x0222 to 0x0666.
        case Memory::Cram: return run.cram.at(expected.where);
        // VSRAM index 0 is plane A and 1 plane B here: the starfield leaves 50 - 2 = 48 for A and
        // 3 - 1 = 2 for B.
        case Memory::Vsram: return run.vsram.at(expected.where);
        // Indexed by register number; register 7's 0x25 in the fades is palette 2 entry 5, 2 * 16
        // + 5.
        case Memory::Register: return run.regs.at(expected.where);
        // Variables are words 2 bytes apart, numbered in the expectations by first appearance with
        // done as 0. In the shooter i, s, a, b, c, px, py are 1 to 7. A LONG such as a& takes two
        // words, which is why b is number 3 in the hexadecimal-address program.
        case Memory::Variable: return run.ReadWord(kFirstVariable + 2 * expected.where);
    }
    // Reached only if memory holds a value outside the five enumerators.
    return 0;
}

// Cell and sprite words carry the palette from bit 13 and the pattern in the low bits. The tile
// map's 0x4100 is palette 2 (0x4000) with pattern 1 + 255 = 256 (0x100); the shooter's 0x412C is
// pattern 300 (0x12C) in palette 2.
const std::vector<HobbyProgram>& Programs() {
    static const std::vector<HobbyProgram> programs{
        {"Starfield",
         R"(	done = 0
	TVSET 1
	SETSCROLLMODE HSCROLL_LINE, VSCROLL_OVERALL
	FOR frame = 1 TO 3
		FOR ln = 0 TO 239
			speed = ln [AND] 3
			speed = speed + 1
			SCROLL LEFT, speed, ln
		NEXT ln
	NEXT frame
	SETSCROLLPLANE SCROLL_B
	SCROLL RIGHT, 7, 239
	SCROLL2 LEFT, 100, 5
	SCROLL UP, 3
	SCROLL DOWN
	SETSCROLLPLANE SCROLL_A
	SCROLL2 UP, 50
	SCROLL DOWN, 2
	done = 1
)",
         {{Memory::Vram, HScroll(0, 0), 0xFFFD, "line 0: three frames of 1 to the left"},
          {Memory::Vram, HScroll(1, 0), 0xFFFA, "line 1: speed 2"},
          {Memory::Vram, HScroll(3, 0), 0xFFF4, "line 3: speed 4"},
          {Memory::Vram, HScroll(4, 0), 0xFFFD, "line 4: speed 1 again"},
          {Memory::Vram, HScroll(239, 0), 0xFFF4, "the last line of 240"},
          {Memory::Vram, HScroll(239, 1), 7, "plane B's word of line 239"},
          {Memory::Vram, HScroll(5, 1), 100, "plane B line 5 set"},
          {Memory::Vram, HScroll(0, 1), 0, "plane B line 0 untouched"},
          {Memory::Vram, kSpriteTable + 2, 0x8001, "the sprite table behind the H-scroll table intact"},
          {Memory::Vsram, 0, 48, "plane A: set to 50, down by 2"},
          {Memory::Vsram, 1, 2, "plane B: up by 3, down by 1"},
          {Memory::Register, 1, 0x5C, "register 1: 240 lines, display, DMA and mode 5 bits"},
          {Memory::Register, 11, 0x03, "register 11: per-line horizontal scrolling"}},
         {}},
        {"Shooter",
         R"(	done = 0
	FREEALLSPRITES
	FOR i = 0 TO 9
		s = ADDSPRITE(1, 1)
		PROPSPRITE s, 300 + i, 2
		MOVESPRITE s, i * 16 + 128, 200
	NEXT i
	FREESPRITE 3
	FREESPRITE 7
	a = ADDSPRITE(2, 3)
	b = ADDSPRITE(4, 4)
	c = ADDSPRITE(1, 1)
	MOVESPRITE 9, 1020, 1022
	SHIFTSPRITE 9, 5, 4
	px = SPRITEPOSX(9)
	py = SPRITEPOSY(9)
	SHIFTSPRITE 8, -300, -300
	HIDESPRITE 2
	PRINT "AFTER SPRITES"
	done = 1
)",
         {{Memory::Variable, 3, 3, "the first sprite freed is taken again first"},
          {Memory::Variable, 4, 7, "then the second"},
          {Memory::Variable, 5, 10, "then the first never used"},
          {Memory::Variable, 6, 1, "x 1020 + 5 wraps at 1024"},
          {Memory::Variable, 7, 2, "y 1022 + 4 wraps at 1024"},
          {Memory::Vram, SpriteWord(0, 2), 0x412C, "pattern 300 in palette 2"},
          {Memory::Vram, SpriteWord(0, 3), 128, "x of sprite 0"},
          {Memory::Vram, SpriteWord(6, 3), 224, "x of sprite 6"},
          {Memory::Vram, SpriteWord(6, 0), 200, "y of sprite 6"},
          {Memory::Vram, SpriteWord(3, 1), 0x0904, "retaken: size set, link 4 kept"},
          {Memory::Vram, SpriteWord(3, 2), 0, "retaken: attributes cleared by FREESPRITE"},
          {Memory::Vram, SpriteWord(3, 3), 0, "retaken: x cleared"},
          {Memory::Vram, SpriteWord(7, 1), 0x0F08, "4 x 4 cells, link 8"},
          {Memory::Vram, SpriteWord(10, 1), 0x000B, "taken, link 11"},
          {Memory::Vram, SpriteWord(11, 1), 0x800C, "still free, link 12"},
          {Memory::Vram, SpriteWord(8, 3), 980, "x 256 - 300 kept to 10 bits"},
          {Memory::Vram, SpriteWord(8, 0), 924, "y 200 - 300 kept to 10 bits"},
          {Memory::Vram, SpriteWord(2, 0), 0, "hidden: y 0"},
          {Memory::Vram, SpriteWord(2, 3), 0, "hidden: x 0"},
          {Memory::Vram, SpriteWord(2, 2), 0x412E, "hidden: attributes kept"}},
         {{0, 0, "AFTER SPRITES"}}},
        {"Fades",
         R"(	done = 0
	PALLETTES pal, 1, 0, 4
	PALLETTES pal, 2, 4, 2, 4
	PALLETTE &h0EEE, 3, 15
	BGCOLOR 2, 5
	BRIGHTEN 1, 0, &h0222, 1, 3
	DARKEN 1, 1, &h0002, 0, 2
	steps& = 2
	DARKEN 1, 2, 1, 1, steps&
	LOCATE 2, 0
	PRINT "FADED TEXT LINE"
	done = 1
pal:
	DATAINT &h0000, &h0222, &h0444, &h0666, &h0888, &h0AAA
)",
         {{Memory::Cram, 16, 0x0666, "brightened three times by $222"},
          {Memory::Cram, 17, 0x021E, "darkened twice by 2, borrowing across channels"},
          {Memory::Cram, 18, 0x0442, "darkened twice by 1"},
          {Memory::Cram, 19, 0x0666, "loaded, not faded"},
          {Memory::Cram, 36, 0x0444, "PALLETTES with a 4-byte offset"},
          {Memory::Cram, 37, 0x0666, "PALLETTES with a 4-byte offset"},
          {Memory::Cram, 38, 0, "only two colours copied"},
          {Memory::Cram, 63, 0x0EEE, "PALLETTE into palette 3 entry 15"},
          {Memory::Register, 7, 0x25, "background: palette 2 entry 5"},
          {Memory::Register, 15, 2, "auto-increment 2 after the fades"}},
         {{2, 0, "FADED TEXT LINE"}}},
        {"Tile map with a window HUD",
         R"(	done = 0
	LOADTILES tiles, 3, 256
	INK 2
	DRAWTILES map, 255, 2, 3, 5, 3
	INK 0
	DRAWTILESOVR over, 256, 2, 3, 5, 3
	DRAWTILESINC 260, 60, 10, 6, 2
	DRAWTILE 261, -1, -1
	t = READTILE(2, 3)
	VDPRAMWRITE &hCA00, READTILE(3, 3)
	addr& = &hC000
	VDPRAMWRITE addr& + 2698, t + 1
	WINDOWPROP LEFT, UP, 40, 2
	SETTEXTPLANE WINDOW
	LOCATE 0, 0
	PRINT "SCORE 00100"
	SETTEXTPLANE SCROLL_A
	LOCATE 10, 5
	PRINT "MIXED TEXT"
	DRAWTILE 257, 8, 11
	LOCATE 12, 5
	PRINT "AND MORE"
	done = 1
tiles:
	DATALONG &h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111,&h11111111
	DATALONG &h22222222,&h22222222,&h22222222,&h22222222,&h22222222,&h22222222,&h22222222,&h22222222
	DATALONG &h33333333,&h33333333,&h33333333,&h33333333,&h33333333,&h33333333,&h33333333,&h33333333
map:
	DATA 1,2,3,1,2
	DATA 2,3,1,2,3
	DATA 3,1,2,3,1
over:
	DATA 0,0,0,0,0
	DATA 0,1,0,1,0
	DATA 0,0,0,0,0
)",
         {{Memory::Vram, 0x2000 + 32 + 2, 0x2222, "pattern 257 loaded"},
          {Memory::Vram, PlaneCell(kPlaneA, 2, 3), 0x4100, "map byte 1 + 255 in palette 2"},
          {Memory::Vram, PlaneCell(kPlaneA, 6, 5), 0x4100, "the map's last cell"},
          {Memory::Vram, PlaneCell(kPlaneA, 3, 4), 0x0101, "DRAWTILESOVR drew its 1"},
          {Memory::Vram, PlaneCell(kPlaneA, 4, 4), 0x4100, "DRAWTILESOVR left its 0 alone"},
          {Memory::Vram, PlaneCell(kPlaneA, 63, 10), 0x0107, "DRAWTILESINC up to the right edge"},
          {Memory::Vram, PlaneCell(kPlaneA, 0, 10), 0x0108, "and on at column 0 of the same row"},
          {Memory::Vram, PlaneCell(kPlaneA, 1, 11), 0x010F, "the last cell of the second row"},
          {Memory::Vram, PlaneCell(kPlaneA, 63, 63), 0x0105, "column and row -1 wrap to 63"},
          {Memory::Vram, PlaneCell(kPlaneA, 0, 20), 0x4101, "VDPRAMWRITE &hCA00 with a READTILE value"},
          {Memory::Vram, PlaneCell(kPlaneA, 5, 21), 0x4101, "VDPRAMWRITE at a LONG address from &hC000"},
          {Memory::Vram, PlaneCell(kPlaneA, 8, 11), 0x0101, "a tile drawn over text"},
          {Memory::Vram, PlaneCell(kWindow, 1, 1), 'S', "the HUD on the window plane"},
          {Memory::Register, 17, 0x14, "window 40 cells from the left"},
          {Memory::Register, 18, 0x02, "window 2 rows from the top"}},
         {{10, 5, "MI"}, {10, 8, "ED TEXT"}, {12, 5, "AND MORE"}}},
        {"Video memory at hexadecimal addresses",
         R"(	done = 0
	LOCATE 0, 0
	PRINT "ABCDEFGH"
	VDPRAMWRITE &hC000, 65
	VDPRAMWRITE &hC0FE, 66
	a& = -2
	VDPRAMWRITE a&, 67
	VDPRAMWRITE 65536 + 4, 68
	b = VDPRAMREAD(&hC0FE)
	done = 1
)",
         {{Memory::Vram, 0xC000, 65, "&hC000 reads as -16384: only its low 16 bits address"},
          {Memory::Vram, 0xC0FE, 66, "&hC0FE"},
          {Memory::Vram, 0xFFFE, 67, "-2 is the last word"},
          {Memory::Vram, 0x0004, 68, "65540 wraps to 4"},
          {Memory::Vram, PlaneCell(kPlaneA, 1, 1), 'A', "the text beside the writes intact"},
          {Memory::Variable, 3, 66, "VDPRAMREAD(&hC0FE) reads the same word back (b after the long a&)"}},
         {{0, 1, "BCDEFGH"}}},
        // The VBLANK routine prints while the main loop scrolls: had it come between a scroll
        // routine's VDP command and its data, the scroll value would land in the text and the
        // text's characters in the scroll tables.
        {"Scrolling while a VBLANK routine prints",
         R"(	done = 0
	n = 0
	ON VBLANKGOSUB vbl
	ENABLE INTERRUPTVBLANK
	WHILE n < 200
		SCROLL2 LEFT, 5, 3
		SCROLL RIGHT, 0, 4
		SCROLL UP, 0
	WEND
	DISABLE INTERRUPTVBLANK
	done = 1
	WHILE 1
	WEND
vbl:
	n = n + 1
	LOCATE 5, 0
	PRINT "ABCDEFGHIJ"
	RETURN
)",
         {{Memory::Vram, HScroll(3, 0), 5, "line 3 set to 5"},
          {Memory::Vram, HScroll(4, 0), 0, "line 4 moved by 0"},
          {Memory::Vram, HScroll(0, 0), 0, "line 0 never written"},
          {Memory::Vsram, 0, 0, "plane A moved up by 0"},
          {Memory::Vsram, 1, 0, "plane B never written"},
          {Memory::Variable, 1, 200, "200 frames of printing"}},
         {{5, 0, "ABCDEFGHIJ "}, {6, 0, "  "}}},
        // The same with a colour cycle in the main loop: PALLETTE's colour word must reach CRAM.
        {"Colour cycling while a VBLANK routine prints",
         R"(	done = 0
	n = 0
	c = 0
	ON VBLANKGOSUB vbl
	ENABLE INTERRUPTVBLANK
	WHILE n < 200
		c = c + 2
		c = c [AND] 14
		PALLETTE c + 1, 2, 3
	WEND
	DISABLE INTERRUPTVBLANK
	PALLETTE &h0E0E, 2, 4
	done = 1
	WHILE 1
	WEND
vbl:
	n = n + 1
	LOCATE 5, 0
	PRINT "ABCDEFGHIJ"
	RETURN
)",
         {{Memory::Cram, 36, 0x0E0E, "the last PALLETTE"},
          {Memory::Variable, 1, 200, "200 frames of printing"}},
         {{5, 0, "ABCDEFGHIJ "}, {6, 0, "  "}},
         // c (the third variable) and the colour it cycles stop wherever the loop was at frame 200.
         {{0xFF002E, 0xFF002F}},
         {{35, 35}}},
        // A fade waits frames between its steps: the VBLANK routine must go on running then
        // (music and timers live there), and its text must come out whole.
        {"Fade while a VBLANK routine counts and prints",
         R"(	done = 0
	n = 0
	ON VBLANKGOSUB vbl
	ENABLE INTERRUPTVBLANK
	SLEEP 1
	before = n
	BRIGHTEN 1, 2, &h0002, 2, 10
	DARKEN 1, 2, &h0002, 1, 3
	after = n
	DISABLE INTERRUPTVBLANK
	ran = after - before
	done = 1
	WHILE 1
	WEND
vbl:
	n = n + 1
	LOCATE 5, 0
	PRINT "ABCDEFGHIJ"
	RETURN
)",
         {{Memory::Cram, 18, 14, "ten steps up by 2, three down"},
          {Memory::Variable, 4, 23, "the VBLANK routine ran in each of the 23 frames of the fade"}},
         {{5, 0, "ABCDEFGHIJ "}, {6, 0, "  "}}},
        {"Functions as arguments",
         R"(	done = 0
	FREEALLSPRITES
	s = ADDSPRITE(1, 1)
	t = ADDSPRITE(1, 1)
	MOVESPRITE t, 200, 150
	MOVESPRITE s, SPRITEPOSX(t), SPRITEPOSY(t) + 8
	SHIFTSPRITE s, SPRITEPOSX(t) - 190, 2
	DRAWTILE 7, 1, 1
	DRAWTILE 3, 2, 2
	DRAWTILE READTILE(1, 1) + 1, READTILE(2, 2), 5
	PROPSPRITE s, READTILE(3, 5), SPRITEPOSX(t) - 199
	SCROLL2 RIGHT, SPRITEPOSY(t), READTILE(2, 2)
	PALLETTE READTILE(3, 5) * 2, 1, READTILE(2, 2)
	BGCOLOR READTILE(2, 2), READTILE(1, 1)
	WINDOWPROP LEFT, UP, READTILE(1, 1) * 2, READTILE(2, 2)
	done = 1
)",
         {{Memory::Vram, SpriteWord(0, 0), 160, "y 150 + 8 + 2"},
          {Memory::Vram, SpriteWord(0, 3), 210, "x 200 + 10"},
          {Memory::Vram, SpriteWord(0, 2), 0x2008, "pattern 8 in palette 1"},
          {Memory::Vram, PlaneCell(kPlaneA, 3, 5), 8, "tile 7 + 1 at column 3"},
          {Memory::Vram, HScroll(3, 0), 150, "line 3 set to 150"},
          {Memory::Cram, 19, 0x0010, "colour 16 into palette 1 entry 3"},
          {Memory::Register, 7, 0x37, "background palette 3 entry 7"},
          {Memory::Register, 17, 7, "window 14 cells"},
          {Memory::Register, 18, 3, "window 3 rows"}},
         {}},
    };
    // The vector is static, so the references GetParam hands out stay valid for the whole suite.
    return programs;
}

// Names the program in gtest's messages.
void PrintTo(const HobbyProgram& program, std::ostream* out) { *out << program.name; }

// Parameterised over HobbyProgram on the MameTest fixture.
class VideoHobbyPrograms : public MameTest, public ::testing::WithParamInterface<HobbyProgram> {};

TEST_P(VideoHobbyPrograms, LeavesTheExpectedVideoState) {
    const HobbyProgram& program = GetParam();
    RunOptions options;
    // Only the colour-cycling program fills these; every other program passes empty ranges.
    options.differsByDesign = program.timedRam;
    options.cramDiffersByDesign = program.timedCram;
    const RunResult run = RunUntilDone(program.source, options);
    // Both flags must hold before any expectation is read.
    ASSERT_TRUE(run.ran && run.stopConditionMet);
    for (const Expected& expected : program.values) {
        EXPECT_EQ(Read(run, expected), expected.value) << expected.what;
    }
    for (const ExpectedText& text : program.texts) {
        // Guards the row index before screen is indexed with [].
        ASSERT_LT(static_cast<std::size_t>(text.line), run.screen.size());
        EXPECT_EQ(run.screen[text.line].substr(text.column, text.text.size()), text.text) << run.ScreenDump();
    }
}

// Each program becomes one test named after it.
INSTANTIATE_TEST_SUITE_P(Programs, VideoHobbyPrograms, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<HobbyProgram>& info) {
                             std::string name;
                             // Only letters and digits are kept, dropping the spaces and
                             // punctuation that test names cannot hold: "Tile map with a window
                             // HUD" becomes TilemapwithawindowHUD.
                             for (char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace tarnwick::emulator::video
