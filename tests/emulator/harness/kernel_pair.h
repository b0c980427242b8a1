// The benchmark kernels (benchmarks/kernels/): each computes the same thing in Tarnwick BASIC and
// in C, writes a start and an end marker around its timed loop and leaves its results in a block
// of work RAM. This builds both programs, runs them in MAME with write taps on the markers (the
// emulated 68000 cycles between them) and compares what they left behind.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {

constexpr std::uint32_t kKernelDoneFlag = 0xFFF108;
constexpr std::uint32_t kKernelDone = 0x600D600D;
constexpr std::uint32_t kKernelResults = 0xFFF110;
constexpr int kKernelResultLongs = 16;
// The 68000 clock of MAME's genesis machine: the NTSC master clock 53,693,175 Hz / 7.
constexpr std::uint64_t kCpuClockHz = 7670453;

// VRAM words compared after a run: `rows` rows of `words` words, `step` bytes apart within a
// row, `rowStep` bytes from one row to the next.
struct VramSpan {
    std::uint32_t address = 0;
    int words = 0;
    int step = 2;
    int rows = 1;
    int rowStep = 0;
};

struct Kernel {
    std::string name;    // NAME.twk and NAME.c
    std::string title;   // what it does, for the table
    std::vector<VramSpan> vram;
};

// benchmarks/kernels/ of the source tree.
std::string KernelFolder();

// The kernels listed in KernelFolder()/kernels.txt; `error` says what is wrong with the list.
std::vector<Kernel> ReadKernelList(std::string& error);

// One line of kernels.txt, or nothing (with `error`) when it is malformed.
bool ParseKernelLine(const std::string& line, Kernel& kernel, std::string& error);

struct KernelRun {
    std::string problem;                 // "" when the image built, ran and timed its loop
    std::uint64_t cycles = 0;            // 68000 cycles between the two markers
    std::vector<std::uint32_t> results;  // the result block; [0] is the iteration count
    std::vector<std::uint16_t> vram;     // the kernel's VRAM spans, in order

    std::uint32_t Iterations() const { return results.empty() ? 0 : results[0]; }
    double CyclesPerIteration() const;
};

// Cycles from the span the tap script logged ("span SECONDS ATTOSECONDS"), rounded; false when
// no such line is there.
bool CyclesFromLog(const std::vector<std::string>& log, std::uint64_t& cycles);

// Builds NAME.twk with the tarnwick command (extra arguments after the usual ones; `tarnwick`
// as in CompileBasic) or NAME.c with GCC, and runs the image.
KernelRun RunBasicKernel(const Kernel& kernel, const std::vector<std::string>& tarnwickArguments = {},
                         const std::string& tarnwick = "");
KernelRun RunCKernel(const Kernel& kernel);
KernelRun RunKernelImage(const BuildResult& build, const Kernel& kernel);

// "" when both runs left the same results and VRAM words, else the first difference.
std::string CompareKernelRuns(const KernelRun& basic, const KernelRun& c);

}  // namespace tarnwick::emulator
