// Compiler throughput: generates programs of 100,000 and 200,000 lines (assignments, expressions,
// string constants, labels and jumps to them), compiles each in asm mode (no assembler run) and
// prints the time and the growth factor, which should stay close to 2 (linear).
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "pipeline/driver.h"
#include "tarnwick/compiler.h"

namespace {

namespace fs = std::filesystem;

class QuietHost : public tarnwick::CompileHost {
public:
    void ShowCompileError(const tarnwick::CompileError& error) override {
        std::fprintf(stderr, "line %d: %s\n", error.line, error.message.c_str());
    }
    void ShowMessage(const std::string&, const std::string&, tarnwick::MessageIcon) override {}
};

// One line of the generated program; every tenth line carries a label.
std::string ProgramLine(int i) {
    const int v = i % 997;  // about a thousand distinct variables
    std::string line = (i % 10 == 0) ? "l" + std::to_string(i) + ":" : "";
    switch (i % 6) {
        case 0: return line + "\tv" + std::to_string(v) + " = v" + std::to_string(v + 1) + " + 3 * (w - 1)";
        case 1: return line + "\tn" + std::to_string(v) + "& = n& * 70000 + v" + std::to_string(v);
        case 2: return line + "\ts" + std::to_string(v % 50) + "$ = \"text " + std::to_string(i) + "\" + t$";
        case 3: return line + "\tc" + std::to_string(v) + "++ : x+=c" + std::to_string(v);
        case 4: return line + "\tflag = a = 1 [AND] b <> c";
        default: return line + "\tIF v" + std::to_string(v) + " > 5 THEN GOTO l" + std::to_string((i / 10) * 10);
    }
}

std::string Program(int lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 40);
    for (int i = 0; i < lines; ++i) text += ProgramLine(i) + "\r\n";
    return text;
}

struct Timing {
    double wall = 0;  // elapsed seconds
    double cpu = 0;   // processor seconds of this process (steadier on a loaded machine)
};

Timing CompileSeconds(int lines, const fs::path& work) {
    tarnwick::CompileRequest request;
    request.documentText = Program(lines);
    request.fileName = (work / "bench.twk").string();
    request.uniqueFileName = true;
    request.workFolder = work;
    request.overrides.labelCheck = true;
    QuietHost host;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    const tarnwick::CompileResult result =
        tarnwick::CompileProgramCapturing(request, host, nullptr, tarnwick::CompileStop::BeforeAssembly);
    Timing timing;
    timing.cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.compileFailed) std::fprintf(stderr, "the generated program did not compile\n");
    return timing;
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path work = pattern;
    CompileSeconds(1000, work);  // warm up
    const Timing small = CompileSeconds(100000, work);
    const Timing large = CompileSeconds(200000, work);
    std::printf("100000 lines: %.3f s (cpu %.3f s)\n", small.wall, small.cpu);
    std::printf("200000 lines: %.3f s (cpu %.3f s)\n", large.wall, large.cpu);
    std::printf("growth: %.2fx (cpu %.2fx); target: 100000 lines < 0.5 s, growth <= 2.2x\n", large.wall / small.wall,
                large.cpu / small.cpu);
    std::error_code error;
    fs::remove_all(work, error);
    return 0;
}
