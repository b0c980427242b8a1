// The optimiser's switch and what must not change with it: the request's field, the settings
// key, the overrides; the line map and the memory report of optimised code.
#include <gtest/gtest.h>

#include <fstream>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = "\tDIM a(10)\n\tx = y + 1\n\tIF x < 5 [OR] x > 9 THEN\n\t\ta(x) = a(x) + 1\n\tEND IF\n";

std::vector<std::string> BodyWith(const std::function<void(CompileRequest&)>& setup) {
    const auto compiled = CompileSource(kProgram, setup);
    EXPECT_EQ(compiled->Error(), "");
    return compiled->Body();
}

TEST(OptimizeSwitch, TheRequestFieldTheKeyAndTheOverrideDecide) {
    ScratchFolder folder;
    const fs::path off = folder.path() / "off.ini";
    std::ofstream(off, std::ios::binary) << "[CompileOps]\r\nOptimizeCode=HELLNO\r\n";
    const auto literal = BodyWith([](CompileRequest& r) { r.optimize = false; });
    const auto optimised = BodyWith([](CompileRequest& r) { r.optimize = true; });
    EXPECT_NE(optimised, literal);
    EXPECT_LT(optimised.size(), literal.size());
    // The key off gives the literal text; the override wins over the key; the field wins over both.
    EXPECT_EQ(BodyWith([&](CompileRequest& r) { r.optimize = true, r.settingsPath = off; }), literal);
    EXPECT_EQ(BodyWith([&](CompileRequest& r) {
                  r.optimize = true, r.settingsPath = off, r.overrides.optimize = true;
              }),
              optimised);
    EXPECT_EQ(BodyWith([](CompileRequest& r) { r.optimize = false, r.overrides.optimize = true; }), literal);
    EXPECT_EQ(BodyWith([](CompileRequest& r) { r.optimize = true, r.overrides.optimize = false; }), literal);
}

TEST(OptimizeSwitch, TheRequestIsOnByDefaultAndTheKeyTooWhenMissing) {
    EXPECT_TRUE(CompileRequest{}.optimize);
    EXPECT_EQ(KeyOf(Setting::OptimizeCode).fallback, kYes);
    EXPECT_EQ(KeyOf(Setting::Optimizer).fallback, kNo);  // the old SEGAOPTZ key keeps its meaning
}

TEST(OptimizedCode, KeepsTheMemoryReport) {
    const auto report = [](bool optimize) {
        const auto compiled = CompileSource(kProgram, [optimize](CompileRequest& r) {
            r.checkOnly = true;
            r.optimize = optimize;
        });
        EXPECT_EQ(compiled->Error(), "");
        return MemoryReportLines(compiled->result);
    };
    EXPECT_EQ(report(true), report(false));
}

// Each optimised line keeps the BASIC line it came from; a WHILE condition, compiled at WEND,
// keeps the WHILE line.
TEST(OptimizedCode, KeepsTheLineMap) {
    auto fixture = std::make_unique<CaptureFixture>();
    fixture->state.Optimize = true;
    fixture->Compile({"\tx = y + 1", "\tWHILE x < 5 [AND] y <> 2", "\tx = x + 1", "\tWEND"});
    ASSERT_EQ(fixture->Error(), "");
    MapCodeBuffer(fixture->state, CurrentPosition(fixture->state));
    const std::vector<std::string> code = fixture->Code();
    const std::vector<SourcePosition>& from = fixture->state.output.CodeBufferSources;
    ASSERT_EQ(code.size(), from.size());
    std::vector<std::pair<std::string, int>> mapped;
    for (std::size_t i = 0; i < code.size(); ++i) mapped.emplace_back(code[i], from[i].line);
    const std::vector<std::pair<std::string, int>> expected = {
        {"\tmove.w\t(__INTEGER_y),d0", 1},
        {"\taddq.w\t#1,d0", 1},
        {"\tmove.w\td0,(__INTEGER_x)", 1},
        {"__WHILE_JUMP_0", 2},
        {"\taddq.w\t#1,(__INTEGER_x)", 3},
        {"__WHILE_JUMP3_0:", 4},
        {"\tcmpi.w\t#5,(__INTEGER_x)", 2},
        {"\tbcc\t__COND_END_0", 2},
        {"\tcmpi.w\t#2,(__INTEGER_y)", 2},
        {"\tbne\t__WHILE_JUMP_0", 2},
        {"__COND_END_0:", 2},
        {"__WHILE_JUMP2_0:", 4},
    };
    EXPECT_EQ(mapped, expected);
}

}  // namespace
}  // namespace tarnwick::compile_test
