// Block statements: WHILE/WEND, IF/ELSEIF/ELSE/ENDIF (and END IF), FOR/NEXT, EXIT and CONTINUE,
// END. Each kind keeps its own stack of open blocks and a counter that numbers its labels.
#include <string>

#include "expression/expression.h"
#include "core/symbols.h"
#include "optimise/condition_branch.h"
#include "statements/for_end_check.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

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
        ReportCompileError(state, MessageText(Message::CannotIdentifyVariableType));
        return ValueType::None;
    }
    EmitLine(state, state.WholeValueResult ? "\ttst.l\td0" : "\ttst.b\td0");
    return type;
}

// --- IF ------------------------------------------------------------------------------------

// Compiles the condition of an IF or ELSEIF and opens block IfCount; `chainLinks` is the number
// of ELSEIF entries of the same chain beneath the new entry.
void OpenIfBlock(CompileState& state, std::int32_t chainLinks) {
    if (!RoomForBlock(state, state.blocks.IfDepth, MessageText(Message::TooManyNestedIf))) return;
    const std::string condition = TakeArgument(state);
    if (condition.empty()) return ReportCompileError(state, MessageText(Message::WhatNewbie));
    const bool select = state.Optimize && !RegistersOutliveLines(state);
    const CodeMark literal = select ? MarkCode(state) : CodeMark{};
    if (CompileCondition(state, condition, true) == ValueType::None) return;
    const std::string falseBranch = NumberedLabel("IF_JUMP_", state.blocks.IfCount);
    if (!select || !ReplaceWithComparisonBranch(state, literal, condition, false, falseBranch))
        EmitBranch(state, "beq", "IF_JUMP_", state.blocks.IfCount);
    // An ELSEIF entry belongs to the chain its IF began: an open chain is reported at that IF.
    const SourcePosition opened =
        chainLinks > 0 ? state.blocks.IfStack[state.blocks.IfDepth].opened : CurrentPosition(state);
    ++state.blocks.IfDepth;
    state.blocks.IfStack[state.blocks.IfDepth] = IfEntry{state.blocks.IfCount, 0, opened};
    state.blocks.IfChainLinks[state.blocks.IfDepth] = chainLinks;
    ++state.blocks.IfCount;
}

// ELSE and ELSEIF end the true branch of the innermost block and place its false-branch label.
bool PlaceFalseBranch(CompileState& state, std::string_view withoutIf, std::string_view afterElse) {
    if (state.blocks.IfDepth == 0) {
        ReportCompileError(state, withoutIf);
        return false;
    }
    IfEntry& top = state.blocks.IfStack[state.blocks.IfDepth];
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
    const IfEntry& top = state.blocks.IfStack[state.blocks.IfDepth];
    EmitLabelLine(state, top.elseTaken != 0 ? "IF_SKIP_" : "IF_JUMP_", top.number, true);
    --state.blocks.IfDepth;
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
constexpr LoopJump kWhileJump{"WHILE", "__WHILE_JUMP2_", "__WHILE_JUMP3_", MessageText(Message::ExitWhileWithoutWhile),
                              MessageText(Message::ContinueWhileWithoutWhile)};
constexpr LoopJump kForJump{"FOR", "__FOR_JUMP2_", "__FOR_JUMP3_", MessageText(Message::ExitForWithoutFor),
                            MessageText(Message::ContinueForWithoutFor)};

void GenerateLoopJump(CompileState& state, bool isExit) {
    const std::string word = ToUpper(TakeArgument(state));
    const LoopJump* jump = word == kWhileJump.word ? &kWhileJump : word == kForJump.word ? &kForJump : nullptr;
    if (jump == nullptr) return ReportCompileError(state, MessageText(Message::FirstArgumentWhileOrFor));
    const bool isWhile = jump == &kWhileJump;
    const std::int32_t depth = isWhile ? state.blocks.WhileDepth : state.blocks.ForDepth;
    if (depth == 0) return ReportCompileError(state, isExit ? jump->exitWithout : jump->continueWithout);
    const std::int32_t number = isWhile ? state.blocks.WhileStack[depth].number : state.blocks.ForStack[depth].number;
    EmitBranch(state, "bra", isExit ? jump->exitLabel : jump->continueLabel, number);
}

// --- FOR -----------------------------------------------------------------------------------

// The text of the FOR part at the offset, or "" when that token is another part or empty.
std::string ForPart(CompileState& state, int offset, TokenKind kind) {
    if (!ArgumentAt(state, offset) || !state.line.Tokens[state.line.TokenIndex + offset].Is(kind)) return "";
    return ArgumentText(state, offset);
}

}  // namespace

// WHILE condition: the condition is compiled at WEND, so the body runs once before the first test.
void GenerateWhile(CompileState& state) {
    if (!ArgumentAt(state)) return ReportMissingExpression(state);
    const std::string condition = TakeArgument(state);
    if (condition.empty()) return ReportCompileError(state, MessageText(Message::WhatNewbie));
    if (!RoomForBlock(state, state.blocks.WhileDepth, MessageText(Message::TooManyNestedWhile))) return;
    if (!RefuseJoinedOperands(state, condition)) return;
    EmitLabelLine(state, "__WHILE_JUMP_", state.blocks.WhileCount, false);
    ++state.blocks.WhileDepth;
    state.blocks.WhileStack[state.blocks.WhileDepth] = WhileEntry{state.blocks.WhileCount, condition, CurrentPosition(state)};
    ++state.blocks.WhileCount;
}

void GenerateWend(CompileState& state) {
    if (state.blocks.WhileDepth == 0) return ReportCompileError(state, MessageText(Message::WendWithoutWhile));
    const WhileEntry top = state.blocks.WhileStack[state.blocks.WhileDepth];
    EmitLabelLine(state, "__WHILE_JUMP3_", top.number, true);
    if (top.condition == "1") {  // an endless loop needs no test
        --state.blocks.WhileDepth;
        EmitBranch(state, "bra", "__WHILE_JUMP_", top.number);
    } else {
        // The condition was written on the WHILE line: its errors and its code belong there.
        state.source.DeferredFrom = top.opened;
        const bool select = state.Optimize && !RegistersOutliveLines(state);
        const CodeMark literal = select ? MarkCode(state) : CodeMark{};
        const bool compiled = CompileCondition(state, top.condition, false) != ValueType::None;  // INTEGER only
        const bool branched = compiled && select &&
                              ReplaceWithComparisonBranch(state, literal, top.condition, true,
                                                          NumberedLabel("__WHILE_JUMP_", top.number));
        state.source.DeferredFrom = SourcePosition{};
        if (!compiled) return;
        if (!branched) EmitBranch(state, "bne", "__WHILE_JUMP_", top.number);
        --state.blocks.WhileDepth;
    }
    EmitLabelLine(state, "__WHILE_JUMP2_", top.number, true);
}

void GenerateIf(CompileState& state) { OpenIfBlock(state, 0); }

void GenerateElse(CompileState& state) { PlaceFalseBranch(state, MessageText(Message::ElseWithoutIf), MessageText(Message::ElseAfterElse)); }

// ELSEIF closes the current branch and opens a further entry of the same chain; ENDIF closes
// every entry of that chain at once. Each entry remembers how many entries of its chain lie
// beneath it, so a chain nested inside another chain's branch closes only its own labels.
void GenerateElseIf(CompileState& state) {
    if (!PlaceFalseBranch(state, MessageText(Message::ElseIfWithoutIf), MessageText(Message::ElseIfAfterElse))) return;
    const std::int32_t chainLinks = state.blocks.IfChainLinks[state.blocks.IfDepth] + 1;
    ++state.blocks.ElseIfCount;
    OpenIfBlock(state, chainLinks);
}

void GenerateEndIf(CompileState& state) {
    if (state.blocks.IfDepth == 0) return ReportCompileError(state, MessageText(Message::EndIfWithoutIf));
    const std::int32_t chainLinks = state.blocks.IfChainLinks[state.blocks.IfDepth];
    for (std::int32_t i = 0; i <= chainLinks; ++i) CloseOneIfBlock(state);
    state.blocks.ElseIfCount -= chainLinks;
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
    if (!RoomForBlock(state, state.blocks.ForDepth, MessageText(Message::TooManyNestedFor))) return;
    const std::int32_t number = state.blocks.ForCount;
    const std::string start = ForPart(state, 1, TokenKind::ForStart);
    if (start.empty()) return ReportCompileError(state, MessageText(Message::ForMustHaveInitialValue));
    CompileExpression(state, start, Requested::Long);
    if (state.CompileFailed) return;

    const std::string variable = ForPart(state, 0, TokenKind::ForVariable);
    if (variable.empty()) return ReportCompileError(state, MessageText(Message::ForMustHaveVariable));
    std::string name = variable;
    std::string index;
    const OperandClass kind = ClassifyOperand(name, index);
    const bool isInteger = kind == OperandClass::IntegerVar;
    if (!isInteger && kind != OperandClass::LongVar) {
        return ReportCompileError(state, MessageText(Message::CannotUseVariableTypeWithFor));
    }
    const std::string symbol = (isInteger ? "__INTEGER_" : "__LONG_") + name;
    DeclareVariable(state, symbol, isInteger ? 2 : 4);
    EmitLine(state, (isInteger ? "\tmove.w\td0,(" : "\tmove.l\td0,(") + symbol + ")");

    const std::string end = ForPart(state, 2, TokenKind::ForEnd);
    if (end.empty()) return ReportCompileError(state, MessageText(Message::ForMustHaveEndValue));
    state.line.TokenIndex += 3;
    std::string step = ForPart(state, 0, TokenKind::ForStep);
    if (step.empty()) step = "1";
    else ++state.line.TokenIndex;
    if (!RefuseJoinedOperands(state, end) || !RefuseJoinedOperands(state, step)) return;
    WarnWhenForMissesEnd(state, ForLoopText{variable, isInteger, start, end, step});

    EmitLabelLine(state, "__FOR_JUMP_", number, false);
    ++state.blocks.ForDepth;
    state.blocks.ForStack[state.blocks.ForDepth] = ForEntry{number, symbol, end, step, CurrentPosition(state)};
    ++state.blocks.ForCount;
}

// NEXT: the loop ends when the variable equals the end value after a pass of the body.
void GenerateNext(CompileState& state) {
    if (state.blocks.ForDepth == 0) return ReportCompileError(state, MessageText(Message::NextWithoutFor));
    const ForEntry top = state.blocks.ForStack[state.blocks.ForDepth];
    const std::string size = StartsWith(top.variableSymbol, "__INTEGER_") ? "w" : "l";
    EmitLabelLine(state, "__FOR_JUMP3_", top.number, true);
    // The end and step values were written on the FOR line: their errors and code belong there.
    state.source.DeferredFrom = top.opened;
    CompileExpression(state, top.endValue, Requested::Long);
    state.source.DeferredFrom = SourcePosition{};
    if (state.CompileFailed) return;
    EmitLine(state, "\tcmp." + size + "\t(" + top.variableSymbol + "),d0");
    EmitBranch(state, "beq", "__FOR_JUMP2_", top.number);
    state.source.DeferredFrom = top.opened;
    CompileExpression(state, top.stepValue, Requested::Long);
    state.source.DeferredFrom = SourcePosition{};
    if (state.CompileFailed) return;
    EmitLine(state, "\tadd." + size + "\td0,(" + top.variableSymbol + ")");
    EmitBranch(state, "bra", "__FOR_JUMP_", top.number);
    EmitLabelLine(state, "__FOR_JUMP2_", top.number, true);
    --state.blocks.ForDepth;
}

void GenerateExit(CompileState& state) { GenerateLoopJump(state, true); }

void GenerateContinue(CompileState& state) { GenerateLoopJump(state, false); }

}  // namespace tarnwick
