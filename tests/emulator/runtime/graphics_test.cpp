// Graphics routines: tiles and maps on the graphics plane, the sprite table, colours and
// scrolling. Each test runs one driver that does a whole table of operations.
#include "harness/runtime_fixture.h"

namespace tarnwick::emulator {
namespace {

// VRAM address of graphics-plane cell (column, row) with the plane at $C000.
std::uint32_t Cell(int column, int row) { return 0xC000 + static_cast<std::uint32_t>((row * 64 + column) * 2); }

// Sprite table entries start at $AC00, eight bytes each, so word w of sprite s is at $AC00 + s * 8
// + w * 2; sprite 3, word 1 is at $AC1A.
std::uint32_t SpriteWord(int sprite, int word) { return 0xAC00 + static_cast<std::uint32_t>(sprite * 8 + word * 2); }

TEST_F(RuntimeTest, TilesAndMapsAreDrawnOnTheGraphicsPlane) {
    // Arguments go on the heap through a5 with the last one in d0. Each map byte is added to the
    // base, so load_map turns 1,2,0,3 / 4,0,5,6 with base 64 into 65,66,64,67 / 68,64,69,70.
    // aload_map leaves the cells under zero bytes as they were, which is why pattern 88 is drawn
    // at (22, 10) and (21, 11) first. cload_map takes no data and lays out 100..102 and 103..105.
    // The data sits after kDriverDone, so it is never run.
    const std::string driver =
        "\tmove.w\t#$2000,COLOR\n"
        // drawtile 65 at (3,4); readtile (3,4)
        "\tmove.w\t#65,(a5)+\n\tmove.w\t#3,(a5)+\n\tmoveq\t#4,d0\n\tbsr\tdrawtile\n"
        "\tmove.w\t#3,(a5)+\n\tmoveq\t#4,d0\n\tbsr\treadtile\n\tmove.l\td2,$FF8000\n"
        // load_map at (10,10), 4 x 2, base 64
        "\tmove.l\t#@map,(a5)+\n\tmove.w\t#64,(a5)+\n\tmove.w\t#10,(a5)+\n\tmove.w\t#10,(a5)+\n"
        "\tmove.w\t#4,(a5)+\n\tmoveq\t#2,d0\n\tbsr\tload_map\n"
        // cells under the zero bytes of the aload_map rectangle at (20,10) hold pattern 88
        "\tmove.w\t#88,(a5)+\n\tmove.w\t#22,(a5)+\n\tmoveq\t#10,d0\n\tbsr\tdrawtile\n"
        "\tmove.w\t#88,(a5)+\n\tmove.w\t#21,(a5)+\n\tmoveq\t#11,d0\n\tbsr\tdrawtile\n"
        "\tmove.l\t#@map,(a5)+\n\tmove.w\t#64,(a5)+\n\tmove.w\t#20,(a5)+\n\tmove.w\t#10,(a5)+\n"
        "\tmove.w\t#4,(a5)+\n\tmoveq\t#2,d0\n\tbsr\taload_map\n"
        // cload_map 100.. at (30,12), 3 x 2
        "\tmove.w\t#100,(a5)+\n\tmove.w\t#30,(a5)+\n\tmove.w\t#12,(a5)+\n\tmove.w\t#3,(a5)+\n"
        "\tmoveq\t#2,d0\n\tbsr\tcload_map\n"
        "\tmove.l\ta5,$FF8004\n"
        // load_tiles: two patterns to pattern 300
        "\tlea\t@patterns(pc),a0\n\tmoveq\t#2,d0\n\tmove.l\t#300*32,d1\n\tbsr\tload_tiles\n" +
        std::string(kDriverDone) +
        "@map:\n\tdc.b\t1,2,0,3,4,0,5,6\n"
        "@patterns:\n\tdcb.b\t32,$12\n\tdcb.b\t32,$34\n";
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    // Pattern 65 is $41 and COLOR's $2000 is or-ed in, giving $2041; readtile returns that whole
    // cell word in d2.
    EXPECT_EQ(run.VramWord(Cell(3, 4)), 0x2041u);
    EXPECT_EQ(run.ReadLong(kResults), 0x2041u);
    const std::uint16_t mapRows[2][4] = {{65, 66, 64, 67}, {68, 64, 69, 70}};
    const std::uint16_t overlayRows[2][4] = {{65, 66, 88, 67}, {68, 88, 69, 70}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(run.VramWord(Cell(10 + c, 10 + r)), 0x2000u + mapRows[r][c]) << "load_map " << c << "," << r;
            EXPECT_EQ(run.VramWord(Cell(20 + c, 10 + r)), 0x2000u + overlayRows[r][c]) << "aload_map " << c << "," << r;
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(run.VramWord(Cell(30 + c, 12 + r)), 0x2000u + 100 + r * 3 + c) << "cload_map " << c << "," << r;
    }
    EXPECT_EQ(run.VramWord(Cell(14, 10)), 0u) << "nothing right of the rectangle";
    EXPECT_EQ(run.VramWord(Cell(33, 12)), 0u);
    EXPECT_EQ(run.ReadLong(kResults + 4), kHeapStart) << "the heap arguments are taken back";
    // load_tiles takes its arguments in registers: a0 the source, d0 the count, d1 the VRAM byte
    // address. Patterns are 32 bytes, so pattern 300 starts at 9600, its last word is at +30 and
    // pattern 302 must stay clear.
    EXPECT_EQ(run.VramWord(300 * 32), 0x1212u);
    EXPECT_EQ(run.VramWord(300 * 32 + 30), 0x1212u);
    EXPECT_EQ(run.VramWord(301 * 32), 0x3434u);
    EXPECT_EQ(run.VramWord(302 * 32), 0u);
}

TEST_F(RuntimeTest, SpritesAreTakenFreedMovedAndDescribed) {
    // The six numbers go to $FF8000 through $FF800A, the last address digit picked from "02468A".
    // Killing sprite 3 and adding again must return 3, and its words then hold only the new size
    // and link, with the position given before the kill gone.
    std::string driver;
    // Six sprites, 2 cells wide and 2 high: numbers 0..5 stored as words from $FF8000.
    for (int i = 0; i < 6; ++i)
        driver += "\tmove.w\t#1,(a5)+\n\tmoveq\t#2,d0\n\tbsr\tsprites_add\n\tmove.w\td2,$FF800" +
                  std::string(1, "02468A"[i]) + "\n";
    driver +=
        // give sprite 3 a position and attributes, kill it, take it again
        "\tmove.w\t#3,(a5)+\n\tmove.w\t#77,(a5)+\n\tmoveq\t#55,d0\n\tbsr\tmovesprite\n"
        "\tmoveq\t#3,d0\n\tbsr\tsprites_kill\n"
        "\tmove.w\t#0,(a5)+\n\tmoveq\t#4,d0\n\tbsr\tsprites_add\n\tmove.w\td2,$FF8010\n"
        // move sprite 1, read its position back, then hide it
        "\tmove.w\t#1,(a5)+\n\tmove.w\t#200,(a5)+\n\tmove.w\t#150,d0\n\tbsr\tmovesprite\n"
        "\tmoveq\t#1,d0\n\tbsr\tgetspriteposx\n\tmove.w\td2,$FF8012\n"
        "\tmoveq\t#1,d0\n\tbsr\tgetspriteposy\n\tmove.w\td2,$FF8014\n"
        // sprite 2 at x 1023 shifted by (1, -1)
        "\tmove.w\t#2,(a5)+\n\tmove.w\t#1023,(a5)+\n\tmoveq\t#5,d0\n\tbsr\tmovesprite\n"
        "\tmove.w\t#2,(a5)+\n\tmove.w\t#1,(a5)+\n\tmoveq\t#-1,d0\n\tbsr\tshiftsprite\n"
        // sprite 4: pattern $0123 in palette 2
        "\tmove.w\t#4,(a5)+\n\tmove.w\t#$0123,(a5)+\n\tmoveq\t#2,d0\n\tbsr\tpropsprite\n"
        // sprite 5 moved then hidden
        "\tmove.w\t#5,(a5)+\n\tmove.w\t#300,(a5)+\n\tmove.w\t#301,d0\n\tbsr\tmovesprite\n"
        "\tmoveq\t#5,d0\n\tbsr\thide_spritess\n"
        // no collision flagged between lines 100 and 100
        "\tmove.w\t#100,(a5)+\n\tmoveq\t#100,d0\n\tmoveq\t#-1,d2\n\tbsr\tsprites_collision\n\tmove.l\td2,$FF8018\n"
        "\tmove.l\ta5,$FF801C\n" +
        std::string(kDriverDone);
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(run.ReadWord(kResults + 2 * i), i);
    EXPECT_EQ(run.ReadWord(kResults + 0x10), 3u) << "the killed sprite is taken again";
    EXPECT_EQ(run.VramWord(SpriteWord(0, 1)), 0x0501u) << "size 2 x 2, link kept";
    EXPECT_EQ(run.VramWord(SpriteWord(3, 0)), 0u);
    EXPECT_EQ(run.VramWord(SpriteWord(3, 1)), 0x0C04u) << "4 wide, 1 high, link 4";
    EXPECT_EQ(run.VramWord(SpriteWord(3, 2)), 0u);
    EXPECT_EQ(run.VramWord(SpriteWord(3, 3)), 0u);
    EXPECT_EQ(run.ReadWord(kResults + 0x12), 200u);
    EXPECT_EQ(run.ReadWord(kResults + 0x14), 150u);
    EXPECT_EQ(run.VramWord(SpriteWord(2, 0)), 4u);
    // Sprite 2 was at x 1023, y 5; the shift by (1, -1) leaves y 4 in word 0 and x 0 in word 3.
    EXPECT_EQ(run.VramWord(SpriteWord(2, 3)), 0u) << "x 1023 + 1 wraps to 0";
    // Palette 2 lands in bits 13 and 14 of the attribute word: 2 << 13 = $4000, or-ed with pattern
    // $0123.
    EXPECT_EQ(run.VramWord(SpriteWord(4, 2)), 0x4123u);
    EXPECT_EQ(run.VramWord(SpriteWord(5, 0)), 0u);
    EXPECT_EQ(run.VramWord(SpriteWord(5, 3)), 0u);
    EXPECT_EQ(run.VramWord(SpriteWord(6, 1)), 0x8007u) << "sprite 6 still free";
    // d2 was preset to -1, so 0 here shows that sprites_collision wrote its no-collision answer.
    EXPECT_EQ(run.ReadLong(kResults + 0x18), 0u);
    EXPECT_EQ(run.ReadLong(kResults + 0x1C), kHeapStart);
}

// dbra with 80 in d3 runs the loop 81 times. Sprites 0 to 79 are given out and stored; the 81st
// call stops on the limit screen before its store, so 79 is left and the driver never finishes.
TEST_F(RuntimeTest, TheEightyFirstSpriteStopsOnTheLimitScreen) {
    const std::string driver =
        "\tmove.w\t#81-1,d3\n"
        "@add:\n"
        "\tmove.w\t#0,(a5)+\n\tmoveq\t#1,d0\n\tbsr\tsprites_add\n\tmove.w\td2,$FF8000\n"
        "\tdbra\td3,@add\n" +
        std::string(kDriverDone);
    RunOptions options;
    options.frames = 30;
    const RunResult run = RunUntilDone(driver, options);
    EXPECT_FALSE(run.stopConditionMet);
    EXPECT_EQ(run.ReadWord(kResults), 79u);
    EXPECT_EQ(run.screen[26], "SPRITE LIMIT REACHED    (START:reset) ");
}

// Colour indices are palette * 16 + entry: load_colors2 with 2 and 5 writes three colours from
// CRAM entry 37, darkening targets 0 * 16 + 1 = 1 and brightening 3 * 16 + 2 = 50.
TEST_F(RuntimeTest, ColoursFadeAndPlanesScroll) {
    const std::string driver =
        "\tmove.l\t#@colours,(a5)+\n\tmove.w\t#2,(a5)+\n\tmove.w\t#5,(a5)+\n\tmoveq\t#3,d0\n\tbsr\tload_colors2\n"
        "\tmove.w\t#0,(a5)+\n\tmove.w\t#1,(a5)+\n\tmove.w\t#$0222,(a5)+\n\tmove.w\t#1,(a5)+\n"
        "\tmoveq\t#2,d0\n\tbsr\tdarkenpallette\n"
        "\tmove.w\t#3,(a5)+\n\tmove.w\t#2,(a5)+\n\tmove.w\t#$0002,(a5)+\n\tmove.w\t#0,(a5)+\n"
        "\tmoveq\t#3,d0\n\tbsr\tbrightenpallette\n"
        "\tmove.l\ta5,$FF8000\n"
        "\tmoveq\t#10,d0\n\tmoveq\t#0,d2\n\tbsr\tvscroll_up_abs\n"
        "\tmoveq\t#5,d0\n\tbsr\tvscroll_up\n"
        "\tmoveq\t#3,d0\n\tbsr\tvscroll_down\n"
        "\tmoveq\t#7,d0\n\tmoveq\t#4,d2\n\tbsr\tvscroll_up_abs\n"
        "\tmoveq\t#20,d0\n\tmoveq\t#0,d2\n\tbsr\thscroll_right_abs\n"
        "\tmoveq\t#5,d0\n\tbsr\thscroll_left\n"
        "\tmove.w\t#2,SCROLL_PLANE\n"
        "\tmoveq\t#9,d0\n\tmoveq\t#4,d2\n\tbsr\thscroll_right\n"
        "\tmove.l\td2,$FF8004\n" +
        std::string(kDriverDone) + "@colours:\n\tdc.w\t$0123,$0456,$0789\n";
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    EXPECT_EQ(run.cram[37], 0x0123u);
    EXPECT_EQ(run.cram[38], 0x0456u);
    EXPECT_EQ(run.cram[39], 0x0789u);
    EXPECT_EQ(run.cram[40], 0u);
    EXPECT_EQ(run.cram[1], 0x0AAAu) << "white darkened twice by $222";
    EXPECT_EQ(run.cram[50], 0x0006u);
    EXPECT_EQ(run.ReadLong(kResults), kHeapStart);
    EXPECT_EQ(run.ReadByte(kHeapStart), 0u);
    // Vertical: 10 absolute, then up 5 and down 3, leaves 12 in vsram[0]; with d2 4 the absolute 7
    // goes to vsram[2]. Horizontal: 20 absolute then left 5 leaves 15 at $A800; with SCROLL_PLANE
    // 2 and d2 4 the right scroll by 9 gives 9 at $A806.
    EXPECT_EQ(run.vsram[0], 12u);
    EXPECT_EQ(run.vsram[2], 7u);
    EXPECT_EQ(run.VramWord(0xA800), 15u);
    EXPECT_EQ(run.VramWord(0xA806), 9u) << "plane B's entry of line 1";
    EXPECT_EQ(run.ReadLong(kResults + 4), 4u) << "d2 kept";
}

}  // namespace
}  // namespace tarnwick::emulator
