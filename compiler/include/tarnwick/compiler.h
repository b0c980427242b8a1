// Public face of the compiler library: one compilation from a document's text to an image.
// The caller (IDE or command line) fills a CompileRequest and implements CompileHost.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tarnwick/targets.h"

namespace tarnwick {

// How the program is built and placed: the target from the settings or the command line, then
// what OPTION statements change. Travels whole into the assembly step and the compile result.
struct ProgramOptions {
    Target OutputTarget = Target::Cartridge;
    bool IgnoreScd = false;                 // the Sega CD statements compile to nothing
    std::string ProgramTitle = " Game";     // the header names the image "Tarnwick" + this
    std::string StringSize = "128";         // bytes of a string variable, as OPTION STRINGSIZE wrote it
    std::uint32_t VariableBase = 0xFF002A;  // the first variable's address in work RAM
    std::uint32_t CodeOrigin = 0x200000;    // a CD program's origin (OPTION REORGCODE)
    bool ExternalSram = false;              // OPTION EXTERNALSRAM: the header announces save RAM
    std::uint32_t SramAddress = 0x200000;
    std::uint32_t SramSize = 16384;
    std::string SramMode = "BOTH";          // EVEN, ODD or BOTH
    bool VarCaseOff = false;                // OPTION VARCASEOFF (names stay case-sensitive all the same)
};

// Values that replace what the settings file says (command-line flags).
struct OptionOverrides {
    std::optional<Target> target;
    std::optional<bool> labelCheck;   // true: run the label pre-pass
    std::optional<bool> ignoreScd;
    std::optional<bool> keepAsm;      // keep basic.s after assembling
    std::optional<bool> binToFolder;  // copy the image next to the source
    std::optional<std::string> securityCode;  // a boot CD's security-code file ("": none)
    std::optional<bool> optimize;     // true: optimise the generated code whatever the settings say
};

struct CompileRequest {
    std::string documentText;            // the editor text (CR LF, LF or CR line ends)
    std::string fileName;                // the document's path; may be empty for an untitled one
    bool uniqueFileName = false;         // the document has a file name of its own
    bool checkOnly = false;              // compile without assembling; keep the tables
    std::filesystem::path workFolder;    // basic.s, basicstr.s, basicdat.s, basicasm.cni, image
    std::filesystem::path settingsPath;  // settings.ini
    std::filesystem::path assemblerPath; // empty: snasm68k beside the running program
    std::filesystem::path libraryFolder; // empty: "slibrary" beside the program or in the user's data folder
    OptionOverrides overrides;
    // false: the generated text is exactly the literal translation of each statement (the
    // settings key and overrides.optimize are not consulted); true: the optimiser runs unless
    // the settings or the overrides turn it off.
    bool optimize = true;
};

enum class MessageIcon { None, Critical, Exclamation, Information };

// One compile error as the user sees it.
struct CompileError {
    std::string sourceFile;   // the main document's path, or the included file's path
    int line = 0;             // 1-based line in that file
    std::string message;      // the message text alone, e.g. "Data types don't match!"
    std::string boxText;      // the whole "ERROR:" ... text of the message box (CR LF inside)
};

// A note or a warning: the compilation goes on. A note explains the error or warning before it.
enum class DiagnosticKind { Note, Warning };
struct CompileDiagnostic {
    DiagnosticKind kind = DiagnosticKind::Note;
    std::string sourceFile;   // as CompileError::sourceFile
    int line = 0;
    std::string message;
};

// What the compiler needs from the program that runs it.
class CompileHost {
public:
    virtual ~CompileHost() = default;
    // The "Compile Error" message box; the compilation stops after it.
    virtual void ShowCompileError(const CompileError& error) = 0;
    // Any other message box of the compiler: reports, "SNASM68K.EXE?", "UnSuccessfully Compiled".
    virtual void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
    // The position box / status line text ("Compiling Line 20").
    virtual void SetStatus(const std::string& /*text*/) {}
    // Called once per source line and while waiting for the assembler.
    virtual void Yield() {}
    // The assembler's captured console output (the assembler-output window).
    virtual void ShowAssemblerOutput(const std::string& /*text*/) {}
    // A note or warning (gcc's "FILE:LINE: note: ..." / "warning: ...").
    virtual void ShowDiagnostic(const CompileDiagnostic& /*diagnostic*/) {}
    // Asked after each Yield and before the assembly step, possibly from another thread than the
    // caller's: true ends the compilation there, with nothing reported and no image
    // (CompileResult::cancelled).
    virtual bool StopRequested() { return false; }
};

// What a compilation leaves behind for its caller and the tool windows.
struct CompileResult {
    bool compileFailed = false;     // a compile error was reported
    CompileError firstError;        // the error that stopped the compilation (when compileFailed)
    bool compileSucceeded = false;  // an image exists and may be started
    bool cancelled = false;         // the host asked to stop (StopRequested) before the end
    std::filesystem::path runTarget;      // full path of the image to start
    std::filesystem::path imagePath;      // the produced image (also set for a CD program)
    std::string assemblerOutput;
    // Tables read by the memory report and the CD program list.
    std::vector<std::string> variableNames;   // index 0 is the placeholder ""
    std::vector<std::int32_t> variableSizes;  // parallel to variableNames
    std::uint32_t heapStart = 0;
    ProgramOptions options;                   // the target, placement and save RAM as compiled
    std::vector<std::string> cdProgramFiles;  // index 0 is the placeholder ""
    std::vector<std::string> includedFiles;   // source files read by INCLUDE, so outputs can avoid them
    // Every other file the build reads: those DATAFILE, INCASM, LIBRARY and ADDSCD name, the
    // security code, what the bundled assembler read.
    std::vector<std::string> inputFiles;
};

CompileResult CompileProgram(const CompileRequest& request, CompileHost& host);

// The lines of the memory window for a check-only compilation's result, in table order.
std::vector<std::string> MemoryReportLines(const CompileResult& result);

// Work RAM used (from the start of work RAM at $FF0000 to the end of the variables) and free.
struct MemoryTotals {
    std::int64_t usedBytes = 0;
    std::int64_t freeBytes = 0;
};
MemoryTotals MemoryReportTotals(const CompileResult& result);

// What a cartridge's address space holds: a larger image cannot be played from a cartridge.
inline constexpr std::uintmax_t kCartridgeSpaceBytes = 4 * 1024 * 1024;
// The failure message of a cartridge image of `imageBytes` that exceeds kCartridgeSpaceBytes.
std::string CartridgeOverflowText(std::uintmax_t imageBytes);

// The message box shown when the assembler is not beside the program (the compiler's and the IDE's).
inline constexpr const char* kAssemblerMissingCaption = "SNASM68K.EXE?";
std::string AssemblerMissingText();

// The folder of the running executable ("the application directory").
std::filesystem::path ApplicationDirectory();

}  // namespace tarnwick
