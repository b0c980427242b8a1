// The cold start: cartridge head, VDP registers, colours, font, sprite table, work-RAM variables
// and the registers the program starts with.
#include <regex>
#include <set>
#include <sstream>

#include "harness/runtime_fixture.h"
#include "tarnwick/runtime_text.h"

namespace tarnwick::emulator {
namespace {

// Joins four bytes big-endian, the 68000's byte order: bytes 01 00 00 00 at offset 0 give
// $01000000. The caller must keep offset + 3 inside the image, as nothing here checks it.
std::uint32_t LongAt(const std::vector<std::uint8_t>& image, std::size_t offset) {
    return static_cast<std::uint32_t>(image[offset]) << 24 | image[offset + 1] << 16 | image[offset + 2] << 8 |
           image[offset + 3];
}

// Takes exactly length raw bytes, padding spaces and zeros included, so each fixed-width header
// field compares whole against its expectation. offset + length must stay within the image.
std::string TextAt(const std::vector<std::uint8_t>& image, std::size_t offset, std::size_t length) {
    return std::string(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + length));
}

// The glyph rows as the runtime text holds them: 256 "dc.b" lines of 8 bytes after font_glyphs.
std::vector<std::vector<int>> FontOfRuntimeText() {
    const std::string text(RuntimeLibraryText());
    // The search starts at the label. If the text has no "font_glyphs:", find returns npos and
    // substr throws std::out_of_range.
    std::istringstream lines(text.substr(text.find("font_glyphs:")));
    std::vector<std::vector<int>> glyphs;
    std::string line;
    // This first read consumes the label line itself, so the loop below starts on the first row of
    // glyph data.
    std::getline(lines, line);
    // Only a dollar sign followed by two upper-case hex digits counts as a byte, so "$3C" yields
    // 60 while lower-case hex would not match at all.
    const std::regex byte(R"(\$([0-9A-F]{2}))");
    // Each line becomes one glyph, even a line with no bytes, which gives an empty row list.
    // Reading stops at 256 glyphs or at the end of the text.
    while (glyphs.size() < 256 && std::getline(lines, line)) {
        std::vector<int> rows;
        // Everything after a semicolon is an assembly comment and is cut off first, so dollar
        // numbers written there never become rows.
        const std::string data = line.substr(0, line.find(';'));
        for (auto it = std::sregex_iterator(data.begin(), data.end(), byte); it != std::sregex_iterator(); ++it)
            rows.push_back(std::stoi((*it)[1].str(), nullptr, 16));
        glyphs.push_back(rows);
    }
    return glyphs;
}

// Rows of pattern n read back from VRAM as one-bit rows (colour 1 = set); -1 for other colours.
std::vector<int> PatternRows(const RunResult& run, int pattern) {
    // Each pattern takes 32 bytes of VRAM, 4 per row, with two pixels per byte and the left pixel
    // in the high nibble. Pattern 2, row 3, pixel 5 is the low nibble of byte 2*32 + 3*4 + 2 = 78.
    std::vector<int> rows;
    for (int row = 0; row < 8; ++row) {
        int bits = 0;
        for (int pixel = 0; pixel < 8; ++pixel) {
            const std::uint8_t byte = run.vram[static_cast<std::size_t>(pattern * 32 + row * 4 + pixel / 2)];
            const int colour = pixel % 2 == 0 ? byte >> 4 : byte & 15;
            // Returning {-1} at the first colour above 1 makes any pattern drawn with other
            // colours unequal to every font entry.
            if (colour > 1) return {-1};
            // Shifting left puts pixel 0 in bit 7, the same order as a dc.b byte of the font text.
            // A row of $81 therefore means only the two outer pixels are set.
            bits = bits << 1 | colour;
        }
        rows.push_back(bits);
    }
    return rows;
}

TEST_F(RuntimeTest, CartridgeHeadHasVectorsAndHeader) {
    const std::vector<std::uint8_t> image = Build("");
    ASSERT_GE(image.size(), 0x300u);
    EXPECT_EQ(LongAt(image, 0), 0x01000000u);
    const std::uint32_t start = LongAt(image, 4);
    // The start address read from vector 1 must leave room for the four bytes read at it just
    // below.
    ASSERT_LT(start + 4, image.size());
    EXPECT_EQ(LongAt(image, start), 0x46FC2700u) << "the reset entry masks interrupts first";
    for (int vector : {12, 25, 27, 29, 31, 48, 63}) EXPECT_EQ(LongAt(image, vector * 4), start) << vector;
    std::set<std::uint32_t> handlers;
    for (int vector = 2; vector <= 11; ++vector) handlers.insert(LongAt(image, vector * 4));
    for (int vector : {26, 28, 30}) handlers.insert(LongAt(image, vector * 4));
    for (int vector = 32; vector <= 47; ++vector) handlers.insert(LongAt(image, vector * 4));
    // The set keeps only distinct addresses, so the count of 29 (10 + 3 + 16 vectors) falls short
    // as soon as any two of these vectors share a handler.
    EXPECT_EQ(handlers.size(), 10u + 3u + 16u) << "every exception, interrupt and trap has its own handler";
    // The header fields sit at fixed offsets: the name at $100, the serial at $180, the checksum
    // word at $18E (zero here), the ROM range at $1A0, the RAM range at $1A8 and the region at
    // $1F0.
    EXPECT_EQ(TextAt(image, 0x100, 4), "SEGA");
    EXPECT_EQ(TextAt(image, 0x120, 96), std::string(96, ' '));
    EXPECT_EQ(TextAt(image, 0x180, 14), "GM MK-0000 -00");
    EXPECT_EQ(image[0x18E], 0);
    EXPECT_EQ(image[0x18F], 0);
    EXPECT_EQ(TextAt(image, 0x190, 16), "J               ");
    EXPECT_EQ(LongAt(image, 0x1A0), 0x00000000u);
    EXPECT_EQ(LongAt(image, 0x1A4), 0x003FFFFFu);
    EXPECT_EQ(LongAt(image, 0x1A8), 0x00E00000u);
    EXPECT_EQ(LongAt(image, 0x1AC), 0x00FFFFFFu);
    EXPECT_EQ(TextAt(image, 0x1B0, 64), std::string(64, ' '));
    EXPECT_EQ(TextAt(image, 0x1F0, 16), "JUE             ");
}

TEST_F(RuntimeTest, ColdStartSetsUpTheConsole) {
    // The driver stores a5 at $FF8000, the long that a6 points at at $FF8004, SR at $FF8008, and
    // the first 16 bytes from $A00000 from $FF8010 on. The checks below read these back through
    // kResults at offsets 0, 4, 8 and $10.
    const std::string driver =
        "\tmove.l\ta5,$FF8000\n"
        "\tmove.l\t(a6),$FF8004\n"
        "\tmove.w\tsr,$FF8008\n"
        "\tlea\t$A00000,a0\n"
        "\tlea\t$FF8010,a1\n"
        "\tmoveq\t#16-1,d0\n"
        "@copy:\n"
        "\tmove.b\t(a0)+,(a1)+\n"
        "\tdbra\td0,@copy\n" +
        std::string(kDriverDone);
    AssembleOptions options;
    // The data section starts with the four bytes 'DATA', so the long at a6 must read $44415441.
    options.data = "\tdc.b\t'DATA'\n";
    const std::vector<std::uint8_t> image = Build(driver, options);
    ASSERT_FALSE(image.empty());
    RunOptions runOptions;
    // The run stops once the word at kDoneFlag holds 1, with two settle frames after that.
    runOptions.stopWhen = StopCondition{kDoneFlag, 1, 2, 2};
    const RunResult run = RunImage(image, runOptions);
    ASSERT_TRUE(run.ran) << run.error;
    ASSERT_TRUE(run.stopConditionMet);

    // Register 0 is $04: bit 1 set would latch the H/V counter on a console.
    const std::vector<std::uint8_t> registers = {0x04, 0x54, 0x30, 0x2C, 0x07, 0x56, 0x00, 0x00, 0x00, 0x00,
                                                 0xFF, 0x00, 0x81, 0x2A, 0x00, 0x02, 0x11, 0x00, 0x00};
    // All 19 registers, 0 to $12, are compared by index.
    for (std::size_t r = 0; r < registers.size(); ++r) EXPECT_EQ(run.regs[r], registers[r]) << "register " << r;

    for (std::size_t entry = 0; entry < 64; ++entry) {
        // Only colour 1 of each 16-entry palette is set: entries 1, 17 (16 + 1), 33 and 49. Every
        // other entry must be zero.
        const std::uint16_t expected = entry == 1 ? 0xEEE : entry == 17 ? 0xEE0 : entry == 33 ? 0x0E0
                                       : entry == 49 ? 0xE0E : 0;
        EXPECT_EQ(run.cram[entry], expected) << "colour " << entry;
    }

    const auto font = FontOfRuntimeText();
    ASSERT_EQ(font.size(), 256u);
    // Glyph n must sit at pattern n, starting at VRAM byte n * 32, and its one-bit rows must match
    // the font text exactly.
    for (int code = 0; code < 256; ++code) EXPECT_EQ(PatternRows(run, code), font[code]) << "glyph " << code;
    EXPECT_EQ(font[0], std::vector<int>(8, 0)) << "glyph 0 is blank";
    EXPECT_EQ(font[' '], std::vector<int>(8, 0)) << "the blank is blank";

    EXPECT_EQ(run.ReadWord(0xFF0000), 0u) << "cursor";
    EXPECT_EQ(run.ReadWord(0xFF0002), 0u) << "COLOR";
    EXPECT_EQ(run.ReadWord(0xFF0004), 0u) << "spare cursor";
    EXPECT_EQ(run.ReadLong(0xFF0006), 0u) << "VBLANK_JUMP";
    EXPECT_EQ(run.ReadLong(0xFF0012), 0u) << "HBLANK_JUMP";
    // Its bytes $04 and $54 equal the values expected above for registers 0 and 1, and $81 equals
    // the value expected for register 12.
    EXPECT_EQ(run.ReadLong(0xFF0016), 0x04540081u) << "mode register copies";
    EXPECT_EQ(run.ReadLong(0xFF001C), 0x40000003u) << "TEXT_PLANE";
    EXPECT_EQ(run.ReadLong(0xFF0020), 0x40000003u) << "GFX_PLANE";
    EXPECT_EQ(run.ReadWord(0xFF0024), 0u) << "SCROLL_PLANE";
    EXPECT_EQ(run.ReadLong(0xFF0026), 0u) << "EXTINT_JUMP";

    EXPECT_EQ(run.ReadLong(kResults), kHeapStart) << "a5 = HEAPSTART";
    EXPECT_EQ(run.ReadLong(kResults + 4), 0x44415441u) << "a6 = __DATASTART";
    // $2000 has only the supervisor bit set, so the interrupt mask is 0.
    EXPECT_EQ(run.ReadWord(kResults + 8), 0x2000u) << "interrupts on";
    // Bytes 9 to 15 of the copied 16 must be zero.
    const std::vector<std::uint8_t> stub = {0xF3, 0xED, 0x56, 0x31, 0x00, 0x20, 0xC3, 0x80, 0x00};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(run.ReadByte(kResults + 0x10 + static_cast<std::uint32_t>(i)), i < stub.size() ? stub[i] : 0) << i;

    for (std::uint32_t entry = 0; entry < 80; ++entry) {
        const std::uint32_t address = 0xAC00 + entry * 8;
        EXPECT_EQ(run.VramWord(address), 0u);
        // Each of the 80 entries links to the next with $8000 added, so entry 5 holds $8006. The
        // last entry (79) links back to entry 0 as $8000, and all other words must be zero.
        EXPECT_EQ(run.VramWord(address + 2), entry < 79 ? 0x8000 + entry + 1 : 0x8000u) << "sprite " << entry;
        EXPECT_EQ(run.VramWord(address + 4), 0u);
        EXPECT_EQ(run.VramWord(address + 6), 0u);
    }
    // The 1 KB from VRAM $A800 must be entirely zero.
    for (std::uint32_t offset = 0; offset < 1024; offset += 2) ASSERT_EQ(run.VramWord(0xA800 + offset), 0u);
    for (int y = 0; y < kTextRows; ++y) EXPECT_EQ(run.screen[y], std::string(kTextColumns, ' '));
}

// The driver runs twice. On the first pass it finds $FFF000 zero, marks it with -1, stores markers
// below and above $FFE000 and jumps back into the start-up code. The second pass finds the mark
// and ends. The markers at $FF0100 and $FFDFFC come back zeroed while the one at $FFE000 and the
// mark survive, which shows the clear stops at $FFE000 and leaves the top $2000 bytes alone.
TEST_F(RuntimeTest, WorkRamIsClearedBelowTheTopEightKilobytes) {
    const std::string driver =
        "\ttst.l\t$FFF000\n"
        "\tbne.s\t@second\n"
        "\tmove.l\t#-1,$FFF000\n"
        "\tmove.l\t#$12345678,$FF0100\n"
        "\tmove.l\t#$12345678,$FFDFFC\n"
        "\tmove.l\t#$12345678,$FFE000\n"
        "\tjmp\t__initialize_reset\n"
        "@second:\n" +
        std::string(kDriverDone);
    const RunResult run = RunUntilDone(driver);
    ASSERT_TRUE(run.stopConditionMet);
    EXPECT_EQ(run.ReadLong(0xFFF000), 0xFFFFFFFFu);
    EXPECT_EQ(run.ReadLong(0xFF0100), 0u);
    EXPECT_EQ(run.ReadLong(0xFFDFFC), 0u);
    EXPECT_EQ(run.ReadLong(0xFFE000), 0x12345678u);
}

}  // namespace
}  // namespace tarnwick::emulator
