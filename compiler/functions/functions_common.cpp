// Building blocks shared by the built-in function generators.
#include "functions/functions_common.h"

#include <array>

#include "expression/expression.h"

namespace tarnwick {
namespace {

struct SaveRestore {
    std::string_view save;
    std::string_view restore;
};

// Indexed by KeptRegisters.
constexpr std::array kSaveRestore = {
    SaveRestore{"\tmove.l\td2,-(a7)", "\tmove.l\t(a7)+,d2"},
    SaveRestore{"\tmovem.l\td2/a2,-(a7)", "\tmovem.l\t(a7)+,d2/a2"},
    SaveRestore{"\tmovem.l\td2/d7/a2,-(a7)", "\tmovem.l\t(a7)+,d2/d7/a2"},
};

}  // namespace

void EmitLines(CompileState& state, CodeLines lines) {
    for (std::string_view line : lines) EmitLine(state, line);
}

ValueType CompileArgument(CompileState& state, const std::string& text, Requested requestedType,
                            KeptRegisters kept) {
    // The save line is emitted before the expression's code and the matching restore line after
    // it, so the chosen registers keep their values across the argument.
    const SaveRestore& registers = kSaveRestore[static_cast<std::size_t>(kept)];
    EmitLine(state, registers.save);
    const ValueType type = CompileExpression(state, text, requestedType);
    // On failure ValueType::None is returned and the restore line is not emitted.
    if (state.CompileFailed) return ValueType::None;
    EmitLine(state, registers.restore);
    return type;
}

void CompileOneArgument(CompileState& state, const std::string& text, Requested requestedType,
                        CodeLines code) {
    // The argument's type is not checked here; the caller's code lines follow only when
    // compilation succeeded.
    CompileArgument(state, text, requestedType);
    if (state.CompileFailed) return;
    EmitLines(state, code);
}

void CompileMarkedString(CompileState& state, const std::string& text, CodeLines code) {
    // The mark comes before the save line, and D2A2 keeps d2 and a2 across the string argument.
    EmitLine(state, kMarkStringStart);
    CompileArgument(state, text, Requested::String, KeptRegisters::D2A2);
    if (state.CompileFailed) return;
    EmitLines(state, code);
}

}  // namespace tarnwick
