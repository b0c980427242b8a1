// Assignments, compound assignments (+= and -=), increments (++), decrements (--) and constant
// definitions (CONST #NAME = number).
#include "statements/assignments.h"

#include <string>

#include "expression/expression.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// Message texts used by more than one path. kArrayIndexType is used by stores and
// kIncrementIndexType by ++ and --, though CompileIndex accepts the same INTEGER or LONG index for
// both.
constexpr std::string_view kTypesDontMatch = MessageText(Message::DataTypesDontMatch);
constexpr std::string_view kNotPredimensioned = MessageText(Message::ArraysPredimensioned);
constexpr std::string_view kExpectingVariable = MessageText(Message::ExpectingVariable);
constexpr std::string_view kArrayIndexType = MessageText(Message::ArgumentsInArrayLongsIntegers);
constexpr std::string_view kIncrementIndexType = MessageText(Message::ArgumentsInArrayIntegers);

bool IsDataPointer(const std::string& name) { return ToUpper(name) == "DATAPTR"; }

// The token after the assignment token: the value expression's text ("" when missing).
std::string ValueText(const CompileState& state) {
    // An assignment's value is the single token after the target. An index beyond the last token
    // slot gives "".
    const int index = state.line.TokenIndex + 1;
    return index < kTokenSlots ? state.line.Tokens[index].text : std::string();
}

// Compiles the value; true when its type is one of the accepted ones.
bool CompileValue(CompileState& state, Requested requested, bool longAccepted) {
    const ValueType type = CompileExpression(state, ValueText(state), requested);
    if (state.CompileFailed) return false;
    // A LONG target also takes an INTEGER value, when longAccepted is set, but an INTEGER target
    // takes only an INTEGER.
    if (type == TypeRequested(requested) || (longAccepted && type == ValueType::Integer)) return true;
    ReportCompileError(state, kTypesDontMatch);
    return false;
}

// The array index into d0; true when it is an INTEGER or LONG.
bool CompileIndex(CompileState& state, const std::string& index, std::string_view message) {
    const ValueType type = CompileExpression(state, index, Requested::Any);
    if (state.CompileFailed) return false;
    if (type == ValueType::Integer || type == ValueType::Long) return true;
    ReportCompileError(state, message);
    return false;
}

bool CheckPredimensioned(CompileState& state, const std::string& label) {
    // StoreValue declares scalars on first use but never declares an array, so an array label not
    // seen before is an error.
    if (!IsNewVariable(state, label)) return true;
    ReportCompileError(state, kNotPredimensioned);
    return false;
}

void DefineConstant(CompileState& state, const std::string& target) {
    // The leading '#' is dropped and the rest is upper-cased, so "#max" and "#MAX" both name MAX.
    // A nonzero FindConstant result means the name is already taken.
    const std::string name = ToUpper(std::string_view(target).substr(1));
    if (FindConstant(state, name) != 0) {
        ReportCompileError(state, MessageText(Message::ConstantNameAlreadyExists));
        return;
    }
    // The name and a placeholder 0 are added before the range check. A constant out of range
    // therefore stays defined with 0, and defining it again reports that it already exists.
    state.symbols.ConstantNames.Add(name);
    state.symbols.ConstantValues.push_back(0);
    const double value = NumericValue(ValueText(state));
    // The target and value tokens are skipped even when the range check below fails.
    state.line.TokenIndex += 2;
    // The accepted range runs from -2147483648 up to 4294967295, so both signed and unsigned
    // 32-bit values fit.
    if (value < -2147483648.0 || value > 4294967295.0) {
        ReportCompileError(state, MessageText(Message::ConstantExceedsDataWidth));
        return;
    }
    state.symbols.ConstantValues.back() = value;
}

// Stores d0 (or operates on it) into the target of an assignment; op is "" for a plain store.
void StoreValue(CompileState& state, std::string name, const std::string& index, OperandClass kind,
                std::string_view op) {
    const bool plain = op.empty();
    if (kind == OperandClass::ArrayIntegerVar) {
        const std::string label = "__INTEGER_" + name;
        if (!CheckPredimensioned(state, label) || !CompileValue(state, Requested::Integer, false)) return;
        // The value is pushed because compiling the index reuses d0.
        EmitLine(state, "\tmove.w\td0,-(a7)");
        if (!CompileIndex(state, index, kArrayIndexType)) return;
        // The index is scaled to a byte offset: index 3 of an INTEGER array is offset 6, and of a
        // LONG array (shift 2) offset 12.
        EmitLine(state, "\tlsl.w\t#1,d0");
        EmitLine(state, "\tmove.l\t#" + label + ",a0");
        if (plain) {
            EmitLine(state, "\tmove.w\t(a7)+,0(d0.w,a0)");
        } else {
            EmitLine(state, "\tmove.w\t(a7)+,d1");
            // For += or -=, the value is popped into d1 and added to or subtracted from the
            // element in place.
            EmitLine(state, "\t" + std::string(op) + ".w\td1,0(d0.w,a0)");
        }
    } else if (kind == OperandClass::ArrayLongVar) {
        const std::string label = "__LONG_" + name;
        if (!CheckPredimensioned(state, label) || !CompileValue(state, Requested::Long, true)) return;
        EmitLine(state, "\tmove.l\td0,-(a7)");
        if (!CompileIndex(state, index, kArrayIndexType)) return;
        EmitLine(state, "\tlsl.w\t#2,d0");
        EmitLine(state, "\tmove.l\t#" + label + ",a0");
        if (plain) {
            EmitLine(state, "\tmove.l\t(a7)+,0(d0.w,a0)");
        } else {
            EmitLine(state, "\tmove.l\t(a7)+,d1");
            EmitLine(state, "\t" + std::string(op) + ".l\td1,0(d0.w,a0)");
        }
    } else if (kind == OperandClass::StringVar && plain) {
        // A string only takes a plain store. A compound assignment to a string reaches the final
        // branch and reports that a variable was expected.
        const std::string label = "__STRING_" + name;
        DeclareVariable(state, label, StringSizeBytes(state));
        if (!CompileValue(state, Requested::String, false)) return;
        EmitLine(state, "\tmove.l\t#" + label + ",a0");
        // popstring is called with the destination's address in a0.
        EmitLine(state, "\tjsr\tpopstring");
    } else if (kind == OperandClass::IntegerVar) {
        const std::string label = "__INTEGER_" + name;
        DeclareVariable(state, label, 2);
        if (!CompileValue(state, Requested::Integer, false)) return;
        // With op "add", this emits "add.w d0,(__INTEGER_X)"; a plain store emits "move.w"
        // instead.
        EmitLine(state, "\t" + std::string(plain ? "move" : op) + ".w\td0,(" + label + ")");
    } else if (kind == OperandClass::LongVar && IsDataPointer(name)) {
        if (!CompileValue(state, Requested::Long, true)) return;
        // DATAPTR lives in register a6, not in memory, so nothing is declared for it.
        EmitLine(state, "\t" + std::string(plain ? "move" : op) + ".l\td0,a6");
    } else if (kind == OperandClass::LongVar) {
        const std::string label = "__LONG_" + name;
        DeclareVariable(state, label, 4);
        if (!CompileValue(state, Requested::Long, true)) return;
        EmitLine(state, "\t" + std::string(plain ? "move" : op) + ".l\td0,(" + label + ")");
    } else {
        ReportCompileError(state, kExpectingVariable);
        return;
    }
    // The target and value tokens are skipped only on success; every error path returns with
    // TokenIndex unchanged.
    state.line.TokenIndex += 2;
}

}  // namespace

void CompileAssignment(CompileState& state) {
    const std::string target = state.line.Tokens[state.line.TokenIndex].text;
    // A target starting with '#' defines a constant rather than storing to a variable.
    if (StartsWith(target, "#")) {
        DefineConstant(state, target);
        return;
    }
    std::string name = target;
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    StoreValue(state, name, index, kind, "");
}

void CompileCompoundAssignment(CompileState& state) {
    const std::string& token = state.line.Tokens[state.line.TokenIndex].text;
    // The token is the target followed by one operator character: "X+" gives "add", and anything
    // else gives "sub".
    const std::string op = token.back() == '+' ? "add" : "sub";
    std::string name = token.substr(0, token.size() - 1);
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    StoreValue(state, name, index, kind, op);
}

void CompileIncrement(CompileState& state) {
    const Token& token = state.line.Tokens[state.line.TokenIndex];
    const std::string op = EndsWith(token.text, "++") ? "add" : "sub";
    // Only a statement is an increment: "x++" in an argument's place names nothing to change.
    std::string name = token.Is(TokenKind::Statement) ? token.text.substr(0, token.text.size() - 2) : std::string();
    // The name is empty when the token is not a statement, or when it is "++" or "--" with no name
    // before it.
    if (name.empty()) {
        ReportCompileError(state, MessageText(Message::QuestionMark));
        return;
    }
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    // An array increment has no value to compile, so the index goes straight into d0.
    if (kind == OperandClass::ArrayIntegerVar || kind == OperandClass::ArrayLongVar) {
        const bool isLong = kind == OperandClass::ArrayLongVar;
        const std::string label = (isLong ? "__LONG_" : "__INTEGER_") + name;
        if (!CheckPredimensioned(state, label) || !CompileIndex(state, index, kIncrementIndexType)) return;
        EmitLine(state, isLong ? "\tlsl.w\t#2,d0" : "\tlsl.w\t#1,d0");
        EmitLine(state, "\tmove.l\t#" + label + ",a0");
        // A LONG element uses the quick forms addq.l and subq.l, while an INTEGER element uses
        // add.w and sub.w with #1.
        EmitLine(state, isLong ? "\t" + op + "q.l\t#1,0(d0.w,a0)" : "\t" + op + ".w\t#1,0(d0.w,a0)");
    } else if (kind == OperandClass::IntegerVar) {
        DeclareVariable(state, "__INTEGER_" + name, 2);
        EmitLine(state, "\t" + op + "q.w\t#1,(__INTEGER_" + name + ")");
    } else if (kind == OperandClass::LongVar && IsDataPointer(name)) {
        // DATAPTR is stepped in a6 with addq or subq and no size suffix.
        EmitLine(state, "\t" + op + "q\t#1,a6");
    } else if (kind == OperandClass::LongVar) {
        DeclareVariable(state, "__LONG_" + name, 4);
        EmitLine(state, "\t" + op + "q.l\t#1,(__LONG_" + name + ")");
    } else {
        ReportCompileError(state, kExpectingVariable);
        return;
    }
    // Only one token is consumed, since an increment has no value token, unlike the two consumed
    // by an assignment.
    ++state.line.TokenIndex;
}

}  // namespace tarnwick
