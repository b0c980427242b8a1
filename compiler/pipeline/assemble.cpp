// The assembly step: the target's tail, the runtime library file, the assembler run, the check
// of the image, the header patches, the copy beside the source and the final report.
#include "pipeline/assemble.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/symbols.h"
#include "tarnwick/file_reading.h"
#include "tarnwick/output_file.h"
#include "tarnwick/process.h"
#include "tarnwick/runtime_text.h"
#include "tarnwick/settings_keys.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kCaption = "Compile...";
constexpr const char* kAssemblerName = "snasm68k";
// A line of the bundled snasm68k's usage text: our own build of the program carries it.
constexpr std::string_view kBundledAssemblerSignature = "usage: snasm68k [-p]";
constexpr std::size_t kMaxAssemblerProgramBytes = 64u << 20;
// The project's home page, where the assembler comes with every release.
constexpr const char* kAssemblerPage = "https://github.com/tarnwick/tarnwick";

// The temporary sources of a compilation; basic.s is handled apart because it may be kept.
constexpr std::array<const char*, 4> kTemporaryFiles{"basicorg.asm", "basicdat.s", "basicstr.s", "basicasm.cni"};

// Header fields of the images.
constexpr std::uint32_t kCartridgeNameOffset = 0x150;
constexpr std::size_t kCartridgeNameLength = 48;
constexpr std::uint32_t kSramFieldsOffset = 0x1B0;
constexpr std::uint32_t kBootCdNameOffset = 0x120;
constexpr std::size_t kBootCdNameLength = 96;
constexpr double kClusterBytes = 262144;
// The boot CD's security-code slot at the start of the IP (the runtime's cd_security_slot).
constexpr std::uint32_t kSecuritySlotOffset = 0x200;
constexpr std::size_t kSecuritySlotLength = 0x600;
const std::string kNop = "\x4E\x71";

struct SramModeRow {
    const char* mode;
    std::uint8_t type;
    std::uint32_t bytesPerUnit;  // EVEN and ODD use every other byte
};
constexpr std::array<SramModeRow, 3> kSramModes{{{"EVEN", 0xF0, 2}, {"ODD", 0xF8, 2}, {"BOTH", 0xE0, 1}}};

const SramModeRow& SramModeOf(const std::string& mode) {
    for (const auto& row : kSramModes)
        if (mode == row.mode) return row;
    return kSramModes[2];
}

// A file that cannot be written shows up as the assembler's own error about it.
// "" when the whole text reached the file and it closed cleanly, else a message naming the file.
std::string WriteTextFile(const fs::path& file, const std::string& text, std::ios::openmode mode) {
    std::ofstream out(file, std::ios::binary | mode);
    if (out) out << text;
    if (out) out.close();
    if (out) return "";
    return "Cannot write " + file.string() + ": " + std::strerror(errno);
}

std::string AppendText(const fs::path& file, const std::string& text) { return WriteTextFile(file, text, std::ios::app); }

std::string WriteText(const fs::path& file, const std::string& text) { return WriteTextFile(file, text, std::ios::trunc); }

// A generated file that could not be written stops the build as a failed assembly, naming the file.
CapturedRun UnwrittenInput(const std::string& problem) {
    CapturedRun run;
    run.started = true;
    run.exitCode = 1;
    run.output = problem;
    return run;
}

// The target's tail as text: each piece is one line, the text and CR LF.
std::string TailText(const AssemblyJob& job) {
    std::string text;
    for (const auto& line : TargetTailLines(job.options.OutputTarget, job.cdProgramText)) text += line + kCrLf;
    return text;
}

std::string OriginText(const AssemblyJob& job) { return "\tORG\t$" + HexText(job.options.CodeOrigin) + kCrLf; }

std::string RuntimeFileText() {
    std::string text(RuntimeLibraryText());
    std::erase(text, '\0');
    return text;
}

std::vector<std::string> AssemblerCommand(const AssemblyJob& job) {
    const Target target = job.options.OutputTarget;
    std::vector<std::string> command{job.assemblerPath.string(), "-p", "-dmax", std::to_string(kAssemblerDepth), "-e",
                                     std::string(RowOf(target).symbol)};
    if (job.soundDriver) command.insert(command.end(), {"-e", std::string(kSoundDriverSymbol)});
    command.push_back(std::string(kAssemblerSource) + "," + ImageFileName(target));
    return command;
}

// What the bundled assembler reads from memory: the generated files, the tail and the runtime.
AssemblerSources InProcessSources(const AssemblyJob& job) {
    AssemblerSources sources{{kAssemblerSource, job.generated.code + TailText(job)},
                             {"basicstr.s", job.generated.strings},
                             {"basicdat.s", job.generated.data},
                             {"basicasm.cni", RuntimeFileText()}};
    if (job.options.OutputTarget == Target::CDProgram) sources.emplace_back("basicorg.asm", OriginText(job));
    return sources;
}

// What tells a fresh image from one an earlier compilation left behind.
struct StaleImage {
    bool present = false;
    fs::file_time_type writeTime{};
};

// Removes an earlier image so that only a fresh one can count as success.
StaleImage RemoveOldImage(const fs::path& image) {
    std::error_code error;
    StaleImage stale;
    if (!fs::exists(image, error)) return stale;
    if (fs::remove(image, error)) return stale;
    stale.present = true;
    stale.writeTime = fs::last_write_time(image, error);
    return stale;
}

bool FreshImageExists(const fs::path& image, const StaleImage& stale) {
    std::error_code error;
    if (!fs::is_regular_file(image, error)) return false;
    return !stale.present || fs::last_write_time(image, error) != stale.writeTime;
}

void PutBytes(std::fstream& file, std::uint32_t offset, const std::string& bytes) {
    file.seekp(offset);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string BigEndian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string FitField(std::string text, std::size_t length, bool padWithBlanks) {
    if (text.size() > length) text.resize(length);
    if (padWithBlanks) text.resize(length, ' ');
    return text;
}

void PatchCartridge(const ProgramOptions& options, std::fstream& image) {
    PutBytes(image, kCartridgeNameOffset, FitField("Tarnwick" + options.ProgramTitle, kCartridgeNameLength, false));
    if (!options.ExternalSram) return;
    const SramModeRow& mode = SramModeOf(options.SramMode);
    const std::uint32_t end = options.SramAddress + mode.bytesPerUnit * options.SramSize;
    PutBytes(image, kSramFieldsOffset,
             std::string("RA") + char(mode.type) + char(0x20) + BigEndian(options.SramAddress) + BigEndian(end));
}

// The security code, then nop instructions up to the end of the slot: the BIOS runs the code,
// which runs on into the boot program behind the slot.
std::string SecuritySlotBytes(const std::string& code) {
    std::string slot = code;
    while (slot.size() < kSecuritySlotLength) slot += kNop;
    return slot;
}

void PatchBootCd(const ProgramOptions& options, const std::string& securityCode, std::fstream& image) {
    PutBytes(image, kBootCdNameOffset, FitField("Tarnwick" + options.ProgramTitle, kBootCdNameLength, true));
    if (!securityCode.empty()) PutBytes(image, kSecuritySlotOffset, SecuritySlotBytes(securityCode));
}

void PatchHeader(const AssemblyJob& job, const std::string& securityCode, const fs::path& imagePath) {
    const Target target = job.options.OutputTarget;
    if (target == Target::CDProgram) return;
    std::fstream image(imagePath, std::ios::binary | std::ios::in | std::ios::out);
    if (!image) return;
    if (target == Target::Cartridge) PatchCartridge(job.options, image);
    if (target == Target::BootCD) PatchBootCd(job.options, securityCode, image);
}

// The security-code file's bytes; "" and a message when the file cannot serve. Only a regular
// file is opened for reading: a FIFO or device named by mistake never blocks the build.
std::string ReadSecurityCode(const fs::path& path, std::string& problem) {
    std::string bytes;
    const FileReadOutcome read = ReadRegularFile(path, kSecuritySlotLength, bytes);
    if (read == FileReadOutcome::Missing || read == FileReadOutcome::Failed) {
        problem = "Cannot read the security code file " + path.string();
        return "";
    }
    if (read == FileReadOutcome::NotRegular) {
        problem = "The security code file " + path.string() + " " + FileReadProblem(read, kSecuritySlotLength);
        return "";
    }
    if (read == FileReadOutcome::TooLarge || bytes.empty() || bytes.size() % 2 != 0) {
        std::error_code error;
        const std::uintmax_t size = read == FileReadOutcome::TooLarge ? fs::file_size(path, error) : bytes.size();
        problem = "The security code file " + path.string() + " holds" + NumberText(double(size)) +
                  " bytes; a security code is 68000 code of an even number of bytes, at most" +
                  NumberText(double(kSecuritySlotLength)) + ".";
        return "";
    }
    return bytes;
}

}  // namespace

std::string NoSecurityCodeText() {
    return "No security code file is set (setting " + std::string(KeyOf(Setting::SecurityCode).key) +
           ", or --security-code FILE), so the disc's security-code slot is empty." + kCrLf +
           "A Sega CD console, or an emulator running a real Sega CD BIOS, will not boot this image.";
}

namespace {

// The document's path with its extension replaced (or appended when it has none).
fs::path CopyPathFor(const std::string& documentPath, std::string_view extension) {
    return fs::path(documentPath).replace_extension(extension);
}

// True when the path names one of the files the build read.
bool IsInputOfTheBuild(const fs::path& path, const CompileResult& result) {
    std::error_code error;
    for (const auto* files : {&result.includedFiles, &result.inputFiles})
        for (const std::string& input : *files)
            if (fs::equivalent(path, input, error)) return true;
    return false;
}

// Copies the image beside the source; the copy's path, or "" when no copy was made. Never over
// the document, nor any other file the build read (a DATAFILE that carries the image's name).
fs::path CopyBesideSource(const AssemblyJob& job, const fs::path& image, const CompileResult& result) {
    if (!job.binToFolder || job.documentPath.empty()) return {};
    const fs::path copy = CopyPathFor(job.documentPath, RowOf(job.options.OutputTarget).extension);
    std::error_code error;
    if (fs::weakly_canonical(copy, error) == fs::weakly_canonical(job.documentPath, error)) return {};
    if (fs::exists(copy, error) && fs::equivalent(copy, job.documentPath, error)) return {};  // a hard link
    if (IsInputOfTheBuild(copy, result)) return {};
    std::string bytes;
    if (ReadRegularFile(image, SIZE_MAX, bytes) != FileReadOutcome::Read) return {};
    if (!output::Write(output::Resolve(copy.string()), bytes, "tarnwick").empty()) return {};
    return copy;
}

std::string ReportText(const AssemblyJob& job, const std::string& shownPath, std::uintmax_t size) {
    const TargetRow& row = RowOf(job.options.OutputTarget);
    const double seconds = std::round(job.compileSeconds * 100) / 100;
    const std::string amount = job.options.OutputTarget == Target::BootCD
                                   ? NumberText(double(size) / kClusterBytes) + " Clusters"
                                   : NumberText(double(size)) + " bytes";
    return std::string(row.reportHead) + kCrLf + shownPath + " -" + amount + kCrLf + "Compilation Time:" +
           NumberText(seconds) + " Seconds";
}

void ReportFailure(CompileHost& host, const std::string& output) {
    host.ShowMessage(kCaption, std::string("UnSuccessfully Compiled :( !") + kCrLf + "Have a nice day",
                     MessageIcon::Critical);
    host.ShowAssemblerOutput(output);
}

// A cartridge image larger than the cartridge's address space is no success: it is reported and
// removed, so that nothing starts or copies it.
bool CartridgeOverflows(const AssemblyJob& job, const fs::path& image, CompileHost& host) {
    if (job.options.OutputTarget != Target::Cartridge) return false;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(image, error);
    if (error || size <= kCartridgeSpaceBytes) return false;
    fs::remove(image, error);
    host.ShowMessage(kCaption, CartridgeOverflowText(size), MessageIcon::Critical);
    return true;
}

void FinishImage(const AssemblyJob& job, const std::string& securityCode, const fs::path& image, CompileHost& host,
                 CompileResult& result) {
    PatchHeader(job, securityCode, image);
    // The report names the image by its full path: it lives in a work folder, not beside the source.
    std::string shownPath = image.string();
    result.runTarget = image;
    result.imagePath = image;
    const fs::path copy = CopyBesideSource(job, image, result);
    if (!copy.empty()) {
        shownPath = copy.string();
        result.runTarget = copy;
        result.imagePath = copy;
    }
    std::error_code error;
    const auto size = fs::file_size(result.imagePath, error);
    if (job.options.OutputTarget == Target::BootCD && securityCode.empty())
        host.ShowMessage(kCaption, NoSecurityCodeText(), MessageIcon::Information);
    host.ShowMessage(kCaption, ReportText(job, shownPath, error ? 0 : size), MessageIcon::None);
    result.compileSucceeded = RowOf(job.options.OutputTarget).startable;
}

// In-process only basic.s is written, and only when it is kept: the assembler reads from memory.
CapturedRun RunAssembler(const AssemblyJob& job, CompileHost& host, std::optional<std::int64_t>& discProgramBytes) {
    if (!job.inProcess) {
        if (std::string problem = WriteAssemblerInputs(job); !problem.empty()) return UnwrittenInput(problem);
        return RunCaptured(AssemblerCommand(job), job.workFolder, [&host] { host.Yield(); });
    }
    AssemblerSources sources = InProcessSources(job);
    if (job.keepAsm)
        if (std::string problem = WriteText(job.workFolder / kAssemblerSource, sources.front().second); !problem.empty())
            return UnwrittenInput(problem);
    return AssembleInProcess(job, sources, discProgramBytes);
}

// A boot disc whose BASIC program outgrew its cluster fails on the padding line of the tail (the
// assembler echoes that line after its error): the message says what the cluster holds and, when
// the run measured it, how large the program is. "" for any other failure.
std::string DiscClusterOverflowText(const AssemblyJob& job, const std::string& output,
                                    std::optional<std::int64_t> programBytes) {
    if (job.options.OutputTarget != Target::BootCD) return "";
    if (programBytes && *programBytes <= static_cast<std::int64_t>(kClusterBytes)) return "";
    if (!programBytes && output.find("\n\tds.b\t262144-(__end_segacd-__initialize_reset_start)") == std::string::npos &&
        output.find("\nds.b\t262144-(__end_segacd-__initialize_reset_start)") == std::string::npos)
        return "";
    const std::string size = programBytes ? "takes" + NumberText(double(*programBytes)) + " bytes"
                                          : "takes more than 262144 bytes";
    return "The program does not fit on the disc: the disc's program cluster holds 256 KB (262144 bytes), and this "
           "program " + size + "." + kCrLf +
           "Make the program smaller, or move parts of it into CD programs (ADDSCD).";
}

}  // namespace

fs::path ResolveAssemblerPath(const CompileRequest& request) {
    if (!request.assemblerPath.empty()) return request.assemblerPath;
    return ApplicationDirectory() / kAssemblerName;
}

bool AssemblerPresent(const fs::path& assemblerPath) {
    std::error_code error;
    return fs::is_regular_file(assemblerPath, error) && access(assemblerPath.c_str(), X_OK) == 0;
}

bool IsBundledAssembler(const fs::path& assemblerPath) {
    std::error_code error;
    if (!fs::equivalent(assemblerPath, ApplicationDirectory() / kAssemblerName, error)) return false;
    // Another program put in its place (a wrapper, another assembler) is run as the program it is.
    std::string program;
    if (ReadRegularFile(assemblerPath, kMaxAssemblerProgramBytes, program) != FileReadOutcome::Read) return false;
    return program.find(kBundledAssemblerSignature) != std::string::npos;
}

std::string CartridgeOverflowText(std::uintmax_t imageBytes) {
    return "The image exceeds the cartridge space: a cartridge holds 4 MB (" + std::to_string(kCartridgeSpaceBytes) +
           " bytes), and this image takes" + NumberText(double(imageBytes)) + " bytes." + kCrLf +
           "Make the program or its data smaller.";
}

std::string AssemblerMissingText() {
    return std::string("snasm68k.exe needs to be in the application directory") + kCrLf +
           "If you don't have snasm68k, download it at " + kAssemblerPage;
}

void ShowAssemblerMissing(CompileHost& host) {
    host.ShowMessage(kAssemblerMissingCaption, AssemblerMissingText(), MessageIcon::Critical);
}

void DeleteGeneratedFiles(const fs::path& workFolder, bool keepAsm) {
    std::error_code error;
    for (const char* name : kTemporaryFiles) fs::remove(workFolder / name, error);
    if (!keepAsm) fs::remove(workFolder / "basic.s", error);
}

std::vector<std::string> TargetTailLines(Target target, const std::string& cdProgramText) {
    std::vector<std::string> lines{"__DATA_Pendcode:"};
    switch (target) {
        case Target::Cartridge:
            break;
        case Target::BootCD:
            lines.push_back("__end_segacd:");
            lines.push_back("\tds.b\t262144-(__end_segacd-__initialize_reset_start)");
            lines.push_back(cdProgramText);
            break;
        case Target::CDProgram:
            lines.push_back(std::string("\t__END_CODE_:") + kCrLf);
            break;
    }
    lines.push_back("\tEND");
    return lines;
}

std::string WriteRuntimeSources(const AssemblyJob& job) {
    std::string problem = WriteText(job.workFolder / "basicasm.cni", RuntimeFileText());
    if (problem.empty() && job.options.OutputTarget == Target::CDProgram)
        problem = WriteText(job.workFolder / "basicorg.asm", OriginText(job));
    return problem;
}

std::string WriteAssemblerInputs(const AssemblyJob& job) {
    std::string problem = AppendText(job.workFolder / kAssemblerSource, TailText(job));
    return problem.empty() ? WriteRuntimeSources(job) : problem;
}

void AssembleImage(const AssemblyJob& job, CompileHost& host, CompileResult& result) {
    result.compileSucceeded = false;
    if (!AssemblerPresent(job.assemblerPath)) {
        ShowAssemblerMissing(host);
        DeleteGeneratedFiles(job.workFolder, job.keepAsm);
        return;
    }
    const fs::path& work = job.workFolder;
    std::string securityCode;
    if (job.options.OutputTarget == Target::BootCD && !job.securityCodePath.empty()) {
        std::string problem;
        result.inputFiles.push_back(job.securityCodePath.string());
        securityCode = ReadSecurityCode(job.securityCodePath, problem);
        if (securityCode.empty()) {
            host.ShowMessage(kCaption, problem, MessageIcon::Critical);
            DeleteGeneratedFiles(work, job.keepAsm);
            return;
        }
    }
    const fs::path image = work / ImageFileName(job.options.OutputTarget);
    const StaleImage stale = RemoveOldImage(image);
    std::optional<std::int64_t> discProgramBytes;
    const CapturedRun run = RunAssembler(job, host, discProgramBytes);
    result.assemblerOutput = run.started ? run.output : "Could not start " + job.assemblerPath.string();
    result.inputFiles.insert(result.inputFiles.end(), run.filesRead.begin(), run.filesRead.end());
    const bool assembled = run.started && FreshImageExists(image, stale);
    DeleteGeneratedFiles(work, job.keepAsm);
    if (!assembled) {
        const std::string overflow = DiscClusterOverflowText(job, result.assemblerOutput, discProgramBytes);
        if (!overflow.empty()) return host.ShowMessage(kCaption, overflow, MessageIcon::Critical);
        // An error in generated text is the user's error at the line that produced that text.
        if (const auto mapped = MapAssemblerErrorWithNote(result.assemblerOutput, job.lineMap)) {
            result.compileFailed = true;
            result.firstError = mapped->error;
            host.ShowCompileError(mapped->error);
            if (mapped->note) host.ShowDiagnostic(*mapped->note);
            return;
        }
        ReportFailure(host, result.assemblerOutput);
        return;
    }
    if (CartridgeOverflows(job, image, host)) return;
    FinishImage(job, securityCode, image, host, result);
}

}  // namespace tarnwick
