// The built-in function table: every function of the dialect with its result class and the
// generator that compiles a call. A row whose generator is nullptr is not built yet and the
// name then counts as unknown (an array element or "Cannot Identify Function!").
#include <array>

#include "expression/function_table.h"

namespace tarnwick {
namespace {

constexpr std::string_view kString = "STRING_FUN";
constexpr std::string_view kInteger = "INTEGER_FUN";
constexpr std::string_view kLong = "LONG_FUN";

constexpr std::array kRows = {
    // string functions: result on the heap
    FunctionRow{"CHR$", kString, nullptr},
    FunctionRow{"CHRW$", kString, nullptr},
    FunctionRow{"CHRL$", kString, nullptr},
    FunctionRow{"LEFT$", kString, nullptr},
    FunctionRow{"RIGHT$", kString, nullptr},
    FunctionRow{"MID$", kString, nullptr},
    FunctionRow{"HEX$", kString, nullptr},
    FunctionRow{"BIN$", kString, nullptr},
    FunctionRow{"STR$", kString, nullptr},
    FunctionRow{"STRING$", kString, nullptr},
    FunctionRow{"READ$", kString, nullptr},
    // INTEGER functions: value in d2
    FunctionRow{"JOYPAD", kInteger, nullptr},
    FunctionRow{"RGB", kInteger, nullptr},
    FunctionRow{"ADDSPRITE", kInteger, nullptr},
    FunctionRow{"COLLISION", kInteger, nullptr},
    FunctionRow{"RND", kInteger, nullptr},
    FunctionRow{"SPRITEPOSX", kInteger, nullptr},
    FunctionRow{"SPRITEPOSY", kInteger, nullptr},
    FunctionRow{"CALL", kInteger, nullptr},
    FunctionRow{"LEN", kInteger, nullptr},
    FunctionRow{"VAL", kInteger, nullptr},
    FunctionRow{"PEEK", kInteger, nullptr},
    FunctionRow{"PEEKINT", kInteger, nullptr},
    FunctionRow{"TVSCANX", kInteger, nullptr},
    FunctionRow{"TVSCANY", kInteger, nullptr},
    FunctionRow{"NOT", kInteger, nullptr},
    FunctionRow{"ASC", kInteger, nullptr},
    FunctionRow{"ASCW", kInteger, nullptr},
    FunctionRow{"HFLIPTILE", kInteger, nullptr},
    FunctionRow{"VFLIPTILE", kInteger, nullptr},
    FunctionRow{"ROTATETILE", kInteger, nullptr},
    FunctionRow{"PALLETTE", kInteger, nullptr},
    FunctionRow{"PRIORITY", kInteger, nullptr},
    FunctionRow{"VDPRAMREAD", kInteger, nullptr},
    FunctionRow{"READ", kInteger, nullptr},
    FunctionRow{"READINT", kInteger, nullptr},
    FunctionRow{"TVTYPE", kInteger, nullptr},
    FunctionRow{"UNITTYPE", kInteger, nullptr},
    FunctionRow{"READTILE", kInteger, nullptr},
    FunctionRow{"POSX", kInteger, nullptr},
    FunctionRow{"POSY", kInteger, nullptr},
    FunctionRow{"CURINK", kInteger, nullptr},
    // LONG functions: value in d2
    FunctionRow{"CALL&", kLong, nullptr},
    FunctionRow{"VARPTR&", kLong, nullptr},
    FunctionRow{"PEEKLONG&", kLong, nullptr},
    FunctionRow{"DATAPTR&", kLong, nullptr},
    FunctionRow{"LBLPTR&", kLong, nullptr},
    FunctionRow{"NOT&", kLong, nullptr},
    FunctionRow{"ASCL&", kLong, nullptr},
    FunctionRow{"ENDCODE&", kLong, nullptr},
    FunctionRow{"STARTCODE&", kLong, nullptr},
    FunctionRow{"READLONG&", kLong, nullptr},
};
static_assert(kRows.size() == 52, "the dialect has 52 built-in functions");

}  // namespace

std::span<const FunctionRow> FunctionRows() { return kRows; }

}  // namespace tarnwick
