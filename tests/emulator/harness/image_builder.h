// Building cartridge images for the emulator tests: a BASIC program through the tarnwick command,
// an assembly driver together with the runtime library through the bundled assembler, or a bare
// GNU assembler source (for testing the harness itself without the runtime).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarnwick::emulator {

struct BuildResult {
    bool ok = false;
    std::vector<std::uint8_t> image;
    std::string log;   // the tool's output, for failure messages
    // A BASIC program's image built with --no-optimize (image is the optimised one, as users get
    // it); empty for anything else. The run functions of program_run.h run both and expect the
    // same screen and work RAM.
    std::vector<std::uint8_t> literalImage;
    // A BASIC program's equates ("__INTEGER_score", "HEAPSTART", ...) and their values.
    std::map<std::string, std::uint32_t> symbols;
};

// How the compiler builds a BASIC program: with the optimiser (the default) or the literal text.
enum class CodeMode { Optimised, Literal };

// The tarnwick command's arguments that select the mode (none for the default).
std::vector<std::string> CodeModeArguments(CodeMode mode);

struct AssembleOptions {
    std::string symbol = "SegaCart";        // the target symbol given with -e: SegaCart, SegaCD, SegaCDProg
    std::uint32_t codeOrigin = 0x200000;     // SegaCDProg: the origin written to basicorg.asm
    std::uint32_t heapStart = 0xFF1000;      // HEAPSTART (the compiler puts it after the variables)
    std::string data;                        // lines after __DATASTART:
    std::string runtimeText;                 // basicasm.cni; "" = the built-in runtime library
};

// The bundled assembler (TARNWICK_BIN_DIR/snasm68k).
std::string AssemblerPath();

// Writes basic.s the way the compiler lays it out (include of basicasm.cni, the driver's code
// where generated code goes, the end loop, HEAPSTART, the data area, the target's tail) together
// with basicasm.cni from the built-in runtime text (and basicorg.asm for a CD program), and runs
// "snasm68k -p -dmax 18 -e SYMBOL basic.s,basic.bin".
// Driver lines may end in LF; they are written with CR LF.
BuildResult AssembleProgram(const std::string& driver, const AssembleOptions& options = {});

// Compiles a BASIC source with the tarnwick command for the cartridge target, both ways: the
// optimised image in image, the literal one in literalImage (ok only when both built).
BuildResult CompileBasic(const std::string& basicSource);

// Compiles a BASIC source once with the tarnwick command for the cartridge target; extra
// arguments (a compiler switch, say) follow the usual ones. `tarnwick` names another tarnwick
// program to use than the one built beside the tests ("").
BuildResult CompileBasicWith(const std::string& basicSource, const std::vector<std::string>& extraArguments = {},
                             const std::string& tarnwick = "");

// Compiles C sources with Debian's m68k-linux-gnu-gcc (-m68000 -O2, no C library) together with
// the start-up in startupFolder (crt0.s, arith.s, genesis.c, genesis.h, genesis.ld) into a
// cartridge image.
BuildResult CompileC(const std::vector<std::string>& sourcePaths, const std::string& startupFolder);

// The equates of a generated basic.s ("NAME<tab>EQU<tab>$HEX" lines).
std::map<std::string, std::uint32_t> EquatesIn(const std::string& code);

// Compiles it one way only (literalImage stays empty).
BuildResult CompileBasicAs(const std::string& basicSource, CodeMode mode);

// Assembles a GNU-syntax 68000 source at origin 0 with m68k-linux-gnu-as and -ld.
BuildResult AssembleWithGnu(const std::string& source);

// The same text with every line ending in CR LF.
std::string WithCrLf(const std::string& text);

}  // namespace tarnwick::emulator
