// The heap base of the running program or interrupt routine, loaded into an address register.
#include "expression/heap_base.h"

#include <string>

namespace tarnwick {

void EmitHeapBase(CompileState& state, std::string_view addressRegister) {
    const std::string target(addressRegister);
    EmitLine(state, "\tmove.l\t#HEAPSTART," + target);
    EmitLine(state, "\tadda.w\t(HEAP_OFFSET)," + target);
}

}  // namespace tarnwick
