// Game kernels in Tarnwick BASIC against the same kernels in C built by GCC -O2: builds each pair
// in benchmarks/kernels/, runs every image in MAME with write taps on its start and end markers,
// checks that both left the same results and prints the 68000 cycles per iteration as a
// Markdown table. The Tarnwick side is built literal (--no-optimize) and optimised when the
// tarnwick command has that switch, else once with its defaults (shown as literal, which is
// what it generates then). Exits with 1 when a build or run fails or results differ.
// Usage: kernels_bench [--kernel NAME]... [--tarnwick-arg ARGUMENT]... [--tarnwick PROGRAM]
// (--tarnwick measures another build of the tarnwick command than the one beside this program).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/emulator.h"
#include "harness/kernel_pair.h"

namespace {

using namespace tarnwick::emulator;

struct BenchOptions {
    std::vector<std::string> kernels;          // empty: all
    std::vector<std::string> tarnwickArguments;
    std::string tarnwick;                      // "": the one built with this program
};

bool ParseArguments(int argc, char** argv, BenchOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--kernel") == 0 && hasValue) options.kernels.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--tarnwick-arg") == 0 && hasValue) options.tarnwickArguments.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--tarnwick") == 0 && hasValue) options.tarnwick = std::filesystem::absolute(argv[++i]).string();
        else return false;
    }
    return true;
}

bool Wanted(const BenchOptions& options, const Kernel& kernel) {
    if (options.kernels.empty()) return true;
    for (const std::string& name : options.kernels)
        if (name == kernel.name) return true;
    return false;
}

// Whether the tarnwick command builds a program with --no-optimize.
bool HasOptimizerSwitch(const std::string& tarnwick) {
    return CompileBasicWith("\tEND\n", {"--no-optimize"}, tarnwick).ok;
}

std::string Cycles(const KernelRun& run) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", run.CyclesPerIteration());
    return text;
}

std::string Ratio(const KernelRun& tarnwick, const KernelRun& gcc) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tarnwick.CyclesPerIteration() / gcc.CyclesPerIteration());
    return text;
}

// Whether a Tarnwick build left what the C build left; the difference on stderr when not.
bool Agrees(const Kernel& kernel, const char* way, const KernelRun& basic, const KernelRun& gcc) {
    const std::string difference = CompareKernelRuns(basic, gcc);
    if (difference.empty()) return true;
    std::fprintf(stderr, "%s (%s): %s\n", kernel.name.c_str(), way, difference.c_str());
    return false;
}

// One row; false (with the reason on stderr) when a run failed or the results differ.
bool MeasureKernel(const Kernel& kernel, const BenchOptions& options, bool bothWays) {
    const KernelRun gcc = RunCKernel(kernel);
    std::vector<std::string> literalArguments = options.tarnwickArguments;
    if (bothWays) literalArguments.push_back("--no-optimize");
    const KernelRun literal = RunBasicKernel(kernel, literalArguments, options.tarnwick);
    bool ok = Agrees(kernel, "literal", literal, gcc);
    KernelRun optimised;
    if (bothWays) {
        optimised = RunBasicKernel(kernel, options.tarnwickArguments, options.tarnwick);
        ok = Agrees(kernel, "optimised", optimised, gcc) && ok;
    }
    if (!ok) return false;
    const KernelRun& best = bothWays ? optimised : literal;
    std::printf("| %s | %s | %s | %s | %s |\n", kernel.title.c_str(), Cycles(literal).c_str(),
                bothWays ? Cycles(optimised).c_str() : "-", Cycles(gcc).c_str(), Ratio(best, gcc).c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: kernels_bench [--kernel NAME]... [--tarnwick-arg ARGUMENT]... [--tarnwick PROGRAM]\n");
        return 2;
    }
    if (MamePath().empty()) {
        std::fprintf(stderr, "MAME is not installed\n");
        return 1;
    }
    std::string error;
    const std::vector<Kernel> kernels = ReadKernelList(error);
    if (kernels.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const bool bothWays = HasOptimizerSwitch(options.tarnwick);
    std::printf("68000 cycles per iteration, measured in MAME between the kernels' markers%s\n\n",
                bothWays ? "" : " (tarnwick has no --no-optimize: its default build is shown as literal)");
    std::printf("| kernel | Tarnwick literal | Tarnwick optimised | GCC -O2 | ratio |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    bool ok = true;
    int measured = 0;
    for (const Kernel& kernel : kernels) {
        if (!Wanted(options, kernel)) continue;
        ok = MeasureKernel(kernel, options, bothWays) && ok;
        ++measured;
    }
    if (measured == 0) {
        std::fprintf(stderr, "no kernel of that name\n");
        return 1;
    }
    return ok ? 0 : 1;
}
