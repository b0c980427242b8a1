// The statement keyword table: one row per keyword, in the order the dialect's dispatch chain
// compares them. A row whose generator is still nullptr reports "Cannot identify instruction!".
#include <array>
#include <string>
#include <unordered_map>

#include "statements/generators.h"

namespace tarnwick {
namespace {

constexpr KeywordAction kInclude = KeywordAction::Include;
constexpr KeywordAction kNothing = KeywordAction::Nothing;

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
    KeywordRow{"PALLETTE", nullptr},
    KeywordRow{"PALLETTES", nullptr},
    KeywordRow{"LOADTILES", nullptr},
    KeywordRow{"DRAWTILE", nullptr},
    KeywordRow{"DRAWTILES", nullptr},
    KeywordRow{"FREESPRITE", nullptr},
    KeywordRow{"MOVESPRITE", nullptr},
    KeywordRow{"PROPSPRITE", nullptr},
    KeywordRow{"HIDESPRITE", nullptr},
    KeywordRow{"SCROLL", nullptr},
    KeywordRow{"SHIFTSPRITE", nullptr},
    KeywordRow{"RANDOMIZE", nullptr},
    KeywordRow{"CDPLAY", GenerateCdPlay},
    KeywordRow{"CDPLAY2", GenerateCdPlay2},
    KeywordRow{"CDSTOP", GenerateCdStop},
    KeywordRow{"OPTION", GenerateOption},
    KeywordRow{"POKE", nullptr},
    KeywordRow{"POKEINT", nullptr},
    KeywordRow{"POKELONG", nullptr},
    KeywordRow{"BRIGHTEN", nullptr},
    KeywordRow{"DARKEN", nullptr},
    KeywordRow{"INVERTINK", nullptr, kNothing},
    KeywordRow{"ELSEIF", GenerateElseIf},
    KeywordRow{"HBLANK", GenerateHblank},
    KeywordRow{"ASM", nullptr},
    KeywordRow{"LIBRARY", nullptr},
    KeywordRow{"CALL", nullptr},
    KeywordRow{"PSG", nullptr},
    KeywordRow{"PSGVOL", nullptr},
    KeywordRow{"INPUT", GenerateInput},
    KeywordRow{"HALT", nullptr},
    KeywordRow{"VALT", nullptr},
    KeywordRow{"DALT", nullptr},
    KeywordRow{"WAITPADUP", GenerateWaitPadUp},
    KeywordRow{"TRAPCPU", nullptr},
    KeywordRow{"BGCOLOR", nullptr},
    KeywordRow{"FREEALLSPRITES", nullptr},
    KeywordRow{"SETTEXTPLANE", GenerateSetTextPlane},
    KeywordRow{"WINDOWPROP", nullptr},
    KeywordRow{"PUTS", GeneratePuts},
    KeywordRow{"SETGFXPLANE", nullptr},
    KeywordRow{"SETSCROLLMODE", nullptr},
    KeywordRow{"SCROLL2", nullptr},
    KeywordRow{"WRITE", GenerateWrite},
    KeywordRow{"WRITEINT", GenerateWriteInt},
    KeywordRow{"WRITELONG", GenerateWriteLong},
    KeywordRow{"ADDSCD", GenerateAddScd},
    KeywordRow{"LOADSCD", GenerateLoadScd},
    KeywordRow{"SETSCROLLPLANE", nullptr},
    KeywordRow{"INCASM", nullptr},
    KeywordRow{"GETS", GenerateGets},
    KeywordRow{"SLEEP2", GenerateSleep2},
    KeywordRow{"REGMOVE.L", nullptr},
    KeywordRow{"REGMOVE.W", nullptr},
    KeywordRow{"REGMOVE.B", nullptr},
    KeywordRow{"EXIT", GenerateExit},
    KeywordRow{"CONTINUE", GenerateContinue},
    KeywordRow{"TVSET", nullptr},
    KeywordRow{"FAKE", GenerateFake},
    KeywordRow{"VDPRAMWRITE", nullptr},
    KeywordRow{"MEMCOPY", nullptr},
    KeywordRow{"FASTTILECOPY", nullptr},
    KeywordRow{"DRAWTILESOVR", nullptr},
    KeywordRow{"DRAWTILESINC", nullptr},
    KeywordRow{"CONST", nullptr, kNothing},
    KeywordRow{"INCLUDE", nullptr, kInclude},
    KeywordRow{"LET", nullptr, kNothing},
    KeywordRow{"REM", nullptr, kNothing},
};
static_assert(kRows.size() == 101, "one row per statement keyword");

}  // namespace

std::span<const KeywordRow> KeywordRows() { return kRows; }

const KeywordRow* FindKeyword(std::string_view upperKeyword) {
    static const std::unordered_map<std::string_view, const KeywordRow*> index = [] {
        std::unordered_map<std::string_view, const KeywordRow*> map;
        for (const KeywordRow& row : kRows) map.emplace(row.keyword, &row);
        return map;
    }();
    auto found = index.find(upperKeyword);
    return found == index.end() ? nullptr : found->second;
}

}  // namespace tarnwick
