// Pattern order and the map: the picture's tiles row after row, or sprite by sprite with each
// sprite's tiles column after column (the order the VDP draws a sprite's patterns); with a map,
// a tile equal to an earlier one (or, when asked, to one flipped) is stored once.
#include <unordered_map>

#include "image/image_internal.h"

namespace tarnwick::image {
namespace {

Tile PackedTile(const std::array<std::uint8_t, 64>& entries) {
    Tile tile{};
    for (int i = 0; i < 32; ++i) tile[i] = static_cast<std::uint8_t>((entries[2 * i] << 4) | entries[2 * i + 1]);
    return tile;
}

std::array<std::uint8_t, 64> Flipped(const std::array<std::uint8_t, 64>& entries, bool horizontal, bool vertical) {
    std::array<std::uint8_t, 64> flipped{};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            flipped[row * 8 + column] = entries[(vertical ? 7 - row : row) * 8 + (horizontal ? 7 - column : column)];
    return flipped;
}

struct TileHash {
    std::size_t operator()(const Tile& tile) const {
        std::size_t hash = 1469598103934665603ull;
        for (std::uint8_t byte : tile) hash = (hash ^ byte) * 1099511628211ull;
        return hash;
    }
};

// The tiles in sprite order: sprites left to right, top to bottom; inside one, down each column.
std::vector<const TileCut*> SpriteOrder(const Picture& picture, const std::vector<TileCut>& cuts, int width, int height) {
    const int across = picture.width / 8;
    std::vector<const TileCut*> order;
    for (int spriteY = 0; spriteY < picture.height / 8; spriteY += height)
        for (int spriteX = 0; spriteX < across; spriteX += width)
            for (int column = 0; column < width; ++column)
                for (int row = 0; row < height; ++row)
                    order.push_back(&cuts[static_cast<std::size_t>(spriteY + row) * across + spriteX + column]);
    return order;
}

// Folds the picture's tiles into patterns and fills the map with cell words.
void FoldIntoMap(const std::vector<TileCut>& cuts, Conversion& conversion, std::vector<const TileCut*>& origins) {
    const ConvertOptions& options = conversion.options;
    std::unordered_map<Tile, std::uint16_t, TileHash> known;  // pattern, with flip bits, by tile
    for (const TileCut& cut : cuts) {
        const Tile tile = PackedTile(cut.entries);
        auto found = known.find(tile);
        if (found == known.end()) {
            const auto pattern = static_cast<std::uint16_t>(conversion.tiles.size());
            conversion.tiles.push_back(tile);
            origins.push_back(&cut);
            for (int flips = options.foldFlips ? 3 : 0; flips >= 0; --flips) {
                const bool h = (flips & 1) != 0;
                const bool v = (flips & 2) != 0;
                const auto bits = static_cast<std::uint16_t>((h ? kCellHorizontalFlip : 0) | (v ? kCellVerticalFlip : 0));
                known.insert_or_assign(PackedTile(Flipped(cut.entries, h, v)), static_cast<std::uint16_t>(pattern | bits));
            }
            found = known.find(tile);
        }
        std::uint16_t cell = static_cast<std::uint16_t>(found->second + options.firstPattern);
        cell |= static_cast<std::uint16_t>((cut.palette + options.firstPalette) << kCellPaletteShift);
        if (options.priority) cell |= kCellPriority;
        conversion.map.push_back(cell);
    }
}

// Whether DRAWTILES can draw the map: every cell in one palette, no flip or priority, and the
// pattern numbers within a byte of the first.
void DecideMapForm(Conversion& conversion) {
    const std::uint16_t first = conversion.map.empty() ? 0 : conversion.map.front() & 0xE000;
    bool fits = conversion.tiles.size() <= 256 && !conversion.options.priority;
    for (std::uint16_t cell : conversion.map)
        if ((cell & 0xF800) != first) fits = false;
    conversion.mapFitsBytes = fits;
    conversion.mapPalette = (first >> kCellPaletteShift) & 3;
}

void CheckVram(const std::vector<const TileCut*>& origins, const Conversion& conversion, Findings& findings) {
    const int room = kVramPatterns - conversion.options.firstPattern;
    if (static_cast<int>(conversion.tiles.size()) <= room) return;
    const TileCut& first = *origins[static_cast<std::size_t>(std::max(room, 0))];
    findings.Error(first.x, first.y,
                   std::to_string(conversion.tiles.size()) + " tiles do not fit in video memory: from pattern " +
                       std::to_string(conversion.options.firstPattern) + " it holds " + std::to_string(std::max(room, 0)) +
                       " (patterns up to " + std::to_string(kVramPatterns - 1) + "); the tile at " +
                       std::to_string(first.x) + "," + std::to_string(first.y) + " is the first that does not fit");
}

}  // namespace

void LayOutTiles(const Picture& picture, const std::vector<TileCut>& cuts, Conversion& conversion, Findings& findings) {
    const ConvertOptions& options = conversion.options;
    std::vector<const TileCut*> origins;
    if (options.map) {
        conversion.mapWidth = picture.width / 8;
        conversion.mapHeight = picture.height / 8;
        FoldIntoMap(cuts, conversion, origins);
        DecideMapForm(conversion);
    } else {
        if (options.spriteWidth > 0) origins = SpriteOrder(picture, cuts, options.spriteWidth, options.spriteHeight);
        else
            for (const TileCut& cut : cuts) origins.push_back(&cut);
        for (const TileCut* cut : origins) conversion.tiles.push_back(PackedTile(cut->entries));
    }
    CheckVram(origins, conversion, findings);
}

}  // namespace tarnwick::image
