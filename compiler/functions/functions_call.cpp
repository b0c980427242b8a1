// CALL and CALL&: call a user or library routine by name with up to ten arguments appended to
// the heap in order (strings zero-terminated and padded to an even address, INTEGERs as words,
// LONGs as longs). The routine returns its value in d0.
#include "functions/function_generators.h"
#include "functions/functions_common.h"
#include "expression/heap_base.h"
#include "expression/split_arguments.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

constexpr std::size_t kMaxCallArguments = 10;

struct ArgumentStore {
    ValueType type;
    std::string_view line;
};
constexpr ArgumentStore kArgumentStores[] = {
    {ValueType::String, "\tjsr\tallign_heap"},  // already on the heap: terminate it and even a5
    {ValueType::Integer, "\tmove.w\td0,(a5)+"},
    {ValueType::Long, "\tmove.l\td0,(a5)+"},
};

// Compiles the arguments and the call; false after an error.
bool CompileCall(CompileState& state, const std::string& argumentText) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, kMaxCallArguments + 1);
    if (state.CompileFailed) return false;
    const std::string& routine = arguments[0];
    if (routine.empty()) {
        ReportCompileError(state, MessageText(Message::MissingCallName));
        return false;
    }
    for (std::size_t i = 1; i <= kMaxCallArguments && !arguments[i].empty(); ++i) {
        const ValueType type = CompileArgument(state, arguments[i], Requested::Any);
        if (state.CompileFailed) return false;
        const ArgumentStore* store = nullptr;
        for (const ArgumentStore& candidate : kArgumentStores) {
            if (candidate.type == type) store = &candidate;
        }
        if (store == nullptr) {
            ReportCompileError(state, MessageText(Message::VariableTypeUnsupported));
            return false;
        }
        EmitLine(state, store->line);
    }
    EmitHeapBase(state, "a5");
    EmitLine(state, "\tjsr\t" + routine);
    return true;
}

}  // namespace

void GenerateCall(CompileState& state, const std::string& argumentText) {
    if (!CompileCall(state, argumentText)) return;
    EmitLines(state, {"\tclr.l\td2", "\tmove.w\td0,d2"});
}

void GenerateCallLong(CompileState& state, const std::string& argumentText) {
    if (!CompileCall(state, argumentText)) return;
    EmitLine(state, "\tmove.l\td0,d2");
}

}  // namespace tarnwick
