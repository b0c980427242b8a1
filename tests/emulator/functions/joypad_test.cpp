// JOYPAD in a BASIC menu loop, run in MAME with the three-button pad and with the six-button
// one: each press lasts a single frame, and the loop must act on that press alone (no Z, Y, X
// or Mode from a three-button pad, whose fourth read repeats its directions).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

// Waits for each of four presses and prints the pad word it saw first.
constexpr const char* kMenuLoop = R"(	FOR i = 1 TO 4
		k = 0
		WHILE k = 0
			k = JOYPAD(0)
		WEND
		PRINT k
		WAITPADUP 0
	NEXT i
	PRINT "DONE"
)";

struct PadCase {
    const char* device;                 // MAME's pad in port 1
    std::vector<std::string> presses;   // one press each (buttons joined by '+'), one frame long
    std::vector<std::string> rows;      // what the loop prints
};

const std::vector<PadCase> kPadCases = {
    {"mdpad", {"Up", "Right", "Up+Right", "A"}, {"1", "8", "9", "64", "DONE"}},
    // Chords stay within one read of the pad: a direction and Z, Y, X or Mode come from different
    // reads, so a chord of both that begins between them is first seen in part, on any pad.
    {"md6button", {"Up", "Z", "X+Mode", "Y"}, {"1", "256", "3072", "512", "DONE"}},
};

std::vector<std::string> SplitButtons(const std::string& text) {
    std::vector<std::string> buttons;
    std::size_t start = 0;
    for (std::size_t plus = text.find('+'); plus != std::string::npos; plus = text.find('+', start)) {
        buttons.push_back(text.substr(start, plus - start));
        start = plus + 1;
    }
    buttons.push_back(text.substr(start));
    return buttons;
}

class JoypadLoop : public MameTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(JoypadLoop, ActsOnEachOneFramePressAlone) {
    const PadCase& pad = GetParam();
    RunOptions options = ForFrames(260);
    options.padDevices[0] = pad.device;
    for (std::size_t i = 0; i < pad.presses.size(); ++i)
        options.presses.push_back({.frame = 40 + 50 * static_cast<int>(i), .buttons = SplitButtons(pad.presses[i]),
                                   .frames = 1});
    const ProgramRun program = RunBasic(kMenuLoop, options);
    ASSERT_EQ(program.Problem(), "");
    for (std::size_t y = 0; y < pad.rows.size(); ++y)
        EXPECT_EQ(program.Row(static_cast<int>(y)), pad.rows[y]) << pad.device << "\n" << program.run.ScreenDump();
}

INSTANTIATE_TEST_SUITE_P(BothPads, JoypadLoop, ::testing::ValuesIn(kPadCases),
                         [](const auto& info) { return std::string(info.param.device); });

}  // namespace
}  // namespace tarnwick::emulator
