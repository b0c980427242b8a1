// Source forms of operands in generated code; variables are declared when first referenced.
#include "expression/operand.h"

#include "expression/expression.h"
#include "core/symbols.h"

namespace tarnwick {

// The leading "#" makes the value an immediate operand, and the constant's text is re-read by
// NumericValue and re-printed by DecimalText, so the emitted digits are always plain decimal
// whatever form operand.text had.
std::string ConstantValueText(const Operand& operand) { return "#" + DecimalText(NumericValue(operand.text)); }

std::string IntegerVariable(CompileState& state, const std::string& name) {
    DeclareVariable(state, "__INTEGER_" + name, 2);
    // The parenthesised name is used as a memory operand, so the same string can go straight into
    // move, add or cmp lines.
    return "(__INTEGER_" + name + ")";
}

std::string LongVariable(CompileState& state, const std::string& name) {
    DeclareVariable(state, "__LONG_" + name, 4);
    return "(__LONG_" + name + ")";
}

std::string StringVariableAddress(CompileState& state, const std::string& name) {
    DeclareVariable(state, "__STRING_" + name, StringSizeBytes(state));
    // The "#" gives the variable's address rather than its contents, which PushString then loads
    // into a0.
    return "#__STRING_" + name;
}

std::string AddStringConstant(CompileState& state, std::string_view text) {
    // Labels are numbered by StringConstantCount, which is raised only after the line is written,
    // so every call makes a new label even for repeated text; for example, the third constant "HI"
    // writes "__DATA_2:\tdc.b\t'HI',0".
    const std::string label = "__DATA_" + std::to_string(state.StringConstantCount);
    WriteStringLine(state, label + ":\tdc.b\t'" + std::string(text) + "',0");
    ++state.StringConstantCount;
    return label;
}

namespace {

// A 16-bit value into a 32-bit destination: on the stack the low word goes first.
void LoadWord(CompileState& state, const std::string& source, const std::string& destination, LoadMode mode) {
    // Plain writes only the low word of the destination and leaves its upper half unchanged.
    if (mode == LoadMode::Plain) return EmitLine(state, "\tmove.w\t" + source + "," + destination);
    if (destination == "-(a7)") {
        EmitLine(state, "\tmove.w\t" + source + ",-(a7)");
        // The second push lands at the lower address, which is the high half of a big-endian long,
        // so the long at (a7) is the word zero-extended.
        return EmitLine(state, "\tclr.w\t-(a7)");
    }
    // The clear must come first because move.w leaves the upper half of the destination as it was.
    EmitLine(state, "\tclr.l\t" + destination);
    EmitLine(state, "\tmove.w\t" + source + "," + destination);
}

}  // namespace

bool LoadOperand(CompileState& state, const Operand& operand, std::string_view destination, LoadMode mode) {
    const std::string to(destination);
    switch (operand.kind) {
        case OperandClass::IntegerCon:
        case OperandClass::LongCon:
            // Both constant kinds are moved as a whole long immediate, so an INTEGER constant also
            // fills all 32 bits.
            EmitLine(state, "\tmove.l\t" + ConstantValueText(operand) + "," + to);
            return true;
        case OperandClass::LongVar:
            EmitLine(state, "\tmove.l\t" + LongVariable(state, operand.text) + "," + to);
            return true;
        case OperandClass::LongFun:
            EmitLine(state, "\tmove.l\td2," + to);
            return true;
        case OperandClass::IntegerVar:
            LoadWord(state, IntegerVariable(state, operand.text), to, mode);
            return true;
        case OperandClass::IntegerFun:
            // Only a function's d2 honours FunctionLong; an INTEGER variable under FunctionLong
            // goes through LoadWord's zero-extending path.
            if (mode == LoadMode::FunctionLong) EmitLine(state, "\tmove.l\td2," + to);
            else LoadWord(state, "d2", to, mode);
            return true;
        default:
            return false;
    }
}

bool PushString(CompileState& state, const Operand& operand) {
    std::string address;
    // A string constant is written to the data section on each call, under a new label.
    if (operand.kind == OperandClass::StringCon) address = "#" + AddStringConstant(state, operand.text);
    else if (operand.kind == OperandClass::StringVar) address = StringVariableAddress(state, operand.text);
    else return false;
    EmitLine(state, "\tmove.l\t" + address + ",a0");
    // push_string takes the string's address in a0.
    EmitLine(state, "\tjsr\tpush_string");
    return true;
}

}  // namespace tarnwick
