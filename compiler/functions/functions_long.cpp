// The LONG functions: each leaves its value in d2. The expression compiler has saved d0, d1
// and d4 around the call, so the generated code may use them.
#include "functions/function_generators.h"
#include "functions/functions_common.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// VARPTR& of a plain variable: its storage label, declared on first use like any operand.
struct PlainVariableKind {
    OperandClass operandClass;
    std::string_view labelPrefix;
};
constexpr PlainVariableKind kPlainVariables[] = {
    {OperandClass::StringVar, "__STRING_"},
    {OperandClass::IntegerVar, "__INTEGER_"},
    {OperandClass::LongVar, "__LONG_"},
};

std::int32_t StorageSize(const CompileState& state, std::string_view labelPrefix) {
    if (labelPrefix == "__STRING_") return StringSizeBytes(state);
    return labelPrefix == "__LONG_" ? 4 : 2;
}

// VARPTR& of an INTEGER or LONG array element: base + index * element size.
void GenerateElementAddress(CompileState& state, const std::string& label, const std::string& index,
                            std::string_view shift) {
    if (IsNewVariable(state, label)) {
        ReportCompileError(state, MessageText(Message::ArraysPredimensioned));
        return;
    }
    CompileArgument(state, index, Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, "\tmove.l\td0,d2");
    EmitLine(state, shift);
    EmitLine(state, "\tadd.l\t#" + label + ",d2");
}

}  // namespace

// VARPTR&(variable): the address of a variable or of an INTEGER / LONG array element. The
// argument is a reference, not an expression.
void GenerateVarPtr(CompileState& state, const std::string& argumentText) {
    std::string name = argumentText;
    std::string index;
    const OperandClass operandClass = ClassifyOperand(name, index);
    if (operandClass == OperandClass::ArrayIntegerVar) {
        GenerateElementAddress(state, "__INTEGER_" + name, index, "\tlsl.w\t#1,d2");
        return;
    }
    if (operandClass == OperandClass::ArrayLongVar) {
        GenerateElementAddress(state, "__LONG_" + name, index, "\tlsl.w\t#2,d2");
        return;
    }
    for (const PlainVariableKind& kind : kPlainVariables) {
        // An empty name would become a bare storage prefix that nothing declares.
        if (operandClass != kind.operandClass || name.empty()) continue;
        const std::string label = std::string(kind.labelPrefix) + name;
        DeclareVariable(state, label, StorageSize(state, kind.labelPrefix));
        EmitLine(state, "\tmove.l\t#" + label + ",d2");
        return;
    }
    ReportCompileError(state, MessageText(Message::ExpectingVariable));
}

void GeneratePeekLong(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::OnlyLong, {"\tmove.l\td0,a0", "\tmove.l\t(a0),d2"});
}

// DATAPTR&: the current DATA pointer.
void GenerateDataPtr(CompileState& state, const std::string&) { EmitLine(state, "\tmove.l\ta6,d2"); }

// LBLPTR&(label): the position in the DATA area that follows the labelled line.
void GenerateLblPtr(CompileState& state, const std::string& argumentText) {
    if (state.LabelsPrechecked && IsNewLabel(state, argumentText)) {
        ReportMissingLabel(state, argumentText);
        return;
    }
    EmitLine(state, "\tmove.l\t#__DATA_P" + argumentText + ",d2");
}

void GenerateNotLong(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tnot.l\td2"});
}

// ASCL&: the first four bytes of the string, read a byte at a time by the runtime because the
// string may start at an odd address; the string is dropped from the heap.
void GenerateAscL(CompileState& state, const std::string& argumentText) {
    CompileMarkedString(state, argumentText, {"\tjsr\tstrings_ascl"});
}

void GenerateEndCode(CompileState& state, const std::string&) { EmitLine(state, "\tmove.l\t__END_CODE_,d2"); }

void GenerateStartCode(CompileState& state, const std::string&) {
    EmitLine(state, "\tmove.l\t__START_CODE_,d2");
}

// READLONG&: the next long word of the DATA area at a6.
void GenerateReadLong(CompileState& state, const std::string&) {
    state.output.ReadsWordData = true;  // a RESTOREd label then starts on an even address
    EmitLine(state, "\tmove.l\t(a6)+,d2");
}

}  // namespace tarnwick
