// The converter's stages, shared by its files: colours, per-tile palettes, pattern order and map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tarnwick/image_convert.h"

namespace tarnwick::image {

// --- colours.cpp ---
Rgba ShownColour(std::uint16_t word);       // what the console shows for a colour word
bool IsExactColour(Rgba colour);            // the console shows it unchanged
std::string HexColour(Rgba colour);         // "#RRGGBB"
std::string WordText(std::uint16_t word);   // "$0BGR"

// Diagnostics in the order found, with a cap so that a photograph does not bury the first ones.
class Findings {
public:
    explicit Findings(std::vector<Diagnostic>& out) : out_(out) {}
    void Error(int x, int y, std::string message);
    void Warning(int x, int y, std::string message);
    void Finish();  // adds the count of those left out
    bool Failed() const { return errors_ > 0; }

private:
    void Add(Severity severity, int x, int y, std::string message);
    std::vector<Diagnostic>& out_;
    int errors_ = 0;
    int shown_ = 0;
    int leftOut_ = 0;
};

// One 8 x 8 tile of the picture after colour analysis: a palette entry for each pixel.
struct TileCut {
    int x = 0;  // the tile's top-left pixel
    int y = 0;
    int palette = 0;  // the picture's palette (0 based)
    std::array<std::uint8_t, 64> entries{};
};

// --- palettes.cpp ---
// Cuts the picture into tiles and gives each its palette and entries; the palettes go to `out`.
std::vector<TileCut> AnalyseTiles(const Picture& picture, std::vector<Palette>& palettes, Findings& findings);

// --- layout.cpp ---
// Puts the tiles in the order asked for and, with a map, folds duplicates and fills the map.
void LayOutTiles(const Picture& picture, const std::vector<TileCut>& cuts, Conversion& conversion, Findings& findings);

}  // namespace tarnwick::image
