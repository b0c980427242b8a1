// Statement generators and the keyword table that the driver dispatches through.
// A generator is called with TokenIndex on the statement's first argument token (the driver has
// stepped past the keyword token); it consumes its arguments by advancing TokenIndex, appends
// its code with EmitLine, and returns at once after any error (CompileFailed).
#pragma once
#include <span>
#include <string_view>

#include "pipeline/compile_state.h"

namespace tarnwick {

using Generator = void (*)(CompileState&);

// What the driver does with a keyword besides calling a generator.
enum class KeywordAction {
    Generate,  // call the row's generator ("Cannot identify instruction!" while it is nullptr)
    Include,   // INCLUDE: the driver switches to the included file
    Nothing,   // CONST, LET, REM, INVERTINK: the keyword itself does nothing
};

struct KeywordRow {
    std::string_view keyword;  // upper case, as compared
    Generator generator;
    KeywordAction action = KeywordAction::Generate;
};

// All rows in dispatch order.
std::span<const KeywordRow> KeywordRows();
// The row of an upper-cased keyword, or nullptr for an unknown word.
const KeywordRow* FindKeyword(std::string_view upperKeyword);

// --- generators, one block per statement family (file named in each block) ----------------
// Families declare their generators here and put them into the rows of keyword_table.cpp.

// text and input statements (statements/text.cpp)

// control-flow statements (statements/control.cpp)

// declarations and program options (statements/declarations.cpp)

// data statements (statements/data.cpp)

// video statements (statements/video.cpp)

// system statements (statements/system.cpp)

// --- end of the generator declarations ---------------------------------------------------

}  // namespace tarnwick
