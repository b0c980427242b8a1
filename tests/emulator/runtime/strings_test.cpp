// The string heap, conversion, arithmetic, random-number and block-copy routines of the runtime
// library, run in MAME from assembly drivers that call them the way generated code does. One
// emulator run serves every test here: the drivers record their results in work RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

// The heap base the program is assembled with. Every heap offset read below is a5 minus this
// address.
constexpr std::uint32_t kHeapStart = 0xFF1000;
constexpr std::uint32_t kStringResults = 0xFF8000;   // 32-byte entries (strings_driver.asm)
constexpr std::uint32_t kArithResults = 0xFFA000;    // consecutive longs (arith_driver.asm)
// Holds the 512 source bytes for the copy tests. They are checked against their pattern before any
// copy is judged.
constexpr std::uint32_t kCopySource = 0xFFB000;
// Ten 512-byte destination areas follow here, one per mem_cpy case. Outside the copied bytes, each
// area holds $EE.
constexpr std::uint32_t kCopyAreas = 0xFFC000;
constexpr std::uint32_t kTileArea = 0xFFD400;
constexpr std::uint32_t kVblankInner = 0xFF9800;   // vblank_heap_driver.asm
constexpr std::uint32_t kVblankOuter = 0xFF9820;
constexpr std::uint32_t kVblankDone = 0xFF9844;
// The marker each driver writes when it finishes. SetUp looks for it at each driver's own address.
constexpr std::uint32_t kDone = 0x600D600D;

std::string DataFile(const std::string& name) {
    return ReadFileText(std::string(TARNWICK_TEST_DATA) + "/runtime_lib/" + name);
}

class RuntimeLibStrings : public SharedRun<RuntimeLibStrings> {
public:
    // The three drivers are joined into one program, so they share one heap base and one run of at
    // most 120 frames.
    static ProgramRun BuildAndRun() {
        AssembleOptions assemble;
        assemble.heapStart = kHeapStart;
        RunOptions options;
        options.frames = 120;
        // Only the vertical-blank driver's marker stops the run, two frames after it appears.
        // SetUp then checks the other two markers, so a driver still unfinished at that point
        // fails every test in its setup.
        options.stopWhen = StopCondition{.address = kVblankDone, .value = kDone, .size = 4, .settleFrames = 2};
        return RunBuilt(AssembleProgram(DataFile("strings_driver.asm") + DataFile("arith_driver.asm") +
                                            DataFile("vblank_heap_driver.asm"),
                                        assemble),
                        options);
    }

protected:
    void SetUp() override {
        SharedRun::SetUp();
        // The reads below depend on the shared run's result, so they are skipped when that run was
        // skipped or has already failed fatally.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(run_->ReadLong(kStringResults + 0xFF0), kDone) << "string driver did not finish";
        ASSERT_EQ(run_->ReadLong(kArithResults + 0xFFC), kDone) << "arithmetic driver did not finish";
        ASSERT_EQ(run_->ReadLong(kVblankDone), kDone) << "vertical-blank driver did not finish";
    }

    static const RunResult& Run() { return *run_; }
    // Entry i of the string driver: its text and a5 - HEAPSTART.
    static std::string EntryText(int i) {
        // Reads at most 28 bytes and stops at the first zero, because bytes 28 to 31 of each entry
        // hold the heap offset. Entry 3's text starts at $FF8060 and its offset is the long at
        // $FF807C.
        std::string text;
        for (std::uint32_t a = kStringResults + 32 * i; a < kStringResults + 32 * i + 28; ++a) {
            const char c = static_cast<char>(run_->ReadByte(a));
            if (c == 0) break;
            text += c;
        }
        return text;
    }
    // Unlike an entry's text, a text here may run up to 32 characters before it is cut off.
    static std::string TextAt(std::uint32_t address) {
        std::string text;
        for (char c; (c = static_cast<char>(run_->ReadByte(address))) != 0 && text.size() < 32; ++address) text += c;
        return text;
    }
    // The entry's first long, for entries where the driver stored a number instead of text.
    static std::uint32_t EntryLong(int i) { return run_->ReadLong(kStringResults + 32 * i); }
    static std::uint32_t EntryHeapOffset(int i) { return run_->ReadLong(kStringResults + 32 * i + 28); }
    // Long i of the arithmetic results, read from kArithResults + 4 * i.
    static std::uint32_t ArithLong(int i) { return run_->ReadLong(kArithResults + 4 * i); }
};

struct StringCase {
    int entry;
    const char* expression;   // what the driver computes, for the failure message
    std::string text;
    // The expected a5 - HEAPSTART. For these cases it is the length of the whole result, since a5
    // must rest on its terminator: 2 for "HE".
    std::uint32_t heapOffset;
};

TEST_F(RuntimeLibStrings, StringFunctionsLeaveTheirResultWithA5OnTheTerminator) {
    const std::vector<StringCase> cases = {
        {0, "\"A\" + \"B\"", "AB", 2},
        {1, "LEFT$(\"HELLO\", 2)", "HE", 2},
        {2, "LEFT$(\"HELLO\", 0)", "", 0},
        {3, "LEFT$(\"HELLO\", 9)", "HELLO", 5},
        {4, "RIGHT$(\"HELLO\", 2)", "LO", 2},
        {5, "RIGHT$(\"HELLO\", 9)", "HELLO", 5},
        {6, "RIGHT$(\"HELLO\", 0)", "", 0},
        {7, "MID$(\"HELLO\", 1, 3)", "ELL", 3},
        {8, "MID$(\"HELLO\", 3, 9) + \"B\"", "LOB", 3},
        {9, "MID$(\"HELLO\", 5, 2)", "", 0},
        {10, "MID$(\"HELLO\", 1, 0)", "", 0},
        {11, "MID$(\"HELLO\", 2) + \"B\"", "LLOB", 4},
        {12, "MID$(\"HELLO\", 7)", "", 0},
        {13, "\"AB\" + MID$(\"HELLO\", 1, 2)", "ABEL", 4},
        {14, "STRING$(3, \"Z\")", "ZZZ", 3},
        {15, "\"A\" + STRING$(0, \"Z\")", "A", 1},
        {16, "HEX$(&h1234ABCD)", "1234ABCD", 8},
        {17, "HEX$(0)", "00000000", 8},
        {18, "BIN$(&h80000005) (first 27 digits)", "100000000000000000000000000", 32},
        {19, "STR$(0)", "0", 1},
        {20, "STR$(65535)", "65535", 5},
        {21, "STR$(4294967295)", "4294967295", 10},
        {22, "STR$(1000000000)", "1000000000", 10},
        {23, "\"AB\" + STR$(907)", "AB907", 5},
        {35, "RIGHT$(\"HELLO\", VAL(\"2\")) with the outer start kept", "LO", 2},
        {36, "\"AB\" + LEN(\"HELLO\") drops the measured string", "AB", 2},
        {53, "\"A\" + READ$() + \"B\"", "AHELLOB", 7},
        {62, "RIGHT$(BIN$(&h80000005), 16)", "0000000000000101", 16},
    };
    // Text and a5 are both checked for each case, so a routine that leaves the right text with a5
    // elsewhere still fails.
    for (const StringCase& c : cases) {
        EXPECT_EQ(EntryText(c.entry), c.text) << c.expression;
        EXPECT_EQ(EntryHeapOffset(c.entry), c.heapOffset) << c.expression;
    }
    EXPECT_EQ(EntryLong(24), 2u) << "l_to_string leaves a2 on the first digit";
}

TEST_F(RuntimeLibStrings, ValReadsDigitsBackwardsSkipsOthersAndDropsItsText) {
    struct ValCase {
        int entry;
        const char* text;
        std::uint32_t value;
    };
    // Entry c holds the value and entry c + 1 the text "AB" that preceded the argument. "1,234"
    // gives 1234 because the comma is skipped, and "" gives 0.
    const std::vector<ValCase> cases = {
        {25, "1,234", 1234}, {27, "0", 0}, {29, "65535", 65535}, {31, "4294967295", 4294967295u}, {33, "", 0}};
    for (const ValCase& c : cases) {
        EXPECT_EQ(EntryLong(c.entry), c.value) << "VAL(\"" << c.text << "\")";
        // the text before the argument survives, a5 back on its end, a zero there
        EXPECT_EQ(EntryText(c.entry + 1), "AB") << "VAL(\"" << c.text << "\")";
        EXPECT_EQ(EntryHeapOffset(c.entry + 1), 2u) << "VAL(\"" << c.text << "\")";
    }
    EXPECT_EQ(EntryLong(37), 5u) << "LEN(\"HELLO\")";
    EXPECT_EQ(EntryLong(38), 0u) << "LEN(\"\")";
}

TEST_F(RuntimeLibStrings, MultiByteCodesAreReadBytewiseFromOddAddresses) {
    // $4142 is 'A' then 'B', high byte first. A word read at an odd address raises an address
    // error on a 68000, so this result shows the bytes were read one at a time.
    EXPECT_EQ(EntryLong(63), 0x4142u) << "ASCW(\"AB\") at an odd address";
    // Entries 64 and 66 show that afterwards the heap holds only the "X" that followed, one byte
    // long.
    EXPECT_EQ(EntryText(64), "X");
    EXPECT_EQ(EntryHeapOffset(64), 1u);
    EXPECT_EQ(EntryLong(65), 0x41424344u) << "ASCL&(\"ABCD\") at an odd address";
    EXPECT_EQ(EntryText(66), "X");
    EXPECT_EQ(EntryHeapOffset(66), 1u);
}

TEST_F(RuntimeLibStrings, ComparisonFlagsAreRightMinusLeftAndEmptyTheHeap) {
    struct CompareCase {
        int entry;
        const char* what;
        std::uint32_t flags;   // N Z V C of the 68000 condition codes
    };
    const std::vector<CompareCase> cases = {
        {39, "\"ABC\" = \"ABC\"", 0x4},
        {41, "\"ABC\" < \"ABD\"", 0x0},
        {43, "\"ABD\" > \"ABC\"", 0x9},
        {45, "\"AB\" < \"ABC\"", 0x0},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(EntryLong(c.entry), c.flags) << c.what;
        // The entry after each comparison holds a5 - HEAPSTART, which must be zero once the
        // comparison is done.
        EXPECT_EQ(EntryLong(c.entry + 1), 0u) << c.what << ": a5 back at HEAPSTART";
    }
}

TEST_F(RuntimeLibStrings, PopstringCopiesTheHeapStringAndEmptiesTheHeap) {
    // The copy holds "ABB" while a5 has gone back to HEAPSTART.
    EXPECT_EQ(EntryText(47), "ABB");
    EXPECT_EQ(EntryHeapOffset(47), 0u);
}

TEST_F(RuntimeLibStrings, AMovedHeapBaseIsWhereStringsAreConsumedFrom) {
    // HEAP_OFFSET set as inside a vertical-blank routine: the inner string is stored and
    // compared, a5 returns to the moved base, the outer "HELLO" stays intact
    EXPECT_EQ(EntryText(48), "AB");
    // "AB" is two bytes long, so an offset of 2053 with a5 on its terminator puts the moved base
    // 2051 bytes above HEAPSTART.
    EXPECT_EQ(EntryHeapOffset(48), 2053u);
    EXPECT_EQ(EntryLong(49), 0xFFu) << "str_cmp from the moved base";
    EXPECT_EQ(EntryText(50), "HELLO");
}

TEST_F(RuntimeLibStrings, AVerticalBlankRoutineGetsAHeapOfItsOwn) {
    EXPECT_EQ(TextAt(kVblankInner), "IRQ") << "the string the routine stored";
    // The routine's printed string lands at the start of row 0 of the text screen, followed by a
    // space.
    EXPECT_EQ(Run().screen[0].substr(0, 4), "IRQ ") << "the string the routine printed\n" << Run().ScreenDump();
    EXPECT_EQ(TextAt(kVblankOuter), "MAIN+") << "the string the interrupted program was building";
}

TEST_F(RuntimeLibStrings, DataStringsAreWrittenAndReadThroughA6) {
    // "HELLO" plus its zero takes six bytes, so each of these routines must leave a6 six bytes
    // further on.
    EXPECT_EQ(EntryLong(51), 6u) << "pushdatastring leaves a6 past the zero";
    EXPECT_EQ(EntryText(52), "HELLO") << "popdatastring";
    EXPECT_EQ(EntryHeapOffset(52), 6u) << "popdatastring leaves a6 past the zero";
    EXPECT_EQ(EntryLong(54), 6u) << "popdatastring_toheap leaves a6 past the zero";
}

TEST_F(RuntimeLibStrings, HeapAlignmentAndPushinteger) {
    struct BytesCase {
        int entry;
        const char* what;
        std::vector<std::uint8_t> bytes;   // the first heap bytes afterwards (the rest stays $FF)
        std::uint32_t heapOffset;
    };
    // As examples: allign_heap at offset 3 writes zeros from offset 3 and leaves a5 at the even
    // offset 4, while allign_heap2 pads with a space instead and writes nothing at an even offset.
    const std::vector<BytesCase> cases = {
        {55, "allign_heap at offset 3", {0xFF, 0xFF, 0xFF, 0x00, 0x00}, 4},
        {56, "allign_heap at offset 2", {0xFF, 0xFF, 0x00, 0x00}, 4},
        {57, "allign_heap2 at offset 3", {0xFF, 0xFF, 0xFF, ' '}, 4},
        {58, "allign_heap2 at offset 2", {}, 2},
        {59, "pushinteger 0", {'0'}, 1},
        {60, "pushinteger 65535", {'6', '5', '5', '3', '5'}, 5},
        {61, "pushinteger 120", {'1', '2', '0'}, 3},
    };
    for (const BytesCase& c : cases) {
        for (std::uint32_t i = 0; i < 16; ++i) {
            // Bytes not listed must still read $FF, so a routine that writes beyond its result
            // shows up within the first 16 bytes.
            const std::uint8_t expected = i < c.bytes.size() ? c.bytes[i] : 0xFF;
            EXPECT_EQ(Run().ReadByte(kStringResults + 32 * c.entry + i), expected) << c.what << ", byte " << i;
        }
        EXPECT_EQ(EntryHeapOffset(c.entry), c.heapOffset) << c.what;
    }
}

TEST_F(RuntimeLibStrings, MultiplicationKeepsTheLowLong) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {0, 5}, {65535, 65535}, {123456789, 1000}, {0xFFFFFFFF, 0xFFFFFFFF},
        {100000, 100000}, {7, 0x10000}, {0x10001, 0x10001}, {3, 1431655765}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The product wraps in 32-bit unsigned arithmetic, like the routine's low long. $FFFFFFFF
        // * $FFFFFFFF gives 1, and 100000 * 100000 gives 1410065408.
        const std::uint32_t expected = cases[i].first * cases[i].second;
        EXPECT_EQ(ArithLong(static_cast<int>(i)), expected) << cases[i].first << " * " << cases[i].second;
    }
    // Longs 8 to 11 must read $D1D1D1D1 to $D4D4D4D4, the values d1 to d4 keep across the calls:
    // 0x01010101 * $D1 = $D1D1D1D1.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(ArithLong(7 + r), 0x01010101u * (0xD0 + r)) << "d" << r << " preserved";
}

TEST_F(RuntimeLibStrings, DivisionGivesQuotientAndRemainder) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {100, 7}, {0xFFFFFFFF, 1}, {0xFFFFFFFF, 0x10000}, {0xFFFFFFFF, 0xFFFFFFFF}, {1000000000, 3},
        {12345678, 123456789}, {0xFFFFFFFF, 0x80000001}, {3000000000u, 2999999999u}, {0, 5}, {70000, 0xFFFF}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto [dividend, divisor] = cases[i];
        // The quotient and remainder of case i sit in longs 12 + 2i and 13 + 2i, so the ten cases
        // fill longs 12 to 31. For example, 70000 / $FFFF gives 1 with remainder 4465.
        EXPECT_EQ(ArithLong(12 + 2 * static_cast<int>(i)), dividend / divisor) << dividend << " / " << divisor;
        EXPECT_EQ(ArithLong(13 + 2 * static_cast<int>(i)), dividend % divisor) << dividend << " % " << divisor;
    }
    // Longs 32 to 36 must read $D1D1D1D1 to $D5D5D5D5, one for each of d1 to d5.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(ArithLong(31 + r), 0x01010101u * (0xD0 + r)) << "d" << r << " preserved";
}

// The generator: 64-bit state, low byte forced to (byte AND $0E) OR $20, times 131075.
struct RandomModel {
    std::uint64_t state;
    std::uint32_t Next() {
        // Before each multiply the low byte is replaced. For the seed 12345 ($3039) the low byte
        // is $39, and ($39 AND $0E) OR $20 = $28.
        state = (state & ~std::uint64_t{0xFF}) | ((state & 0x0E) | 0x20);
        // The product wraps at 64 bits, and only its high long is returned.
        state *= 131075u;
        return static_cast<std::uint32_t>(state >> 32);
    }
};

TEST_F(RuntimeLibStrings, RandomNumbersFollowTheGeneratorFromAKnownSeed) {
    // The seed 12345 fills both halves of the state.
    RandomModel model{(std::uint64_t{12345} << 32) | 12345u};
    EXPECT_EQ(ArithLong(37), model.Next()) << "RANDOMIZE 12345 returns the first long";
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t value = ArithLong(38 + i);
        // Each RND(100) value is the upper 16 bits of the returned long modulo 100, so it always
        // stays below 100.
        EXPECT_EQ(value, (model.Next() >> 16) % 100) << "RND(100) number " << i;
        EXPECT_LT(value, 100u);
    }
    for (int i = 0; i < 3; ++i) {
        // Every RND(1) result is 0, yet the generator still steps once per call, so the model
        // steps too in order to stay aligned.
        model.Next();
        EXPECT_EQ(ArithLong(46 + i), 0u) << "RND(1)";
    }
    EXPECT_EQ(ArithLong(49), 0xD2D2D2D2u) << "longrnd keeps d2";
    EXPECT_EQ(ArithLong(50), 0xD3D3D3D3u) << "longrnd keeps d3";
    // After one more step, the full 64-bit state is stored as longs 51 (high half) and 52 (low
    // half).
    model.Next();
    EXPECT_EQ(ArithLong(51), static_cast<std::uint32_t>(model.state >> 32));
    EXPECT_EQ(ArithLong(52), static_cast<std::uint32_t>(model.state));
    EXPECT_EQ(ArithLong(53), 0u) << "RND(0)";
    // RND(0) returns 0, and the longs after it equal longs 51 and 52, so it did not advance the
    // state.
    EXPECT_EQ(ArithLong(54), ArithLong(51)) << "RND(0) leaves the generator alone";
    EXPECT_EQ(ArithLong(55), ArithLong(52)) << "RND(0) leaves the generator alone";
}

TEST_F(RuntimeLibStrings, BlockCopiesCopyExactlyTheBytesAskedFor) {
    // ~(511 - i) equals i - 512, whose low byte is i modulo 256. Source byte 0 is therefore $00
    // and byte 300 is $2C.
    auto source = [](std::uint32_t i) { return static_cast<std::uint8_t>(~(511 - i)); };
    for (std::uint32_t i = 0; i < 512; ++i) ASSERT_EQ(Run().ReadByte(kCopySource + i), source(i));
    struct CopyCase {
        std::uint32_t sourceOffset, destinationOffset, count;
    };
    const std::vector<CopyCase> cases = {{0, 0, 200}, {1, 0, 131}, {2, 3, 77}, {0, 2, 100}, {3, 1, 2},
                                         {0, 0, 0},   {1, 1, 1},   {0, 0, 64}, {0, 2, 32},  {0, 1, 16}};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const CopyCase& c = cases[k];
        const std::uint32_t area = kCopyAreas + 512 * static_cast<std::uint32_t>(k);
        // The copy begins 16 bytes into the area plus the destination offset, and every byte
        // outside it must still hold $EE, so a copy that overruns or starts early is caught. Case
        // 2 (2, 3, 77) fills bytes 19 to 95 with source bytes 2 to 78, and case (0, 0, 0) must
        // leave its area untouched.
        const std::uint32_t start = 16 + c.destinationOffset;
        for (std::uint32_t i = 0; i < 512; ++i) {
            const bool copied = i >= start && i < start + c.count;
            const std::uint8_t expected = copied ? source(c.sourceOffset + i - start) : 0xEE;
            ASSERT_EQ(Run().ReadByte(area + i), expected)
                << "mem_cpy case " << k << " (" << c.sourceOffset << ", " << c.destinationOffset << ", " << c.count
                << "), byte " << i;
        }
    }
    for (std::uint32_t i = 0; i < 128; ++i) {
        // fast_tile_cpy must have copied 96 bytes, taken from source byte 4 on, to offset 16 of
        // its area. The rest of the first 128 bytes must still be $EE.
        const bool copied = i >= 16 && i < 16 + 96;
        ASSERT_EQ(Run().ReadByte(kTileArea + i), copied ? source(4 + i - 16) : 0xEE) << "fast_tile_cpy byte " << i;
    }
}

}  // namespace
}  // namespace tarnwick::emulator
