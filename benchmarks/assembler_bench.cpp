// Assembler speed and memory: generates a 500,000-line source of mixed instructions and directives and
// assembles it in-process, printing lines per second and the peak resident memory.
// Run by hand: build-*/benchmarks/assembler_bench [lines] [--write FILE]
// With --write the source is only written to FILE, for timing the snasm68k program on it
// (e.g. /usr/bin/time -v snasm68k -p FILE,FILE.bin).
#include "tarnwick/assembler.h"

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// One block of generated text per label; every line kind the compiler and runtime write appears.
const char* const kBlock[] = {
    "\tmove.w\t#%d,d0",
    "\tmove.l\t(__LONG_v%d),d1",
    "\tadd.l\td1,d0",
    "\tcmp.w\t#5,d0",
    "\tbeq\t.skip",
    "\tmove.w\td0,0(d0.w,a0)",
    "\tlea\t__DATA_%d,a1",
    "\tjsr\tprint_string",
    "\tmovem.l\td0-d7/a0-a6,-(sp)",
    "\tmovem.l\t(sp)+,d0-d7/a0-a6",
    ".skip:\tsubq.w\t#1,d2",
    "\tdbra\td2,.skip",
    "\tlsl.w\t#2,d0",
    "\tbtst\t#3,(a0)",
    "\tdc.b\t'Hello',0",
    "\teven",
    "\tdc.w\t%d,$FF, 3",
    "__LONG_v%d\tEQU\t$FF%04X",
    "\tbra\tblock%d",
};

std::string Generate(long lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 24);
    text += "\topt\tos+\nprint_string:\trts\n";
    long n = 2;
    char buf[128];
    for (long block = 0; n < lines; ++block) {
        std::snprintf(buf, sizeof buf, "block%ld:\n__DATA_%ld:\tdc.b\t'x',0\n\teven\n", block, block);
        text += buf;
        n += 3;
        for (const char* line : kBlock) {
            if (std::string(line).find("EQU") != std::string::npos)
                std::snprintf(buf, sizeof buf, line, static_cast<int>(block), static_cast<unsigned>((block * 4) & 0xFFFF));
            else
                std::snprintf(buf, sizeof buf, line, static_cast<int>(block % 30000));
            text += buf;
            text += '\n';
            ++n;
        }
    }
    return text;
}

// The process's peak resident memory so far, in kilobytes (Linux reports ru_maxrss in KB).
long PeakKilobytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    long lines = 500000;
    const char* writeTo = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) writeTo = argv[++i];
        else lines = std::atol(argv[i]);
    }
    const std::string source = Generate(lines);
    if (writeTo) {
        std::ofstream out(writeTo, std::ios::binary | std::ios::trunc);
        out << source;
        std::printf("%ld lines, %zu bytes written to %s\n", lines, source.size(), writeTo);
        return out ? 0 : 1;
    }
    const long peakBefore = PeakKilobytes();
    tarnwick::assembler::AssembleOptions options;
    options.sourcePath = "bench.s";
    options.sourceText = source;
    std::clock_t cpuStart = std::clock();
    auto start = std::chrono::steady_clock::now();
    tarnwick::assembler::AssembleResult result = tarnwick::assembler::Assemble(options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (!result.ok) {
        std::printf("assembly failed: %d errors\n", result.errors);
        for (std::size_t i = 0; i < result.diagnostics.size() && i < 5; ++i)
            std::printf("%s\n", tarnwick::assembler::FormatDiagnostic(result.diagnostics[i]).c_str());
        return 1;
    }
    // Wall time suffers when other programs share the processor; processor time does not.
    std::printf("%zu lines, %zu bytes, %d passes in %.3f s (%.3f s processor time): %.0f lines per second "
                "(%.0f by processor time)\n",
                result.lines, result.image.size(), result.passes, seconds, cpu,
                static_cast<double>(result.lines) / seconds, static_cast<double>(result.lines) / cpu);
    // The generated source (held before the run) is the floor; the rest is the assembler's own.
    const long peak = PeakKilobytes();
    std::printf("peak memory %.1f MB (%.1f MB with the %zu-byte source before the run)\n", peak / 1024.0,
                peakBefore / 1024.0, source.size());
    return 0;
}
