// tarnwick: the compiler without a window (build, asm, check, run).
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "command_line.h"
#include "console_host.h"
#include "pipeline/driver.h"
#include "tarnwick/emulator.h"
#include "tarnwick/manual_entries.h"
#include "tarnwick/process.h"
#include "tarnwick/settings.h"

namespace fs = std::filesystem;
using namespace tarnwick;
using namespace tarnwick::cli;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A private work folder that is removed with everything in it when the command ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "tarnwick-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool ReadSource(const std::string& source, std::string& text) {
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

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
    for (const char* name : {"basic.bin", "basic.iso", "basic.scd"}) {
        std::error_code error;
        if (fs::is_regular_file(work / name, error)) return work / name;
    }
    return {};
}

fs::path OutputPathFor(const Session& session, const fs::path& image) {
    if (!session.invocation.output.empty()) return session.invocation.output;
    return fs::path(session.invocation.source).replace_extension(image.extension());
}

int Build(Session& session, fs::path* written) {
    TemporaryFolder work;
    if (work.path().empty()) return Fail("cannot create a temporary work folder");
    session.request.workFolder = work.path();
    session.request.overrides.binToFolder = false;  // the command copies the image itself
    ConsoleHost host(session.absoluteSource, session.invocation.source);
    const CompileResult result = CompileProgram(session.request, host);
    const fs::path image = ProducedImage(work.path());
    if (result.compileFailed || image.empty()) {
        if (!host.failureShown()) Fail("no image was produced");
        return kExitFailed;
    }
    const fs::path output = OutputPathFor(session, image);
    std::error_code error;
    if (fs::exists(output, error) && fs::equivalent(output, session.absoluteSource, error))
        return Fail("the output would replace the source file " + output.string());
    if (!fs::copy_file(image, output, fs::copy_options::overwrite_existing, error))
        return Fail("cannot write " + output.string() + ": " + error.message());
    const fs::path keptAsm = work.path() / "basic.s";
    if (fs::is_regular_file(keptAsm, error))
        fs::copy_file(keptAsm, fs::path(output).replace_extension(".s"), fs::copy_options::overwrite_existing, error);
    std::printf("Wrote %s\n", output.string().c_str());
    if (written != nullptr) *written = output;
    return kExitOk;
}

int EmitAssembly(Session& session) {
    const fs::path folder = session.invocation.emitDir;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return Fail("cannot create the folder " + folder.string());
    session.request.workFolder = folder;
    ConsoleHost host(session.absoluteSource, session.invocation.source);
    const CompileResult result =
        CompileProgramCapturing(session.request, host, nullptr, CompileStop::BeforeAssembly);
    return result.compileFailed ? kExitFailed : kExitOk;
}

int Check(Session& session) {
    TemporaryFolder work;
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

// The emulator of the settings file, or the first installed preset, started on the image with
// its argument template (the same setting and presets as the IDE's Run Emulator).
int Run(Session& session) {
    const EmulatorSetting emulator = ReadEmulatorSetting(session.request.settingsPath, ProgramSearchPath());
    if (emulator.program.empty())
        return Fail("no emulator is configured and none is installed. " + EmulatorInstallHint() +
                    " Or set keys Emulator and EmulatorArguments of section Paths in " +
                    session.request.settingsPath.string());
    fs::path image;
    const int status = Build(session, &image);
    if (status != kExitOk) return status;
    std::error_code error;
    const fs::path absoluteImage = fs::absolute(image, error);
    if (!StartDetached(EmulatorCommand(emulator, absoluteImage.string()), absoluteImage.parent_path()))
        return Fail("cannot start the emulator " + emulator.program + ". " + EmulatorInstallHint());
    return kExitOk;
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
        std::fprintf(stderr, "tarnwick: %s\n\n%s", parsed.error.c_str(), UsageText());
        return kExitUsage;
    }
    Session session;
    session.invocation = *parsed.invocation;
    if (session.invocation.command == Command::Help) {
        if (!session.invocation.topic.empty()) return PrintManualEntries(session.invocation.topic);
        std::printf("%s", UsageText());
        return kExitOk;
    }
    std::error_code error;
    session.absoluteSource = fs::absolute(session.invocation.source, error).lexically_normal().string();
    std::string text;
    if (!ReadSource(session.invocation.source, text)) {
        std::fprintf(stderr, "%s: error: cannot read the source file\n", session.invocation.source.c_str());
        return kExitFailed;
    }
    CompileRequest& request = session.request;
    request.documentText = std::move(text);
    request.fileName = session.absoluteSource;
    request.uniqueFileName = true;
    request.settingsPath = session.invocation.settings.empty() ? DefaultSettingsPath() : fs::path(session.invocation.settings);
    request.overrides = session.invocation.overrides;

    switch (session.invocation.command) {
        case Command::Build: return Build(session, nullptr);
        case Command::Asm: return EmitAssembly(session);
        case Command::Check: return Check(session);
        case Command::Run: return Run(session);
        case Command::Help: break;
    }
    return kExitOk;
}
