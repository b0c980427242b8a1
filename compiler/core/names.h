// The one rule for names, shared by check and build.
#pragma once
#include <string_view>

#include "core/compile_state.h"

namespace tarnwick {

// Names become assembler symbols, so check and build take the same ones: false, after an error at
// the line, for a name with a character the assembler refuses in a symbol (an accented letter).
bool CheckName(CompileState& state, std::string_view name);

}  // namespace tarnwick
