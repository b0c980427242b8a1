// The built-in function table: every function of the dialect with its result class and the
// generator that compiles a call. A row whose generator is nullptr is not built yet and the
// name then counts as unknown (an array element or "Cannot Identify Function!").
#include <array>

#include "functions/function_generators.h"
#include "expression/function_table.h"

namespace tarnwick {
namespace {

// Each row's result class is one of these three function classes: string functions leave their
// result on the heap, INTEGER and LONG functions leave it in d2.
constexpr OperandClass kString = OperandClass::StringFun;
constexpr OperandClass kInteger = OperandClass::IntegerFun;
constexpr OperandClass kLong = OperandClass::LongFun;

// CTAD deduces std::array<FunctionRow, N> from the initialisers. Each row pairs the name as the
// source writes it, with its $ or & suffix, with a result class and a generator. Every generator
// takes the state and the argument text, even those that ignore the text, such as READ$, TVSCANX
// or DATAPTR&.
constexpr std::array kRows = {
    // string functions: result on the heap
    FunctionRow{"CHR$", kString, GenerateChr},
    FunctionRow{"CHRW$", kString, GenerateChrW},
    FunctionRow{"CHRL$", kString, GenerateChrL},
    FunctionRow{"LEFT$", kString, GenerateLeft},
    FunctionRow{"RIGHT$", kString, GenerateRight},
    FunctionRow{"MID$", kString, GenerateMid},
    FunctionRow{"HEX$", kString, GenerateHex},
    FunctionRow{"BIN$", kString, GenerateBin},
    FunctionRow{"STR$", kString, GenerateStr},
    FunctionRow{"STRING$", kString, GenerateStringOf},
    FunctionRow{"READ$", kString, GenerateReadString},
    // INTEGER functions: value in d2
    FunctionRow{"JOYPAD", kInteger, GenerateJoypad},
    FunctionRow{"RGB", kInteger, GenerateRgb},
    FunctionRow{"ADDSPRITE", kInteger, GenerateAddSprite},
    FunctionRow{"COLLISION", kInteger, GenerateCollision},
    FunctionRow{"RND", kInteger, GenerateRnd},
    FunctionRow{"SPRITEPOSX", kInteger, GenerateSpritePosX},
    FunctionRow{"SPRITEPOSY", kInteger, GenerateSpritePosY},
    FunctionRow{"CALL", kInteger, GenerateCall},
    FunctionRow{"LEN", kInteger, GenerateLen},
    FunctionRow{"VAL", kInteger, GenerateVal},
    FunctionRow{"PEEK", kInteger, GeneratePeek},
    FunctionRow{"PEEKINT", kInteger, GeneratePeekInt},
    FunctionRow{"TVSCANX", kInteger, GenerateTvScanX},
    FunctionRow{"TVSCANY", kInteger, GenerateTvScanY},
    FunctionRow{"NOT", kInteger, GenerateNot},
    FunctionRow{"ASC", kInteger, GenerateAsc},
    FunctionRow{"ASCW", kInteger, GenerateAscW},
    FunctionRow{"HFLIPTILE", kInteger, GenerateHFlipTile},
    FunctionRow{"VFLIPTILE", kInteger, GenerateVFlipTile},
    FunctionRow{"ROTATETILE", kInteger, GenerateRotateTile},
    FunctionRow{"PALLETTE", kInteger, GeneratePallette},
    FunctionRow{"PRIORITY", kInteger, GeneratePriority},
    FunctionRow{"VDPRAMREAD", kInteger, GenerateVdpRamRead},
    FunctionRow{"READ", kInteger, GenerateRead},
    FunctionRow{"READINT", kInteger, GenerateReadInt},
    FunctionRow{"TVTYPE", kInteger, GenerateTvType},
    FunctionRow{"UNITTYPE", kInteger, GenerateUnitType},
    FunctionRow{"READTILE", kInteger, GenerateReadTile},
    FunctionRow{"POSX", kInteger, GeneratePosX},
    FunctionRow{"POSY", kInteger, GeneratePosY},
    FunctionRow{"CURINK", kInteger, GenerateCurInk},
    // LONG functions: value in d2
    FunctionRow{"CALL&", kLong, GenerateCallLong},
    FunctionRow{"VARPTR&", kLong, GenerateVarPtr},
    FunctionRow{"PEEKLONG&", kLong, GeneratePeekLong},
    FunctionRow{"DATAPTR&", kLong, GenerateDataPtr},
    FunctionRow{"LBLPTR&", kLong, GenerateLblPtr},
    FunctionRow{"NOT&", kLong, GenerateNotLong},
    FunctionRow{"ASCL&", kLong, GenerateAscL},
    FunctionRow{"ENDCODE&", kLong, GenerateEndCode},
    FunctionRow{"STARTCODE&", kLong, GenerateStartCode},
    FunctionRow{"READLONG&", kLong, GenerateReadLong},
};
// The rows add up to 11 string, 31 INTEGER and 10 LONG functions. Adding or removing a row without
// changing this count stops the build, so a row lost in an edit cannot go unnoticed.
static_assert(kRows.size() == 52, "the dialect has 52 built-in functions");

}  // namespace

// The span views a namespace-scope constexpr array, so it stays valid for the whole program;
// callers can read the rows but not change them.
std::span<const FunctionRow> FunctionRows() { return kRows; }

}  // namespace tarnwick
