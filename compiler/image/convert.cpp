// The converter's entry points: options checked, the picture's size checked, colours analysed,
// tiles laid out.
#include "tarnwick/file_reading.h"
#include "image/image_internal.h"

namespace tarnwick::image {
namespace {

// PNG files larger than this are refused before decoding.
constexpr std::size_t kMaxPngBytes = 64u << 20;

// Formats the size for messages; for example, 100 and 64 give "100 x 64".
std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// False after an error: the size must be whole tiles, and whole sprites in sprite order.
bool CheckSize(const Picture& picture, const ConvertOptions& options, Findings& findings) {
    if (picture.width % 8 != 0 || picture.height % 8 != 0) {
        // The finding points at the first partial tile. A 100 x 64 picture gives x 96, y 0; a 64 x
        // 100 picture gives x 0, y 96. When both sides are off, only the width's column is used,
        // though the message gives both sizes.
        const int x = picture.width % 8 != 0 ? picture.width - picture.width % 8 : 0;
        const int y = picture.width % 8 != 0 ? 0 : picture.height - picture.height % 8;
        findings.Error(x, y, "the picture is " + Size(picture.width, picture.height) +
                                 " pixels; its width and height must be multiples of 8");
        return false;
    }
    // ConvertPicture calls CheckOptions first, so a zero spriteWidth here means no sprite order,
    // and a nonzero one comes with a spriteHeight of 1 to 4.
    if (options.spriteWidth == 0) return true;
    const int spriteWidth = options.spriteWidth * 8;
    const int spriteHeight = options.spriteHeight * 8;
    if (picture.width % spriteWidth == 0 && picture.height % spriteHeight == 0) return true;
    // Same position rule in whole sprites: a 40-pixel-wide picture cut into 2-tile (16-pixel)
    // sprites gives x 32.
    const int x = picture.width % spriteWidth != 0 ? picture.width - picture.width % spriteWidth : 0;
    const int y = picture.width % spriteWidth != 0 ? 0 : picture.height - picture.height % spriteHeight;
    findings.Error(x, y, "the picture is " + Size(picture.width, picture.height) + " pixels, not a whole number of " +
                             Size(spriteWidth, spriteHeight) + " sprites");
    return false;
}

}  // namespace

// Warnings alone never fail a conversion. Findings::Finish marks its "more problems not shown"
// line as an Error whenever an error was counted, so errors cut from the list still make this
// true.
bool Conversion::Failed() const {
    for (const Diagnostic& diagnostic : diagnostics)
        if (diagnostic.severity == Severity::Error) return true;
    return false;
}

// Returns the first problem found, or an empty string when the options are usable. A sprite is any
// nonzero dimension, so a width of 2 with a height of 0 is refused.
std::string CheckOptions(const ConvertOptions& options) {
    const bool sprite = options.spriteWidth != 0 || options.spriteHeight != 0;
    if (sprite && (options.spriteWidth < 1 || options.spriteWidth > 4 || options.spriteHeight < 1 || options.spriteHeight > 4))
        return "a sprite is 1 to 4 tiles wide and 1 to 4 tiles high";
    if (sprite && options.map) return "a sprite's tiles are stored in sprite order, without a map";
    if (options.foldFlips && !options.map) return "folding flipped tiles needs a map";
    if (options.priority && !options.map) return "the priority bit belongs to a map";
    if (options.firstPalette < 0 || options.firstPalette >= kPaletteCount) return "the palette is 0 to 3";
    if (options.firstPattern < 0 || options.firstPattern >= kVramPatterns)
        return "the first pattern is 0 to " + std::to_string(kVramPatterns - 1);
    return "";
}

Conversion ConvertPicture(const Picture& picture, const ConvertOptions& options) {
    Conversion conversion;
    conversion.options = options;
    Findings findings(conversion.diagnostics);
    if (const std::string problem = CheckOptions(options); !problem.empty()) {
        findings.Error(-1, -1, problem);
        return conversion;
    }
    if (!CheckSize(picture, options, findings)) return conversion;
    const std::vector<TileCut> cuts = AnalyseTiles(picture, conversion.palettes, findings);
    // The palette-fit check below still runs when layout is skipped, because AnalyseTiles has
    // already filled conversion.palettes.
    if (!findings.Failed()) LayOutTiles(picture, cuts, conversion, findings);
    if (conversion.palettes.size() + options.firstPalette > kPaletteCount)
        findings.Error(-1, -1, "the picture's " + std::to_string(conversion.palettes.size()) +
                                   " palettes do not fit from palette " + std::to_string(options.firstPalette));
    // Called last, so the summary of left-out findings follows all the others.
    findings.Finish();
    return conversion;
}

// Read and decode failures return a Conversion holding one Error with no pixel position; a file
// over 64 MiB is refused before decoding.
Conversion ConvertPngFile(const std::filesystem::path& file, const ConvertOptions& options) {
    std::string text;
    const FileReadOutcome read = ReadRegularFile(file, kMaxPngBytes, text);
    Conversion failed;
    failed.options = options;
    if (read != FileReadOutcome::Read) {
        failed.diagnostics.push_back({Severity::Error, -1, -1, "cannot read the picture: it " + FileReadProblem(read, kMaxPngBytes)});
        return failed;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    Picture picture;
    std::string error;
    if (!DecodePng(bytes, picture, error)) {
        failed.diagnostics.push_back({Severity::Error, -1, -1, error});
        return failed;
    }
    return ConvertPicture(picture, options);
}

// For example, "a.png: pixel 96,0: error: …"; a finding at x -1 (options, palette fit, summary)
// leaves out the pixel part.
std::string DiagnosticText(const std::string& file, const Diagnostic& diagnostic) {
    std::string text = file + ": ";
    if (diagnostic.x >= 0) text += "pixel " + std::to_string(diagnostic.x) + "," + std::to_string(diagnostic.y) + ": ";
    text += diagnostic.severity == Severity::Error ? "error: " : "warning: ";
    return text + diagnostic.message;
}

}  // namespace tarnwick::image
