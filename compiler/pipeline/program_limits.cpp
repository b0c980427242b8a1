// The size limits of one program (see program_limits.h).
#include "pipeline/program_limits.h"

#include <algorithm>
#include <string>

#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// Adds text already written to the code, string and data files to the text still held in memory
// buffers, so the check sees everything generated so far.
std::size_t GeneratedBytes(const CompileState& state) {
    const OutputBuffers& out = state.output;
    return out.CodeFile.Bytes() + out.StringFile.Bytes() + out.DataFile.Bytes() + out.CodeBuffer.size() +
           out.LibraryIncludes.size() + out.CdProgramText.size();
}

}  // namespace

bool WithinProgramLimits(CompileState& state) {
    if (GeneratedBytes(state) > kMaxGeneratedTextBytes) {
        // The limit is reported in megabytes: 64 << 20 shifted right by 20 gives 64.
        ReportCompileError(state, FormatMessage(Message::ProgramTextTooLarge, std::to_string(kMaxGeneratedTextBytes >> 20)));
        return false;
    }
    // Without the label check only the placed labels are known.
    const std::size_t labels = std::max(state.symbols.LabelTable.LastIndex(), state.symbols.PlacedLabels.LastIndex());
    // With LabelTable at 300 and PlacedLabels at 250, labels is 300, and 1,000 variables make
    // 1,300 symbols.
    const std::size_t symbols = labels + state.symbols.VariableNames.LastIndex();
    if (symbols > kMaxProgramSymbols) {
        ReportCompileError(state, FormatMessage(Message::ProgramSymbolsTooMany, std::to_string(kMaxProgramSymbols)));
        return false;
    }
    return true;
}

}  // namespace tarnwick
