// REGMOVE.L, REGMOVE.W and REGMOVE.B: moves between a BASIC variable (or a constant) and a
// 68000 data or address register, for programs that hand values to their own assembly.
#include <array>
#include <string>

#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// How one width reaches a variable: the move's mnemonic and the offset of the low part that
// the width addresses in the big-endian storage.
struct VariablePart {
    std::string_view mnemonic;
    std::string_view offset;
};

struct RegMoveWidth {
    std::string_view addressRegisterMessage;  // "" when address registers are allowed
    VariablePart integerPart;
    VariablePart longPart;
    std::string_view constantMnemonic;
    bool widensInteger;                       // .L: the register's upper word is cleared first
};

constexpr RegMoveWidth kLongWidth{"", {"move.w", ""}, {"move.l", ""}, "move.l", true};
constexpr RegMoveWidth kWordWidth{MessageText(Message::CannotMoveAddressRegistersWord),
                                  {"move.w", ""}, {"move.w", "+2"}, "move.w", false};
constexpr RegMoveWidth kByteWidth{MessageText(Message::CannotMoveAddressRegistersByte),
                                  {"move.b", "+1"}, {"move.b", "+3"}, "move.b", false};

// "d0".."d7", "a0".."a7" in either letter case.
bool IsRegisterName(std::string_view text) {
    if (text.size() != 2 || text[1] < '0' || text[1] > '7') return false;
    const char kind = text[0];
    return kind == 'a' || kind == 'A' || kind == 'd' || kind == 'D';
}

bool IsAddressRegister(std::string_view reg) { return reg[0] == 'a' || reg[0] == 'A'; }

// The register is allowed for the width; false after the message.
bool CheckRegisterWidth(CompileState& state, const RegMoveWidth& width, std::string_view reg) {
    if (width.addressRegisterMessage.empty() || !IsAddressRegister(reg)) return true;
    ReportCompileError(state, width.addressRegisterMessage);
    return false;
}

// An INTEGER or LONG variable operand, declared on first use.
struct VariableOperand {
    bool isLong = false;
    std::string name;
};

// Classifies the operand; true for an INTEGER or LONG variable (then declared).
bool TakeVariable(CompileState& state, std::string text, VariableOperand& variable) {
    std::string index;
    const OperandClass kind = ClassifyOperand(text, index);
    if (kind != OperandClass::IntegerVar && kind != OperandClass::LongVar) return false;
    variable.isLong = kind == OperandClass::LongVar;
    variable.name = text;
    DeclareVariable(state, (variable.isLong ? "__LONG_" : "__INTEGER_") + text, variable.isLong ? 4 : 2);
    return true;
}

// "(__INTEGER_v)" or "(__LONG_v+2)": the part of the variable the width moves.
std::string VariableAddress(const RegMoveWidth& width, const VariableOperand& variable) {
    const VariablePart& part = variable.isLong ? width.longPart : width.integerPart;
    const std::string prefix = variable.isLong ? "__LONG_" : "__INTEGER_";
    return "(" + prefix + variable.name + std::string(part.offset) + ")";
}

std::string_view MnemonicFor(const RegMoveWidth& width, const VariableOperand& variable) {
    return variable.isLong ? width.longPart.mnemonic : width.integerPart.mnemonic;
}

void EmitMove(CompileState& state, std::string_view mnemonic, const std::string& from, const std::string& to) {
    EmitLine(state, "\t" + std::string(mnemonic) + "\t" + from + "," + to);
}

// REGMOVE register, variable.
void RegisterToVariable(CompileState& state, const RegMoveWidth& width, const std::string& reg) {
    if (ArgumentText(state).empty()) return ReportMissingExpression(state);
    if (!CheckRegisterWidth(state, width, reg)) return;
    VariableOperand variable;
    if (!TakeVariable(state, TakeArgument(state), variable))
        return ReportCompileError(state, MessageText(Message::RegMoveVariableType));
    EmitMove(state, MnemonicFor(width, variable), reg, VariableAddress(width, variable));
}

// The value of a numeric constant operand ("5", "&H1F", "-3", "#LIMIT") as the assembler reads
// it, in decimal; false when the operand is not a constant (a "#" name that is not defined
// reports the expression compiler's message and returns false with CompileFailed set).
bool ConstantText(CompileState& state, const std::string& operand, std::string& text) {
    if (StartsWith(operand, "#")) {
        const std::size_t found = FindConstant(state, ToUpper(std::string_view(operand).substr(1)));
        if (found == 0) {
            ReportCompileError(state, MessageText(Message::CannotFindConstantName));
            return false;
        }
        text = DecimalText(state.symbols.ConstantValues[found]);
        return true;
    }
    std::string stripped = operand;
    std::string index;
    const OperandClass kind = ClassifyOperand(stripped, index);
    if (kind != OperandClass::IntegerCon && kind != OperandClass::LongCon) return false;
    text = DecimalText(NumericValue(stripped));
    return true;
}

// REGMOVE variable-or-constant, register.
void ValueToRegister(CompileState& state, const RegMoveWidth& width, const std::string& source) {
    const std::string reg = TakeArgument(state);
    if (!IsRegisterName(reg)) return ReportCompileError(state, MessageText(Message::CannotIdentifyRegister));
    if (!CheckRegisterWidth(state, width, reg)) return;
    std::string constant;
    if (ConstantText(state, source, constant)) {
        return EmitLine(state, "\t" + std::string(width.constantMnemonic) + "\t#" + constant + "," + reg);
    }
    if (state.CompileFailed) return;
    VariableOperand variable;
    if (!TakeVariable(state, source, variable))
        return ReportCompileError(state, MessageText(Message::RegMoveVariableConstantType));
    if (width.widensInteger && !variable.isLong) {
        if (IsAddressRegister(reg)) return ReportCompileError(state, MessageText(Message::CannotMoveIntegersIntoAddressRegisters));
        EmitLine(state, "\tclr.l\t" + reg);
    }
    EmitMove(state, MnemonicFor(width, variable), VariableAddress(width, variable), reg);
}

void GenerateRegMove(CompileState& state, const RegMoveWidth& width) {
    const std::string first = TakeArgument(state);
    if (first.empty()) return ReportMissingExpression(state, -1);
    if (IsRegisterName(first)) return RegisterToVariable(state, width, first);
    ValueToRegister(state, width, first);
}

}  // namespace

void GenerateRegMoveLong(CompileState& state) { GenerateRegMove(state, kLongWidth); }

void GenerateRegMoveWord(CompileState& state) { GenerateRegMove(state, kWordWidth); }

void GenerateRegMoveByte(CompileState& state) { GenerateRegMove(state, kByteWidth); }

}  // namespace tarnwick
