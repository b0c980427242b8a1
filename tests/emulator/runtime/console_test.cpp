// The text console: character output with wrapping and scrolling, numbers, tabs, the screen
// clear, the PUTS forms and the on-screen character pickers.
#include "harness/runtime_fixture.h"

namespace tarnwick::emulator {
namespace {

// Drops trailing blanks so a row compares with its text alone; a row of nothing but spaces becomes
// empty, since find_last_not_of gives npos and npos + 1 wraps to 0.
std::string Trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Emits the two byte stores that place the cursor; the tests read CURSORX back as a word with the
// column in the high byte and the row in the low byte, so 0x0519 means column 5, row 25.
std::string LocateAt(int column, int row) {
    return "\tmove.b\t#" + std::to_string(column) + ",CURSORX\n\tmove.b\t#" + std::to_string(row) + ",CURSORY\n";
}

// Character n of the stream is 'A' + n % 26: divu leaves the remainder in the high word and swap
// brings it down. 26 * 38 + 5 = 993 characters fill all 26 rows and then force one scroll, so
// screen row y holds stream row y + 1; stream row 1 begins at character 38, and 38 % 26 = 12 makes
// it start with 'M'.
TEST_F(RuntimeTest, PrintWrapsAtColumn38AndScrollsAtRow26) {
    // 26 full rows of A..Z cycling plus 5 more characters: the first row scrolls away.
    const std::string driver =
        "\tmoveq\t#0,d3\n"
        "@loop:\n"
        "\tmove.w\td3,d0\n"
        "\text.l\td0\n"
        "\tdivu\t#26,d0\n"
        "\tswap\td0\n"
        "\taddi.w\t#'A',d0\n"
        "\tbsr\tprint_c\n"
        "\taddq.w\t#1,d3\n"
        "\tcmpi.w\t#26*38+5,d3\n"
        "\tbne\t@loop\n"
        "\tmove.w\tCURSORX,$FF8000\n"
        "\tmove.w\td0,$FF8002\n" +
        LocateAt(37, 3) + "\tmoveq\t#'!',d0\n\tbsr\tprint_c\n\tmove.w\tCURSORX,$FF8004\n" + kDriverDone;
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    auto expectedRow = [](int index) {
        std::string row;
        for (int i = 0; i < kTextColumns; ++i) row += static_cast<char>('A' + (index * 38 + i) % 26);
        return row;
    };
    for (int y = 0; y < 25; ++y) {
        if (y == 3) continue;
        EXPECT_EQ(run.screen[y], expectedRow(y + 1)) << "row " << y << "\n" << run.ScreenDump();
    }
    EXPECT_EQ(run.screen[3], expectedRow(4).substr(0, 37) + "!");
    std::string last;
    // 26 * 38 is a multiple of 26, so the five characters after the full rows start again at 'A'
    // and give "ABCDE", leaving 'E' in d0.
    for (int i = 0; i < 5; ++i) last += static_cast<char>('A' + (26 * 38 + i) % 26);
    EXPECT_EQ(Trimmed(run.screen[25]), last);
    EXPECT_EQ(Trimmed(run.screen[26]), "");
    EXPECT_EQ(run.ReadWord(kResults), 0x0519u) << "column 5, row 25";
    EXPECT_EQ(run.ReadWord(kResults + 2), static_cast<std::uint16_t>(last.back())) << "d0 kept";
    // Printing in column 37 does not leave the cursor at column 38: it goes straight to column 0
    // of row 4, hence 0x0004.
    EXPECT_EQ(run.ReadWord(kResults + 4), 0x0004u) << "column 37 wraps to the next row";
}

// Each case is followed by print_cr, so case i is checked on screen row i. print_w shows only the
// low word ($10007 gives 7) and print_l reads d0 as unsigned, so -1 shows as 4294967295.
TEST_F(RuntimeTest, NumbersPrintUnsignedInDecimal) {
    struct Case {
        const char* routine;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"print_w", "0", "0"},          {"print_w", "65535", "65535"}, {"print_w", "$10007", "7"},
        {"print_w", "10000", "10000"},  {"print_w", "305", "305"},     {"print_l", "0", "0"},
        {"print_l", "-1", "4294967295"}, {"print_l", "1000000000", "1000000000"},
        {"print_l", "40000", "40000"},  {"print_l", "7", "7"},
    };
    std::string driver;
    for (const Case& c : cases)
        driver += std::string("\tmove.l\t#") + c.value + ",d0\n\tbsr\t" + c.routine + "\n\tbsr\tprint_cr\n";
    // print_w wraps like print_c: 65535 from column 35 continues on the next row.
    driver += LocateAt(35, 20) + "\tmove.l\t#65535,d0\n\tbsr\tprint_w\n\tmove.w\tCURSORX,$FF8000\n";
    // From column 36 only two digits of 4294967295 fit on row 22; the other eight go to row 23.
    driver += LocateAt(36, 22) + "\tmoveq\t#-1,d0\n\tbsr\tprint_l\n";
    driver += kDriverDone;
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Trimmed(run.screen[i]), cases[i].text) << cases[i].routine << " " << cases[i].value;
    EXPECT_EQ(run.screen[20].substr(35), "655");
    EXPECT_EQ(Trimmed(run.screen[21]), "35");
    EXPECT_EQ(run.ReadWord(kResults), 0x0215u);
    EXPECT_EQ(run.screen[22].substr(36), "42");
    EXPECT_EQ(Trimmed(run.screen[23]), "94967295");
}

// The expected words show the rule: columns 0 and 5 go to 8, 8 goes to 16 (a tab always moves), 29
// and 30 go to 32, while 32 and 37 have no multiple of eight left before column 38 and go to
// column 0 of row 5.
TEST_F(RuntimeTest, TabsGoToTheNextMultipleOfEightOrTheNextLine) {
    const int columns[] = {0, 5, 8, 29, 30, 32, 37};
    std::string driver;
    std::uint32_t slot = kResults;
    for (int column : columns) {
        driver += LocateAt(column, 4) + "\tbsr\tprint_tab\n\tmove.w\tCURSORX,$" +
                  [](std::uint32_t v) { char b[16]; std::snprintf(b, sizeof b, "%X", v); return std::string(b); }(slot) + "\n";
        slot += 2;
    }
    driver += kDriverDone;
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    const std::uint16_t expected[] = {0x0804, 0x0804, 0x1004, 0x2004, 0x2004, 0x0005, 0x0005};
    for (std::size_t i = 0; i < std::size(columns); ++i)
        EXPECT_EQ(run.ReadWord(kResults + 2 * static_cast<std::uint32_t>(i)), expected[i]) << "from column " << columns[i];
}

// 38 * 27 = 1026 '#' characters are one row more than the 26 text rows hold, so the fill also
// scrolls, and another '#' is put at (10, 26). The cursor is moved to (9, 7) and COLOR changed
// only after the fill, so the test tells whether screen_cls returns the cursor to (0, 0) and uses
// the current colour rather than the old cells'.
TEST_F(RuntimeTest, ClearScreenLeavesBlanksInTheCurrentColour) {
    const std::string driver =
        "\tmoveq\t#0,d3\n"
        "@fill:\n"
        "\tmoveq\t#'#',d0\n"
        "\tbsr\tprint_c\n"
        "\taddq.w\t#1,d3\n"
        "\tcmpi.w\t#38*27,d3\n"
        "\tbne\t@fill\n" +
        LocateAt(10, 26) + "\tmoveq\t#'#',d0\n\tbsr\tprint_c\n" + LocateAt(9, 7) +
        "\tmove.w\t#$6000,COLOR\n"
        "\tbsr\tscreen_cls\n"
        "\tmove.w\tCURSORX,$FF8000\n" +
        kDriverDone;
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    EXPECT_EQ(run.ReadWord(kResults), 0u) << "cursor at (0,0)";
    // The fills leave the blank glyph (code 0 or 32, depending on the VDP's fill byte order)
    // under the colour's palette bits in every cell, the margin included.
    for (int y = -1; y < kTextRows; ++y) {
        for (int x = -1; x <= kTextColumns; ++x) {
            // ASSERT rather than EXPECT stops at the first wrong cell instead of reporting every
            // cell of the screen.
            const std::uint16_t cell = run.TextCell(x, y);
            ASSERT_EQ(cell & 0xFF00, 0x6000) << "cell " << x << "," << y;
            ASSERT_TRUE((cell & 0xFF) == 0 || (cell & 0xFF) == ' ') << "cell " << x << "," << y << "\n" << run.ScreenDump();
        }
    }
}

// $8F02 sets the VDP's auto-increment to 2 and the long is its VRAM write command for $C306, so
// the puts_ forms write from text cell (2, 5). Their outputs follow one another: "1205",
// "4000000000", "0" and "OK" make the row checked below. The cursor stays at (20, 10) throughout,
// so plain popdisplay then prints "HI" there.
TEST_F(RuntimeTest, PutsFormsWriteAtTheVdpAddressWithoutTheCursor) {
    // Text cell (2,5) is plane cell (3,6): VRAM $C000 + (6 * 64 + 3) * 2 = $C306.
    const std::string driver =
        LocateAt(20, 10) +
        "\tmove.w\t#$2000,COLOR\n"
        "\tmove.w\t#$8F02,VDP_CTRL\n"
        "\tmove.l\t#$43060003,VDP_CTRL\n"
        "\tmove.l\t#1205,d0\n"
        "\tbsr\tputs_print_w\n"
        "\tmove.l\t#4000000000,d0\n"
        "\tbsr\tputs_print_l\n"
        "\tmoveq\t#0,d0\n"
        "\tbsr\tputs_print_l\n"
        "\tmove.b\t#'O',(a5)+\n"
        "\tmove.b\t#'K',(a5)+\n"
        "\tclr.b\t(a5)\n"
        "\tbsr\tputs_popdisplay\n"
        "\tmove.l\ta5,$FF8004\n"
        "\tmove.w\tCURSORX,$FF8000\n"
        "\tmove.b\t#'H',(a5)+\n"
        "\tmove.b\t#'I',(a5)+\n"
        "\tclr.b\t(a5)\n"
        "\tbsr\tpopdisplay\n"
        "\tmove.l\ta5,$FF8008\n" +
        kDriverDone;
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    EXPECT_EQ(Trimmed(run.screen[5]), "  120540000000000OK");
    EXPECT_EQ(run.TextCell(2, 5), 0x2000 | '1');
    EXPECT_EQ(run.ReadWord(kResults), 0x140Au) << "the cursor did not move";
    EXPECT_EQ(run.ReadLong(kResults + 4), kHeapStart);
    EXPECT_EQ(run.screen[10].substr(20, 2), "HI");
    EXPECT_EQ(run.ReadLong(kResults + 8), kHeapStart);
}

// Driver: one picker call, then the text and a5 are stored.
std::string PickerDriver(const char* routine) {
    // The picker starts at (3, 2); afterwards a5 marks the end of the text it built and the stored
    // cursor word shows where it stopped.
    return LocateAt(3, 2) + "\tbsr\t" + routine +
           "\n\tmove.l\ta5,$FF8000\n\tmove.w\tCURSORX,$FF8004\n" + kDriverDone;
}

std::string HeapText(const RunResult& run) {
    std::string text;
    // The 64-character cap keeps a missing terminator from running on through memory.
    for (std::uint32_t a = kHeapStart; run.ReadByte(a) != 0 && text.size() < 64; ++a) text += static_cast<char>(run.ReadByte(a));
    return text;
}

// Presses of single buttons, one every 20 frames from frame 20 on (each held 2 frames).
RunOptions Presses(const std::vector<std::string>& buttons) {
    RunOptions options;
    // The run lasts 40 frames past the press at frame 20 * n, the last one; 13 presses give 300
    // frames.
    options.frames = 40 + 20 * static_cast<int>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        options.presses.push_back({20 + 20 * static_cast<int>(i), {buttons[i]}, 2, 1});
    return options;
}

TEST_F(RuntimeTest, LetterPickerBuildsTextWithUpDownAcceptAndBack) {
    // Up: A, Up: B, take B; Down: A, Down: "_", take a blank; Down: 9 (wraps), take 9;
    // back over 9; Down twice from 9: 7, take 7; Start.
    const RunResult run = RunUntilDone(
        PickerDriver("string_input"),
        Presses({"Up", "Up", "A", "Down", "Down", "A", "Down", "A", "B", "Down", "Down", "A", "Start"}));
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_EQ(HeapText(run), "B 7");
    // Three characters were taken, so a5 stops on the terminator at offset 3 and the cursor,
    // 0x0602, is at column 6 of row 2, just after them.
    EXPECT_EQ(run.ReadLong(kResults), kHeapStart + 3) << "a5 on the zero byte";
    EXPECT_EQ(run.ReadByte(kHeapStart + 3), 0);
    EXPECT_EQ(Trimmed(run.screen[2]), "   B 7");
    EXPECT_EQ(run.ReadWord(kResults + 4), 0x0602u);
}

TEST_F(RuntimeTest, DigitPickerTakesBackADigitAsTheCandidate) {
    // Down: 9, take 9; Up: 0, take 0; back over the 0 (the candidate is 0 again), take it; Start.
    const RunResult run = RunUntilDone(PickerDriver("string_input2"),
                                       Presses({"Down", "A", "Up", "A", "B", "A", "Start"}));
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_EQ(HeapText(run), "90");
    EXPECT_EQ(run.ReadLong(kResults), kHeapStart + 2);
    EXPECT_EQ(Trimmed(run.screen[2]), "   90");
}

TEST_F(RuntimeTest, PickerEndedAtOnceGivesAnEmptyString) {
    RunOptions options = Presses({"Start"});
    const RunResult run = RunUntilDone(PickerDriver("string_input"), options);
    ASSERT_TRUE(run.stopConditionMet);
    // With nothing taken a5 stays at the base over a zero byte and the cursor, 0x0302, has not
    // moved from (3, 2).
    EXPECT_EQ(run.ReadLong(kResults), kHeapStart);
    EXPECT_EQ(run.ReadByte(kHeapStart), 0);
    EXPECT_EQ(run.ReadWord(kResults + 4), 0x0302u);
    EXPECT_EQ(Trimmed(run.screen[2]), "") << "the candidate is blanked";
}

// Up shows A and four presses of A take letters in columns 35, 36, 37 and column 0 of row 3. The
// first B takes back the letter on row 3 and the second crosses to column 37 of row 2, so "AA"
// remains and the cursor word is 0x2502.
TEST_F(RuntimeTest, PickerBackFromColumnZeroGoesToTheEndOfThePreviousRow) {
    // Five letters from column 35 wrap onto the next row; B twice walks back over the wrap.
    std::string driver = LocateAt(35, 2) + "\tbsr\tstring_input\n\tmove.l\ta5,$FF8000\n\tmove.w\tCURSORX,$FF8004\n" +
                         kDriverDone;
    const RunResult run = RunUntilDone(driver, Presses({"Up", "A", "A", "A", "A", "B", "B", "Start"}));
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_EQ(HeapText(run), "AA");
    EXPECT_EQ(run.ReadWord(kResults + 4), 0x2502u) << "column 37, row 2";
    EXPECT_EQ(run.screen[2].substr(35), "AA ");
    EXPECT_EQ(Trimmed(run.screen[3]), "");
}

}  // namespace
}  // namespace tarnwick::emulator
