// The converter's output: BASIC data lines under labels, the assembler lines of the compiler's
// data area, and big-endian binary parts for DATAFILE file, BIN.
#include <cctype>
#include <cstdio>

#include "image/image_internal.h"

namespace tarnwick::image {
namespace {

constexpr std::size_t kMapItemsPerLine = 16;

// Gives upper-case hexadecimal after the prefix, padded with zeros to `digits`: Hex(0xEEE, 4, "$")
// gives "$0EEE".
std::string Hex(unsigned value, int digits, std::string_view prefix) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return std::string(prefix) + text;
}

// Returns row `row` of a packed tile as one big-endian long. Each byte holds two 4-bit entries, so
// four bytes make the row's eight pixels: entries 1 to 8 give bytes $12 $34 $56 $78 and the long
// $12345678.
std::uint32_t TileLong(const Tile& tile, int row) {
    return (static_cast<std::uint32_t>(tile[row * 4]) << 24) | (tile[row * 4 + 1] << 16) | (tile[row * 4 + 2] << 8) |
           tile[row * 4 + 3];
}

// Hexadecimal numbers as BASIC and the assembler write them.
constexpr std::string_view kBasicHex = "&h";
constexpr std::string_view kAssemblerHex = "$";

// Joins the items from `from` up to but not including `to`, with ", " between them and nothing
// before the first.
std::string Joined(const std::vector<std::string>& items, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += (i == from ? "" : ", ") + items[i];
    return text;
}

// The lines of one part (one tile, palette or map row a line, long rows split); `size` is LONG, INT or "" (bytes) in BASIC, l, w, b for the assembler.
std::vector<std::string> PartLines(const std::vector<std::vector<std::string>>& rows, bool basic, std::string_view size) {
    std::vector<std::string> lines;
    // A BASIC head is "    DATA" followed by the size word, so bytes get "    DATA ". The
    // assembler maps "" to dc.b, INT to dc.w and anything else (LONG here) to dc.l.
    const std::string head = basic ? "    DATA" + std::string(size) + " "
                                   : "\tdc." + std::string(size.empty() ? "b" : size == "INT" ? "w" : "l") + "\t";
    // Each row starts a new line and is cut into pieces of at most kMapItemsPerLine items. Tile
    // rows (8 longs) never reach that cap, but a 40-cell map row gives lines of 16, 16 and 8
    // items.
    for (const auto& row : rows)
        for (std::size_t from = 0; from < row.size(); from += kMapItemsPerLine)
            lines.push_back(head + Joined(row, from, std::min(row.size(), from + kMapItemsPerLine)));
    return lines;
}

// Makes one row of eight longs per tile, in the pattern order that the layout stage left in
// conversion.tiles.
std::vector<std::vector<std::string>> TileItems(const Conversion& conversion, std::string_view prefix) {
    std::vector<std::vector<std::string>> rows;
    for (const Tile& tile : conversion.tiles) {
        rows.emplace_back();
        for (int row = 0; row < 8; ++row) rows.back().push_back(Hex(TileLong(tile, row), 8, prefix));
    }
    return rows;
}

// Makes one row per palette, with each colour word as four hex digits.
std::vector<std::vector<std::string>> PaletteItems(const Conversion& conversion, std::string_view prefix) {
    std::vector<std::vector<std::string>> rows;
    for (const Palette& palette : conversion.palettes) {
        rows.emplace_back();
        for (std::uint16_t word : palette) rows.back().push_back(Hex(word, 4, prefix));
    }
    return rows;
}

// A byte map holds each cell's pattern counted from the first; a word map whole cell words.
std::vector<std::vector<std::string>> MapItems(const Conversion& conversion, std::string_view prefix) {
    std::vector<std::vector<std::string>> rows;
    for (int y = 0; y < conversion.mapHeight; ++y) {
        rows.emplace_back();
        for (int x = 0; x < conversion.mapWidth; ++x) {
            const std::uint16_t cell = conversion.map[static_cast<std::size_t>(y) * conversion.mapWidth + x];
            // Byte items are written in decimal. The low 11 bits hold the pattern plus
            // firstPattern, so with firstPattern 256 a cell holding 261 becomes 5. DecideMapForm
            // sets mapFitsBytes only when there are at most 256 tiles.
            if (conversion.mapFitsBytes) rows.back().push_back(std::to_string((cell & 0x7FF) - conversion.options.firstPattern));
            else rows.back().push_back(Hex(cell, 4, prefix));
        }
    }
    return rows;
}

// An empty size means bytes (DATA or dc.b); INT means words.
std::string_view MapSize(const Conversion& conversion) { return conversion.mapFitsBytes ? "" : "INT"; }

// Writes the word big-endian, high byte first: $0EEE becomes 0E then EE.
void PutWord(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// Uses the singular only for exactly one, so a count of 0 gives "0 tiles".
std::string Count(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The comment lines that say what the data is and which statements load and draw it.
std::vector<std::string> UsageComment(const Conversion& conversion, const BasicLabels& labels, const std::string& sourceName) {
    const ConvertOptions& options = conversion.options;
    const std::string first = std::to_string(options.firstPattern);
    std::vector<std::string> lines;
    // Palettes are counted only when there is a palette label. The map is counted only when it has
    // a label and options.map is set, and BasicSource uses the same two tests to decide which
    // parts it writes.
    std::string summary = "' " + sourceName + ": " + Count(conversion.tiles.size(), "tile", "tiles");
    if (!labels.palette.empty()) summary += ", " + Count(conversion.palettes.size(), "palette", "palettes");
    if (!labels.map.empty() && options.map)
        summary += ", a " + std::to_string(conversion.mapWidth) + " x " + std::to_string(conversion.mapHeight) + " map";
    lines.push_back(summary);
    lines.push_back("'     LOADTILES " + labels.tiles + ", " + std::to_string(conversion.tiles.size()) + ", " + first);
    // Writes one PALLETTES line per palette, numbered from firstPalette. After the first line,
    // each adds 32 * p: 16 two-byte words for each of the p palettes before it.
    for (std::size_t p = 0; p < conversion.palettes.size() && !labels.palette.empty(); ++p)
        lines.push_back("'     PALLETTES " + labels.palette + ", " + std::to_string(p + options.firstPalette) + ", 0, 16" +
                        (p == 0 ? "" : ", " + std::to_string(32 * p)));
    if (labels.map.empty() || !options.map) return lines;
    const std::string size = std::to_string(conversion.mapWidth) + ", " + std::to_string(conversion.mapHeight);
    // A byte map is drawn in one call with the single palette that DecideMapForm found. A word map
    // carries palette and flip bits in every cell, so its comment shows a loop that reads and
    // draws one cell at a time.
    if (conversion.mapFitsBytes) {
        lines.push_back("'     INK " + std::to_string(conversion.mapPalette));
        lines.push_back("'     DRAWTILES " + labels.map + ", " + first + ", 0, 0, " + size);
        return lines;
    }
    lines.push_back("' The map holds whole cell words (palettes, flips): draw it with INK 0 and");
    lines.push_back("'     RESTORE " + labels.map);
    // The loop bounds are the last row and column, mapHeight - 1 and mapWidth - 1.
    lines.push_back("'     FOR y = 0 TO " + std::to_string(conversion.mapHeight - 1));
    lines.push_back("'         FOR x = 0 TO " + std::to_string(conversion.mapWidth - 1));
    lines.push_back("'             READINT cell");
    lines.push_back("'             DRAWTILE cell, x, y");
    lines.push_back("'         NEXT x");
    lines.push_back("'     NEXT y");
    return lines;
}

void Append(std::string& text, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) text += line + "\n";
}

}  // namespace

// Keeps only the ASCII letters and digits of the file's stem; the 0x80 test drops bytes that
// isalnum might accept in some locales. "picture" is put in front when nothing is left or the
// label starts with a digit, so "8-bit sky.png" becomes "picture8bitsky".
std::string LabelFromFileName(const std::filesystem::path& file) {
    std::string label;
    for (char c : file.stem().string())
        if (std::isalnum(static_cast<unsigned char>(c)) && (c & 0x80) == 0) label += c;
    if (label.empty() || !std::isalpha(static_cast<unsigned char>(label[0]))) label = "picture" + label;
    return label;
}

// Writes the usage comment, then each part under its label and a colon. The tiles are always
// written, the palettes only with a palette label, and the map only with a map label and
// options.map.
std::string BasicSource(const Conversion& conversion, const BasicLabels& labels, const std::string& sourceName) {
    std::string text;
    Append(text, UsageComment(conversion, labels, sourceName));
    text += labels.tiles + ":\n";
    Append(text, PartLines(TileItems(conversion, kBasicHex), true, "LONG"));
    if (!labels.palette.empty()) {
        text += labels.palette + ":\n";
        Append(text, PartLines(PaletteItems(conversion, kBasicHex), true, "INT"));
    }
    if (!labels.map.empty() && conversion.options.map) {
        text += labels.map + ":\n";
        Append(text, PartLines(MapItems(conversion, kBasicHex), true, MapSize(conversion)));
    }
    return text;
}

// Gives the same items as BasicSource but without labels or comments, using $ numbers and dc.l,
// dc.w or dc.b.
std::vector<std::string> AssemblerTileLines(const Conversion& conversion) {
    return PartLines(TileItems(conversion, kAssemblerHex), false, "LONG");
}

std::vector<std::string> AssemblerPaletteLines(const Conversion& conversion) {
    return PartLines(PaletteItems(conversion, kAssemblerHex), false, "INT");
}

std::vector<std::string> AssemblerMapLines(const Conversion& conversion) {
    return PartLines(MapItems(conversion, kAssemblerHex), false, MapSize(conversion));
}

// Puts the packed tiles back to back, 32 bytes each, as stored.
std::vector<std::uint8_t> TileBytes(const Conversion& conversion) {
    std::vector<std::uint8_t> bytes;
    for (const Tile& tile : conversion.tiles) bytes.insert(bytes.end(), tile.begin(), tile.end());
    return bytes;
}

// Writes every palette's words one after another, each high byte first.
std::vector<std::uint8_t> PaletteBytes(const Conversion& conversion) {
    std::vector<std::uint8_t> bytes;
    for (const Palette& palette : conversion.palettes)
        for (std::uint16_t word : palette) PutWord(bytes, word);
    return bytes;
}

// Writes one byte or one big-endian word per cell in row order. It makes the same mapFitsBytes
// choice, with the same subtraction, as MapItems, so the binary matches the text parts.
std::vector<std::uint8_t> MapBytes(const Conversion& conversion) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t cell : conversion.map) {
        if (conversion.mapFitsBytes) bytes.push_back(static_cast<std::uint8_t>((cell & 0x7FF) - conversion.options.firstPattern));
        else PutWord(bytes, cell);
    }
    return bytes;
}

}  // namespace tarnwick::image
