// The programs in examples/: every one builds with the tarnwick command, and each one's first
// screen in MAME shows what it should (one row per example).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "harness/both_ways.h"
#include "harness/child_process.h"
#include "harness/emulator.h"
#include "harness/image_builder.h"
#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TARNWICK_TEST_DATA) / "../../../examples";

std::vector<fs::path> ExampleSources() {
    std::vector<fs::path> sources;
    for (const auto& item : fs::directory_iterator(kExamples))
        if (item.path().extension() == ".twk") sources.push_back(item.path());
    std::sort(sources.begin(), sources.end());
    return sources;
}

struct BuiltExample {
    bool ok = false;
    std::string log;
    std::vector<std::uint8_t> image;
};

// Builds an example where it stands (files it reads are beside it) into a private folder, with
// default settings (optimised unless told otherwise).
BuiltExample BuildExample(const fs::path& source, CodeMode mode = CodeMode::Optimised) {
    TemporaryFolder folder("tarnwick-example");
    const fs::path image = folder.path() / (source.stem().string() + ".bin");
    std::vector<std::string> argv = {std::string(TARNWICK_BIN_DIR) + "/tarnwick", "build", fs::absolute(source).string(),
                                     "--output", image.string(), "--settings", (folder.path() / "settings.ini").string()};
    for (const std::string& argument : CodeModeArguments(mode)) argv.push_back(argument);
    const ChildRun run = RunChild(argv, folder.path(), {}, 120);
    BuiltExample built;
    built.log = run.output;
    const std::string bytes = ReadFileText(image);
    built.image.assign(bytes.begin(), bytes.end());
    built.ok = run.exitCode == 0 && !built.image.empty();
    return built;
}

TEST(Examples, EveryExampleBuildsOptimisedAndLiteral) {
    const auto sources = ExampleSources();
    ASSERT_FALSE(sources.empty()) << kExamples;
    for (const fs::path& source : sources) {
        for (const CodeMode mode : {CodeMode::Optimised, CodeMode::Literal}) {
            const BuiltExample built = BuildExample(source, mode);
            EXPECT_TRUE(built.ok) << source.filename() << (mode == CodeMode::Literal ? " (literal)" : "") << ":\n"
                                  << built.log;
        }
    }
}

// One example's first screen: text rows (trailing blanks removed) after `frames` frames.
struct FirstScreen {
    const char* example;
    int frames;
    std::vector<std::pair<int, std::string>> rows;
};

const FirstScreen kFirstScreens[] = {
    {"guess.twk", 60,
     {{0, "GUESS THE NUMBER"},
      {2, "I PICK A NUMBER FROM 1 TO 100."},
      {3, "UP/DOWN:    GUESS +1 / -1"},
      {7, "PRESS START TO BEGIN"}}},
    {"collector.twk", 60,
     {{0, " COLLECTOR                SCORE 0"}}},
    {"sound.twk", 60,
     {{0, "PSG SOUND DEMO"},
      {2, "ODE TO JOY, THREE CHANNELS"},
      {3, "START: PLAY IT AGAIN"}}},
    {"music.twk", 60,
     {{0, "FM MUSIC DEMO"},
      {2, "A: ZAP       B: PAUSE/RESUME"},
      {3, "C: FM NOTE   UP/DOWN: VOLUME"},
      {6, "VOLUME 15"}}},
    {"hiscore.twk", 60,
     {{2, "            HIGH SCORES"},
      {3, "            ==========="},
      {6, "        1. ANA  4000"},
      {8, "        2. BEN  3000"},
      {14, "        5. EVE  500"},
      {20, "    PRESS START TO PLAY"}}},
    {"picnic.twk", 60,
     {{0, " PICNIC"}}},
};

class ExampleFirstScreen : public ::testing::TestWithParam<FirstScreen> {};

TEST_P(ExampleFirstScreen, ShowsItsFirstScreen) {
    TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    const FirstScreen& expected = GetParam();
    const BuiltExample built = BuildExample(kExamples / expected.example);
    ASSERT_TRUE(built.ok) << built.log;
    RunOptions options;
    options.frames = expected.frames;
    const RunResult run = RunImage(built.image, options);
    ASSERT_TRUE(run.ran) << run.error;
    for (const auto& [y, text] : expected.rows) {
        std::string row = run.screen.at(y);
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(row, text) << "row " << y << " of " << expected.example << "\n" << run.ScreenDump();
    }
}

// A Sega CD example cannot boot here (no BIOS): it is built, not run.
bool IsSegaCdProgram(const fs::path& source) {
    std::string text = ReadFileText(source);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text.find("OPTION SEGACD") != std::string::npos;
}

// Every cartridge example has its row, so none is left untested by accident.
TEST(Examples, EveryExampleHasAFirstScreenRow) {
    for (const fs::path& source : ExampleSources()) {
        if (IsSegaCdProgram(source)) continue;
        const bool listed = std::any_of(std::begin(kFirstScreens), std::end(kFirstScreens),
                                        [&](const FirstScreen& row) { return source.filename() == row.example; });
        EXPECT_TRUE(listed) << source.filename() << " has no row in kFirstScreens";
    }
}

// One example played the same way optimised and literal: after `frames` frames the screen and the
// work RAM must be the same. A program that draws RND in a busy loop until a button is pressed
// (guess, hiscore) gets a seed that depends on how fast the loop runs: for those the run ends
// before the press, and the generator's state and the variables the loop writes are left out.
// The collector stirs RND once a frame from the frame its set-up ends, which the optimised code
// reaches sooner: its ball is steered round the first gem, so that no gem is placed at random.
struct BothWaysRun {
    const char* example;
    int frames;
    std::vector<PadPress> presses;
    std::vector<std::string> timedVariables;  // storage labels the busy loop writes
};

const BothWaysRun kBothWaysRuns[] = {
    {"collector.twk", 240,
     {PadPress{60, {"Down"}, 40}, PadPress{110, {"Right"}, 30}, PadPress{150, {"Left"}, 50}, PadPress{210, {"Up"}, 20}},
     {"__INTEGER_stir"}},
    {"sound.twk", 420, {PadPress{380, {"Start"}, 2}}, {}},
    // The sound driver keeps ROM addresses (of the song, its loop, the effect, the patches), which
    // move with the code.
    {"music.twk", 240, {PadPress{60, {"A"}, 2}, PadPress{120, {"C"}, 2}, PadPress{180, {"Down"}, 2}},
     {"SOUND_RAM+4:8", "SOUND_RAM+22:4", "SOUND_RAM+52:24"}},
    {"guess.twk", 90, {}, {"__INTEGER_secret"}},
    {"hiscore.twk", 90, {}, {"__INTEGER_seed"}},
    {"picnic.twk", 160, {PadPress{60, {"Right"}, 40}, PadPress{110, {"Left"}, 30}}, {}},
};

// The random generator's state (rnd_seed).
constexpr AddressRange kRandomState{0xFF000A, 0xFF0011};

std::vector<AddressRange> TimedRanges(const fs::path& source, const std::vector<std::string>& labels) {
    if (labels.empty()) return {};
    TemporaryFolder folder("tarnwick-example-symbols");
    RunChild({std::string(TARNWICK_BIN_DIR) + "/tarnwick", "asm", fs::absolute(source).string(), "--emit", "emit",
              "--settings", (folder.path() / "settings.ini").string()},
             folder.path(), {}, 120);
    const auto symbols = EquatesOf(ReadFileText(folder.path() / "emit" / "basic.s"));
    std::vector<AddressRange> ranges = {kRandomState};
    // "NAME" is a 2-byte variable; "NAME+OFFSET:SIZE" the SIZE bytes at OFFSET after it.
    for (const std::string& label : labels) {
        const std::size_t plus = label.find('+');
        const std::size_t colon = label.find(':');
        const auto found = symbols.find(label.substr(0, std::min(plus, colon)));
        EXPECT_NE(found, symbols.end()) << label;
        if (found == symbols.end()) continue;
        const std::uint32_t offset = plus == std::string::npos ? 0 : std::stoul(label.substr(plus + 1, colon - plus - 1));
        const std::uint32_t size = colon == std::string::npos ? 2 : std::stoul(label.substr(colon + 1));
        ranges.push_back({found->second + offset, found->second + offset + size - 1});
    }
    return ranges;
}

class ExampleBothWays : public ::testing::TestWithParam<BothWaysRun> {};

TEST_P(ExampleBothWays, LeavesTheSameScreenAndRam) {
    if (MamePath().empty()) GTEST_SKIP() << "MAME is not installed";
    const BothWaysRun& row = GetParam();
    const fs::path source = kExamples / row.example;
    const BuiltExample optimised = BuildExample(source, CodeMode::Optimised);
    const BuiltExample literal = BuildExample(source, CodeMode::Literal);
    ASSERT_TRUE(optimised.ok) << optimised.log;
    ASSERT_TRUE(literal.ok) << literal.log;
    RunOptions options;
    options.frames = row.frames;
    options.presses = row.presses;
    options.differsByDesign = TimedRanges(source, row.timedVariables);
    const BothRuns both = RunBothWays(optimised.image, literal.image, options);
    EXPECT_EQ(both.difference, "") << row.example;
}

// Every cartridge example runs both ways.
TEST(Examples, EveryExampleHasABothWaysRow) {
    for (const fs::path& source : ExampleSources()) {
        if (IsSegaCdProgram(source)) continue;
        const bool listed = std::any_of(std::begin(kBothWaysRuns), std::end(kBothWaysRuns),
                                        [&](const BothWaysRun& row) { return source.filename() == row.example; });
        EXPECT_TRUE(listed) << source.filename() << " has no row in kBothWaysRuns";
    }
}

// One round of the high-score game: Start, A a second later, Start to leave the name empty; the
// score goes into the table in save RAM above the lower rows, which move down one.
TEST(Examples, HiscoreEntersARoundsScoreIntoTheTable) {
    TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    const BuiltExample built = BuildExample(kExamples / "hiscore.twk");
    ASSERT_TRUE(built.ok) << built.log;
    RunOptions options;
    options.frames = 300;
    options.presses = {PadPress{60, {"Start"}, 2, 1}, PadPress{120, {"A"}, 2, 1}, PadPress{220, {"Start"}, 2, 1}};
    const RunResult run = RunImage(built.image, options);
    ASSERT_TRUE(run.ran) << run.error;
    const auto row = [&](int y) {
        std::string text = run.screen.at(y);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    EXPECT_EQ(row(2), "            HIGH SCORES") << run.ScreenDump();
    EXPECT_EQ(row(6), "        1. ANA  4000");
    EXPECT_EQ(row(10), "        3. CAT  2000");
    const std::string entered = row(12);
    ASSERT_EQ(entered.substr(0, 16), "        4.      ") << run.ScreenDump();
    const long score = std::stol(entered.substr(16));
    EXPECT_GT(score, 1000);
    EXPECT_LT(score, 2000);
    EXPECT_EQ(row(14), "        5. DAN  1000");
    EXPECT_EQ(row(20), "    PRESS START TO PLAY");
}

// The example's file name as a test name.
std::string ExampleTestName(const char* example) {
    std::string name = fs::path(example).stem().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllExamples, ExampleFirstScreen, ::testing::ValuesIn(kFirstScreens),
                         [](const ::testing::TestParamInfo<FirstScreen>& info) { return ExampleTestName(info.param.example); });
INSTANTIATE_TEST_SUITE_P(AllExamples, ExampleBothWays, ::testing::ValuesIn(kBothWaysRuns),
                         [](const ::testing::TestParamInfo<BothWaysRun>& info) { return ExampleTestName(info.param.example); });

}  // namespace
}  // namespace tarnwick::emulator
