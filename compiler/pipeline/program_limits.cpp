// The size limits of one program (see program_limits.h).
#include "pipeline/program_limits.h"

#include <algorithm>
#include <string>

#include "core/symbols.h"

namespace tarnwick {
namespace {

std::size_t GeneratedBytes(const CompileState& state) {
    const OutputBuffers& out = state.output;
    return out.CodeFile.Bytes() + out.StringFile.Bytes() + out.DataFile.Bytes() + out.CodeBuffer.size() +
           out.LibraryIncludes.size() + out.CdProgramText.size();
}

}  // namespace

bool WithinProgramLimits(CompileState& state) {
    if (GeneratedBytes(state) > kMaxGeneratedTextBytes) {
        ReportCompileError(state, "The program is too large: its assembly text has reached the limit of " +
                                      std::to_string(kMaxGeneratedTextBytes >> 20) + " MB");
        return false;
    }
    // Without the label check only the placed labels are known.
    const std::size_t labels = std::max(state.symbols.LabelTable.LastIndex(), state.symbols.PlacedLabels.LastIndex());
    const std::size_t symbols = labels + state.symbols.VariableNames.LastIndex();
    if (symbols > kMaxProgramSymbols) {
        ReportCompileError(state, "The program is too large: it has reached the limit of " +
                                      std::to_string(kMaxProgramSymbols) + " labels and variables");
        return false;
    }
    return true;
}

}  // namespace tarnwick
