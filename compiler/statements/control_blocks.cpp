// Block statements: WHILE/WEND, IF/ELSEIF/ELSE/ENDIF (and END IF), FOR/NEXT, EXIT and CONTINUE,
// END. Each kind keeps its own stack of open blocks and a counter that numbers its labels.
#include <string>

#include "expression/expression.h"
#include "pipeline/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"

namespace tarnwick {
namespace {

// Stacks are 1-based: entry `depth` is the innermost open block.
bool RoomForBlock(CompileState& state, std::int32_t depth, std::string_view message) {
    if (depth < kMaxBlockDepth) return true;
    ReportCompileError(state, message);
    return false;
}

void EmitLabelLine(CompileState& state, std::string_view prefix, std::int32_t number, bool colon) {
    EmitLine(state, NumberedLabel(prefix, number) + (colon ? ":" : ""));
}

void EmitBranch(CompileState& state, std::string_view mnemonic, std::string_view prefix, std::int32_t number) {
    EmitLine(state, "\t" + std::string(mnemonic) + "\t" + NumberedLabel(prefix, number));
}

// Compiles a condition and tests d0: a comparison leaves a byte truth value, anything else a
// full-width value. Returns the result type (None after an error).
ValueType CompileCondition(CompileState& state, const std::string& condition, bool acceptLong) {
    const ValueType type = CompileExpression(state, condition, Requested::Any);
    if (state.CompileFailed) return ValueType::None;
    if (type != ValueType::Integer && !(acceptLong && type == ValueType::Long)) {
        ReportCompileError(state, "Cannot identify variable type");
        return ValueType::None;
    }
    EmitLine(state, state.WholeValueResult ? "\ttst.l\td0" : "\ttst.b\td0");
    return type;
}

// --- IF ------------------------------------------------------------------------------------

// Compiles the condition of an IF or ELSEIF and opens block IfCount; `chainLinks` is the number
// of ELSEIF entries of the same chain beneath the new entry.
void OpenIfBlock(CompileState& state, std::int32_t chainLinks) {
    if (!RoomForBlock(state, state.IfDepth, "Too many nested If blocks (at most 20)")) return;
    const std::string condition = TakeArgument(state);
    if (condition.empty()) return ReportCompileError(state, "What Newbie?");
    if (CompileCondition(state, condition, true) == ValueType::None) return;
    EmitBranch(state, "beq", "IF_JUMP_", state.IfCount);
    // An ELSEIF entry belongs to the chain its IF began: an open chain is reported at that IF.
    const SourcePosition opened =
        chainLinks > 0 ? state.IfStack[state.IfDepth].opened : CurrentPosition(state);
    ++state.IfDepth;
    state.IfStack[state.IfDepth] = IfEntry{state.IfCount, 0, opened};
    state.IfChainLinks[state.IfDepth] = chainLinks;
    ++state.IfCount;
}

// ELSE and ELSEIF end the true branch of the innermost block and place its false-branch label.
bool PlaceFalseBranch(CompileState& state, std::string_view withoutIf, std::string_view afterElse) {
    if (state.IfDepth == 0) {
        ReportCompileError(state, withoutIf);
        return false;
    }
    IfEntry& top = state.IfStack[state.IfDepth];
    if (top.elseTaken != 0) {  // a second ELSE would place the same label twice
        ReportCompileError(state, afterElse);
        return false;
    }
    EmitBranch(state, "bra", "IF_SKIP_", top.number);
    EmitLabelLine(state, "IF_JUMP_", top.number, true);
    top.elseTaken = 1;
    return true;
}

// Closes the innermost IF entry: its end label, or its false-branch label if no ELSE placed it.
void CloseOneIfBlock(CompileState& state) {
    const IfEntry& top = state.IfStack[state.IfDepth];
    EmitLabelLine(state, top.elseTaken != 0 ? "IF_SKIP_" : "IF_JUMP_", top.number, true);
    --state.IfDepth;
}

// --- EXIT / CONTINUE -----------------------------------------------------------------------

// The loop kinds EXIT and CONTINUE name, with the label each jumps to.
struct LoopJump {
    std::string_view word;
    std::string_view exitLabel;
    std::string_view continueLabel;
    std::string_view exitWithout;
    std::string_view continueWithout;
};
constexpr LoopJump kWhileJump{"WHILE", "__WHILE_JUMP2_", "__WHILE_JUMP3_", "Exit While without While",
                              "Continue While without While"};
constexpr LoopJump kForJump{"FOR", "__FOR_JUMP2_", "__FOR_JUMP3_", "Exit For without For",
                            "Continue For without For"};

void GenerateLoopJump(CompileState& state, bool isExit) {
    const std::string word = ToUpper(TakeArgument(state));
    const LoopJump* jump = word == kWhileJump.word ? &kWhileJump : word == kForJump.word ? &kForJump : nullptr;
    if (jump == nullptr) return ReportCompileError(state, "First Argument has to be While or For");
    const bool isWhile = jump == &kWhileJump;
    const std::int32_t depth = isWhile ? state.WhileDepth : state.ForDepth;
    if (depth == 0) return ReportCompileError(state, isExit ? jump->exitWithout : jump->continueWithout);
    const std::int32_t number = isWhile ? state.WhileStack[depth].number : state.ForStack[depth].number;
    EmitBranch(state, "bra", isExit ? jump->exitLabel : jump->continueLabel, number);
}

// --- FOR -----------------------------------------------------------------------------------

// The text of the FOR part at the offset, or "" when that token is another part or empty.
std::string ForPart(CompileState& state, int offset, TokenKind kind) {
    if (!ArgumentAt(state, offset) || !state.Tokens[state.TokenIndex + offset].Is(kind)) return "";
    return ArgumentText(state, offset);
}

}  // namespace

// WHILE condition: the condition is compiled at WEND, so the body runs once before the first test.
void GenerateWhile(CompileState& state) {
    if (!ArgumentAt(state)) return ReportCompileError(state, "Missing Expression");
    const std::string condition = TakeArgument(state);
    if (condition.empty()) return ReportCompileError(state, "What Newbie?");
    if (!RoomForBlock(state, state.WhileDepth, "Too many nested While loops (at most 20)")) return;
    if (!RefuseJoinedOperands(state, condition)) return;
    EmitLabelLine(state, "__WHILE_JUMP_", state.WhileCount, false);
    ++state.WhileDepth;
    state.WhileStack[state.WhileDepth] = WhileEntry{state.WhileCount, condition, CurrentPosition(state)};
    ++state.WhileCount;
}

void GenerateWend(CompileState& state) {
    if (state.WhileDepth == 0) return ReportCompileError(state, "Wend without While");
    const WhileEntry top = state.WhileStack[state.WhileDepth];
    EmitLabelLine(state, "__WHILE_JUMP3_", top.number, true);
    if (top.condition == "1") {  // an endless loop needs no test
        --state.WhileDepth;
        EmitBranch(state, "bra", "__WHILE_JUMP_", top.number);
    } else {
        // The condition was written on the WHILE line: its errors and its code belong there.
        state.DeferredFrom = top.opened;
        const bool compiled = CompileCondition(state, top.condition, false) != ValueType::None;  // INTEGER only
        state.DeferredFrom = SourcePosition{};
        if (!compiled) return;
        EmitBranch(state, "bne", "__WHILE_JUMP_", top.number);
        --state.WhileDepth;
    }
    EmitLabelLine(state, "__WHILE_JUMP2_", top.number, true);
}

void GenerateIf(CompileState& state) { OpenIfBlock(state, 0); }

void GenerateElse(CompileState& state) { PlaceFalseBranch(state, "Else without If", "Else after Else"); }

// ELSEIF closes the current branch and opens a further entry of the same chain; ENDIF closes
// every entry of that chain at once. Each entry remembers how many entries of its chain lie
// beneath it, so a chain nested inside another chain's branch closes only its own labels.
void GenerateElseIf(CompileState& state) {
    if (!PlaceFalseBranch(state, "ElseIf without If", "ElseIf after Else")) return;
    const std::int32_t chainLinks = state.IfChainLinks[state.IfDepth] + 1;
    ++state.ElseIfCount;
    state.ElseIfMarker = state.IfCount;
    OpenIfBlock(state, chainLinks);
}

void GenerateEndIf(CompileState& state) {
    if (state.IfDepth == 0) return ReportCompileError(state, "EndIf without If");
    const std::int32_t chainLinks = state.IfChainLinks[state.IfDepth];
    for (std::int32_t i = 0; i <= chainLinks; ++i) CloseOneIfBlock(state);
    state.ElseIfCount -= chainLinks;
}

// END IF closes a block; END alone stops the program in the runtime's idle loop.
void GenerateEnd(CompileState& state) {
    if (ToUpper(ArgumentText(state)) == "IF") {
        TakeArgument(state);
        return GenerateEndIf(state);
    }
    EmitLine(state, "\tjmp\tforever");
}

// FOR var = start TO end [STEP step]: the end and step are compiled at NEXT, on every pass.
void GenerateFor(CompileState& state) {
    if (!RoomForBlock(state, state.ForDepth, "Too many nested For loops (at most 20)")) return;
    const std::int32_t number = state.ForCount;
    const std::string start = ForPart(state, 1, TokenKind::ForStart);
    if (start.empty()) return ReportCompileError(state, "For Statement must have a valid initial value!");
    CompileExpression(state, start, Requested::Long);
    if (state.CompileFailed) return;

    std::string name = ForPart(state, 0, TokenKind::ForVariable);
    if (name.empty()) return ReportCompileError(state, "For Statement must have a valid variable!");
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    const bool isInteger = kind == OperandClass::IntegerVar;
    if (!isInteger && kind != OperandClass::LongVar) {
        return ReportCompileError(state, "Cannot use this variable type with the FOR command");
    }
    const std::string symbol = (isInteger ? "__INTEGER_" : "__LONG_") + name;
    DeclareVariable(state, symbol, isInteger ? 2 : 4);
    EmitLine(state, (isInteger ? "\tmove.w\td0,(" : "\tmove.l\td0,(") + symbol + ")");

    const std::string end = ForPart(state, 2, TokenKind::ForEnd);
    if (end.empty()) return ReportCompileError(state, "FOR statement must have a valid end value!");
    state.TokenIndex += 3;
    std::string step = ForPart(state, 0, TokenKind::ForStep);
    if (step.empty()) step = "1";
    else ++state.TokenIndex;
    if (!RefuseJoinedOperands(state, end) || !RefuseJoinedOperands(state, step)) return;

    EmitLabelLine(state, "__FOR_JUMP_", number, false);
    ++state.ForDepth;
    state.ForStack[state.ForDepth] = ForEntry{number, symbol, end, step, CurrentPosition(state)};
    ++state.ForCount;
}

// NEXT: the loop ends when the variable equals the end value after a pass of the body.
void GenerateNext(CompileState& state) {
    if (state.ForDepth == 0) return ReportCompileError(state, "Next without for");
    const ForEntry top = state.ForStack[state.ForDepth];
    const std::string size = StartsWith(top.variableSymbol, "__INTEGER_") ? "w" : "l";
    EmitLabelLine(state, "__FOR_JUMP3_", top.number, true);
    // The end and step values were written on the FOR line: their errors and code belong there.
    state.DeferredFrom = top.opened;
    CompileExpression(state, top.endValue, Requested::Long);
    state.DeferredFrom = SourcePosition{};
    if (state.CompileFailed) return;
    EmitLine(state, "\tcmp." + size + "\t(" + top.variableSymbol + "),d0");
    EmitBranch(state, "beq", "__FOR_JUMP2_", top.number);
    state.DeferredFrom = top.opened;
    CompileExpression(state, top.stepValue, Requested::Long);
    state.DeferredFrom = SourcePosition{};
    if (state.CompileFailed) return;
    EmitLine(state, "\tadd." + size + "\td0,(" + top.variableSymbol + ")");
    EmitBranch(state, "bra", "__FOR_JUMP_", top.number);
    EmitLabelLine(state, "__FOR_JUMP2_", top.number, true);
    --state.ForDepth;
}

void GenerateExit(CompileState& state) { GenerateLoopJump(state, true); }

void GenerateContinue(CompileState& state) { GenerateLoopJump(state, false); }

}  // namespace tarnwick
