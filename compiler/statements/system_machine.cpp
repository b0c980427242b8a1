// The machine around the program: the random generator's seed (RANDOMIZE), the debugging
// trap (TRAPCPU) and the waits for a display phase (HALT, VALT, DALT).
#include <string>

#include "expression/expression.h"
#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {

// RANDOMIZE [seed | TIMER]: without a seed (or with TIMER) the VDP status and H/V counter at
// this moment seed the generator. RandomSeed also takes a second seed word in d1; for a
// given seed it is cleared, so that the same seed always gives the same sequence.
void GenerateRandomize(CompileState& state) {
    const std::string seed = TakeArgument(state);
    if (seed.empty() || ToUpper(seed) == "TIMER") {
        EmitLine(state, "\tmove.l\t($C00006),d0");
        EmitLine(state, "\tjsr\tRandomSeed");
        return;
    }
    const ValueType type = CompileExpression(state, seed, Requested::Any);
    if (state.CompileFailed) return;
    if (!IsNumeric(type)) return ReportCompileError(state, MessageText(Message::FirstArgumentIntegerOrLong));
    EmitLine(state, "\tmoveq\t#0,d1");
    EmitLine(state, "\tjsr\tRandomSeed");
}

// TRAPCPU: the breakpoint screen, which shows the line number stored after the trap and
// returns to the program on Start.
void GenerateTrapCpu(CompileState& state) {
    EmitLine(state, "\ttrap\t#0");
    EmitLine(state, "\tdc.l\t" + std::to_string(state.source.LineNumber));
}

void GenerateHalt(CompileState& state) { EmitLine(state, "\tjsr\twait_hblank"); }

void GenerateValt(CompileState& state) { EmitLine(state, "\tjsr\twait_vblank"); }

void GenerateDalt(CompileState& state) { EmitLine(state, "\tjsr\twait_activedisplay"); }

}  // namespace tarnwick
