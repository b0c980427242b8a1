// The benchmark kernels (benchmarks/kernels/): each pair, BASIC and C, runs once and must leave
// the same results and VRAM words, and both must have written their markers. No timing is
// checked here; the timings are the benchmark's (kernels_bench).
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "harness/kernel_pair.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {

// A failing case names its kernel.
void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.name; }

namespace {

std::vector<Kernel> ListedKernels() {
    std::string error;
    std::vector<Kernel> kernels = ReadKernelList(error);
    // An unreadable list still gives one case, which fails with the reason.
    if (kernels.empty()) kernels.push_back(Kernel{"kernels.txt", error, {}});
    return kernels;
}

class BenchmarkKernelTest : public MameTest, public ::testing::WithParamInterface<Kernel> {};

TEST_P(BenchmarkKernelTest, BasicAndCLeaveTheSameResults) {
    const Kernel& kernel = GetParam();
    ASSERT_FALSE(kernel.name == "kernels.txt") << kernel.title;
    const KernelRun basic = RunBasicKernel(kernel);
    const KernelRun c = RunCKernel(kernel);
    EXPECT_EQ(CompareKernelRuns(basic, c), "");
    EXPECT_GT(basic.cycles, 0u);
    EXPECT_GT(c.cycles, 0u);
}

INSTANTIATE_TEST_SUITE_P(Listed, BenchmarkKernelTest, ::testing::ValuesIn(ListedKernels()),
                         [](const ::testing::TestParamInfo<Kernel>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The comparison itself: a differing result long or VRAM word, or a failed run, is reported.
TEST(KernelComparison, ReportsTheFirstDifference) {
    KernelRun basic;
    basic.results = {100, 5, 0};
    basic.vram = {1, 2};
    KernelRun c = basic;
    EXPECT_EQ(CompareKernelRuns(basic, c), "");
    c.results[1] = 6;
    EXPECT_EQ(CompareKernelRuns(basic, c), "result long 1 ($FFF114): BASIC $5, C $6");
    c.results[1] = 5;
    c.vram[1] = 3;
    EXPECT_EQ(CompareKernelRuns(basic, c), "VRAM word 1 of the compared spans: BASIC $2, C $3");
    c.problem = "did not build";
    EXPECT_EQ(CompareKernelRuns(basic, c), "C: did not build");
}

TEST(KernelComparison, ReadsTheListLineAndTheTapLog) {
    Kernel kernel;
    std::string error;
    ASSERT_TRUE(ParseKernelLine("tiles | 40 x 28 tiles | C000:40:2x28:128, AC06:64:8", kernel, error)) << error;
    EXPECT_EQ(kernel.name, "tiles");
    EXPECT_EQ(kernel.title, "40 x 28 tiles");
    ASSERT_EQ(kernel.vram.size(), 2u);
    EXPECT_EQ(kernel.vram[0].address, 0xC000u);
    EXPECT_EQ(kernel.vram[0].rows, 28);
    EXPECT_EQ(kernel.vram[0].rowStep, 128);
    EXPECT_EQ(kernel.vram[1].words, 64);
    EXPECT_EQ(kernel.vram[1].rows, 1);
    EXPECT_FALSE(ParseKernelLine("tiles | no spans", kernel, error));
    EXPECT_FALSE(ParseKernelLine("tiles | title | C000:40", kernel, error));
    std::uint64_t cycles = 0;
    EXPECT_FALSE(CyclesFromLog({"nothing"}, cycles));
    // 7,670,453 cycles a second: one second and a half.
    ASSERT_TRUE(CyclesFromLog({"span 1 500000000000000000"}, cycles));
    EXPECT_EQ(cycles, 11505680u);
}

}  // namespace
}  // namespace tarnwick::emulator
