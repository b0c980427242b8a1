// PSG and PSGVOL: the tone, noise and volume registers of the PSG sound chip.
#include <string>

#include "expression/expression.h"
#include "statements/generators.h"
#include "statements/statement_args.h"

namespace tarnwick {
namespace {

// channel, value: the channel goes to d7, the value (period, noise mode or volume) to d0.
void GeneratePsgCall(CompileState& state, std::string_view call) {
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, "\tmove.b\td0,d7");
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, call);
}

}  // namespace

// PSG channel, value: channels 0 to 2 play the tone period value, channel 3 is the noise
// channel with its feedback and clock bits.
void GeneratePsg(CompileState& state) { GeneratePsgCall(state, "\tjsr\tpsg_sound"); }

// PSGVOL channel, volume: 15 is loudest, 0 silent.
void GeneratePsgVol(CompileState& state) { GeneratePsgCall(state, "\tjsr\tpsg_volume"); }

}  // namespace tarnwick
