// A FOR loop ends only when its variable equals the end value after a pass: with constant
// bounds the compiler can tell when the steps pass over that value, and warns at the FOR line.
#pragma once
#include <string>

#include "core/compile_state.h"

namespace tarnwick {

struct ForLoopText {
    std::string variable;  // as written: "y", "k&"
    bool isInteger = true; // 16-bit variable (else 32-bit)
    std::string start;     // the token texts, blanks removed
    std::string end;
    std::string step;      // "1" when the line has no STEP
};

// The warning text for a loop whose constant bounds miss the end value; "" when the loop lands
// on it or a bound is not a constant.
std::string ForMissesEndWarning(const CompileState& state, const ForLoopText& loop);

// Shows that warning at the current line, if there is one.
void WarnWhenForMissesEnd(CompileState& state, const ForLoopText& loop);

}  // namespace tarnwick
