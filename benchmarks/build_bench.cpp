// The whole build of a 10,000-line program: compile, assemble with the bundled assembler, check and
// patch the image, as `tarnwick build` and the IDE's Compile do. Generates a program of
// subroutines (assignments, LONG and STRING expressions, IF/ELSE blocks, FOR and WHILE loops,
// text output, DATA), builds it a few times and prints the median wall time in seconds.
// Built beside snasm68k (bin/), so the compiler finds the bundled assembler as the programs do.
//   build_bench [RUNS]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tarnwick/compiler.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProgramLines = 10000;
constexpr int kDefaultRuns = 5;

class QuietHost : public tarnwick::CompileHost {
public:
    void ShowCompileError(const tarnwick::CompileError& error) override {
        std::fprintf(stderr, "line %d: %s\n", error.line, error.message.c_str());
    }
    void ShowMessage(const std::string&, const std::string&, tarnwick::MessageIcon) override {}
    void ShowAssemblerOutput(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

// One subroutine of 20 lines; k numbers it, variables repeat every 97 subroutines.
std::string Subroutine(int k) {
    const std::string n = std::to_string(k);
    const std::string v = std::to_string(k % 97);
    const std::string w = std::to_string((k + 1) % 97);
    return "sub" + n + ":\r\n"
           "\ta" + v + " = a" + w + " + " + n + " * (b - 1)\r\n"
           "\tn" + v + "& = n" + v + "& * 3 + " + n + "\r\n"
           "\tIF a" + v + " > 10 THEN\r\n"
           "\t\ts" + std::to_string(k % 20) + "$ = \"item " + n + "\" + t$\r\n"
           "\t\tcount = count + 1\r\n"
           "\tELSE\r\n"
           "\t\tc" + v + "++\r\n"
           "\tENDIF\r\n"
           "\tFOR i = 0 TO 7\r\n"
           "\t\tx = x + i * 2\r\n"
           "\tNEXT i\r\n"
           "\tWHILE x > 100\r\n"
           "\t\tx = x - 3\r\n"
           "\tWEND\r\n"
           "\tLOCATE 0, 1\r\n"
           "\tPRINT \"value \"; a" + v + "; \" \"; n" + v + "&\r\n"
           "\tREAD d\r\n"
           "\tRETURN\r\n"
           "\tDATA " + std::to_string(k % 200) + ", " + std::to_string(k * 7 % 250) + ", 3, 4\r\n";
}

// The main part calls every subroutine once; about kProgramLines lines in all.
std::string Program() {
    constexpr int kLinesPerSubroutine = 21;  // its 20 lines and the GOSUB that calls it
    const int count = kProgramLines / kLinesPerSubroutine;
    std::string text = "\tt$ = \"bench\"\r\n";
    for (int k = 0; k < count; ++k) text += "\tGOSUB sub" + std::to_string(k) + "\r\n";
    text += "finish:\r\n\tGOTO finish\r\n";
    for (int k = 0; k < count; ++k) text += Subroutine(k);
    return text;
}

double BuildSeconds(const std::string& program, const fs::path& work) {
    tarnwick::CompileRequest request;
    request.documentText = program;
    request.fileName = (work / "bench.twk").string();
    request.uniqueFileName = true;
    request.workFolder = work;
    request.overrides.labelCheck = true;
    request.overrides.keepAsm = false;
    request.overrides.binToFolder = false;
    QuietHost host;
    const auto start = std::chrono::steady_clock::now();
    const tarnwick::CompileResult result = tarnwick::CompileProgram(request, host);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.compileSucceeded) {
        std::fprintf(stderr, "the generated program did not build\n");
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    std::string pattern = (fs::temp_directory_path() / "tarnwick-build-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path work = pattern;
    const std::string program = Program();
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) seconds.push_back(BuildSeconds(program, work));
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f\n", seconds[seconds.size() / 2]);
    std::error_code error;
    fs::remove_all(work, error);
    return 0;
}
