// Source forms of operands in generated code; variables are declared when first referenced.
#include "expression/operand.h"

#include "expression/expression.h"
#include "pipeline/symbols.h"

namespace tarnwick {

std::string ConstantValueText(const Operand& operand) { return "#" + DecimalText(NumericValue(operand.text)); }

std::string IntegerVariable(CompileState& state, const std::string& name) {
    DeclareVariable(state, "__INTEGER_" + name, 2);
    return "(__INTEGER_" + name + ")";
}

std::string LongVariable(CompileState& state, const std::string& name) {
    DeclareVariable(state, "__LONG_" + name, 4);
    return "(__LONG_" + name + ")";
}

std::string StringVariableAddress(CompileState& state, const std::string& name) {
    DeclareVariable(state, "__STRING_" + name, StringSizeBytes(state));
    return "#__STRING_" + name;
}

std::string AddStringConstant(CompileState& state, std::string_view text) {
    const std::string label = "__DATA_" + std::to_string(state.StringConstantCount);
    WriteStringLine(state, label + ":\tdc.b\t'" + std::string(text) + "',0");
    ++state.StringConstantCount;
    return label;
}

bool PushString(CompileState& state, const Operand& operand) {
    std::string address;
    if (operand.kind == "STRING_CON") address = "#" + AddStringConstant(state, operand.text);
    else if (operand.kind == "STRING_VAR") address = StringVariableAddress(state, operand.text);
    else return false;
    EmitLine(state, "\tmove.l\t" + address + ",a0");
    EmitLine(state, "\tjsr\tpush_string");
    return true;
}

}  // namespace tarnwick
