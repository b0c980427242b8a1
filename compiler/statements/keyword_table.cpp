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
    KeywordRow{"PRINT", nullptr},
    KeywordRow{"CLS", nullptr},
    KeywordRow{"GOTO", nullptr},
    KeywordRow{"FOR", nullptr},
    KeywordRow{"NEXT", nullptr},
    KeywordRow{"DIM", nullptr},
    KeywordRow{"IF", nullptr},
    KeywordRow{"ELSE", nullptr},
    KeywordRow{"ENDIF", nullptr},
    KeywordRow{"SLEEP", nullptr},
    KeywordRow{"LOCATE", nullptr},
    KeywordRow{"DATA", nullptr},
    KeywordRow{"DATAINT", nullptr},
    KeywordRow{"DATALONG", nullptr},
    KeywordRow{"DC.B", nullptr},
    KeywordRow{"DC.W", nullptr},
    KeywordRow{"DC.L", nullptr},
    KeywordRow{"READ", nullptr},
    KeywordRow{"READINT", nullptr},
    KeywordRow{"READLONG", nullptr},
    KeywordRow{"RELOAD", nullptr},
    KeywordRow{"RESTORE", nullptr},
    KeywordRow{"DATAFILE", nullptr},
    KeywordRow{"END", nullptr},
    KeywordRow{"WHILE", nullptr},
    KeywordRow{"WEND", nullptr},
    KeywordRow{"GOSUB", nullptr},
    KeywordRow{"RETURN", nullptr},
    KeywordRow{"ON", nullptr},
    KeywordRow{"ENABLE", nullptr},
    KeywordRow{"DISABLE", nullptr},
    KeywordRow{"SHLINK", nullptr},
    KeywordRow{"INK", nullptr},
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
    KeywordRow{"CDPLAY", nullptr},
    KeywordRow{"CDPLAY2", nullptr},
    KeywordRow{"CDSTOP", nullptr},
    KeywordRow{"OPTION", nullptr},
    KeywordRow{"POKE", nullptr},
    KeywordRow{"POKEINT", nullptr},
    KeywordRow{"POKELONG", nullptr},
    KeywordRow{"BRIGHTEN", nullptr},
    KeywordRow{"DARKEN", nullptr},
    KeywordRow{"INVERTINK", nullptr, kNothing},
    KeywordRow{"ELSEIF", nullptr},
    KeywordRow{"HBLANK", nullptr},
    KeywordRow{"ASM", nullptr},
    KeywordRow{"LIBRARY", nullptr},
    KeywordRow{"CALL", nullptr},
    KeywordRow{"PSG", nullptr},
    KeywordRow{"PSGVOL", nullptr},
    KeywordRow{"INPUT", nullptr},
    KeywordRow{"HALT", nullptr},
    KeywordRow{"VALT", nullptr},
    KeywordRow{"DALT", nullptr},
    KeywordRow{"WAITPADUP", nullptr},
    KeywordRow{"TRAPCPU", nullptr},
    KeywordRow{"BGCOLOR", nullptr},
    KeywordRow{"FREEALLSPRITES", nullptr},
    KeywordRow{"SETTEXTPLANE", nullptr},
    KeywordRow{"WINDOWPROP", nullptr},
    KeywordRow{"PUTS", nullptr},
    KeywordRow{"SETGFXPLANE", nullptr},
    KeywordRow{"SETSCROLLMODE", nullptr},
    KeywordRow{"SCROLL2", nullptr},
    KeywordRow{"WRITE", nullptr},
    KeywordRow{"WRITEINT", nullptr},
    KeywordRow{"WRITELONG", nullptr},
    KeywordRow{"ADDSCD", nullptr},
    KeywordRow{"LOADSCD", nullptr},
    KeywordRow{"SETSCROLLPLANE", nullptr},
    KeywordRow{"INCASM", nullptr},
    KeywordRow{"GETS", nullptr},
    KeywordRow{"SLEEP2", nullptr},
    KeywordRow{"REGMOVE.L", nullptr},
    KeywordRow{"REGMOVE.W", nullptr},
    KeywordRow{"REGMOVE.B", nullptr},
    KeywordRow{"EXIT", nullptr},
    KeywordRow{"CONTINUE", nullptr},
    KeywordRow{"TVSET", nullptr},
    KeywordRow{"FAKE", nullptr},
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
