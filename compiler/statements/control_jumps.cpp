// Jumps and interrupts: GOTO, GOSUB, RETURN, SHLINK, ON ... GOSUB, ENABLE, DISABLE, HBLANK.
#include <array>
#include <string>

#include "expression/expression.h"
#include "expression/heap_base.h"
#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// A label reference: with label checking on, the label must be one of the program's labels.
bool CheckLabel(CompileState& state, const std::string& label) {
    if (label.empty()) {
        ReportCompileError(state, MessageText(Message::MissingLabelName));
        return false;
    }
    if (state.LabelsPrechecked && IsNewLabel(state, label)) {
        ReportMissingLabel(state, label);
        return false;
    }
    return true;
}

void GenerateLabelJump(CompileState& state, std::string_view mnemonic) {
    const std::string label = TakeArgument(state);
    if (!CheckLabel(state, label)) return;
    EmitLine(state, "\t" + std::string(mnemonic) + "\t__LABEL_" + label);
}

// The interrupt events ON can attach a routine to, and the runtime's jump vector of each.
struct InterruptEvent {
    std::string_view word;  // 11 characters
    std::string_view vector;
};
constexpr std::array<InterruptEvent, 3> kInterruptEvents{{
    {"VBLANKGOSUB", ",(VBLANK_JUMP)"},
    {"HBLANKGOSUB", ",(HBLANK_JUMP)"},
    {"EXTINTGOSUB", ",(EXTINT_JUMP)"},
}};
constexpr std::size_t kEventWordLength = 11;

// One switch of ENABLE / DISABLE: a bit of the runtime's copy of a VDP register, then the whole
// register written to the VDP.
struct DisplaySwitch {
    std::string_view word;
    std::string_view enableLine;
    std::string_view disableLine;
    std::string_view baseOperand;
    std::string_view copyOperand;
    bool takesPort;  // INTERRUPTEXTERNAL: the controller port's control register is set first
};
constexpr std::array<DisplaySwitch, 4> kDisplaySwitches{{
    {"INTERRUPTVBLANK", "\tor.b\t#$20,(VDP_MODE2)", "\tand.b\t#$DF,(VDP_MODE2)", "#$8100,d0", "(VDP_MODE2),d0", false},
    {"INTERRUPTHBLANK", "\tor.b\t#$10,(VDP_MODE1)", "\tand.b\t#$EF,(VDP_MODE1)", "#$8000,d0", "(VDP_MODE1),d0", false},
    {"SCREEN", "\tor.b\t#$40,(VDP_MODE2)", "\tand.b\t#$BF,(VDP_MODE2)", "#$8100,d0", "(VDP_MODE2),d0", false},
    {"INTERRUPTEXTERNAL", "\tor.b\t#$08,(VDP_MODE3)", "\tand.b\t#$F7,(VDP_MODE3)", "#$8B00,d0", "(VDP_MODE3),d0",
     true},
}};

// The port's control register is at $A10009 + 2 * port.
bool EmitPortControl(CompileState& state, bool enable) {
    if (!ArgumentAt(state)) {
        ReportMissingExpression(state);
        return false;
    }
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return false;
    EmitLine(state, "\tlsl.l\t#1,d0");
    EmitLine(state, "\tmove.l\t#$A10009,a0");
    EmitLine(state, enable ? "\tmove.b\t#$80,0(d0,a0)" : "\tmove.b\t#$40,0(d0,a0)");
    return true;
}

void GenerateDisplaySwitch(CompileState& state, bool enable) {
    const std::string word = ToUpper(TakeArgument(state));
    if (!enable && word == "WINDOW") {  // clears the window plane's position registers 17 and 18
        EmitLine(state, "\tmove.w\t#$9100,($C00004)");
        EmitLine(state, "\tmove.w\t#$9200,($C00004)");
        return;
    }
    for (const DisplaySwitch& row : kDisplaySwitches) {
        if (row.word != word) continue;
        if (row.takesPort && !EmitPortControl(state, enable)) return;
        EmitLine(state, enable ? row.enableLine : row.disableLine);
        EmitLine(state, "\tmove.w\t" + std::string(row.baseOperand));
        EmitLine(state, "\tadd.b\t" + std::string(row.copyOperand));
        EmitLine(state, "\tmove.w\td0,($C00004)");
        return;
    }
    ReportCompileError(state, MessageText(Message::ArgumentMissing));
}

}  // namespace

void GenerateGoto(CompileState& state) { GenerateLabelJump(state, "jmp"); }

void GenerateGosub(CompileState& state) { GenerateLabelJump(state, "jsr"); }

void GenerateReturn(CompileState& state) { EmitLine(state, "\trts"); }

// SHLINK label: restarts at the label with a fresh stack and an empty string heap (emptied at
// its base, as the heap routines see it).
void GenerateShlink(CompileState& state) {
    const std::string label = TakeArgument(state);
    if (!CheckLabel(state, label)) return;
    EmitLine(state, "\tmove.l\t#$1000000,a7");
    EmitHeapBase(state, "a5");
    EmitLine(state, "\tjmp\t__LABEL_" + label);
}

// ON VBLANKGOSUB label (the event word and the label arrive as one token): installs the
// routine in the runtime's vector. Only that one token is consumed, so a statement after ON on
// the same line is compiled as usual.
void GenerateOn(CompileState& state) {
    const std::string token = TakeArgument(state);
    const std::string word = ToUpper(token.substr(0, kEventWordLength));
    for (const InterruptEvent& event : kInterruptEvents) {
        if (event.word != word) continue;
        const std::string label = token.substr(word.size());
        if (!CheckLabel(state, label)) return;
        EmitLine(state, "\tmove.l\t#__LABEL_" + label + std::string(event.vector));
        return;
    }
    ReportCompileError(state, MessageText(Message::ArgumentMissing));
}

void GenerateEnable(CompileState& state) { GenerateDisplaySwitch(state, true); }

void GenerateDisable(CompileState& state) { GenerateDisplaySwitch(state, false); }

// HBLANK count: VDP register 10, the horizontal-interrupt counter, from the value's low byte.
void GenerateHblank(CompileState& state) {
    if (!ArgumentAt(state)) return ReportMissingExpression(state);
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, "\tmove.w\t#$8A00,d1");
    EmitLine(state, "\tadd.b\td0,d1");
    EmitLine(state, "\tmove.w\td1,($C00004)");
}

}  // namespace tarnwick
