// Applying an operator to the running value: arithmetic at once, comparisons and the logical
// operators held pending until their right side is complete.
#include <array>
#include <string>

#include "expression/operand.h"
#include "pipeline/symbols.h"

namespace tarnwick {
namespace {

constexpr std::string_view kMismatch = "Argument Types Do Not Match!";

enum Code {
    kAdd = 1, kSub = 2, kDiv = 3, kMul = 4, kMod = 5,
    kEqual = 6, kGreater = 7, kLess = 8, kGreaterEqual = 9, kLessEqual = 10,
    kOpen = 11, kClose = 12, kNotEqual = 13, kAnd = 14, kOr = 15, kXor = 16, kShiftLeft = 17, kShiftRight = 18,
};

bool IsConstant(const Operand& o) { return o.kind == "INTEGER_CON" || o.kind == "LONG_CON"; }
bool IsFunctionValue(const Operand& o) { return o.kind == "INTEGER_FUN" || o.kind == "LONG_FUN"; }

void Emit(ExpressionRun& run, const std::string& line) { EmitLine(run.state, line); }

void Refuse(ExpressionRun& run, std::string_view message) { ReportCompileError(run.state, message); }

// --- arithmetic ----------------------------------------------------------------------------

// INTEGER "+", "-", "*", "/", "%": the instruction lines with SRC standing for the operand.
struct IntegerArithmeticRow {
    int code;
    std::array<std::string_view, 3> lines;
};
constexpr std::array<IntegerArithmeticRow, 5> kIntegerArithmetic{{
    {kAdd, {"\tadd.w\tSRC,d0"}},
    {kSub, {"\tsub.w\tSRC,d0"}},
    {kMul, {"\tmulu\tSRC,d0"}},
    {kDiv, {"\tdivu\tSRC,d0", "\tand.l\t#$0000FFFF,d0"}},
    {kMod, {"\tdivu\tSRC,d0", "\tclr.w\td0", "\tswap\td0"}},
}};

std::string WithSource(std::string_view line, const std::string& source) {
    std::string text(line);
    const auto at = text.find("SRC");
    if (at != std::string::npos) text.replace(at, 3, source);
    return text;
}

void IntegerArithmetic(ExpressionRun& run, int code, const Operand& o) {
    std::string source;
    if (o.kind == "INTEGER_CON") source = ConstantValueText(o);
    else if (o.kind == "INTEGER_VAR") source = IntegerVariable(run.state, o.text);
    else if (o.kind == "INTEGER_FUN") source = "d2";
    else return Refuse(run, kMismatch);
    if (code == kShiftLeft || code == kShiftRight) {
        const std::string mnemonic = code == kShiftLeft ? "\tlsl.w\t" : "\tlsr.w\t";
        if (o.kind == "INTEGER_VAR") {
            Emit(run, "\tmove.w\t" + source + ",d2");
            source = "d2";
        }
        return Emit(run, mnemonic + source + ",d0");
    }
    for (const auto& row : kIntegerArithmetic) {
        if (row.code != code) continue;
        for (std::string_view line : row.lines)
            if (!line.empty()) Emit(run, WithSource(line, source));
    }
}

void LongAddSub(ExpressionRun& run, int code, const Operand& o) {
    const std::string mnemonic = code == kAdd ? "add.l" : "sub.l";
    if (IsConstant(o)) {
        Emit(run, "\t" + mnemonic + "\t" + ConstantValueText(o) + ",d0");
    } else if (o.kind == "INTEGER_VAR") {
        Emit(run, "\tclr.l\td2");
        Emit(run, "\tmove.w\t" + IntegerVariable(run.state, o.text) + ",d2");
        Emit(run, "\t" + mnemonic + "\td2,d0");
    } else if (o.kind == "LONG_VAR") {
        Emit(run, "\t" + mnemonic + "\t" + LongVariable(run.state, o.text) + ",d0");
    } else if (IsFunctionValue(o)) {
        Emit(run, "\t" + mnemonic + "\td2,d0");
    } else {
        Refuse(run, code == kSub ? "Argument Types Do Not Match" : kMismatch);
    }
}

void LongMultiplyDivide(ExpressionRun& run, int code, const Operand& o) {
    if (IsConstant(o)) {
        Emit(run, "\tmove.l\t" + ConstantValueText(o) + ",-(a7)");
    } else if (o.kind == "INTEGER_VAR") {
        Emit(run, "\tmove.w\t" + IntegerVariable(run.state, o.text) + ",-(a7)");
        Emit(run, "\tclr.w\t-(a7)");
    } else if (o.kind == "LONG_VAR") {
        Emit(run, "\tmove.l\t" + LongVariable(run.state, o.text) + ",-(a7)");
    } else if (IsFunctionValue(o)) {
        Emit(run, "\tmove.l\td2,-(a7)");
    } else {
        return Refuse(run, kMismatch);
    }
    const char* routine = code == kMul ? "mulu32_32" : code == kDiv ? "divu64_2" : "divu64_r";
    Emit(run, std::string("\tjsr\t") + routine);
    Emit(run, "\taddq.l\t#4,a7");
}

void LongShift(ExpressionRun& run, int code, const Operand& o) {
    const std::string mnemonic = code == kShiftLeft ? "\tlsl.l\t" : "\tlsr.l\t";
    if (IsConstant(o)) return Emit(run, mnemonic + ConstantValueText(o) + ",d0");
    if (o.kind == "INTEGER_VAR") {
        Emit(run, "\tmove.w\t" + IntegerVariable(run.state, o.text) + ",d2");
    } else if (o.kind == "LONG_VAR") {
        DeclareVariable(run.state, "__LONG_" + o.text, 4);
        Emit(run, "\tmove.w\t(__LONG_" + o.text + "+2),d2");  // the low word of the long
    } else if (!IsFunctionValue(o)) {
        return Refuse(run, kMismatch);
    }
    Emit(run, mnemonic + "d2,d0");
}

void Arithmetic(ExpressionRun& run, int code, const Operand& o) {
    if (run.type == "STRING") {
        if (code != kAdd) return Refuse(run, kMismatch);
        if (o.kind == "STRING_FUN") return;  // already appended to the heap
        if (!PushString(run.state, o)) Refuse(run, kMismatch);
        return;
    }
    // The shift instructions take an immediate count of 1 to 8 only.
    if ((code == kShiftLeft || code == kShiftRight) && IsConstant(o)) {
        const double count = NumericValue(o.text);
        if (count < 1 || count > 8) return Refuse(run, "Shift count must be 1 to 8");
    }
    if (run.type == "INTEGER") return IntegerArithmetic(run, code, o);
    if (code == kAdd || code == kSub) return LongAddSub(run, code, o);
    if (code == kShiftLeft || code == kShiftRight) return LongShift(run, code, o);
    LongMultiplyDivide(run, code, o);
}

// --- comparisons ---------------------------------------------------------------------------

struct ComparisonRow {
    int code;
    std::string_view condition;
    std::string_view integerRefusal;
    std::string_view longRefusal;
};
constexpr std::array<ComparisonRow, 6> kComparisons{{
    {kEqual, "seq", kMismatch, kMismatch},
    {kGreater, "scs", "Argument types do not match", "Argument types do not match"},
    {kLess, "shi", "Argument types do not match", "Argument types don't match!"},
    {kGreaterEqual, "sls", "Argument types don't match!", "Argument types don't match!"},
    {kLessEqual, "scc", "Argument Types Don't Match!", kMismatch},
    {kNotEqual, "sne", "Argument Types Don't Match!", kMismatch},
}};

const ComparisonRow* FindComparison(int code) {
    for (const auto& row : kComparisons)
        if (row.code == code) return &row;
    return nullptr;
}

// Loads the right operand of a comparison or logical operator into d0; false when refused.
bool LoadRightOperand(ExpressionRun& run, const Operand& o) {
    const bool isLong = run.type == "LONG";
    if (isLong ? IsConstant(o) : o.kind == "INTEGER_CON") {
        Emit(run, "\tmove.l\t" + ConstantValueText(o) + ",d0");
    } else if (o.kind == "INTEGER_VAR") {
        Emit(run, "\tclr.l\td0");
        Emit(run, "\tmove.w\t" + IntegerVariable(run.state, o.text) + ",d0");
    } else if (isLong && o.kind == "LONG_VAR") {
        Emit(run, "\tmove.l\t" + LongVariable(run.state, o.text) + ",d0");
    } else if (isLong && IsFunctionValue(o)) {
        Emit(run, "\tmove.l\td2,d0");
    } else if (!isLong && o.kind == "INTEGER_FUN") {
        Emit(run, "\tclr.l\td0");
        Emit(run, "\tmove.w\td2,d0");
    } else {
        return false;
    }
    return true;
}

std::string CompareLine(const ExpressionRun& run) { return run.type == "LONG" ? "\tcmp.l\td1,d0" : "\tcmp.w\td1,d0"; }

void FinishPendingCompare(ExpressionRun& run) {
    if (run.pendingCompare.empty()) return;
    Emit(run, CompareLine(run));
    Emit(run, "\t" + run.pendingCompare + "\td0");
    run.pendingCompare.clear();
}

void StringComparison(ExpressionRun& run, const ComparisonRow& row, const Operand& o) {
    if (!run.pendingCompare.empty()) {
        Emit(run, "\tjsr\tstr_cmp");
        Emit(run, "\t" + run.pendingCompare + "\td0");
    }
    run.stringCompareSeen = true;
    run.pendingCompare = std::string(row.condition);
    Emit(run, "\tclr.b\t(a5)+");
    Emit(run, "\tmove.l\ta5,a1");
    if (!PushString(run.state, o)) Refuse(run, kMismatch);
}

void Comparison(ExpressionRun& run, const ComparisonRow& row, const Operand& o) {
    run.state.WholeValueResult = false;
    if (run.type == "STRING") return StringComparison(run, row, o);
    FinishPendingCompare(run);
    run.pendingCompare = std::string(row.condition);
    Emit(run, "\tmove.l\td0,d1");
    if (!LoadRightOperand(run, o)) Refuse(run, run.type == "LONG" ? row.longRefusal : row.integerRefusal);
}

// --- logical operators ---------------------------------------------------------------------

void Logical(ExpressionRun& run, int code, const Operand& o) {
    if (run.type == "STRING") return Refuse(run, "Argument Type Does Not Support Operator!");
    const bool isLong = run.type == "LONG";
    FinishPendingCompare(run);
    if (!run.pendingLogic.empty()) {
        Emit(run, "\t" + run.pendingLogic + (isLong ? ".l" : ".w") + "\td4,d0");
        run.pendingLogic.clear();
    }
    run.pendingLogic = code == kAnd ? "and" : code == kOr ? "or" : "eor";
    Emit(run, "\tmove.l\td0,d4");
    if (!LoadRightOperand(run, o)) Refuse(run, isLong ? kMismatch : "Argument Types Don't Match!");
}

}  // namespace

void ApplyOperator(ExpressionRun& run, int code, const Operand& operand) {
    if (code == kOpen || code == kClose) return;
    if (const ComparisonRow* row = FindComparison(code)) return Comparison(run, *row, operand);
    if (code == kAnd || code == kOr || code == kXor) return Logical(run, code, operand);
    Arithmetic(run, code, operand);
}

}  // namespace tarnwick
