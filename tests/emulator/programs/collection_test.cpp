// The program collection: realistic programs as a hobbyist writes them (data/programs/NAME.twk),
// each compiled with the tarnwick command, run in MAME and compared with its expected screen
// (data/programs/NAME.screen: the text rows with trailing blanks removed, trailing empty rows
// left out). One row of the table per program; a regression in any of them shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

const std::string kProgramFolder = std::string(TARNWICK_TEST_DATA) + "/programs/";

struct CollectedProgram {
    const char* name;
    int frames;                     // frames to run before the screen is read
    std::vector<PadPress> presses;  // what the player does
};

const CollectedProgram kPrograms[] = {
    {"sort", 60, {}},
    {"scores", 120, {}},
    {"adventure", 60, {}},
    {"strings", 60, {}},
    {"menu", 150, {{40, {"Down"}, 3}, {70, {"Down"}, 3}, {100, {"Start"}, 3}}},
};

// The screen as the expected files write it.
std::string ScreenText(const RunResult& run) {
    std::vector<std::string> rows;
    for (std::string row : run.screen) {
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

class ProgramCollection : public ::testing::TestWithParam<CollectedProgram> {};

TEST_P(ProgramCollection, ShowsItsExpectedScreen) {
    TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    const CollectedProgram& program = GetParam();
    const std::string source = ReadFileText(kProgramFolder + program.name + ".twk");
    const std::string expected = ReadFileText(kProgramFolder + program.name + ".screen");
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(expected.empty());
    RunOptions options = ForFrames(program.frames);
    options.presses = program.presses;
    const ProgramRun run = RunBasic(source, options);
    ASSERT_EQ(run.Problem(), "");
    EXPECT_EQ(ScreenText(run.run), expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramCollection, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::emulator
