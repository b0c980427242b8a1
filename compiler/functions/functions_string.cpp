// The string functions: each appends its result at a5, normally followed by a zero byte that
// a5 does not count. They are called without any register saving around them.
#include "functions/function_generators.h"
#include "functions/functions_common.h"
#include "expression/split_arguments.h"

namespace tarnwick {
namespace {

constexpr std::string_view kAlignForWord = "\tjsr\tallign_heap2";

// LEFT$, RIGHT$, STRING$: the string (marked at a2) and a count, then the function's code.
// a2 is kept across both arguments: either may call a function that moves it.
bool CompileMarkedStringAndCount(CompileState& state, const std::vector<std::string>& arguments) {
    EmitLine(state, kMarkStringStart);
    CompileArgument(state, arguments[0], Requested::String, KeptRegisters::D2A2);
    if (state.CompileFailed) return false;
    CompileArgument(state, arguments[1], Requested::Long, KeptRegisters::D2A2);
    return !state.CompileFailed;
}

void CompileStringAndCount(CompileState& state, const std::string& argumentText, CodeLines code) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, 2);
    if (state.CompileFailed) return;
    if (CompileMarkedStringAndCount(state, arguments)) EmitLines(state, code);
}

}  // namespace

void GenerateChr(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.b\td0,(a5)+", "\tclr.b\t(a5)"});
}

// CHRW$ and CHRL$ store a word or a long at a5, which must be even first.
void GenerateChrW(CompileState& state, const std::string& argumentText) {
    EmitLine(state, kAlignForWord);
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.w\td0,(a5)+", "\tclr.b\t(a5)"});
}

void GenerateChrL(CompileState& state, const std::string& argumentText) {
    EmitLine(state, kAlignForWord);
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,(a5)+", "\tclr.b\t(a5)"});
}

void GenerateLeft(CompileState& state, const std::string& argumentText) {
    CompileStringAndCount(state, argumentText, {"\tjsr\tstrings_left"});
}

void GenerateRight(CompileState& state, const std::string& argumentText) {
    CompileStringAndCount(state, argumentText, {"\tjsr\tstrings_right"});
}

// MID$(text, start[, count]): the start moves to d7 while the count is compiled, so d7 is kept
// across that argument together with d2 and a2.
void GenerateMid(CompileState& state, const std::string& argumentText) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, 3);
    if (state.CompileFailed) return;
    if (!CompileMarkedStringAndCount(state, arguments)) return;
    if (arguments[2].empty()) {
        EmitLine(state, "\tjsr\tstrings_mid_dsg1");
        return;
    }
    EmitLine(state, "\tmove.l\td0,d7");
    CompileArgument(state, arguments[2], Requested::Long, KeptRegisters::D2D7A2);
    if (state.CompileFailed) return;
    EmitLine(state, "\tjsr\tstrings_mid_1");
}

void GenerateHex(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tjsr\tstrings_hex"});
}

void GenerateBin(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tjsr\tstrings_bin"});
}

void GenerateStr(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tjsr\tl_to_string"});
}

// STRING$(text, count): count copies of the text's first character; the text itself is dropped.
void GenerateStringOf(CompileState& state, const std::string& argumentText) {
    CompileStringAndCount(state, argumentText,
                          {"\tmove.b\t(a2),d7", "\tmove.l\ta2,a5", "\tjsr\tstrings_string"});
}

// READ$: the next string of the DATA area; whatever stands in the parentheses is ignored.
void GenerateReadString(CompileState& state, const std::string&) {
    EmitLine(state, "\tjsr\tpopdatastring_toheap");
}

}  // namespace tarnwick
