// tarnwick: the compiler without a window (build, asm, check, run, image).
#include <cstdio>
#include <system_error>

#include "command_line.h"
#include "console_host.h"
#include "image_command.h"
#include "output_placement.h"
#include "pipeline/driver.h"
#include "tarnwick/emulator.h"
#include "tarnwick/file_reading.h"
#include "tarnwick/manual_entries.h"
#include "tarnwick/output_file.h"
#include "tarnwick/process.h"
#include "tarnwick/settings.h"
#include "work_folder.h"

namespace fs = std::filesystem;
using namespace tarnwick;
using namespace tarnwick::cli;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The generated files that asm writes into its folder (basicorg.asm only for a CD program).
constexpr const char* kEmittedFiles[] = {"basic.s", "basicstr.s", "basicdat.s", "basicasm.cni", "basicorg.asm"};

struct Session {
    Invocation invocation;
    CompileRequest request;
    std::string absoluteSource;
};

int Fail(const std::string& text) {
    std::fprintf(stderr, "tarnwick: %s\n", text.c_str());
    return kExitFailed;
}

// The image the assembler produced in the work folder, whatever target the program chose.
fs::path ProducedImage(const fs::path& work) {
    for (const TargetRow& row : kTargets) {
        std::error_code error;
        const fs::path image = work / ImageFileName(row.target);
        if (fs::is_regular_file(image, error)) return image;
    }
    return {};
}

fs::path OutputPathFor(const Session& session, const fs::path& image) {
    if (!session.invocation.output.empty()) return session.invocation.output;
    return fs::path(session.invocation.source).replace_extension(image.extension());
}

// The files of the run that no output may replace: the source, what it included, every file its
// statements and the assembler read, the settings file.
std::vector<RunInput> InputsOf(const Session& session, const CompileResult& result) {
    std::vector<RunInput> inputs{{session.absoluteSource, "the source file"}};
    for (const std::string& file : result.includedFiles) inputs.push_back({file, "the source file"});
    for (const std::string& file : result.inputFiles) inputs.push_back({file, "read by the build as"});
    inputs.push_back({session.request.settingsPath, "the settings file"});
    return inputs;
}

std::string MarkOf(const Session& session) { return MarkLine(session.invocation.source); }

// basic.s kept beside the image; beside the source when the image goes to a device or FIFO
// (no file is made in /dev for --output /dev/null).
fs::path KeptAsmPathFor(const Session& session, const fs::path& image) {
    if (output::Resolve(image.string()).way == output::Way::InPlace)
        return fs::path(session.invocation.source).replace_extension(".s");
    return fs::path(image).replace_extension(".s");
}

int Build(Session& session, fs::path* written) {
    WorkFolder work;
    if (work.path().empty()) return Fail("cannot create a temporary work folder");
    session.request.workFolder = work.path();
    session.request.overrides.binToFolder = false;  // the command copies the image itself
    ConsoleHost host(session.absoluteSource, session.invocation.source);
    host.HoldReports();
    const CompileResult result = CompileProgram(session.request, host);
    const fs::path image = ProducedImage(work.path());
    if (result.compileFailed || image.empty()) {
        if (!host.failureShown()) Fail("no image was produced");
        return kExitFailed;
    }
    const fs::path output = OutputPathFor(session, image);
    std::vector<Placement> placements{{image, output, true}};
    const fs::path keptAsm = work.path() / "basic.s";
    std::error_code error;
    if (fs::is_regular_file(keptAsm, error)) placements.push_back({keptAsm, KeptAsmPathFor(session, output), false});
    if (std::string problem = CheckPlacements(placements, InputsOf(session, result)); !problem.empty()) return Fail(problem);
    if (std::string problem = PlaceFiles(placements, MarkOf(session)); !problem.empty()) return Fail(problem);
    host.PrintHeldReports(image.string(), output.string());
    std::printf("Wrote %s\n", output.string().c_str());
    if (written != nullptr) *written = output;
    return kExitOk;
}

// The files are made in a private folder and placed into DIR only after a successful compile, so a
// failure leaves DIR as it was.
int EmitAssembly(Session& session) {
    const fs::path folder = session.invocation.emitDir;
    WorkFolder work;
    if (work.path().empty()) return Fail("cannot create a temporary work folder");
    session.request.workFolder = work.path();
    ConsoleHost host(session.absoluteSource, session.invocation.source);
    const CompileResult result =
        CompileProgramCapturing(session.request, host, nullptr, CompileStop::BeforeAssembly);
    if (result.compileFailed) return kExitFailed;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return Fail("cannot create the folder " + folder.string());
    std::vector<Placement> placements;
    for (const char* name : kEmittedFiles)
        if (fs::is_regular_file(work.path() / name, error)) placements.push_back({work.path() / name, folder / name, false});
    if (std::string problem = CheckPlacements(placements, InputsOf(session, result)); !problem.empty()) return Fail(problem);
    if (std::string problem = PlaceFiles(placements, MarkOf(session)); !problem.empty()) return Fail(problem);
    return kExitOk;
}

int Check(Session& session) {
    WorkFolder work;
    if (work.path().empty()) return Fail("cannot create a temporary work folder");
    session.request.workFolder = work.path();
    session.request.checkOnly = true;
    ConsoleHost host(session.absoluteSource, session.invocation.source);
    const CompileResult result =
        CompileProgramCapturing(session.request, host, nullptr, CompileStop::BeforeAssembly);
    if (result.compileFailed) return kExitFailed;
    for (const std::string& line : MemoryReportLines(result)) std::printf("%s\n", line.c_str());
    const MemoryTotals totals = MemoryReportTotals(result);
    std::printf("Used: %lld bytes\nFree: %lld bytes\n", static_cast<long long>(totals.usedBytes),
                static_cast<long long>(totals.freeBytes));
    return kExitOk;
}

// No emulator for the medium: what to install, or which keys of the settings file to set.
int FailWithoutEmulator(const Session& session, ImageMedium medium) {
    const EmulatorKeys& keys = EmulatorKeysOf(medium);
    const char* what = medium == ImageMedium::Disc ? "no disc emulator" : "no emulator";
    return Fail(std::string(what) + " is configured and none is installed. " + EmulatorInstallHint(medium) +
                " Or set keys " + std::string(KeyOf(keys.program).key) + " and " +
                std::string(KeyOf(keys.arguments).key) + " of section " + std::string(KeyOf(keys.program).section) +
                " in " + session.request.settingsPath.string());
}

// The emulator of the settings file, or the first installed preset, started on the image with
// its argument template (the same settings and presets as the IDE's Run Emulator): the cartridge
// pair for cartridges, the disc pair for Sega CD discs.
int Run(Session& session) {
    const EmulatorSetting emulator = ReadEmulatorSetting(session.request.settingsPath, ProgramSearchPath());
    const bool anyEmulator =
        !emulator.program.empty() ||
        !ReadEmulatorSetting(session.request.settingsPath, ProgramSearchPath(), ImageMedium::Disc).program.empty();
    if (!anyEmulator) return FailWithoutEmulator(session, ImageMedium::Cartridge);
    fs::path image;
    const int status = Build(session, &image);
    if (status != kExitOk) return status;
    std::error_code error;
    const fs::path absoluteImage = fs::absolute(image, error);
    const ImageMedium medium = MediumOfImage(image);
    const EmulatorSetting forImage = ReadEmulatorSetting(session.request.settingsPath, ProgramSearchPath(), medium);
    if (forImage.program.empty()) return FailWithoutEmulator(session, medium);
    if (!StartDetached(EmulatorCommand(forImage, absoluteImage.string()), absoluteImage.parent_path()))
        return Fail("cannot start the emulator " + forImage.program + ". " + EmulatorInstallHint(medium));
    return kExitOk;
}

// A settings file that is there but cannot be read (a folder, a FIFO, no permission) is used as
// an empty one, so every key has its default: said once, before the run.
void WarnAboutUnreadableSettings(const fs::path& file) {
    std::string text;
    const FileReadOutcome read = ReadRegularFile(file, kMaxSettingsBytes, text);
    if (read == FileReadOutcome::Read || read == FileReadOutcome::Missing) return;
    std::fprintf(stderr, "%s: warning: the settings file %s; every setting has its default\n", file.c_str(),
                 FileReadProblem(read, kMaxSettingsBytes).c_str());
}

// tarnwick help KEYWORD: the syntax and one-line description of every entry for the word.
int PrintManualEntries(const std::string& topic) {
    const auto entries = FindManualEntries(BuiltInReference(), topic);
    if (entries.empty()) {
        std::fprintf(stderr, "tarnwick: no manual entry for '%s'\n", topic.c_str());
        return kExitFailed;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::printf("%s%s", i > 0 ? "\n" : "", ManualEntrySummaryText(*entries[i]).c_str());
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParseOutcome parsed = ParseCommandLine(arguments);
    if (!parsed.invocation) {
        std::fprintf(stderr, "tarnwick: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return kExitUsage;
    }
    Session session;
    session.invocation = *parsed.invocation;
    if (session.invocation.command == Command::Version) {
        std::printf("tarnwick %s\n", TARNWICK_VERSION);
        return kExitOk;
    }
    if (session.invocation.command == Command::Help) {
        if (!session.invocation.topic.empty()) return PrintManualEntries(session.invocation.topic);
        std::printf("%s", UsageText().c_str());
        return kExitOk;
    }
    if (session.invocation.command == Command::Image) {
        if (session.invocation.imageHelp) return std::printf("%s", ImageUsageText().c_str()) < 0 ? kExitFailed : kExitOk;
        return RunImageCommand(session.invocation);
    }
    std::error_code error;
    session.absoluteSource = fs::absolute(session.invocation.source, error).lexically_normal().string();
    std::string text;
    const FileReadOutcome read = ReadRegularFile(session.invocation.source, kMaxSourceBytes, text);
    if (read != FileReadOutcome::Read) {
        const std::string reason = read == FileReadOutcome::Missing ? "" : ": it " + FileReadProblem(read, kMaxSourceBytes);
        std::fprintf(stderr, "%s: error: cannot read the source file%s\n", session.invocation.source.c_str(), reason.c_str());
        return kExitFailed;
    }
    CompileRequest& request = session.request;
    request.documentText = std::move(text);
    request.fileName = session.absoluteSource;
    request.uniqueFileName = true;
    request.settingsPath = session.invocation.settings.empty() ? DefaultSettingsPath() : fs::path(session.invocation.settings);
    request.overrides = session.invocation.overrides;
    WarnAboutUnreadableSettings(request.settingsPath);

    switch (session.invocation.command) {
        case Command::Build: return Build(session, nullptr);
        case Command::Asm: return EmitAssembly(session);
        case Command::Check: return Check(session);
        case Command::Run: return Run(session);
        case Command::Image:
        case Command::Help:
        case Command::Version: break;
    }
    return kExitOk;
}
