// Runtime hot paths in emulated frames: compiles runtime_hot_paths.twk with the tarnwick command,
// runs it in MAME headless (the emulator tests' harness) and prints the frames each loop took,
// as the program left them in work RAM. Frame counts are deterministic, so they compare across
// machines. Usage: runtime_hot_paths_bench [program.twk]
#include <cstdint>
#include <cstdio>
#include <string>

#include "harness/child_process.h"
#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace {

using namespace tarnwick::emulator;

constexpr std::uint32_t kFigures = 0xFFF000;   // one long per loop
constexpr std::uint32_t kDoneFlag = 0xFFF020;
constexpr std::uint32_t kDone = 0x600D600D;

constexpr const char* kLoopNames[] = {
    "LOCATE 0,0: PRINT i (INTEGER)",
    "s$ = \"HELLO\" + STR$(i)",
    "x& = y& / 7: x& = x& * 3",
    "INTEGER loop (j = j + 1)",
    "LOCATE 0,0: PRINT big& (10 digits)",
    "s$ = \"HELLO\" + STR$(big&)",
    "x& = y& / 100000: x& = x& * y&",
};

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : std::string(TARNWICK_SOURCE_DIR) + "/benchmarks/runtime_hot_paths.twk";
    if (MamePath().empty()) {
        std::fprintf(stderr, "MAME is not installed\n");
        return 1;
    }
    const BuildResult build = CompileBasic(ReadFileText(program));
    if (!build.ok) {
        std::fprintf(stderr, "%s did not build:\n%s\n", program.c_str(), build.log.c_str());
        return 1;
    }
    RunOptions options;
    options.frames = 3000;
    options.timeoutSeconds = 300;
    options.stopWhen = StopCondition{.address = kDoneFlag, .value = kDone, .size = 4, .settleFrames = 1};
    const RunResult run = RunImage(build.image, options);
    if (!run.ran || !run.stopConditionMet) {
        std::fprintf(stderr, "the program did not finish:\n%s\n%s\n", run.error.c_str(), run.ScreenDump().c_str());
        return 1;
    }
    std::printf("%-40s %8s\n", "loop (2,000 iterations)", "frames");
    for (std::size_t i = 0; i < std::size(kLoopNames); ++i)
        std::printf("%-40s %8u\n", kLoopNames[i], run.ReadLong(kFigures + 4 * static_cast<std::uint32_t>(i)));
    return 0;
}
