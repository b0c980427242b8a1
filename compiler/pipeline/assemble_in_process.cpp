// The bundled assembler run inside the compiler: the generated text goes to the assembler library
// from memory instead of through files and a process. The run prints what snasm68k prints for the
// same command line and writes the same image, so the user sees no difference but the time.
#include <fstream>

#include "pipeline/assemble.h"
#include "tarnwick/assembler.h"
#include "tarnwick/file_reading.h"
#include "tarnwick/process.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
namespace as = tarnwick::assembler;

std::string Plural(int count) { return count == 1 ? "" : "s"; }

// The closing line of a run, worded as snasm68k words it.
std::string FailedRunLine(const as::AssembleResult& result) {
    return std::string(kAssemblerSource) + ": " + std::to_string(result.errors) + " error" + Plural(result.errors) +
           ", " + std::to_string(result.warnings) + " warning" + Plural(result.warnings) + "; no image written";
}

std::string WrittenRunLine(const as::AssembleResult& result, const std::string& imageName) {
    char origin[32];
    std::snprintf(origin, sizeof origin, "%llX", static_cast<unsigned long long>(result.origin));
    return std::string(kAssemblerSource) + ": " + std::to_string(result.lines) + " lines, " +
           std::to_string(result.passes) + " passes, " + std::to_string(result.image.size()) + " bytes from $" +
           origin + " written to " + imageName + ", " + std::to_string(result.warnings) + " warning" +
           Plural(result.warnings);
}

bool WriteImage(const fs::path& path, const std::vector<std::uint8_t>& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    return static_cast<bool>(out);
}

// A name the generated text includes without a folder is looked for in the work folder, where the
// assembler program runs.
std::optional<std::string> ReadFromWorkFolder(const fs::path& workFolder, const std::string& name) {
    const fs::path path(name);
    std::string text;
    const FileReadOutcome read =
        ReadRegularFile(path.is_absolute() ? path : workFolder / path, as::kMaxSourceFileBytes, text);
    if (read != FileReadOutcome::Read) return std::nullopt;
    return text;
}

as::AssembleOptions OptionsFor(const AssemblyJob& job, const AssemblerSources& sources) {
    as::AssembleOptions options;
    options.sourcePath = kAssemblerSource;
    options.defines.push_back({std::string(RowOf(job.options.OutputTarget).symbol), 1});
    options.maxDepth = kAssemblerDepth;
    for (const auto& [name, text] : sources) options.sources.emplace(name, text);
    const fs::path workFolder = job.workFolder;
    options.readFile = [workFolder](const std::string& name) { return ReadFromWorkFolder(workFolder, name); };
    return options;
}

}  // namespace

CapturedRun AssembleInProcess(const AssemblyJob& job, const AssemblerSources& sources) {
    const as::AssembleResult result = as::Assemble(OptionsFor(job, sources));
    std::string raw;
    for (const auto& diagnostic : result.diagnostics) raw += as::FormatDiagnostic(diagnostic) + "\n";
    CapturedRun run;
    run.started = true;
    const std::string imageName = ImageFileName(job.options.OutputTarget);
    if (!result.ok) {
        raw += FailedRunLine(result) + "\n";
        run.exitCode = 1;
    } else if (!WriteImage(job.workFolder / imageName, result.image)) {
        raw += "Error : cannot write image '" + imageName + "'\n";
        std::error_code error;
        fs::remove(job.workFolder / imageName, error);
        run.exitCode = 1;
    } else {
        raw += WrittenRunLine(result, imageName) + "\n";
        run.exitCode = 0;
    }
    run.output = JoinCapturedLines(raw);
    return run;
}

}  // namespace tarnwick
