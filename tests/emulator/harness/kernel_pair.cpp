// Building, running and comparing the benchmark kernels.
#include "harness/kernel_pair.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "harness/child_process.h"

namespace tarnwick::emulator {
namespace {

namespace fs = std::filesystem;

// Strips blanks, tabs, CR and LF from both ends; text made only of those gives "".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Each part is trimmed. getline gives no part after a final separator, so an empty one is added
// then: "a|b|" yields "a", "b", "". Empty text yields no part at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(Trim(part));
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// HEXADDRESS:WORDS:STEP[xROWS:ROWSTEP]
bool ParseSpan(const std::string& text, VramSpan& span) {
    unsigned address = 0;
    int words = 0, step = 0, rows = 1, rowStep = 0;
    char tail = 0;
    // "C000:40:2" converts 3 items and keeps one row; "C000:2:2x2:128" converts 5. A sixth item
    // means characters after ROWSTEP, so it is refused, as are 4.
    const int read = std::sscanf(text.c_str(), "%x:%d:%dx%d:%d%c", &address, &words, &step, &rows, &rowStep, &tail);
    if (read != 3 && read != 5) return false;
    // A word count, step or row count of zero or less is refused; rowStep may be anything, 0
    // included.
    if (words <= 0 || step <= 0 || rows <= 0 || address > 0xFFFF) return false;
    span = VramSpan{address, words, step, rows, rowStep};
    return true;
}

// Words are read row by row at address + row*rowStep + word*step: span C000:2:2x2:128 gives C000,
// C002, C080, C082. All spans go into one flat list, one after another.
std::vector<std::uint16_t> ReadSpans(const RunResult& run, const std::vector<VramSpan>& spans) {
    std::vector<std::uint16_t> words;
    for (const VramSpan& span : spans)
        for (int row = 0; row < span.rows; ++row)
            for (int word = 0; word < span.words; ++word)
                words.push_back(run.VramWord(span.address + static_cast<std::uint32_t>(row * span.rowStep + word * span.step)));
    return words;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "$%X", value);
    return text;
}

}  // namespace

std::string KernelFolder() { return std::string(TARNWICK_SOURCE_DIR) + "/benchmarks/kernels"; }

bool ParseKernelLine(const std::string& line, Kernel& kernel, std::string& error) {
    const std::vector<std::string> fields = Split(line, '|');
    // Exactly three fields are needed, with a name and a title; an empty third field means no VRAM
    // is compared.
    if (fields.size() != 3 || fields[0].empty() || fields[1].empty()) {
        error = "expected NAME | TITLE | VRAM SPANS: " + line;
        return false;
    }
    kernel = Kernel{fields[0], fields[1], {}};
    if (fields[2].empty()) return true;
    // Spans are separated by commas, and the first bad one rejects the whole line.
    for (const std::string& text : Split(fields[2], ',')) {
        VramSpan span;
        if (!ParseSpan(text, span)) {
            error = "bad VRAM span \"" + text + "\" in: " + line;
            return false;
        }
        kernel.vram.push_back(span);
    }
    return true;
}

std::vector<Kernel> ReadKernelList(std::string& error) {
    const fs::path list = fs::path(KernelFolder()) / "kernels.txt";
    std::vector<Kernel> kernels;
    if (!fs::exists(list)) {
        error = list.string() + " does not exist";
        return kernels;
    }
    std::istringstream lines(ReadFileText(list));
    for (std::string line; std::getline(lines, line);) {
        line = Trim(line);
        // Lines are trimmed first, so an indented # line is a comment too.
        if (line.empty() || line[0] == '#') continue;
        Kernel kernel;
        // The first malformed line ends the reading with an empty list and its error.
        if (!ParseKernelLine(line, kernel, error)) return {};
        kernels.push_back(kernel);
    }
    if (kernels.empty()) error = list.string() + " lists no kernel";
    return kernels;
}

double KernelRun::CyclesPerIteration() const {
    // No iterations gives 0.0 instead of a division by zero.
    return Iterations() == 0 ? 0.0 : static_cast<double>(cycles) / Iterations();
}

bool CyclesFromLog(const std::vector<std::string>& log, std::uint64_t& cycles) {
    for (const std::string& line : log) {
        unsigned long long seconds = 0, attoseconds = 0;
        char tail = 0;
        // Only the first line made of "span" and exactly two numbers counts; a line with anything
        // after them converts a third item and is skipped.
        if (std::sscanf(line.c_str(), "span %llu %llu%c", &seconds, &attoseconds, &tail) != 2) continue;
        // The arithmetic uses 128 bits because seconds times 10^18 overflows 64 bits past about 18
        // seconds, and the product with the clock overflows much sooner.
        const unsigned __int128 span = static_cast<unsigned __int128>(seconds) * 1000000000000000000ULL + attoseconds;
        // Adding half of 10^18 before the division rounds to the nearest cycle: 1 ms is 10^15
        // attoseconds, and times 7670453 Hz that is 7670.453 cycles, giving 7670.
        const unsigned __int128 scaled = span * kCpuClockHz + 500000000000000000ULL;
        cycles = static_cast<std::uint64_t>(scaled / 1000000000000000000ULL);
        return true;
    }
    return false;
}

KernelRun RunKernelImage(const BuildResult& build, const Kernel& kernel) {
    KernelRun result;
    if (!build.ok) {
        result.problem = "did not build:\n" + build.log;
        return result;
    }
    RunOptions options;
    options.frames = 1200;
    options.timeoutSeconds = 300;
    // The run stops once the 4-byte done flag holds kKernelDone; 1200 frames and 300 seconds bound
    // a kernel that never gets there.
    options.stopWhen = StopCondition{.address = kKernelDoneFlag, .value = kKernelDone, .size = 4, .settleFrames = 1};
    // The tap script logs the span between the two marker writes, and CyclesFromLog turns it into
    // cycles.
    options.script = ReadFileText(fs::path(KernelFolder()) / "marker_taps.lua");
    const RunResult run = RunImage(build.image, options);
    if (!run.ran) {
        result.problem = "did not run: " + run.error;
        return result;
    }
    if (!run.stopConditionMet) {
        result.problem = "did not finish (no " + Hex(kKernelDone) + " at " + Hex(kKernelDoneFlag) + "):\n" + run.ScreenDump();
        return result;
    }
    // All kKernelResultLongs longs are read, written or not, so each run's block has the same
    // length.
    for (int i = 0; i < kKernelResultLongs; ++i) result.results.push_back(run.ReadLong(kKernelResults + 4 * static_cast<std::uint32_t>(i)));
    result.vram = ReadSpans(run, kernel.vram);
    // Cycles are checked before the iteration count, so a run lacking both reports the markers.
    if (!CyclesFromLog(run.scriptLog, result.cycles)) result.problem = "the markers were not both written";
    else if (result.Iterations() == 0) result.problem = "no iteration count in the result block";
    return result;
}

KernelRun RunBasicKernel(const Kernel& kernel, const std::vector<std::string>& tarnwickArguments,
                         const std::string& tarnwick) {
    const std::string source = ReadFileText(fs::path(KernelFolder()) / (kernel.name + ".twk"));
    return RunKernelImage(CompileBasicWith(source, tarnwickArguments, tarnwick), kernel);
}

KernelRun RunCKernel(const Kernel& kernel) {
    const std::string folder = KernelFolder();
    return RunKernelImage(CompileC({folder + "/" + kernel.name + ".c"}, folder + "/startup"), kernel);
}

std::string CompareKernelRuns(const KernelRun& basic, const KernelRun& c) {
    // BASIC's problem is reported before C's, and only the first difference of any kind is
    // returned.
    if (!basic.problem.empty()) return "BASIC: " + basic.problem;
    if (!c.problem.empty()) return "C: " + c.problem;
    // A result missing on one side counts as 0.
    for (std::size_t i = 0; i < basic.results.size() || i < c.results.size(); ++i) {
        const std::uint32_t left = i < basic.results.size() ? basic.results[i] : 0;
        const std::uint32_t right = i < c.results.size() ? c.results[i] : 0;
        if (left != right)
            return "result long " + std::to_string(i) + " (" + Hex(kKernelResults + 4 * static_cast<std::uint32_t>(i)) +
                   "): BASIC " + Hex(left) + ", C " + Hex(right);
    }
    if (basic.vram.size() != c.vram.size()) return "different VRAM spans";
    for (std::size_t i = 0; i < basic.vram.size(); ++i)
        if (basic.vram[i] != c.vram[i])
            return "VRAM word " + std::to_string(i) + " of the compared spans: BASIC " + Hex(basic.vram[i]) + ", C " + Hex(c.vram[i]);
    return "";
}

}  // namespace tarnwick::emulator
