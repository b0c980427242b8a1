// Parsing tarnwick image's options; each option is one row of a table.
#include "image_options.h"

#include <array>
#include <charconv>
#include <functional>
#include <string_view>

namespace tarnwick::cli {
namespace {

// "2x3" -> 2, 3 (each 1 to 4 is checked by the converter's option check).
bool ParseSpriteSize(const std::string& text, int& width, int& height) {
    // The first 'x' or 'X' splits the text. "2x3" gives 2 and 3. "2x" fails because the height
    // part is empty, and "2x3x" fails because the height does not reach the end. from_chars takes
    // a leading '-', so a sign reaches CheckOptions rather than failing here.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto [end1, error1] = std::from_chars(text.data(), text.data() + x, width);
    const auto [end2, error2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    return error1 == std::errc() && error2 == std::errc() && end1 == text.data() + x && end2 == text.data() + text.size();
}

// The whole text must be one integer: "12a" fails the end check, and a value too big for int fails
// with result_out_of_range. The range itself is not checked here.
bool ParseNumber(const std::string& text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// One row of the option table. valueName decides whether the next argument is taken as the value,
// and it is also the word shown in the "needs a value" message.
struct ImageOption {
    std::string_view name;
    std::string_view valueName;  // "" for a flag
    // Stores the option (with its value); "" on success, else what is wrong with the value.
    std::function<std::string(ImageInvocation&, const std::string&)> apply;
};

// The table is built on the first call and the same array is returned afterwards. The 9 in both
// declarations must equal the number of rows listed.
const std::array<ImageOption, 9>& ImageOptions() {
    static const std::array<ImageOption, 9> options{{
        {"--sprite", "WxH",
         [](ImageInvocation& image, const std::string& value) {
             // Each branch is a string literal, turned into the std::string that apply returns; ""
             // means the value was accepted.
             return ParseSpriteSize(value, image.options.spriteWidth, image.options.spriteHeight)
                        ? "" : "--sprite needs a size in tiles such as 2x2";
         }},
        {"--palette", "N",
         [](ImageInvocation& image, const std::string& value) {
             // The 0 to 3 range in the message is not tested here; image::CheckOptions judges the
             // number after all arguments are read.
             return ParseNumber(value, image.options.firstPalette) ? "" : "--palette needs a number from 0 to 3";
         }},
        {"--first", "N",
         [](ImageInvocation& image, const std::string& value) {
             return ParseNumber(value, image.options.firstPattern) ? "" : "--first needs a pattern number";
         }},
        {"--label", "NAME", [](ImageInvocation& image, const std::string& value) {
             // The label is stored unchecked, and IsLabel tests it only after the loop. A later
             // --label replaces an earlier one, and only the last is checked.
             image.label = value;
             return std::string();
         }},
        {"--map", "", [](ImageInvocation& image, const std::string&) { image.options.map = true; return std::string(); }},
        {"--fold-flips", "",
         [](ImageInvocation& image, const std::string&) { image.options.foldFlips = true; return std::string(); }},
        {"--priority", "",
         [](ImageInvocation& image, const std::string&) { image.options.priority = true; return std::string(); }},
        {"--basic", "", [](ImageInvocation& image, const std::string&) { image.binary = false; return std::string(); }},
        {"--binary", "", [](ImageInvocation& image, const std::string&) { image.binary = true; return std::string(); }},
    }};
    return options;
}

// Linear search with exact, case-sensitive names: "--Map" matches nothing and falls through to the
// unknown-option check.
const ImageOption* FindOption(const std::string& name) {
    for (const ImageOption& option : ImageOptions())
        if (option.name == name) return &option;
    return nullptr;
}

// A label is a letter, then letters, digits and underscores.
bool IsLabel(const std::string& text) {
    // The casts keep bytes above 0x7f from reaching isalpha or isalnum as negative values. "_a"
    // fails at the first character, and "a_1" passes.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

std::string ParseImageArguments(const std::vector<std::string>& arguments, ImageInvocation& image, std::string& source,
                                std::string& output, bool& help) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
            return "";
        }
        // --output has no table row because it fills `output` rather than ImageInvocation; when it
        // is given twice, the last value stands.
        if (argument == "--output") {
            if (i + 1 >= arguments.size()) return "--output needs a file name";
            output = arguments[++i];
        } else if (const ImageOption* option = FindOption(argument)) {
            std::string value;
            if (!option->valueName.empty()) {
                // The next argument is taken as the value even when it starts with '-': "--label
                // --map" sets the label "--map", which IsLabel then rejects.
                if (i + 1 >= arguments.size()) return argument + " needs a value (" + std::string(option->valueName) + ")";
                value = arguments[++i];
            }
            if (std::string problem = option->apply(image, value); !problem.empty()) return problem;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option '" + argument + "'";
        } else if (source.empty()) {
            source = argument;
        } else {
            return "more than one picture given";
        }
    }
    // Checks that need every argument run here, in order: the picture, then the label, then the
    // converter's own option check, whose text is returned as is.
    if (source.empty()) return "no picture given";
    if (!image.label.empty() && !IsLabel(image.label)) return "--label needs a name: a letter, then letters, digits or _";
    return image::CheckOptions(image.options);
}

std::string ImageUsageText() {
    return "usage: tarnwick image PICTURE.png [options]\n"
           "\n"
           "Converts a PNG picture into 4-bit 8x8 tile patterns, its palettes and a map. An indexed\n"
           "PNG keeps its palette order (index 0, 16, 32 and 48 are transparent); other PNGs are\n"
           "reduced to the console's colours (fully transparent pixels become colour 0).\n"
           "\n"
           "Image options:\n"
           "  --sprite WxH         tiles in sprite order (each sprite's tiles column after column),\n"
           "                       sprites of 1 to 4 by 1 to 4 tiles\n"
           "  --map                fold duplicate tiles and add the picture's map\n"
           "  --fold-flips         with --map, fold tiles that are others flipped (the map flips them)\n"
           "  --priority           with --map, give every cell the priority bit\n"
           "  --palette N          the first palette (0 to 3) the picture's palettes go to\n"
           "  --first N            the pattern the tiles are loaded at (default 256, after the font)\n"
           "  --label NAME         the label of the tiles (NAME_palette and NAME_map the others;\n"
           "                       default: made from the picture's file name)\n"
           "  --basic              BASIC DATALONG/DATAINT/DATA lines, on standard output or in\n"
           "                       --output FILE (the default)\n"
           "  --binary             binary files for DATAFILE file, BIN: PREFIX-tiles.bin,\n"
           "                       PREFIX-palette.bin and with --map PREFIX-map.bin, where PREFIX is\n"
           "                       --output or the picture's name without .png (files that are\n"
           "                       there already are replaced only when --output names them)\n";
}

}  // namespace tarnwick::cli
