// The string heap's base as generated code loads it before a call that takes its arguments from
// the heap (CALL, CALL&), reads text into it (INPUT) or empties it (SHLINK).
#pragma once
#include <string_view>

#include "core/compile_state.h"

namespace tarnwick {

// Emits "\tmove.l\t#HEAPSTART," reg and "\tadda.w\t(HEAP_OFFSET)," reg: the register ends on
// HEAPSTART in the main program and on the routine's own heap area while an interrupt
// routine runs (the interrupt entry keeps that offset), so such a routine never overwrites the
// string the interrupted program is building. The register holds an address in the heap after
// each of the two instructions, so an interrupt between them finds a usable a5.
void EmitHeapBase(CompileState& state, std::string_view addressRegister);

}  // namespace tarnwick
