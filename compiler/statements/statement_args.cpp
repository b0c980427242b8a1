// Argument-token helpers shared by the statement generators.
#include "statements/statement_args.h"

#include <cmath>

#include "core/symbols.h"

namespace tarnwick {

bool ArgumentAt(CompileState& state, int offset) {
    // MoreArguments holds the one end-of-statement rule; ask it about the token further on.
    const std::int32_t saved = state.line.TokenIndex;
    state.line.TokenIndex += offset;
    const bool present = MoreArguments(state);
    state.line.TokenIndex = saved;
    return present;
}

std::string ArgumentText(CompileState& state, int offset) {
    if (!ArgumentAt(state, offset)) return "";
    return state.line.Tokens[state.line.TokenIndex + offset].text;
}

std::string TakeArgument(CompileState& state) {
    std::string text = ArgumentText(state);
    if (ArgumentAt(state)) ++state.line.TokenIndex;
    return text;
}

std::string NumberedLabel(std::string_view prefix, std::int32_t number) {
    return std::string(prefix) + std::to_string(number);
}

std::string IntegerPartText(double value) { return DecimalText(std::trunc(value)); }

}  // namespace tarnwick
