// The bundled assembler run inside the compiler: the generated text goes to the assembler library
// from memory instead of through files and a process. The run prints what snasm68k prints for the
// same command line and writes the same image, so the user sees no difference but the time.
#include <fstream>

#include "pipeline/assemble.h"
#include "tarnwick/assembler.h"
#include "tarnwick/process.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
namespace as = tarnwick::assembler;

bool WriteImage(const fs::path& path, const std::vector<std::uint8_t>& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    return static_cast<bool>(out);
}

as::AssembleOptions OptionsFor(const AssemblyJob& job, const AssemblerSources& sources) {
    as::AssembleOptions options;
    options.sourcePath = kAssemblerSource;
    options.defines.push_back({std::string(RowOf(job.options.OutputTarget).symbol), 1});
    if (job.soundDriver) options.defines.push_back({kSoundDriverSymbol, 1});
    options.maxDepth = kAssemblerDepth;
    for (const auto& [name, text] : sources) options.sources.emplace(name, text);
    // Names the generated text includes without a folder are read from the work folder, where
    // the assembler program would run.
    options.baseFolder = job.workFolder.string();
    return options;
}

// The program cluster runs from the program's first byte to the label after its last one.
std::optional<std::int64_t> DiscProgramBytes(const as::AssembleResult& result) {
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    for (const as::SymbolValue& symbol : result.symbols) {
        if (symbol.name == "__initialize_reset_start") start = symbol.value;
        if (symbol.name == "__end_segacd") end = symbol.value;
    }
    if (!start || !end) return std::nullopt;
    return *end - *start;
}

}  // namespace

CapturedRun AssembleInProcess(const AssemblyJob& job, const AssemblerSources& sources) {
    std::optional<std::int64_t> discProgramBytes;
    return AssembleInProcess(job, sources, discProgramBytes);
}

CapturedRun AssembleInProcess(const AssemblyJob& job, const AssemblerSources& sources,
                              std::optional<std::int64_t>& discProgramBytes) {
    const as::AssembleResult result = as::Assemble(OptionsFor(job, sources));
    if (job.options.OutputTarget == Target::BootCD) discProgramBytes = DiscProgramBytes(result);
    std::string raw;
    for (const auto& diagnostic : result.diagnostics) raw += as::FormatDiagnostic(diagnostic) + "\n";
    CapturedRun run;
    run.started = true;
    run.filesRead = result.filesRead;
    const std::string imageName = ImageFileName(job.options.OutputTarget);
    if (!result.ok) {
        raw += as::FormatFailedSummary(result, kAssemblerSource) + "\n";
        run.exitCode = 1;
    } else if (!WriteImage(job.workFolder / imageName, result.image)) {
        raw += "Error : cannot write image '" + imageName + "'\n";
        std::error_code error;
        fs::remove(job.workFolder / imageName, error);
        run.exitCode = 1;
    } else {
        raw += as::FormatWrittenSummary(result, kAssemblerSource, imageName) + "\n";
        run.exitCode = 0;
    }
    run.output = JoinCapturedLines(raw);
    return run;
}

}  // namespace tarnwick
