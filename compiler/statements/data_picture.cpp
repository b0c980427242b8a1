// DATAFILE picture.png ⟨, PALETTE label⟩ ⟨, MAP label⟩ ⟨, SPRITE WxH⟩ ⟨, FOLDFLIPS⟩ ⟨, PRIORITY⟩
// ⟨, INK palette⟩ ⟨, FIRST pattern⟩: the picture through the shared converter, its tiles under the
// label of the line before, its colours and map under the labels the statement names. The
// normaliser drops the blanks, so "PALETTE heroColours" arrives as "PALETTEheroColours".
#include "statements/data_picture.h"

#include <array>
#include <charconv>
#include <optional>

#include "core/symbols.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"
#include "tarnwick/image_convert.h"

namespace tarnwick {
namespace {

enum class PictureWord { PaletteLabel, MapLabel, Sprite, FoldFlips, Priority, Ink, First };

struct PictureOption {
    std::string_view keyword;
    PictureWord word;
    bool takesValue;
};

// Options are matched by prefix against the upper-cased argument, in table order; takesValue says
// whether text must follow the keyword, so "MAPtiles" gives MapLabel with value "tiles" and
// "FOLDFLIPS" alone gives FoldFlips with "".
constexpr std::array<PictureOption, 7> kPictureOptions{{
    {"PALETTE", PictureWord::PaletteLabel, true},
    {"MAP", PictureWord::MapLabel, true},
    {"SPRITE", PictureWord::Sprite, true},
    {"FOLDFLIPS", PictureWord::FoldFlips, false},
    {"PRIORITY", PictureWord::Priority, false},
    {"INK", PictureWord::Ink, true},
    {"FIRST", PictureWord::First, true},
}};

// The converter's options plus the two label names; a label stays empty unless PALETTE or MAP
// names it.
struct PictureRequest {
    image::ConvertOptions options;
    std::string paletteLabel;
    std::string mapLabel;
};

// The option an argument spells and its value ("" for a flag); std::nullopt when it spells none.
std::optional<std::pair<PictureWord, std::string>> SplitOption(const std::string& argument) {
    const std::string upper = ToUpper(argument);
    for (const PictureOption& option : kPictureOptions) {
        if (!StartsWith(upper, option.keyword)) continue;
        // The value comes from the argument as written rather than the upper-cased copy, so a
        // label keeps its case: "PALETTEheroColours" yields "heroColours".
        const std::string value = argument.substr(option.keyword.size());
        // A flag followed by text, or a valued keyword with nothing after it, is passed over and
        // later keywords are tried; "PRIORITYx" matches no row and gives std::nullopt.
        if (option.takesValue != !value.empty()) continue;
        return std::make_pair(option.word, value);
    }
    return std::nullopt;
}

bool ParseNumber(const std::string& text, int& number) {
    // The whole text must be consumed and fit an int: "" fails, "16 " fails, "+4" fails since
    // from_chars takes only a minus sign.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseSprite(const std::string& text, image::ConvertOptions& options) {
    // Splits at the first x or X: "16x32" sets width 16 and height 32; "16" or "x32" fails.
    const std::size_t x = text.find_first_of("xX");
    return x != std::string::npos && ParseNumber(text.substr(0, x), options.spriteWidth) &&
           ParseNumber(text.substr(x + 1), options.spriteHeight);
}

// Stores one option; false when its value is wrong.
bool ApplyOption(PictureWord word, const std::string& value, PictureRequest& request) {
    image::ConvertOptions& options = request.options;
    switch (word) {
        case PictureWord::PaletteLabel: request.paletteLabel = value; return true;
        // MAP also asks the converter for a map, while PALETTE only records its label.
        case PictureWord::MapLabel: request.mapLabel = value; options.map = true; return true;
        case PictureWord::Sprite: return ParseSprite(value, options);
        case PictureWord::FoldFlips: options.foldFlips = true; return true;
        case PictureWord::Priority: options.priority = true; return true;
        case PictureWord::Ink: return ParseNumber(value, options.firstPalette);
        case PictureWord::First: return ParseNumber(value, options.firstPattern);
    }
    return false;
}

bool TakePictureOptions(CompileState& state, PictureRequest& request) {
    while (ArgumentAt(state)) {
        const std::string argument = TakeArgument(state);
        const auto option = SplitOption(argument);
        // The first unknown word or bad value stops option taking with one error; arguments after
        // it are left untaken.
        if (!option || !ApplyOption(option->first, option->second, request)) {
            ReportCompileError(state, MessageText(Message::PictureOptionUnknown));
            return false;
        }
    }
    // Options are checked together only after all are stored, so a conflict between two of them is
    // reported with the converter's own description.
    if (const std::string problem = image::CheckOptions(request.options); !problem.empty()) {
        ReportCompileError(state, FormatMessage(Message::PictureOptionsConflict, problem));
        return false;
    }
    return true;
}

// The converter's findings at the BASIC line: warnings shown, the first error fails the line.
bool ReportFindings(CompileState& state, const image::Conversion& conversion, const std::string& name) {
    for (const image::Diagnostic& diagnostic : conversion.diagnostics) {
        std::string where = name;
        // The pixel position is added only when x is zero or more; otherwise the finding is shown
        // with just the file name.
        if (diagnostic.x >= 0) where += ": pixel " + std::to_string(diagnostic.x) + "," + std::to_string(diagnostic.y);
        const std::string text = FormatMessage(Message::PictureFinding, where, diagnostic.message);
        // Findings are handled in order, so warnings before the first error are shown and those
        // after it are never reached.
        if (diagnostic.severity == image::Severity::Error) {
            ReportCompileError(state, text);
            return false;
        }
        ShowDiagnostic(state, DiagnosticKind::Warning, text, CurrentPosition(state));
    }
    return true;
}

void WriteLines(CompileState& state, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) WriteDataLine(state, line);
}

// A part under a label of its own, starting on an even address.
void WriteLabelledPart(CompileState& state, const std::string& label, const std::vector<std::string>& lines) {
    // The label uses the __DATA_P prefix that GenerateRestore loads into a6, so RESTORE with this
    // label reads from this part.
    WriteDataLabel(state, "__DATA_P" + label + ":");
    // PlacedLabels gets each label once; a repeat is not added again.
    if (!state.symbols.PlacedLabels.Contains(label)) state.symbols.PlacedLabels.Add(label);
    WriteDataLine(state, "\tEVEN");
    WriteLines(state, lines);
}

}  // namespace

bool IsPictureFile(const std::string& name) { return EndsWith(ToUpper(name), ".PNG"); }

void GenerateDataPicture(CompileState& state, const std::string& path, const std::string& name) {
    PictureRequest request;
    if (!TakePictureOptions(state, request)) return;
    const image::Conversion conversion = image::ConvertPngFile(path, request.options);
    if (!ReportFindings(state, conversion, name)) return;
    // The tile lines get no label here; they follow directly whatever the data area holds before
    // them.
    WriteLines(state, image::AssemblerTileLines(conversion));
    if (!request.paletteLabel.empty()) WriteLabelledPart(state, request.paletteLabel, image::AssemblerPaletteLines(conversion));
    if (!request.mapLabel.empty()) {
        WriteLabelledPart(state, request.mapLabel, image::AssemblerMapLines(conversion));
        // Only the map's byte count is passed to CountDataBytes; the tile and palette lines are
        // not counted here.
        CountDataBytes(state, image::MapBytes(conversion).size());
    }
}

void EnterPictureLabels(CompileState& state) {
    // Scans the line's tokens for DATAFILE followed by a .png name, keeping i + 1 and j within
    // LastToken and kTokenSlots.
    for (int i = 0; i + 1 <= state.line.LastToken && i + 1 < kTokenSlots; ++i) {
        if (!state.line.Tokens[i].IsStatement("DATAFILE") || !IsPictureFile(state.line.Tokens[i + 1].text)) continue;
        for (int j = i + 2; j <= state.line.LastToken && j < kTokenSlots && state.line.Tokens[j].IsArgument(); ++j) {
            const auto option = SplitOption(state.line.Tokens[j].text);
            // Only PALETTE and MAP enter labels; other options and unrecognised words are skipped
            // here and left for TakePictureOptions to report.
            if (!option || (option->first != PictureWord::PaletteLabel && option->first != PictureWord::MapLabel)) continue;
            // The first label already in use ends the pre-pass for the whole line with an error.
            if (!IsNewLabel(state, option->second)) return ReportCompileError(state, MessageText(Message::LabelAlreadyExists));
            AddLabel(state, option->second);
        }
    }
}

}  // namespace tarnwick
