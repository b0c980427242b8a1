// tarnwick image: converts the picture, reports what the converter found at its pixels, and puts
// the BASIC text or the binary parts in place without replacing the picture or a file that is
// not ours to replace.
#include "image_command.h"

#include <cstdio>
#include <fstream>

#include "output_placement.h"
#include "work_folder.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

int Fail(const std::string& text) {
    std::fprintf(stderr, "tarnwick: %s\n", text.c_str());
    return kExitFailed;
}

bool WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One produced file and where it goes.
struct Part {
    std::string suffix;  // "" for the BASIC text (it goes to --output itself)
    std::string bytes;
};

std::vector<Part> PartsOf(const ImageInvocation& image, const image::Conversion& conversion, const std::string& source) {
    if (!image.binary) {
        const std::string label = image.label.empty() ? image::LabelFromFileName(source) : image.label;
        const image::BasicLabels labels{label, label + "_palette", conversion.options.map ? label + "_map" : ""};
        return {{"", image::BasicSource(conversion, labels, fs::path(source).filename().string())}};
    }
    std::vector<Part> parts{{"-tiles.bin", Text(image::TileBytes(conversion))},
                            {"-palette.bin", Text(image::PaletteBytes(conversion))}};
    if (conversion.options.map) parts.push_back({"-map.bin", Text(image::MapBytes(conversion))});
    return parts;
}

// The binary files' common start: --output, else the picture's path without its extension.
std::string PrefixOf(const Invocation& invocation) {
    if (!invocation.output.empty()) return invocation.output;
    return fs::path(invocation.source).replace_extension().string();
}

// Without --output the binary files are new ones: a file already there is left alone (a binary
// file carries no mark that would show an earlier run wrote it).
std::string RefuseExisting(const std::vector<Placement>& placements) {
    for (const Placement& placement : placements) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(placement.to, error)))
            return placement.to.string() + " is there already; name the files with --output to replace them";
    }
    return "";
}

int PlaceParts(const Invocation& invocation, const std::vector<Part>& parts) {
    WorkFolder work;
    if (work.path().empty()) return Fail("cannot create a temporary work folder");
    std::vector<Placement> placements;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const fs::path made = work.path() / ("part" + std::to_string(i));
        if (!WriteBytes(made, parts[i].bytes)) return Fail("cannot write " + made.string());
        const std::string to = invocation.image.binary ? PrefixOf(invocation) + parts[i].suffix : invocation.output;
        placements.push_back({made, to, true});
    }
    if (invocation.image.binary && invocation.output.empty())
        if (std::string problem = RefuseExisting(placements); !problem.empty()) return Fail(problem);
    std::error_code error;
    const std::vector<RunInput> inputs{{fs::absolute(invocation.source, error), "the picture"}};
    if (std::string problem = CheckPlacements(placements, inputs); !problem.empty()) return Fail(problem);
    if (std::string problem = PlaceFiles(placements, ""); !problem.empty()) return Fail(problem);
    for (const Placement& placement : placements) std::printf("Wrote %s\n", placement.to.string().c_str());
    return kExitOk;
}

}  // namespace

int RunImageCommand(const Invocation& invocation) {
    const image::Conversion conversion = image::ConvertPngFile(invocation.source, invocation.image.options);
    for (const image::Diagnostic& diagnostic : conversion.diagnostics)
        std::fprintf(stderr, "%s\n", image::DiagnosticText(invocation.source, diagnostic).c_str());
    if (conversion.Failed()) return kExitFailed;
    const std::vector<Part> parts = PartsOf(invocation.image, conversion, invocation.source);
    if (!invocation.image.binary && invocation.output.empty()) {
        std::fwrite(parts[0].bytes.data(), 1, parts[0].bytes.size(), stdout);
        return kExitOk;
    }
    return PlaceParts(invocation, parts);
}

}  // namespace tarnwick::cli
