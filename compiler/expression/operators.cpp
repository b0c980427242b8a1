// Applying an operator to the running value: arithmetic at once, comparisons and the logical
// operators held pending until their right side is complete. What each operator emits comes
// from its row of kOperators.
#include <string>

#include "expression/operand.h"
#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

bool IsShift(Operator op) { return op == Operator::ShiftLeft || op == Operator::ShiftRight; }

void Emit(ExpressionRun& run, const std::string& line) { EmitLine(run.state, line); }

void Refuse(ExpressionRun& run, std::string_view message) { ReportCompileError(run.state, message); }

// Any type other than Long takes the INTEGER message.
std::string_view Refusal(const ExpressionRun& run, const OperatorRow& row) {
    return run.type == ValueType::Long ? row.longRefusal : row.integerRefusal;
}

// --- arithmetic ----------------------------------------------------------------------------

std::string WithSource(std::string_view line, const std::string& source) {
    // Only the first "SRC" is replaced, and lines without it pass unchanged; for example,
    // "\tadd.w\tSRC,d0" with "(__INTEGER_x)" becomes "\tadd.w\t(__INTEGER_x),d0".
    std::string text(line);
    const auto at = text.find("SRC");
    if (at != std::string::npos) text.replace(at, 3, source);
    return text;
}

void IntegerArithmetic(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    std::string source;
    if (o.kind == OperandClass::IntegerCon) source = ConstantValueText(o);
    else if (o.kind == OperandClass::IntegerVar) source = IntegerVariable(run.state, o.text);
    else if (o.kind == OperandClass::IntegerFun) source = "d2";
    else return Refuse(run, row.integerRefusal);
    // A shift takes its count from an immediate or a register, never from memory.
    if (IsShift(row.op) && o.kind == OperandClass::IntegerVar) {
        // The variable's word is loaded into d2, overwriting any function value held there, and
        // the shift then counts from d2.
        LoadOperand(run.state, o, "d2", LoadMode::Plain);
        source = "d2";
    }
    // Empty slots of the three-line array are skipped; for "%", divu leaves the remainder in the
    // upper word, and clr.w plus swap bring it down with the upper half zero.
    for (std::string_view line : row.integerLines)
        if (!line.empty()) Emit(run, WithSource(line, source));
}

void LongAddSub(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    const std::string mnemonic = row.op == Operator::Add ? "add.l" : "sub.l";
    if (IsNumericConstant(o.kind)) {
        Emit(run, "\t" + mnemonic + "\t" + ConstantValueText(o) + ",d0");
    } else if (o.kind == OperandClass::IntegerVar) {
        // add.l or sub.l straight from the variable would read 32 bits, so the word is first
        // zero-extended into d2.
        LoadOperand(run.state, o, "d2", LoadMode::ZeroExtended);
        Emit(run, "\t" + mnemonic + "\td2,d0");
    } else if (o.kind == OperandClass::LongVar) {
        Emit(run, "\t" + mnemonic + "\t" + LongVariable(run.state, o.text) + ",d0");
    } else if (IsNumericFunction(o.kind)) {
        Emit(run, "\t" + mnemonic + "\td2,d0");
    } else {
        Refuse(run, row.longRefusal);
    }
}

// "*", "/" and "%" of LONG values: by a word constant inline, else the right operand goes on the
// stack for the runtime routine.
void LongMultiplyDivide(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    // The inline path is tried first; it emits nothing when it declines, so the stack path below
    // starts clean.
    if (EmitLongByConstant(run.state, row.op, o)) return;
    const bool numeric = IsNumericConstant(o.kind) || IsIntegerClass(o.kind) || IsLongClass(o.kind);
    // The right operand is pushed as 32 bits, with a function's d2 taken whole.
    if (!numeric || !LoadOperand(run.state, o, "-(a7)", LoadMode::FunctionLong)) return Refuse(run, row.longRefusal);
    Emit(run, "\tjsr\t" + std::string(row.instruction));
    // Drops the 4 bytes pushed for the routine.
    Emit(run, "\taddq.l\t#4,a7");
}

void LongShift(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    const std::string mnemonic = "\t" + std::string(row.instruction) + ".l\t";
    if (IsNumericConstant(o.kind)) return Emit(run, mnemonic + ConstantValueText(o) + ",d0");
    if (o.kind == OperandClass::IntegerVar) {
        LoadOperand(run.state, o, "d2", LoadMode::Plain);
    } else if (o.kind == OperandClass::LongVar) {
        DeclareVariable(run.state, "__LONG_" + o.text, 4);
        // In big-endian storage the low word sits 2 bytes above the label, and only that word is
        // used as the count.
        Emit(run, "\tmove.w\t(__LONG_" + o.text + "+2),d2");  // the low word of the long
    } else if (!IsNumericFunction(o.kind)) {
        return Refuse(run, row.longRefusal);
    }
    // For an INTEGER variable or a function, the count is in d2 by this point.
    Emit(run, mnemonic + "d2,d0");
}

void Arithmetic(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    // In a string expression only "+" is accepted; the right string is appended to the heap after
    // the left one.
    if (run.type == ValueType::String) {
        if (row.op != Operator::Add) return Refuse(run, kArgumentMismatch);
        if (o.kind == OperandClass::StringFun) return;  // already appended to the heap
        if (!PushString(run.state, o)) Refuse(run, kArgumentMismatch);
        return;
    }
    // The shift instructions take an immediate count of 1 to 8 only.
    if (IsShift(row.op) && IsNumericConstant(o.kind)) {
        const double count = NumericValue(o.text);
        // For example, "9" or "0" is refused here, before any code is emitted for the shift.
        if (count < 1 || count > 8) return Refuse(run, MessageText(Message::ShiftCountRange));
    }
    // Any type that is neither String nor Integer takes the LONG paths: add or subtract first,
    // then shifts, then "*", "/" and "%".
    if (run.type == ValueType::Integer) return IntegerArithmetic(run, row, o);
    if (row.op == Operator::Add || row.op == Operator::Sub) return LongAddSub(run, row, o);
    if (IsShift(row.op)) return LongShift(run, row, o);
    LongMultiplyDivide(run, row, o);
}

// --- comparisons and logical operators -----------------------------------------------------

// Loads the right operand of a comparison or logical operator into d0; false when refused.
bool LoadRightOperand(ExpressionRun& run, const Operand& o) {
    if (run.type == ValueType::Long) {
        const bool numeric = IsIntegerClass(o.kind) || IsLongClass(o.kind);
        // LoadOperand still returns false for a class it cannot load, so a refusal follows with
        // nothing emitted.
        return numeric && LoadOperand(run.state, o, "d0", LoadMode::FunctionLong);
    }
    return IsIntegerClass(o.kind) && LoadOperand(run.state, o, "d0", LoadMode::ZeroExtended);
}

std::string CompareLine(const ExpressionRun& run) { return run.type == ValueType::Long ? "\tcmp.l\td1,d0" : "\tcmp.w\td1,d0"; }

void FinishPendingCompare(ExpressionRun& run) {
    if (run.pendingCompare.empty()) return;
    // The compare computes right minus left; for example, with 5 in d1 and 3 in d0, 3-5 borrows,
    // so "scs" (">") sets the low byte of d0 to $FF.
    Emit(run, CompareLine(run));
    Emit(run, "\t" + run.pendingCompare + "\td0");
    run.pendingCompare.clear();
}

void StringComparison(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    // An earlier pending string comparison is completed by str_cmp before this one replaces it.
    if (!run.pendingCompare.empty()) {
        Emit(run, "\tjsr\tstr_cmp");
        Emit(run, "\t" + run.pendingCompare + "\td0");
    }
    run.stringCompareSeen = true;
    run.pendingCompare = std::string(row.instruction);
    // A zero byte ends the left string on the heap, and a1 then marks where the right string
    // begins.
    Emit(run, "\tclr.b\t(a5)+");
    Emit(run, "\tmove.l\ta5,a1");
    if (!PushString(run.state, o)) Refuse(run, kArgumentMismatch);
}

void Comparison(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    // The flag is cleared before the type branch, so string comparisons clear it too.
    run.state.WholeValueResult = false;
    if (run.type == ValueType::String) return StringComparison(run, row, o);
    // A chained comparison first turns the earlier pending one into a value in d0, which then
    // becomes this comparison's left side in d1.
    FinishPendingCompare(run);
    run.pendingCompare = std::string(row.instruction);
    Emit(run, "\tmove.l\td0,d1");
    if (!LoadRightOperand(run, o)) Refuse(run, Refusal(run, row));
}

void Logical(ExpressionRun& run, const OperatorRow& row, const Operand& o) {
    if (run.type == ValueType::String) return Refuse(run, MessageText(Message::ArgumentTypeDoesNotSupportOperator));
    const bool isLong = run.type == ValueType::Long;
    FinishPendingCompare(run);
    // Any pending comparison is settled first so that its result is the value combined here; an
    // earlier pending logical operator is then applied between the saved left side in d4 and d0.
    if (!run.pendingLogic.empty()) {
        Emit(run, "\t" + run.pendingLogic + (isLong ? ".l" : ".w") + "\td4,d0");
        run.pendingLogic.clear();
    }
    run.pendingLogic = std::string(row.instruction);
    // The left side is kept in d4 until the next logical operator, or whatever finishes the
    // expression, applies the pending mnemonic.
    Emit(run, "\tmove.l\td0,d4");
    if (!LoadRightOperand(run, o)) Refuse(run, Refusal(run, row));
}

}  // namespace

void ApplyOperator(ExpressionRun& run, Operator op, const Operand& operand) {
    const OperatorRow& row = RowOf(op);
    switch (row.family) {
        case OperatorFamily::Comparison: return Comparison(run, row, operand);
        case OperatorFamily::Logical: return Logical(run, row, operand);
        case OperatorFamily::Arithmetic: return Arithmetic(run, row, operand);
        // Open, Close and None emit nothing here.
        case OperatorFamily::None:
        case OperatorFamily::Parenthesis: return;
    }
}

}  // namespace tarnwick
