// The bundled guess-the-number example played in MAME: a first run learns the number that the
// Start press picks, a second run presses the same Start and then steers the guess to it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {
namespace {

const std::string kExamplePath = std::string(TARNWICK_TEST_DATA) + "/../../../examples/guess.twk";
// Both runs press Start at this frame, so the second run gets the same number the first run read
// back; the guessing starts 40 frames later.
constexpr int kStartFrame = 60;

// Address of an INTEGER variable, from the equates of the program's generated assembly.
std::uint32_t VariableAddress(const std::string& basicSource, const std::string& name) {
    // Compiles the example only as far as assembly, in a temporary folder that also holds the
    // settings file, to read the address the compiler gave the variable.
    TemporaryFolder folder("tarnwick-guess");
    WriteFileText(folder.path() / "guess.twk", basicSource);
    const ChildRun run = RunChild({std::string(TARNWICK_BIN_DIR) + "/tarnwick", "asm", "guess.twk", "--emit", "emit",
                                   "--settings", (folder.path() / "settings.ini").string()},
                                  folder.path(), {}, 60);
    const std::string code = ReadFileText(folder.path() / "emit" / "basic.s");
    std::smatch match;
    // Looks for the equate of that variable and captures the hex digits after the $. On no match
    // the test is marked failed and 0 is returned, so the caller still reads a word.
    if (!std::regex_search(code, match, std::regex("__INTEGER_" + name + "\tEQU\t\\$([0-9A-F]+)"))) {
        ADD_FAILURE() << "no address for " << name << "\n" << run.output;
        return 0;
    }
    return static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
}

// Each press holds one button from the given frame; the two trailing fields are the same for every
// press in this file.
PadPress Press(int frame, const std::string& button) { return PadPress{frame, {button}, 2, 1}; }

class GuessExample : public ::testing::Test {
protected:
    void SetUp() override {
        TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
        source_ = ReadFileText(kExamplePath);
        ASSERT_FALSE(source_.empty()) << kExamplePath;
        build_ = CompileBasic(source_);
        ASSERT_TRUE(build_.ok) << build_.log;
    }
    // Trailing spaces are cut so rows compare with exact text; a row of only spaces becomes "",
    // since npos + 1 wraps to 0.
    static std::string Row(const RunResult& run, int y) {
        std::string row = run.screen.at(y);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
    std::string source_;
    BuildResult build_;
};

TEST_F(GuessExample, PlayerFindsTheNumberWithThePad) {
    RunOptions first;
    first.frames = kStartFrame + 40;
    first.presses = {Press(kStartFrame, "Start")};
    const RunResult learn = RunImage(build_.image, first);
    ASSERT_TRUE(learn.ran) << learn.error;
    EXPECT_EQ(Row(learn, 0), "FIND MY NUMBER (1-100)") << learn.ScreenDump();
    EXPECT_EQ(Row(learn, 3), "YOUR GUESS: 50");
    // Read from emulated memory once the first run ends, while its screen shows the opening guess
    // of 50.
    const int secret = learn.ReadWord(VariableAddress(source_, "secret"));
    ASSERT_GE(secret, 1);
    ASSERT_LE(secret, 100);

    // One try at 50 first, then tens and ones towards the number, then the winning try.
    RunOptions play;
    play.presses = {Press(kStartFrame, "Start")};
    int frame = kStartFrame + 40;
    auto press = [&](const std::string& button) {
        play.presses.push_back(Press(frame, button));
        frame += 15;
    };
    press("A");
    const int distance = secret - 50;
    const int steps = distance < 0 ? -distance : distance;
    // Right and Left move by tens, Up and Down by ones. For a secret of 73 the distance is 23,
    // giving two Right and three Up; for 38 it is -12, giving one Left and two Down.
    for (int i = 0; i < steps / 10; ++i) press(distance > 0 ? "Right" : "Left");
    for (int i = 0; i < steps % 10; ++i) press(distance > 0 ? "Up" : "Down");
    // When the secret is 50 the first A already won, so no second try is made and tries stays 1.
    if (secret != 50) press("A");
    play.frames = frame + 30;
    const RunResult won = RunImage(build_.image, play);
    ASSERT_TRUE(won.ran) << won.error;
    const int tries = secret == 50 ? 1 : 2;
    EXPECT_EQ(Row(won, 3), "YOUR GUESS: " + std::to_string(secret)) << won.ScreenDump();
    EXPECT_EQ(Row(won, 6), "TRIES: " + std::to_string(tries));
    EXPECT_EQ(Row(won, 8), "RIGHT! YOU NEEDED " + std::to_string(tries) + " TRIES.");
    EXPECT_EQ(Row(won, 10), "PRESS START TO PLAY AGAIN");
}

TEST_F(GuessExample, WrongTryTellsWhichWayToGo) {
    RunOptions options;
    options.presses = {Press(kStartFrame, "Start"), Press(kStartFrame + 40, "A")};
    options.frames = kStartFrame + 70;
    const RunResult run = RunImage(build_.image, options);
    ASSERT_TRUE(run.ran) << run.error;
    const int secret = run.ReadWord(VariableAddress(source_, "secret"));
    // With a secret of exactly 50 the first A wins, and the clue row must be blank, which Row
    // turns into "".
    const std::string clue = secret > 50 ? "HIGHER!" : secret < 50 ? "LOWER!" : "";
    EXPECT_EQ(Row(run, 5), clue) << run.ScreenDump();
    EXPECT_EQ(Row(run, 6), "TRIES: 1");
}

}  // namespace
}  // namespace tarnwick::emulator
