// The MAME harness itself, on a bare image built with the GNU assembler: the text screen is read
// from plane A, RAM comes back, and scripted pad presses reach the program and end the run.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {
namespace {

// Sets plane A to $C000 (64 x 64 cells), writes "HI" at text cell (0,0) = plane cell (1,1), then
// stores pad 1's TH-high buttons (inverted, 1 = pressed) at $FF0010 forever.
constexpr const char* kBareImage = R"(
	.org 0
	dc.l 0x01000000, start
	.rept 62
	dc.l start
	.endr
	.org 0x100
	.ascii "SEGA MEGA DRIVE "
	.org 0x200
start:
	move.w #0x2700,sr
	move.b 0xA10001,d0
	andi.b #0x0F,d0
	beq.s 1f
	move.l #0x53454741,0xA14000
1:	move.l #0x12345678,0xFF0000
	lea 0xC00004,a0
	move.w #0x8230,(a0)
	move.w #0x9011,(a0)
	move.w #0x8F02,(a0)
	move.l #0x40820003,(a0)
	move.w #0x0048,0xC00000
	move.w #0x0049,0xC00000
	move.b #0x40,0xA10009
	move.b #0x40,0xA10003
2:	move.b 0xA10003,d0
	not.b d0
	andi.b #0x3F,d0
	move.b d0,0xFF0010
	bra.s 2b
)";

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
        const BuildResult build = AssembleWithGnu(kBareImage);
        ASSERT_TRUE(build.ok) << build.log;
        image_ = build.image;
    }
    std::vector<std::uint8_t> image_;
};

TEST_F(HarnessTest, ReadsTextScreenRamAndVdpState) {
    RunOptions options;
    options.frames = 10;
    const RunResult run = RunImage(image_, options);
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_EQ(run.framesRun, 10);
    EXPECT_EQ(run.ReadLong(0xFF0000), 0x12345678u);
    EXPECT_EQ(run.regs[2], 0x30);
    EXPECT_EQ(run.regs[16], 0x11);
    EXPECT_EQ(run.screen.size(), static_cast<std::size_t>(kTextRows));
    EXPECT_EQ(run.screen[0].substr(0, 3), "HI ") << run.ScreenDump();
    EXPECT_EQ(run.TextCell(1, 0), 0x0049);
    EXPECT_EQ(run.screen[1], std::string(kTextColumns, ' '));
}

TEST_F(HarnessTest, PadPressesReachTheProgramAndEndTheRunByCondition) {
    RunOptions options;
    options.frames = 300;
    options.presses = {{.frame = 20, .buttons = {"Up", "C"}, .frames = 400}};
    options.stopWhen = StopCondition{.address = 0xFF0010, .value = 0x21, .size = 1};
    const RunResult run = RunImage(image_, options);
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_TRUE(run.stopConditionMet);
    EXPECT_LT(run.framesRun, 30);
    EXPECT_EQ(run.ReadByte(0xFF0010), 0x21);
}

TEST_F(HarnessTest, WithoutPressesThePadReadsReleased) {
    RunOptions options;
    options.frames = 5;
    options.stopWhen = StopCondition{.address = 0xFF0010, .value = 0x01, .size = 1};
    const RunResult run = RunImage(image_, options);
    ASSERT_TRUE(run.ran) << run.error;
    EXPECT_FALSE(run.stopConditionMet);
    EXPECT_EQ(run.ReadByte(0xFF0010), 0x00);
}

// A missing outside program is a failure naming its package when tools are required (CI), so a
// green run cannot hide tests that never ran.
void NeedAbsentTool() { TARNWICK_NEED_TOOL(false, "no-such-package"); }

TEST(RequiredTools, AMissingToolFailsWhenToolsAreRequired) {
    const char* before = std::getenv("TARNWICK_REQUIRE_TOOLS");
    const std::string saved = before ? before : "";
    setenv("TARNWICK_REQUIRE_TOOLS", "1", 1);
    EXPECT_FATAL_FAILURE(NeedAbsentTool(), "needs the Debian package no-such-package, which is not installed");
    setenv("TARNWICK_REQUIRE_TOOLS", "0", 1);
    EXPECT_FALSE(required_tool::Required());
    if (before) setenv("TARNWICK_REQUIRE_TOOLS", saved.c_str(), 1); else unsetenv("TARNWICK_REQUIRE_TOOLS");
}

TEST(RequiredTools, TheConfiguredMameIsUsedOnlyWhenItExists) {
    EXPECT_EQ(required_tool::FindMame("/bin/sh"), "/bin/sh");
    const std::string fallback = std::filesystem::exists("/usr/games/mame") ? "/usr/games/mame" : "";
    EXPECT_EQ(required_tool::FindMame("TARNWICK_MAME-NOTFOUND"), fallback);
    EXPECT_EQ(required_tool::FindMame("/no/such/mame"), fallback);
}

}  // namespace
}  // namespace tarnwick::emulator
