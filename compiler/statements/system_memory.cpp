// Memory statements: POKE, POKEINT and POKELONG write one byte, word or long at an address;
// MEMCOPY copies a block of bytes between two data labels.
#include <string>

#include "expression/expression.h"
#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// An INTEGER address ("POKE 5, 1") is refused with a message about integers; the note says
// what the address must be instead.
void ExplainIntegerAddress(CompileState& state) {
    if (state.FirstError.message != MessageText(Message::ExpectingIntegerDataType)) return;
    ShowDiagnostic(state, DiagnosticKind::Note,
                   MessageText(Message::AddressMustBeLong),
                   CurrentPosition(state));
}

// POKE address, value: the address (a LONG, as PEEK takes it) goes to a4 while the value is
// computed, then the store of the statement's width.
void GeneratePokeWith(CompileState& state, std::string_view store) {
    CompileExpression(state, TakeArgument(state), Requested::OnlyLong);
    if (state.CompileFailed) return ExplainIntegerAddress(state);
    EmitLine(state, "\tmove.l\td0,a4");
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, store);
}

// A data label argument of MEMCOPY; false (after the message) when it cannot be one. An empty
// name is refused whether label checking is on or not: it would name no label at all.
bool CheckDataLabel(CompileState& state, const std::string& label) {
    if (label.empty() || (state.LabelsPrechecked && IsNewLabel(state, label))) {
        ReportCompileError(state, MessageText(Message::LabelDoesNotExistTitle));
        return false;
    }
    return true;
}

}  // namespace

void GeneratePoke(CompileState& state) { GeneratePokeWith(state, "\tmove.b\td0,(a4)"); }

void GeneratePokeInt(CompileState& state) { GeneratePokeWith(state, "\tmove.w\td0,(a4)"); }

void GeneratePokeLong(CompileState& state) { GeneratePokeWith(state, "\tmove.l\td0,(a4)"); }

// MEMCOPY source, destination, count: count bytes from the data at one label to the other's
// (a FAKE label makes either end a RAM address). The count is computed before the addresses
// are loaded: an array element or a function in it uses a0.
void GenerateMemCopy(CompileState& state) {
    const std::string source = TakeArgument(state);
    if (!CheckDataLabel(state, source)) return;
    const std::string destination = TakeArgument(state);
    if (!CheckDataLabel(state, destination)) return;
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, "\tmove.l\t#__DATA_P" + source + ",a0");
    EmitLine(state, "\tmove.l\t#__DATA_P" + destination + ",a1");
    EmitLine(state, "\tjsr\tmem_cpy");
}

}  // namespace tarnwick
