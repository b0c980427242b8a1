// Image builders for the emulator tests.
#include "harness/image_builder.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <utility>

#include "harness/child_process.h"
#include "tarnwick/runtime_text.h"

namespace tarnwick::emulator {
namespace {

constexpr int kToolTimeoutSeconds = 120;

// A build counts only when the tool started, finished in time with exit code 0 and left a
// non-empty file at path. Otherwise image stays empty and log carries the tool's output.
BuildResult ReadImage(const std::filesystem::path& path, const ChildRun& run) {
    BuildResult result;
    result.log = run.output;
    if (run.timedOut) result.log += "\n(timed out)";
    if (!run.started || run.timedOut || run.exitCode != 0 || !std::filesystem::exists(path)) return result;
    const std::string bytes = ReadFileText(path);
    result.image.assign(bytes.begin(), bytes.end());
    result.ok = !result.image.empty();
    return result;
}

// Produces uppercase hex with no leading zeros. The do-while makes 0 give "0", and 0xFF8000 gives
// "FF8000".
std::string Hex(std::uint32_t value) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return text;
}

}  // namespace

// The "NAME<tab>EQU<tab>$HEX" lines of a generated basic.s.
std::map<std::string, std::uint32_t> EquatesIn(const std::string& code) {
    std::map<std::string, std::uint32_t> symbols;
    // Only uppercase hex digits after '$' match, and a name listed twice keeps its last value.
    const std::regex equate(R"((\S+)\tEQU\t\$([0-9A-F]+))");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), equate); it != std::sregex_iterator(); ++it)
        symbols[(*it)[1].str()] = static_cast<std::uint32_t>(std::stoul((*it)[2].str(), nullptr, 16));
    return symbols;
}

std::string AssemblerPath() { return std::string(TARNWICK_BIN_DIR) + "/snasm68k"; }

// Bare CR, bare LF and CRLF all become CRLF without doubling, so "a\nb\r\nc\r" becomes
// "a\r\nb\r\nc\r\n".
std::string WithCrLf(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

BuildResult AssembleProgram(const std::string& driver, const AssembleOptions& options) {
    TemporaryFolder folder("tarnwick-asm");
    std::string runtime = options.runtimeText.empty() ? std::string(RuntimeLibraryText()) : options.runtimeText;
    // NUL bytes are stripped from the runtime text before it is written out as basicasm.cni.
    runtime.erase(std::remove(runtime.begin(), runtime.end(), '\0'), runtime.end());
    WriteFileText(folder.path() / "basicasm.cni", runtime);
    std::string source = "\tinclude\tbasicasm.cni\r\n\r\n";
    source += WithCrLf(driver);
    // The driver's last line is closed before the forever loop. That loop's branch to itself keeps
    // execution from running on into the string and data sections that follow.
    if (!source.ends_with("\r\n")) source += "\r\n";
    source += "forever:\r\n\tbra\tforever\r\n\r\n\r\n\tEVEN\r\n\r\n";
    // The heap start becomes a hex equate placed after the code. Next come basicstr.s, which is
    // written empty, and basicdat.s, which holds __DATASTART: followed by options.data.
    source += "HEAPSTART\tEQU\t$" + Hex(options.heapStart) + "\r\n";
    source += "\tinclude\tbasicstr.s\r\n\tEVEN\r\n\r\n\tinclude\tbasicdat.s\r\n\tEVEN\r\n\r\n";
    source += "__DATA_Pendcode:\r\n";
    // For SegaCD, ds.b pads the code to 262144 bytes counted from __initialize_reset_start. For
    // SegaCDProg, an ORG line with codeOrigin is written to basicorg.asm.
    if (options.symbol == "SegaCD")
        source += "__end_segacd:\r\n\tds.b\t262144-(__end_segacd-__initialize_reset_start)\r\n";
    if (options.symbol == "SegaCDProg") {
        source += "\t__END_CODE_:\r\n";
        WriteFileText(folder.path() / "basicorg.asm", "\tORG\t$" + Hex(options.codeOrigin) + "\r\n");
    }
    source += "\tEND\r\n";
    WriteFileText(folder.path() / "basic.s", source);
    WriteFileText(folder.path() / "basicstr.s", "");
    WriteFileText(folder.path() / "basicdat.s", "__DATASTART:\r\n" + WithCrLf(options.data));
    // The symbol is passed to the assembler with -e, and the image is read from basic.bin in the
    // same folder.
    const ChildRun run = RunChild({AssemblerPath(), "-p", "-dmax", "18", "-e", options.symbol, "basic.s,basic.bin"},
                                  folder.path(), {}, kToolTimeoutSeconds);
    return ReadImage(folder.path() / "basic.bin", run);
}

std::vector<std::string> CodeModeArguments(CodeMode mode) {
    if (mode == CodeMode::Literal) return {"--no-optimize"};
    return {};
}

BuildResult CompileBasicAs(const std::string& basicSource, CodeMode mode) {
    TemporaryFolder folder("tarnwick-basic");
    WriteFileText(folder.path() / "program.twk", WithCrLf(basicSource));
    const std::string tarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";
    // --keep-asm leaves program.s in the folder so its equates can be read into symbols. The
    // settings file path points into the temporary folder.
    std::vector<std::string> argv = {tarnwick, "build", "program.twk", "--target", "cartridge", "--output", "program.bin",
                                     "--keep-asm", "--settings", (folder.path() / "settings.ini").string()};
    for (const std::string& argument : CodeModeArguments(mode)) argv.push_back(argument);
    const ChildRun run = RunChild(argv, folder.path(), {}, kToolTimeoutSeconds);
    BuildResult result = ReadImage(folder.path() / "program.bin", run);
    // Symbols are read even when the build failed, and a missing program.s gives an empty map.
    result.symbols = EquatesIn(ReadFileText(folder.path() / "program.s"));
    return result;
}

BuildResult CompileBasic(const std::string& basicSource) {
    // Both modes compile the same source. A failed literal build fails the whole result and
    // appends its log. The literal image is carried in literalImage so a caller can run both
    // images.
    BuildResult optimised = CompileBasicAs(basicSource, CodeMode::Optimised);
    BuildResult literal = CompileBasicAs(basicSource, CodeMode::Literal);
    if (!literal.ok) {
        optimised.ok = false;
        optimised.log += "\nthe literal build (--no-optimize) failed:\n" + literal.log;
    }
    optimised.literalImage = std::move(literal.image);
    return optimised;
}

BuildResult CompileBasicWith(const std::string& basicSource, const std::vector<std::string>& extraArguments,
                             const std::string& tarnwick) {
    TemporaryFolder folder("tarnwick-basic");
    WriteFileText(folder.path() / "program.twk", WithCrLf(basicSource));
    // An empty tarnwick selects the built binary. Unlike CompileBasicAs, no assembly is kept and
    // symbols stay empty.
    const std::string program = tarnwick.empty() ? std::string(TARNWICK_BIN_DIR) + "/tarnwick" : tarnwick;
    std::vector<std::string> argv = {program, "build", "program.twk", "--target", "cartridge", "--output", "program.bin",
                                     "--settings", (folder.path() / "settings.ini").string()};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    const ChildRun run = RunChild(argv, folder.path(), {}, kToolTimeoutSeconds);
    return ReadImage(folder.path() / "program.bin", run);
}

BuildResult CompileC(const std::vector<std::string>& sourcePaths, const std::string& startupFolder) {
    TemporaryFolder folder("tarnwick-gcc");
    if (!std::filesystem::exists("/usr/bin/m68k-linux-gnu-gcc")) {
        BuildResult missing;
        missing.log = "m68k-linux-gnu-gcc is not installed (Debian package gcc-m68k-linux-gnu)";
        return missing;
    }
    const std::filesystem::path startup = std::filesystem::absolute(startupFolder);
    // The startup folder supplies crt0.s, arith.s, genesis.c and the genesis.ld linker script. Its
    // absolute path lets the compiler run inside the temporary folder. -lgcc comes after the
    // sources so their calls to libgcc helpers resolve.
    std::vector<std::string> argv = {"/usr/bin/m68k-linux-gnu-gcc", "-m68000", "-O2", "-nostdlib", "-Wall", "-Wextra",
                                     "-Wl,--build-id=none", "-I", startup.string(),
                                     "-T", (startup / "genesis.ld").string(),
                                     (startup / "crt0.s").string(), (startup / "arith.s").string(),
                                     (startup / "genesis.c").string()};
    for (const std::string& source : sourcePaths) argv.push_back(std::filesystem::absolute(source).string());
    argv.insert(argv.end(), {"-lgcc", "-o", "program.elf"});
    ChildRun run = RunChild(argv, folder.path(), {}, kToolTimeoutSeconds);
    // ReadImage rejects the nonzero exit code before looking at the path, so the result keeps the
    // compiler's log with ok false.
    if (run.exitCode != 0) return ReadImage(folder.path() / "missing", run);
    const std::string compilerLog = run.output;
    // objcopy turns the ELF into a flat binary, and the compiler's log is placed ahead of
    // objcopy's.
    run = RunChild({"/usr/bin/m68k-linux-gnu-objcopy", "-O", "binary", "program.elf", "program.bin"},
                   folder.path(), {}, kToolTimeoutSeconds);
    BuildResult result = ReadImage(folder.path() / "program.bin", run);
    result.log = compilerLog + result.log;
    return result;
}

BuildResult AssembleWithGnu(const std::string& source) {
    TemporaryFolder folder("tarnwick-gas");
    WriteFileText(folder.path() / "image.s", source);
    ChildRun run = RunChild({"/usr/bin/m68k-linux-gnu-as", "-m68000", "--register-prefix-optional", "image.s", "-o", "image.o"},
                            folder.path(), {}, kToolTimeoutSeconds);
    if (run.exitCode != 0) return ReadImage(folder.path() / "missing", run);
    // -Ttext=0 with binary output puts the first output byte at address 0, matching the source's
    // .org 0 vector table.
    run = RunChild({"/usr/bin/m68k-linux-gnu-ld", "-e", "0", "-Ttext=0", "--oformat", "binary", "image.o", "-o", "image.bin"},
                   folder.path(), {}, kToolTimeoutSeconds);
    return ReadImage(folder.path() / "image.bin", run);
}

}  // namespace tarnwick::emulator
