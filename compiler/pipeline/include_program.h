// INCLUDE: switches the driver's source lines to another file of the source folder.
#pragma once
#include <string>
#include <vector>

#include "core/compile_state.h"

namespace tarnwick {

// With TokenIndex on the file-name token; false after a reported error.
bool IncludeProgram(CompileState& state);
// The index of a source file in state.source.SourceFiles, added when new.
std::int32_t RegisterSourceFile(CompileState& state, const std::string& path, const std::string& boxName);
// The lines of an included file (as the driver compiles them); false when it cannot be read.
bool ReadIncludedLines(const CompileState& state, const std::string& name, std::vector<std::string>& lines);

}  // namespace tarnwick
