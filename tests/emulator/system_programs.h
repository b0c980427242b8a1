// Helpers of the system-statement emulator tests: a BASIC program built by the tarnwick command
// together with assembly files beside it (INCASM) and in the user's library folder (LIBRARY),
// with the addresses of its variables read from the generated equates.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "harness/both_ways.h"
#include "harness/child_process.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {

// Programs raise this word to 1 when they are done (POKEINT &HFF9FFE, 1).
constexpr std::uint32_t kProgramDone = 0xFF9FFE;
inline const char* kDoneLine = "\tPOKEINT &HFF9FFE, 1\n";

struct SystemProgram {
    BuildResult build;
    std::map<std::string, std::uint32_t> symbols;  // storage label -> address ("__INTEGER_x")

    std::uint32_t Address(const std::string& label) const {
        const auto found = symbols.find(label);
        EXPECT_NE(found, symbols.end()) << label;
        return found == symbols.end() ? 0 : found->second;
    }
};

struct ProgramFiles {
    std::map<std::string, std::string> besideSource;  // INCASM files
    std::map<std::string, std::string> library;       // LIBRARY files
};

inline std::map<std::string, std::uint32_t> EquatesOf(const std::string& code) {
    std::map<std::string, std::uint32_t> symbols;
    const std::regex equate(R"((\S+)\tEQU\t\$([0-9A-F]+))");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), equate); it != std::sregex_iterator(); ++it)
        symbols[(*it)[1].str()] = static_cast<std::uint32_t>(std::stoul((*it)[2].str(), nullptr, 16));
    return symbols;
}

// Builds the cartridge images of the source, optimised and literal; the library folder is the user's data folder of a
// private XDG_DATA_HOME.
inline SystemProgram BuildSystemProgram(const std::string& source, const ProgramFiles& files = {}) {
    TemporaryFolder folder("tarnwick-system");
    const std::filesystem::path library = folder.path() / "data" / "tarnwick" / "slibrary";
    std::filesystem::create_directories(library);
    for (const auto& [name, text] : files.besideSource) WriteFileText(folder.path() / name, WithCrLf(text));
    for (const auto& [name, text] : files.library) WriteFileText(library / name, WithCrLf(text));
    WriteFileText(folder.path() / "program.twk", WithCrLf(source));
    const std::string tarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";
    const std::string settings = (folder.path() / "settings.ini").string();
    const std::map<std::string, std::string> environment{{"XDG_DATA_HOME", (folder.path() / "data").string()}};
    SystemProgram program;
    const ChildRun emit = RunChild({tarnwick, "asm", "program.twk", "--emit", "emit", "--settings", settings},
                                   folder.path(), environment, 120);
    program.symbols = EquatesOf(ReadFileText(folder.path() / "emit" / "basic.s"));
    program.build.symbols = program.symbols;
    program.build.log = emit.output;
    program.build.ok = true;
    // Both ways: the optimised image and the literal one (--no-optimize).
    for (const CodeMode mode : {CodeMode::Optimised, CodeMode::Literal}) {
        std::vector<std::string> argv = {tarnwick, "build", "program.twk", "--target", "cartridge", "--output",
                                         "program.bin", "--settings", settings};
        for (const std::string& argument : CodeModeArguments(mode)) argv.push_back(argument);
        const ChildRun build = RunChild(argv, folder.path(), environment, 120);
        program.build.log += build.output;
        const std::string image = ReadFileText(folder.path() / "program.bin");
        program.build.ok = program.build.ok && build.exitCode == 0 && !image.empty();
        auto& target = mode == CodeMode::Optimised ? program.build.image : program.build.literalImage;
        target.assign(image.begin(), image.end());
        std::filesystem::remove(folder.path() / "program.bin");
    }
    return program;
}

// Runs the image until the program raises its done word (or `frames` frames).
// `differsByDesign`: work RAM that differs between the optimised and the literal build by design
// (values read from the H/V counter, counts of interrupts during a loop).
inline RunResult RunUntilProgramDone(const SystemProgram& program, int frames = 300,
                                     std::vector<PadPress> presses = {},
                                     std::vector<AddressRange> differsByDesign = {}) {
    RunOptions options;
    options.frames = frames;
    options.presses = std::move(presses);
    options.differsByDesign = std::move(differsByDesign);
    options.stopWhen = StopCondition{kProgramDone, 1, 2, 1};
    return RunBuiltImage(program.build, options);
}

}  // namespace tarnwick::emulator
