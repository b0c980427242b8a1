// Pictures to console graphics: a PNG becomes 4-bit 8 x 8 tile patterns, up to four palettes of
// 16 colour words and a map of cell words, written as BASIC data lines or as binary files. The
// command line, the IDE and the compiler (DATAFILE of a .png) share this one converter.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::image {

// Patterns the VDP memory holds below the first table the runtime sets (the horizontal scroll
// table at $A800); the font occupies patterns 0 to 255.
inline constexpr int kVramPatterns = 0xA800 / 32;
inline constexpr int kFirstUserPattern = 256;
inline constexpr int kPaletteCount = 4;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// A decoded PNG: palette indices (with the PNG palette) for an indexed file, colours otherwise.
struct Picture {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<std::uint8_t> indices;  // indexed: one palette index a pixel, row after row
    std::vector<Rgba> palette;          // indexed: the PNG palette, alpha from its tRNS chunk
    std::vector<Rgba> pixels;           // not indexed: one colour a pixel, row after row
};

// The console colour nearest to an 8-bit colour, as a colour word $0BGR.
std::uint16_t ColourWord(Rgba colour);

// Reads a PNG from memory; false with `error` set when it is no PNG or a damaged one.
bool DecodePng(const std::vector<std::uint8_t>& bytes, Picture& picture, std::string& error);

enum class Severity { Error, Warning };

// One finding, at a pixel of the picture (x and y are -1 for the picture as a whole).
struct Diagnostic {
    Severity severity = Severity::Error;
    int x = -1;
    int y = -1;
    std::string message;
};

struct ConvertOptions {
    int spriteWidth = 0;   // tiles across a sprite, 1 to 4; 0 = the picture's row-major order
    int spriteHeight = 0;  // tiles down a sprite, 1 to 4
    int firstPalette = 0;  // the console palette (0 to 3) that the picture's first palette goes to
    int firstPattern = kFirstUserPattern;  // the VRAM pattern the tiles are loaded at
    bool map = false;        // fold duplicate tiles and make a map of the picture
    bool foldFlips = false;  // with map: a tile that is another one flipped is folded too
    bool priority = false;   // with map: every cell gets the priority bit
};

using Tile = std::array<std::uint8_t, 32>;  // 8 rows of 4 bytes, the left pixel in the high nibble
using Palette = std::array<std::uint16_t, 16>;  // colour words $0BGR, entry 0 transparent

struct Conversion {
    std::vector<Tile> tiles;
    std::vector<Palette> palettes;
    int mapWidth = 0;                // cells (with options.map)
    int mapHeight = 0;
    std::vector<std::uint16_t> map;  // cell words: priority, palette, flips, pattern number
    bool mapFitsBytes = false;       // one palette, no flip or priority, under 256 tiles: DRAWTILES
    int mapPalette = 0;              // the palette of every cell when mapFitsBytes
    ConvertOptions options;
    std::vector<Diagnostic> diagnostics;
    bool Failed() const;
};

// Cell word bits.
inline constexpr std::uint16_t kCellPriority = 0x8000;
inline constexpr std::uint16_t kCellVerticalFlip = 0x1000;
inline constexpr std::uint16_t kCellHorizontalFlip = 0x0800;
inline constexpr int kCellPaletteShift = 13;

// "" when the options go together, else why not.
std::string CheckOptions(const ConvertOptions& options);

Conversion ConvertPicture(const Picture& picture, const ConvertOptions& options);

// Reads and converts a file; a file that cannot be read or decoded gives one error diagnostic.
Conversion ConvertPngFile(const std::filesystem::path& file, const ConvertOptions& options);

// "FILE: pixel X,Y: error: MESSAGE" (no pixel part for the whole picture).
std::string DiagnosticText(const std::string& file, const Diagnostic& diagnostic);

// The labels BASIC output puts the data under; an empty palette or map label leaves that part out.
struct BasicLabels {
    std::string tiles;
    std::string palette;
    std::string map;
};

// A label made from a file name: letters and digits kept, anything else dropped, a letter first.
std::string LabelFromFileName(const std::filesystem::path& file);

// DATALONG/DATAINT/DATA lines under the labels, led by comment lines with the statements that
// load and draw them.
std::string BasicSource(const Conversion& conversion, const BasicLabels& labels, const std::string& sourceName);

// The data lines of one part, for the compiler's data area (dc.l / dc.w / dc.b lines).
std::vector<std::string> AssemblerTileLines(const Conversion& conversion);
std::vector<std::string> AssemblerPaletteLines(const Conversion& conversion);
std::vector<std::string> AssemblerMapLines(const Conversion& conversion);

// Big-endian bytes of each part, as DATAFILE file, BIN takes them.
std::vector<std::uint8_t> TileBytes(const Conversion& conversion);
std::vector<std::uint8_t> PaletteBytes(const Conversion& conversion);
std::vector<std::uint8_t> MapBytes(const Conversion& conversion);

}  // namespace tarnwick::image
