// The assembly step: from the finished basic.s to a checked, patched and reported image.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pipeline/line_map.h"
#include "tarnwick/compiler.h"

namespace tarnwick {

// Everything the step needs from the compile state, gathered by the driver.
struct AssemblyJob {
    std::filesystem::path workFolder;
    std::filesystem::path assemblerPath;
    Target target = Target::Cartridge;
    bool keepAsm = false;          // AsmOutput
    bool binToFolder = false;      // BinToFolder
    std::string documentPath;      // "" for an untitled document
    std::string programTitle = " Game";
    bool externalSram = false;
    std::uint32_t sramAddress = 0x200000;
    std::uint32_t sramSize = 16384;
    std::string sramMode = "BOTH";
    std::uint32_t codeOrigin = 0x200000;
    std::string cdProgramText;     // ADDSCD text for a boot CD's tail
    std::filesystem::path securityCodePath;  // boot CD: the user's security-code file ("" = none)
    double compileSeconds = 0;     // start of compilation to end of variable allocation
    LineMap lineMap;               // generated lines back to source lines
};

// The assembler program's path: the request's, or snasm68k beside the running program.
std::filesystem::path ResolveAssemblerPath(const CompileRequest& request);
bool AssemblerPresent(const std::filesystem::path& assemblerPath);
// The "SNASM68K.EXE?" message box.
void ShowAssemblerMissing(CompileHost& host);
// Appends the target's tail to basic.s (already closed by the driver) and writes basicasm.cni
// and, for a CD program, basicorg.asm: everything the assembler reads besides the driver's files.
void WriteAssemblerInputs(const AssemblyJob& job);
// The lines that end basic.s for the target (each written as one line).
std::vector<std::string> TargetTailLines(Target target, const std::string& cdProgramText);
// basicasm.cni, and basicorg.asm for a CD program.
void WriteRuntimeSources(const AssemblyJob& job);
// Appends the target's tail to basic.s (already closed by the driver), writes basicasm.cni
// (and basicorg.asm), runs the assembler, decides success by the image, cleans up, patches
// the header, copies the image when asked, and shows the report or the failure.
void AssembleImage(const AssemblyJob& job, CompileHost& host, CompileResult& result);
// The note shown once when a boot CD is built without a security code.
std::string NoSecurityCodeText();
// Deletes the generated source files of a compilation that stopped early or was check-only.
void DeleteGeneratedFiles(const std::filesystem::path& workFolder, bool keepAsm);

}  // namespace tarnwick
