// INCLUDE: switches the driver's source lines to another file of the source folder.
#pragma once
#include "pipeline/compile_state.h"

namespace tarnwick {

// With TokenIndex on the file-name token; false after a reported error.
bool IncludeProgram(CompileState& state);

}  // namespace tarnwick
