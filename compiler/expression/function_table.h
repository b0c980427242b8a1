// The built-in functions as the expression compiler sees them: one row per function, looked up
// when a name is followed by "(". The rows and their generators live in functions/ (above this
// folder), so the expression compiler needs nothing from there but this table.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/compile_state.h"
#include "core/value_types.h"

namespace tarnwick {

// A function's code generator. argumentText is the text between the parentheses (also in
// state.ArgumentText). INTEGER and LONG functions leave their value in d2 (the expression
// compiler has saved d0/d1/d4 around the call); string functions append their result at a5
// (called with no register saving). On an error: report it and return.
using FunctionGenerator = void (*)(CompileState& state, const std::string& argumentText);

struct FunctionRow {
    std::string_view name;         // upper case, with its suffix: "MID$", "PEEK", "NOT&"
    OperandClass resultClass;      // IntegerFun, LongFun or StringFun
    FunctionGenerator generator;   // nullptr while not built: the name is then unknown
};

// All rows, in table order.
std::span<const FunctionRow> FunctionRows();

// The row whose name equals upperName (with suffix) and whose generator exists; nullptr otherwise.
const FunctionRow* FindFunction(std::string_view upperName);

}  // namespace tarnwick
