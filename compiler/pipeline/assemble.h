// The assembly step: from the finished basic.s to a checked, patched and reported image.
#pragma once
#include <optional>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/line_map.h"
#include "tarnwick/compiler.h"
#include "tarnwick/process.h"

namespace tarnwick {

// The text of the three generated files, exactly as written (CR LF line ends).
struct GeneratedText {
    std::string code;     // basic.s
    std::string strings;  // basicstr.s
    std::string data;     // basicdat.s
};

// The files the assembler reads besides the user's own: name and text, basic.s first.
using AssemblerSources = std::vector<std::pair<std::string, std::string>>;

// Everything the step needs from the compile state, gathered by the driver.
struct AssemblyJob {
    std::filesystem::path workFolder;
    std::filesystem::path assemblerPath;
    // The bundled assembler is run as a library on the text below instead of as a program on files.
    bool inProcess = false;
    ProgramOptions options;        // target, title, save RAM, code origin
    bool keepAsm = false;          // AsmOutput
    bool binToFolder = false;      // BinToFolder
    std::string documentPath;      // "" for an untitled document
    std::string cdProgramText;     // ADDSCD text for a boot CD's tail
    bool soundDriver = false;      // the runtime's sound driver assembled in (symbol SoundDriver)
    std::filesystem::path securityCodePath;  // boot CD: the user's security-code file ("" = none)
    double compileSeconds = 0;     // start of compilation to end of variable allocation
    LineMap lineMap;               // generated lines back to source lines
    // In-process only: the generated files as held in memory (basic.s without its tail).
    GeneratedText generated;
};

// The assembler's command line: its main source and the nesting depth it allows (-dmax).
inline constexpr const char* kAssemblerSource = "basic.s";
inline constexpr int kAssemblerDepth = 18;
// Defined for programs that play music: the runtime assembles its sound driver only then.
inline constexpr const char* kSoundDriverSymbol = "SoundDriver";

// The assembler program's path: the request's, or snasm68k beside the running program.
std::filesystem::path ResolveAssemblerPath(const CompileRequest& request);
bool AssemblerPresent(const std::filesystem::path& assemblerPath);
// True when the path names the snasm68k that stands beside the running program and that program
// is our own build of it, made from the assembler library linked into the compiler.
bool IsBundledAssembler(const std::filesystem::path& assemblerPath);
// The bundled assembler run in-process on the sources, with the output text snasm68k would print
// for the target's command line; the image is written to the work folder as the program writes it.
CapturedRun AssembleInProcess(const AssemblyJob& job, const AssemblerSources& sources);
// The same, also giving the bytes of a boot disc's BASIC program (the cluster it must fit in)
// when the run got as far as placing it; nothing for other targets.
CapturedRun AssembleInProcess(const AssemblyJob& job, const AssemblerSources& sources,
                              std::optional<std::int64_t>& discProgramBytes);
// The "SNASM68K.EXE?" message box.
void ShowAssemblerMissing(CompileHost& host);
// Appends the target's tail to basic.s (already closed by the driver) and writes basicasm.cni
// and, for a CD program, basicorg.asm: everything the assembler reads besides the driver's files.
// "" when all was written, else a message naming the file that was not.
std::string WriteAssemblerInputs(const AssemblyJob& job);
// The lines that end basic.s for the target (each written as one line).
std::vector<std::string> TargetTailLines(Target target, const std::string& cdProgramText);
// basicasm.cni, and basicorg.asm for a CD program; "" or a message naming the file not written.
std::string WriteRuntimeSources(const AssemblyJob& job);
// Appends the target's tail to basic.s (already closed by the driver), writes basicasm.cni
// (and basicorg.asm), runs the assembler, decides success by the image, cleans up, patches
// the header, copies the image when asked, and shows the report or the failure. In-process the
// text stays in memory and only a kept basic.s is written.
void AssembleImage(const AssemblyJob& job, CompileHost& host, CompileResult& result);
// The note shown once when a boot CD is built without a security code.
std::string NoSecurityCodeText();
// Deletes the generated source files of a compilation that stopped early or was check-only.
void DeleteGeneratedFiles(const std::filesystem::path& workFolder, bool keepAsm);

}  // namespace tarnwick
