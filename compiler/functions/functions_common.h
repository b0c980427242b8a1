// Building blocks shared by the built-in function generators: emitting fixed code, compiling
// one argument between a save and a restore, and the usual one-argument shapes.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/compile_state.h"
#include "core/value_types.h"

namespace tarnwick {

using CodeLines = std::initializer_list<std::string_view>;

// "The mark": a function that works on a string argument remembers where that string starts.
inline constexpr std::string_view kMarkStringStart = "\tmove.l\ta5,a2";

// The registers that stay intact while an argument is compiled. Every function keeps d2 (the
// argument may be an expression that uses it); a function whose string starts at a2 keeps a2
// as well, because an argument may call a function that moves a2 (STR$, LEN, ...); MID$ keeps
// its start position in d7 while its count is compiled.
enum class KeptRegisters { D2, D2A2, D2D7A2 };

void EmitLines(CompileState& state, CodeLines lines);

// Save, CompileExpression(text, requestedType), restore. Returns the argument's type, or None
// after an error (CompileFailed set, nothing emitted after the failed argument).
ValueType CompileArgument(CompileState& state, const std::string& text, Requested requestedType,
                            KeptRegisters kept = KeptRegisters::D2);

// One argument of the requested type, then the function's code.
void CompileOneArgument(CompileState& state, const std::string& text, Requested requestedType,
                        CodeLines code);

// The mark, one string argument that lands at a2, then the function's code.
void CompileMarkedString(CompileState& state, const std::string& text, CodeLines code);

}  // namespace tarnwick
