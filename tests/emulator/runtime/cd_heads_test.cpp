// The Sega CD heads cannot be booted here (no CD BIOS): their images are checked byte by byte.
#include <gtest/gtest.h>

#include "harness/image_builder.h"
#include "tarnwick/runtime_text.h"

namespace tarnwick::emulator {
namespace {

std::uint32_t WordAt(const std::vector<std::uint8_t>& image, std::size_t offset) {
    return static_cast<std::uint32_t>(image.at(offset) << 8 | image.at(offset + 1));
}

std::uint32_t LongAt(const std::vector<std::uint8_t>& image, std::size_t offset) {
    return WordAt(image, offset) << 16 | WordAt(image, offset + 2);
}

// Offset of the first occurrence of the long, or npos.
std::size_t FindLong(const std::vector<std::uint8_t>& image, std::uint32_t value) {
    for (std::size_t i = 0; i + 4 <= image.size(); i += 2)
        if (LongAt(image, i) == value) return i;
    return std::string::npos;
}

// The CD BIOS's RAM jump table: each entry's address, in the order the runtime installs them.
const std::uint32_t kJumpTable[] = {0xFFFD06, 0xFFFD0C, 0xFFFD12, 0xFFFD7E, 0xFFFD84, 0xFFFD78, 0xFFFD8A,
                                    0xFFFD9C, 0xFFFDA2, 0xFFFD90, 0xFFFD96, 0xFFFD18, 0xFFFD1E, 0xFFFD24,
                                    0xFFFD2A, 0xFFFD30, 0xFFFD36, 0xFFFD3C, 0xFFFD42, 0xFFFD48, 0xFFFD4E,
                                    0xFFFD54, 0xFFFD5A, 0xFFFD60, 0xFFFD66, 0xFFFD6C, 0xFFFD72};

void ExpectJumpTable(const std::vector<std::uint8_t>& image, std::uint32_t origin) {
    const std::size_t table = FindLong(image, kJumpTable[0]);
    ASSERT_NE(table, std::string::npos);
    for (std::size_t i = 0; i < std::size(kJumpTable); ++i) {
        const std::size_t entry = table + 10 * i;
        EXPECT_EQ(LongAt(image, entry), kJumpTable[i]) << i;
        EXPECT_EQ(WordAt(image, entry + 4), 0x4EF9u) << "jmp absolute long, entry " << i;
        const std::uint32_t handler = LongAt(image, entry + 6);
        ASSERT_GE(handler, origin);
        ASSERT_LT(handler - origin, image.size());
    }
    // TRAP #0 (entry 11) goes to the breakpoint screen, which masks interrupts first.
    EXPECT_EQ(LongAt(image, LongAt(image, table + 10 * 11 + 6) - origin), 0x46FC2700u);
}

TEST(CdHeads, CdProgramStartsWithColdAndWarmBranches) {
    AssembleOptions options;
    options.symbol = "SegaCDProg";
    options.codeOrigin = 0x200000;
    const BuildResult build = AssembleProgram("", options);
    ASSERT_TRUE(build.ok) << build.log;
    const auto& image = build.image;
    EXPECT_EQ(WordAt(image, 0), 0x6004u) << "short branch to the cold entry";
    EXPECT_EQ(WordAt(image, 2), 0x6000u) << "at +2 the branch to the warm entry";
    EXPECT_EQ(LongAt(image, 6), 0x46FC2700u);
    EXPECT_EQ(WordAt(image, 10), 0x2E7Cu);
    EXPECT_EQ(LongAt(image, 12), 0x01000000u);
    const std::size_t warm = 4 + static_cast<std::int16_t>(WordAt(image, 4));
    EXPECT_EQ(LongAt(image, warm), 0x46FC2700u) << "the warm entry masks interrupts";
    EXPECT_EQ(WordAt(image, warm + 4) >> 8, 0x61u) << "then installs the jump table (bsr)";
    ExpectJumpTable(image, 0x200000);
}

TEST(CdHeads, CdProgramFollowsItsOrigin) {
    AssembleOptions options;
    options.symbol = "SegaCDProg";
    options.codeOrigin = 0x210000;
    const BuildResult build = AssembleProgram("", options);
    ASSERT_TRUE(build.ok) << build.log;
    ExpectJumpTable(build.image, 0x210000);
}

TEST(CdHeads, BootCdProgramIsPaddedToOneCluster) {
    AssembleOptions options;
    options.symbol = "SegaCD";
    const BuildResult build = AssembleProgram("", options);
    ASSERT_TRUE(build.ok) << build.log;
    // The IP and SP areas (128 KB each) come first; cluster 1 holds the program.
    ASSERT_EQ(build.image.size(), 0x40000u + 262144u);
    const std::vector<std::uint8_t> image(build.image.begin() + 0x40000, build.image.end());
    EXPECT_EQ(WordAt(image, 0), 0x6004u);
    EXPECT_EQ(WordAt(image, 2), 0x6000u);
    EXPECT_EQ(LongAt(image, 6), 0x46FC2700u) << "cold entry: interrupts off";
    EXPECT_EQ(WordAt(image, 10), 0x2E7Cu);
    EXPECT_EQ(LongAt(image, 12), 0x01000000u);
    EXPECT_EQ(WordAt(image, 16), 0x13FCu) << "\"Q\" to the main flag";
    EXPECT_EQ(WordAt(image, 18), 0x0051u);
    EXPECT_EQ(LongAt(image, 20), 0x00A12010u);
    ExpectJumpTable(image, 0x200000);
}

// The BIOS loads only the SP size that the disc header announces ($7000): a sub-CPU program that
// grows beyond it must stop the build instead of giving a disc that loads half of it.
TEST(CdHeads, SubCpuProgramLargerThanTheAnnouncedSizeFails) {
    std::string runtime(RuntimeLibraryText());
    const std::string end = "cd_sub_program_end:";
    const std::size_t at = runtime.find(end);
    ASSERT_NE(at, std::string::npos);
    AssembleOptions options;
    options.symbol = "SegaCD";
    options.runtimeText = runtime;
    options.runtimeText.insert(at, "\tds.b\t$7000-(*-cd_sub_program)\r\n");
    EXPECT_TRUE(AssembleProgram("", options).ok) << "exactly $7000 bytes still fit";
    options.runtimeText = runtime;
    options.runtimeText.insert(at, "\tds.b\t$7002-(*-cd_sub_program)\r\n");
    const BuildResult build = AssembleProgram("", options);
    EXPECT_FALSE(build.ok);
    EXPECT_NE(build.log.find("sub-CPU program larger than the SP size ($7000) in the disc header"), std::string::npos)
        << build.log;
}

}  // namespace
}  // namespace tarnwick::emulator
