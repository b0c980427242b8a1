// Tile colours: an indexed picture keeps its palette order (index i is entry i % 16 of palette
// i / 16); a true-colour picture is quantised to console colours and its tiles share out up to
// four palettes of fifteen colours and the transparent entry 0.
#include <algorithm>
#include <unordered_map>

#include "image/image_internal.h"

namespace tarnwick::image {
namespace {

// Entries 1 to 15 of a palette hold colours; entry 0 is transparent.
constexpr int kOpaqueEntries = 15;

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// --- indexed pictures ----------------------------------------------------------------------

// Warns once for each index in use whose PNG colour the console cannot show exactly.
void CheckIndexedColour(const Picture& picture, int index, int x, int y, std::vector<bool>& checked, Findings& findings) {
    // `checked` has one flag per index for the whole picture, so each index is looked at once, at
    // the first pixel that uses it. An index past the end of the PNG's palette is marked but never
    // reported.
    if (checked[index]) return;
    checked[index] = true;
    if (static_cast<std::size_t>(index) >= picture.palette.size()) return;
    const Rgba colour = picture.palette[index];
    if (IsExactColour(colour)) return;
    const std::uint16_t word = ColourWord(colour);
    findings.Warning(x, y, "colour " + HexColour(colour) + " (index " + std::to_string(index) +
                               ") is not a console colour; it became " + HexColour(ShownColour(word)) + " (" +
                               WordText(word) + ")");
}

// One tile of an indexed picture; false after an error.
bool CutIndexedTile(const Picture& picture, TileCut& cut, std::vector<bool>& checked, Findings& findings) {
    // Stays -1 until the tile's first non-transparent pixel fixes which block of 16 indices the
    // tile uses.
    int palette = -1;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const int x = cut.x + column;
            const int y = cut.y + row;
            const int index = picture.indices[static_cast<std::size_t>(y) * picture.width + x];
            cut.entries[row * 8 + column] = static_cast<std::uint8_t>(index % 16);
            // Index 70 gives block 70 / 16 = 4, which is beyond the console's kPaletteCount
            // palettes.
            if (index / 16 >= kPaletteCount) {
                findings.Error(x, y, "index " + std::to_string(index) +
                                         " needs more than four palettes: the console has four palettes of 16 colours "
                                         "(indices 0 to 63)");
                return false;
            }
            // Entry 0 never ties the tile to a palette, so a tile using indices 0 and 33 gets
            // palette 2.
            if (index % 16 == 0) continue;  // entry 0 is transparent in every palette
            // Indices 17 and 35 lie in blocks 1 and 2, so no single palette can hold the tile.
            if (palette >= 0 && index / 16 != palette) {
                findings.Error(x, y, "the tile at " + At(cut.x, cut.y) + " has more than 16 colours: index " +
                                         std::to_string(index) + " is in palette " + std::to_string(index / 16) +
                                         ", its other colours in palette " + std::to_string(palette));
                return false;
            }
            palette = index / 16;
            CheckIndexedColour(picture, index, x, y, checked, findings);
        }
    // A tile made only of transparent pixels takes palette 0.
    cut.palette = std::max(palette, 0);
    return true;
}

std::vector<Palette> IndexedPalettes(const Picture& picture, const std::vector<TileCut>& cuts) {
    // Makes at least one palette, and as many as the highest block used plus one. Tiles in
    // palettes 0 and 2 give three palettes, and palette 1 is still copied from indices 16 to 31;
    // entries the PNG palette lacks keep their value-initialised contents.
    int used = 1;
    for (const TileCut& cut : cuts) used = std::max(used, cut.palette + 1);
    std::vector<Palette> palettes(static_cast<std::size_t>(used));
    for (int i = 0; i < used * 16 && static_cast<std::size_t>(i) < picture.palette.size(); ++i)
        palettes[i / 16][i % 16] = ColourWord(picture.palette[i]);
    return palettes;
}

// --- true-colour pictures ------------------------------------------------------------------

// The colours of one tile in the order they first appear; -1 stands for transparent.
struct TileColours {
    // Holds the console colour word of each pixel in raster order, or -1 for a transparent pixel.
    std::array<int, 64> pixels{};
    // Holds at most kOpaqueEntries words, each only once.
    std::vector<std::uint16_t> distinct;
};

// Warns once per RGB value across the whole picture. Alpha is not part of the key, so colours that
// differ only in alpha share one warning.
class ColourNotes {
public:
    explicit ColourNotes(Findings& findings) : findings_(findings) {}
    void Check(Rgba colour, int x, int y) {
        const std::uint32_t key = (colour.r << 16) | (colour.g << 8) | colour.b;
        // emplace adds nothing when the key is already there, so `added` marks the first time a
        // colour is seen.
        auto [it, added] = seen_.emplace(key, true);
        if (!added || IsExactColour(colour)) return;
        const std::uint16_t word = ColourWord(colour);
        findings_.Warning(x, y, "colour " + HexColour(colour) + " is not a console colour; it became " +
                                    HexColour(ShownColour(word)) + " (" + WordText(word) + ")");
    }

private:
    Findings& findings_;
    std::unordered_map<std::uint32_t, bool> seen_;
};

// False after "more than 16 colours" in the tile.
bool GatherTileColours(const Picture& picture, const TileCut& cut, TileColours& colours, ColourNotes& notes,
                       Findings& findings) {
    // Pixels are read in raster order: i % 8 is the column and i / 8 the row.
    for (int i = 0; i < 64; ++i) {
        const int x = cut.x + i % 8;
        const int y = cut.y + i / 8;
        const Rgba colour = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
        // Only alpha 0 counts as transparent; any other alpha is treated as opaque.
        if (colour.a == 0) {
            colours.pixels[i] = -1;
            continue;
        }
        notes.Check(colour, x, y);
        // Colours are compared after conversion to console words, so two PNG colours that round to
        // the same word take one entry.
        const std::uint16_t word = ColourWord(colour);
        colours.pixels[i] = word;
        if (std::find(colours.distinct.begin(), colours.distinct.end(), word) != colours.distinct.end()) continue;
        // The error is raised by the sixteenth distinct word, at the pixel that brought it.
        if (colours.distinct.size() == kOpaqueEntries) {
            findings.Error(x, y, "the tile at " + At(cut.x, cut.y) +
                                     " has more than 15 colours besides transparent: a palette holds 16 colours and "
                                     "entry 0 is transparent");
            return false;
        }
        colours.distinct.push_back(word);
    }
    return true;
}

// The colours of a palette in use (entry 0 is transparent and not counted).
struct Building {
    // Holds the colours in entry order: colours[k] is entry k + 1.
    std::vector<std::uint16_t> colours;
    // Counts how many of `wanted` the palette lacks. `wanted` holds each word once, so nothing is
    // counted twice.
    std::size_t Missing(const std::vector<std::uint16_t>& wanted) const {
        std::size_t missing = 0;
        for (std::uint16_t word : wanted)
            if (std::find(colours.begin(), colours.end(), word) == colours.end()) ++missing;
        return missing;
    }
};

// The palette the tile fits best: of those with room for its colours, the one that gains fewest;
// a new palette only when none has room; -1 when all four are full.
int ChoosePalette(std::vector<Building>& palettes, const std::vector<std::uint16_t>& wanted) {
    // Tiles arrive in picture order and each choice is final, so earlier tiles shape the palettes
    // that later tiles find.
    int best = -1;
    std::size_t bestMissing = kOpaqueEntries + 1;
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        const std::size_t missing = palettes[i].Missing(wanted);
        // The strict < gives ties to the lower-numbered palette. For example, palette 0 with 14
        // colours and 2 missing has no room, while palette 1 with 3 colours and 5 missing fits and
        // is chosen.
        if (palettes[i].colours.size() + missing <= kOpaqueEntries && missing < bestMissing) {
            best = static_cast<int>(i);
            bestMissing = missing;
        }
    }
    // A new palette starts empty, so a tile that GatherTileColours accepted (at most 15 colours)
    // always fits in it.
    if (best >= 0 || palettes.size() == kPaletteCount) return best;
    palettes.emplace_back();
    return static_cast<int>(palettes.size()) - 1;
}

// Transparent (-1) maps to entry 0. Any other word maps to its 1-based position, which exists
// because PlaceTrueColourTile adds all of the tile's words first.
std::uint8_t EntryOf(const Building& palette, int word) {
    if (word < 0) return 0;
    const auto at = std::find(palette.colours.begin(), palette.colours.end(), static_cast<std::uint16_t>(word));
    return static_cast<std::uint8_t>(at - palette.colours.begin() + 1);
}

bool PlaceTrueColourTile(TileCut& cut, const TileColours& colours, std::vector<Building>& palettes, Findings& findings) {
    const int chosen = ChoosePalette(palettes, colours.distinct);
    if (chosen < 0) {
        findings.Error(cut.x, cut.y, "the tile at " + At(cut.x, cut.y) +
                                         " needs a fifth palette: the console has four palettes of 16 colours");
        return false;
    }
    Building& palette = palettes[chosen];
    // Only new words are appended, so entries already given to earlier tiles keep their positions.
    for (std::uint16_t word : colours.distinct)
        if (std::find(palette.colours.begin(), palette.colours.end(), word) == palette.colours.end())
            palette.colours.push_back(word);
    cut.palette = chosen;
    for (int i = 0; i < 64; ++i) cut.entries[i] = EntryOf(palette, colours.pixels[i]);
    return true;
}

std::vector<Palette> FinishedPalettes(const std::vector<Building>& building) {
    // Makes at least one palette, even when no tile was placed. Entry 0 and any entries past the
    // colours used keep their value-initialised contents.
    std::vector<Palette> palettes(std::max<std::size_t>(building.size(), 1));
    for (std::size_t p = 0; p < building.size(); ++p)
        for (std::size_t e = 0; e < building[p].colours.size(); ++e) palettes[p][e + 1] = building[p].colours[e];
    return palettes;
}

std::vector<TileCut> EmptyCuts(const Picture& picture) {
    std::vector<TileCut> cuts;
    // Cuts whole tiles only, row after row, so pixels past the last multiple of 8 are dropped: a
    // 20 x 12 picture gives tiles at 0,0 and 8,0. LayOutTiles relies on this row-major order when
    // it indexes cuts.
    for (int y = 0; y + 8 <= picture.height; y += 8)
        for (int x = 0; x + 8 <= picture.width; x += 8) {
            TileCut cut;
            cut.x = x;
            cut.y = y;
            cuts.push_back(cut);
        }
    return cuts;
}

}  // namespace

std::vector<TileCut> AnalyseTiles(const Picture& picture, std::vector<Palette>& palettes, Findings& findings) {
    std::vector<TileCut> cuts = EmptyCuts(picture);
    if (picture.indexed) {
        std::vector<bool> checked(256, false);
        // A failing tile does not stop the loop, so later tiles are still checked and their errors
        // reported. Failure reaches the caller only through Findings.
        for (TileCut& cut : cuts) CutIndexedTile(picture, cut, checked, findings);
        palettes = IndexedPalettes(picture, cuts);
        return cuts;
    }
    std::vector<Building> building;
    ColourNotes notes(findings);
    for (TileCut& cut : cuts) {
        TileColours colours;
        // A tile with too many colours is not placed, so it keeps palette 0 and all-zero entries.
        if (GatherTileColours(picture, cut, colours, notes, findings))
            PlaceTrueColourTile(cut, colours, building, findings);
    }
    palettes = FinishedPalettes(building);
    return cuts;
}

}  // namespace tarnwick::image
