// snasm68k: the command line of the bundled 68000 assembler.
//   snasm68k [-p] [-e SYMBOL[=VALUE]]... [-dmax N] [-o OPTIONS] SOURCE,IMAGE[,MAP]
// -p      pure binary image from the lowest origin (the only image format; accepted for compatibility)
// -e      defines SYMBOL (value 1 unless given)
// -dmax N deepest nesting of include files, macro calls and rept blocks (default 32)
// -o      options as for OPT, e.g. -o ow+,os+
// --help and --version print on standard output.
// Diagnostics and the summary go to standard output; exit 0 on success, 1 on errors, 2 on usage errors.
// The image (and map) is written only after a run without errors; a failed run removes an image of
// the same name left by an earlier run, so a failure cannot pass for success. An image or map that
// is the same file as a file the run reads (by path, symbolic or hard link) is refused before
// anything is written or removed. An image or map that is a character device or FIFO is written in
// place, a symbolic link is followed, and a folder, block device or socket is refused.
#include "tarnwick/assembler.h"
#include "tarnwick/output_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tarnwick::assembler::AssembleOptions;

constexpr const char* kUsage =
    "usage: snasm68k [-p] [-e SYMBOL[=VALUE]]... [-dmax N] [-o OPTIONS] SOURCE,IMAGE[,MAP]\n"
    "  -p            write a pure binary image (from the lowest origin)\n"
    "  -e SYM[=VAL]  define a symbol (value 1 unless given)\n"
    "  -dmax N       deepest nesting of include files, macros and rept blocks\n"
    "  -o OPTIONS    assembler options as for OPT, e.g. ow+,os+\n"
    "  -h, --help    show this text\n"
    "  --version     show the version\n";

// A usage error: the message and the usage text on standard error.
int Usage(const char* message) {
    if (message && *message) std::fprintf(stderr, "snasm68k: %s\n", message);
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

bool ParseNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const char* s = text.c_str();
    int base = 10;
    if (*s == '$') { ++s; base = 16; }
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) { s += 2; base = 16; }
    bool negative = *s == '-';
    if (negative) ++s;
    if (!*s) return false;
    long long v = std::strtoll(s, &end, base);
    if (*end) return false;
    out = negative ? -v : v;
    return true;
}

// The first of the outputs that is one of the inputs, as "OUTPUT' is the input 'INPUT"; "" when none is.
std::string OutputOverInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    for (const std::string& output : outputs)
        for (const std::string& input : inputs)
            if (tarnwick::output::SameFile(output, input)) return "'" + output + "' is the input file '" + input + "'";
    return "";
}

// An image from an earlier run would pass for the result of this one: it is removed (a plain file
// only; a folder, device or link of that name is left alone).
void RemoveStaleImage(const std::string& path) {
    struct stat image {};
    if (lstat(path.c_str(), &image) == 0 && S_ISREG(image.st_mode)) std::remove(path.c_str());
}

int RefuseOutput(const std::string& source, const std::string& clash) {
    std::printf("%s: Error : the output %s; nothing written\n", source.c_str(), clash.c_str());
    return 1;
}

std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        parts.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    AssembleOptions options;
    std::string files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-p") {
            options.pureBinary = true;
        } else if (arg == "-e") {
            if (++i >= argc) return Usage("-e needs a symbol");
            std::string def = argv[i];
            tarnwick::assembler::Define d;
            std::size_t eq = def.find('=');
            d.name = def.substr(0, eq);
            if (eq != std::string::npos) {
                long long v;
                if (!ParseNumber(def.substr(eq + 1), v)) return Usage("bad value in -e");
                d.value = v;
            }
            if (d.name.empty()) return Usage("-e needs a symbol");
            options.defines.push_back(d);
        } else if (arg == "-dmax") {
            long long v;
            if (++i >= argc || !ParseNumber(argv[i], v) || v < 1 || v > 1000) return Usage("-dmax needs a number from 1 to 1000");
            options.maxDepth = static_cast<int>(v);
        } else if (arg == "-o") {
            if (++i >= argc) return Usage("-o needs options");
            if (!options.initialOptions.empty()) options.initialOptions += ",";
            options.initialOptions += argv[i];
        } else if (arg == "-h" || arg == "--help" || arg == "-?") {
            std::printf("%s", kUsage);
            return 0;
        } else if (arg == "--version") {
            std::printf("snasm68k %s\n", TARNWICK_VERSION);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else {
            if (!files.empty()) files += ",";
            files += arg;
        }
    }
    std::vector<std::string> names = SplitCommas(files);
    if (files.empty() || names.size() < 2 || names.size() > 3 || names[0].empty() || names[1].empty())
        return Usage("expected SOURCE,IMAGE[,MAP]");
    options.sourcePath = names[0];
    std::vector<std::string> outputs{names[1]};
    if (names.size() == 3 && !names[2].empty()) outputs.push_back(names[2]);
    // Before anything runs: neither output may be the source, nor the image the map.
    if (std::string clash = OutputOverInput(outputs, {names[0]}); !clash.empty()) return RefuseOutput(names[0], clash);
    if (outputs.size() == 2 && (outputs[0] == outputs[1] || tarnwick::output::SameFile(outputs[0], outputs[1])))
        return RefuseOutput(names[0], "'" + outputs[0] + "' is also the map");
    std::vector<tarnwick::output::Target> targets;
    for (const std::string& output : outputs) {
        targets.push_back(tarnwick::output::Resolve(output));
        if (targets.back().way == tarnwick::output::Way::Refuse)
            return RefuseOutput(names[0], "'" + output + "' " + targets.back().refusal);
    }

    tarnwick::assembler::AssembleResult result = tarnwick::assembler::Assemble(options);
    for (const auto& d : result.diagnostics) std::printf("%s\n", tarnwick::assembler::FormatDiagnostic(d).c_str());
    // Included sources and binaries are known now, still before anything is written or removed.
    if (std::string clash = OutputOverInput(outputs, result.filesRead); !clash.empty())
        return RefuseOutput(names[0], clash);
    if (!result.ok) {
        RemoveStaleImage(names[1]);
        std::printf("%s\n", tarnwick::assembler::FormatFailedSummary(result, names[0]).c_str());
        return 1;
    }
    const std::string_view image(reinterpret_cast<const char*>(result.image.data()), result.image.size());
    if (std::string problem = tarnwick::output::Write(targets[0], image, "snasm68k"); !problem.empty()) {
        std::printf("Error : cannot write image '%s': %s\n", names[1].c_str(), problem.c_str());
        if (targets[0].way == tarnwick::output::Way::Replace) RemoveStaleImage(targets[0].path);
        return 1;
    }
    if (targets.size() == 2) {
        const std::string map = tarnwick::assembler::FormatSymbolMap(result);
        if (std::string problem = tarnwick::output::Write(targets[1], map, "snasm68k"); !problem.empty()) {
            std::printf("Error : cannot write map '%s': %s\n", outputs[1].c_str(), problem.c_str());
            if (targets[0].way == tarnwick::output::Way::Replace) RemoveStaleImage(targets[0].path);
            return 1;
        }
    }
    std::printf("%s\n", tarnwick::assembler::FormatWrittenSummary(result, names[0], names[1]).c_str());
    return 0;
}
