// The statement keyword table: one row per keyword, in the order the dialect's dispatch chain
// compares them. A row whose generator is still nullptr reports "Cannot identify instruction!".
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "statements/generators.h"

namespace tarnwick {
namespace {

// Shorthands for the third field of a row; a row that leaves it out keeps the default
// KeywordAction::Generate.
constexpr KeywordAction kInclude = KeywordAction::Include;
constexpr KeywordAction kNothing = KeywordAction::Nothing;

// Keywords must be distinct: FindKeyword's index keeps only the first row of a repeated word. One
// generator may serve several words (DC.B and DATA both call GenerateData, RELOAD and RESTORE both
// call GenerateRestore). Rows with a nullptr generator here also carry kNothing or kInclude, so
// the driver never calls them.
constexpr std::array kRows = {
    KeywordRow{"PRINT", GeneratePrint},
    KeywordRow{"CLS", GenerateCls},
    KeywordRow{"GOTO", GenerateGoto},
    KeywordRow{"FOR", GenerateFor},
    KeywordRow{"NEXT", GenerateNext},
    KeywordRow{"DIM", GenerateDim},
    KeywordRow{"IF", GenerateIf},
    KeywordRow{"ELSE", GenerateElse},
    KeywordRow{"ENDIF", GenerateEndIf},
    KeywordRow{"SLEEP", GenerateSleep},
    KeywordRow{"LOCATE", GenerateLocate},
    KeywordRow{"DATA", GenerateData},
    KeywordRow{"DATAINT", GenerateDataInt},
    KeywordRow{"DATALONG", GenerateDataLong},
    KeywordRow{"DC.B", GenerateData},
    KeywordRow{"DC.W", GenerateDataInt},
    KeywordRow{"DC.L", GenerateDataLong},
    KeywordRow{"READ", GenerateRead},
    KeywordRow{"READINT", GenerateReadInt},
    KeywordRow{"READLONG", GenerateReadLong},
    KeywordRow{"RELOAD", GenerateRestore},
    KeywordRow{"RESTORE", GenerateRestore},
    KeywordRow{"DATAFILE", GenerateDataFile},
    KeywordRow{"END", GenerateEnd},
    KeywordRow{"WHILE", GenerateWhile},
    KeywordRow{"WEND", GenerateWend},
    KeywordRow{"GOSUB", GenerateGosub},
    KeywordRow{"RETURN", GenerateReturn},
    KeywordRow{"ON", GenerateOn},
    KeywordRow{"ENABLE", GenerateEnable},
    KeywordRow{"DISABLE", GenerateDisable},
    KeywordRow{"SHLINK", GenerateShlink},
    KeywordRow{"INK", GenerateInk},
    KeywordRow{"PALLETTE", GeneratePallette},
    KeywordRow{"PALLETTES", GeneratePallettes},
    KeywordRow{"LOADTILES", GenerateLoadTiles},
    KeywordRow{"DRAWTILE", GenerateDrawTile},
    KeywordRow{"DRAWTILES", GenerateDrawTiles},
    KeywordRow{"FREESPRITE", GenerateFreeSprite},
    KeywordRow{"MOVESPRITE", GenerateMoveSprite},
    KeywordRow{"PROPSPRITE", GeneratePropSprite},
    KeywordRow{"HIDESPRITE", GenerateHideSprite},
    KeywordRow{"SCROLL", GenerateScroll},
    KeywordRow{"SHIFTSPRITE", GenerateShiftSprite},
    KeywordRow{"RANDOMIZE", GenerateRandomize},
    KeywordRow{"CDPLAY", GenerateCdPlay},
    KeywordRow{"CDPLAY2", GenerateCdPlay2},
    KeywordRow{"CDSTOP", GenerateCdStop},
    KeywordRow{"OPTION", GenerateOption},
    KeywordRow{"POKE", GeneratePoke},
    KeywordRow{"POKEINT", GeneratePokeInt},
    KeywordRow{"POKELONG", GeneratePokeLong},
    KeywordRow{"BRIGHTEN", GenerateBrighten},
    KeywordRow{"DARKEN", GenerateDarken},
    KeywordRow{"INVERTINK", nullptr, kNothing},
    KeywordRow{"ELSEIF", GenerateElseIf},
    KeywordRow{"HBLANK", GenerateHblank},
    KeywordRow{"ASM", GenerateAsm},
    KeywordRow{"LIBRARY", GenerateLibrary},
    KeywordRow{"CALL", GenerateCallStatement},
    KeywordRow{"PSG", GeneratePsg},
    KeywordRow{"PSGVOL", GeneratePsgVol},
    KeywordRow{"INPUT", GenerateInput},
    KeywordRow{"HALT", GenerateHalt},
    KeywordRow{"VALT", GenerateValt},
    KeywordRow{"DALT", GenerateDalt},
    KeywordRow{"WAITPADUP", GenerateWaitPadUp},
    KeywordRow{"TRAPCPU", GenerateTrapCpu},
    KeywordRow{"BGCOLOR", GenerateBgColor},
    KeywordRow{"FREEALLSPRITES", GenerateFreeAllSprites},
    KeywordRow{"SETTEXTPLANE", GenerateSetTextPlane},
    KeywordRow{"WINDOWPROP", GenerateWindowProp},
    KeywordRow{"PUTS", GeneratePuts},
    KeywordRow{"SETGFXPLANE", GenerateSetGfxPlane},
    KeywordRow{"SETSCROLLMODE", GenerateSetScrollMode},
    KeywordRow{"SCROLL2", GenerateScroll2},
    KeywordRow{"WRITE", GenerateWrite},
    KeywordRow{"WRITEINT", GenerateWriteInt},
    KeywordRow{"WRITELONG", GenerateWriteLong},
    KeywordRow{"ADDSCD", GenerateAddScd},
    KeywordRow{"LOADSCD", GenerateLoadScd},
    KeywordRow{"SETSCROLLPLANE", GenerateSetScrollPlane},
    KeywordRow{"INCASM", GenerateIncAsm},
    KeywordRow{"GETS", GenerateGets},
    KeywordRow{"SLEEP2", GenerateSleep2},
    KeywordRow{"REGMOVE.L", GenerateRegMoveLong},
    KeywordRow{"REGMOVE.W", GenerateRegMoveWord},
    KeywordRow{"REGMOVE.B", GenerateRegMoveByte},
    KeywordRow{"EXIT", GenerateExit},
    KeywordRow{"CONTINUE", GenerateContinue},
    KeywordRow{"TVSET", GenerateTvSet},
    KeywordRow{"FAKE", GenerateFake},
    KeywordRow{"VDPRAMWRITE", GenerateVdpRamWrite},
    KeywordRow{"MEMCOPY", GenerateMemCopy},
    KeywordRow{"FASTTILECOPY", GenerateFastTileCopy},
    KeywordRow{"DRAWTILESOVR", GenerateDrawTilesOvr},
    KeywordRow{"DRAWTILESINC", GenerateDrawTilesInc},
    KeywordRow{"CONST", nullptr, kNothing},
    KeywordRow{"INCLUDE", nullptr, kInclude},
    KeywordRow{"LET", nullptr, kNothing},
    KeywordRow{"REM", nullptr, kNothing},
    KeywordRow{"DATAMUSIC", GenerateDataMusic},
    KeywordRow{"MUSICPLAY", GenerateMusicPlay},
    KeywordRow{"MUSICSTOP", GenerateMusicStop},
    KeywordRow{"MUSICPAUSE", GenerateMusicPause},
    KeywordRow{"MUSICRESUME", GenerateMusicResume},
    KeywordRow{"MUSICVOL", GenerateMusicVol},
    KeywordRow{"SFXPLAY", GenerateSfxPlay},
    KeywordRow{"FMPATCH", GenerateFmPatch},
    KeywordRow{"FMNOTE", GenerateFmNote},
};
// The count must be changed with every row added or removed, so a row dropped by mistake stops the
// build.
static_assert(kRows.size() == 110, "one row per statement keyword");

}  // namespace

// The span views the static array itself, so it stays valid for the whole run.
std::span<const KeywordRow> KeywordRows() { return kRows; }

const KeywordRow* FindKeyword(std::string_view upperKeyword) {
    // Built once, on the first call; the string_view keys point at the keyword literals of kRows,
    // which live as long as the program.
    static const std::unordered_map<std::string_view, const KeywordRow*> index = [] {
        std::unordered_map<std::string_view, const KeywordRow*> map;
        for (const KeywordRow& row : kRows) map.emplace(row.keyword, &row);
        return map;
    }();
    // The match is exact and case-sensitive: "print" finds nothing, so callers upper-case the word
    // first.
    auto found = index.find(upperKeyword);
    return found == index.end() ? nullptr : found->second;
}

namespace {
// Letters to insert, remove, change or swap with a neighbour to turn one word into the other.
std::size_t SpellingDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j letters of b; the
    // table is (a.size()+1) by (b.size()+1).
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // Turning a prefix into the empty word takes one removal per letter, and the reverse one
    // insertion per letter.
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of removing a's letter, inserting b's letter, or keeping or changing
            // the letter pair.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two neighbouring letters written the other way round cost one step. For "PIRNT"
            // against "PRINT" at i=3, j=3, 'R' and 'I' cross over, so d[3][3] = d[1][1] + 1 = 1
            // and the whole distance is 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}
}  // namespace

// "PRIMT" has five letters, so it may be one slip off: "PRINT" is at distance 1 and is returned. A
// word that is itself a keyword comes back unchanged, at distance 0.
std::string_view NearestKeyword(std::string_view upperWord) {
    // One slip in a short word, two in a longer one; more is a different word.
    const std::size_t farthest = upperWord.size() >= 6 ? 2 : 1;
    // Stays empty when no row is close enough, which is the "" the caller sees.
    std::string_view nearest;
    // Starting one past the limit means only distances up to farthest can ever be taken.
    std::size_t best = farthest + 1;
    for (const KeywordRow& row : kRows) {
        // Rows that would only report "Cannot identify instruction!" are never suggested; kNothing
        // and kInclude rows such as REM or INCLUDE still are.
        if (row.action == KeywordAction::Generate && row.generator == nullptr) continue;
        const std::size_t lengths = std::max(upperWord.size(), row.keyword.size());
        // Each step changes the length by at most one, so a length gap larger than farthest
        // already means a larger distance. For example, "PR" against "PRINT" differs by 3 and is
        // skipped without building a table.
        if (lengths - std::min(upperWord.size(), row.keyword.size()) > farthest) continue;  // also bounds the work
        const std::size_t distance = SpellingDistance(upperWord, row.keyword);
        // The strict comparison keeps the earlier row on a tie, so the table order decides between
        // equally close keywords.
        if (distance < best && distance < row.keyword.size()) {
            best = distance;
            nearest = row.keyword;
        }
    }
    return nearest;
}

}  // namespace tarnwick
