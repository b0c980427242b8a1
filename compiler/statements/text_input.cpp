// Text and input statements: PRINT, PUTS, CLS, LOCATE, INK, SETTEXTPLANE, SLEEP, SLEEP2,
// WAITPADUP, INPUT and GETS. Each evaluates its operands and calls the runtime's text routines.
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

// The routine that shows a value of each result type (PRINT, and PUTS's direct-to-VRAM forms).
struct DisplayRoutines {
    std::string_view forString;
    std::string_view forInteger;
    std::string_view forLong;
};
constexpr DisplayRoutines kPrintRoutines{"\tjsr\tpopdisplay", "\tjsr\tprint_w", "\tjsr\tprint_l"};
constexpr DisplayRoutines kPutsRoutines{"\tjsr\tputs_popdisplay", "\tjsr\tputs_print_w", "\tjsr\tputs_print_l"};

// Removes a trailing ";" (the separator the normaliser leaves on a print item); true if one was there.
bool StripSemicolon(std::string& item) {
    if (!EndsWith(item, ";")) return false;
    item.pop_back();
    return true;
}

// Compiles a non-empty item and emits the call that shows it; returns false after an error.
bool DisplayItem(CompileState& state, const std::string& item, const DisplayRoutines& routines) {
    if (item.empty()) return true;
    const ValueType type = CompileExpression(state, item, Requested::Any);
    if (state.CompileFailed) return false;
    if (type == ValueType::String) EmitLine(state, routines.forString);
    else if (type == ValueType::Integer) EmitLine(state, routines.forInteger);
    else if (type == ValueType::Long) EmitLine(state, routines.forLong);
    return true;
}

// Compiles a numeric argument with no requested type; reports typeMessage for a string.
bool CompileNumeric(CompileState& state, const std::string& text, std::string_view typeMessage) {
    const ValueType type = CompileExpression(state, text, Requested::Any);
    if (state.CompileFailed) return false;
    if (!IsNumeric(type)) {
        ReportCompileError(state, typeMessage);
        return false;
    }
    return true;
}

// SLEEP and SLEEP2: one frame or scan-line count, then the waiting routine.
void GenerateDelay(CompileState& state, std::string_view routineCall) {
    if (!ArgumentAt(state)) return ReportMissingExpression(state);
    const std::string count = TakeArgument(state);
    if (count.empty()) return ReportCompileError(state, MessageText(Message::MissingExpressionBang));
    if (!CompileNumeric(state, count, MessageText(Message::ExpectingIntegerOrLong))) return;
    EmitLine(state, routineCall);
}

// The variable that INPUT and GETS fill, declared on first use; emits the reading sequence.
void EmitReadSequence(CompileState& state, std::string variable) {
    if (variable.empty()) return ReportCompileError(state, MessageText(Message::MissingVariable));
    std::string index;
    const OperandClass kind = ClassifyOperand(variable, index);
    if (kind == OperandClass::StringVar) {
        DeclareVariable(state, "__STRING_" + variable, StringSizeBytes(state));
        EmitLine(state, "\tjsr\tstring_input");
        EmitLine(state, "\tmove.l\t#__STRING_" + variable + ",a0");
        EmitLine(state, "\tjsr\tpopstring");
        return;
    }
    const bool isInteger = kind == OperandClass::IntegerVar;
    if (!isInteger && kind != OperandClass::LongVar) return ReportCompileError(state, MessageText(Message::VariableOnlyString));
    const std::string symbol = (isInteger ? "__INTEGER_" : "__LONG_") + variable;
    DeclareVariable(state, symbol, isInteger ? 2 : 4);
    // The text is read into the heap at its base (HEAPSTART, or an interrupt routine's own
    // area) and converted there.
    EmitHeapBase(state, "a5");
    EmitLine(state, "\tjsr\tstring_input2");
    EmitHeapBase(state, "a2");
    EmitLine(state, "\tjsr\tstring_to_long");
    EmitLine(state, (isInteger ? "\tmove.w\td2,(" : "\tmove.l\td2,(") + symbol + ")");
}

// The text planes that SETTEXTPLANE names, with the VDP write command of each name table.
struct TextPlane {
    std::string_view name;
    std::string_view line;
};
constexpr std::array<TextPlane, 3> kTextPlanes{{
    {"SCROLL_A", "\tmove.l\t#$40000003,(TEXT_PLANE)"},
    {"SCROLL_B", "\tmove.l\t#$60000003,(TEXT_PLANE)"},
    {"WINDOW", "\tmove.l\t#$70000002,(TEXT_PLANE)"},
}};

}  // namespace

// PRINT item {, | ; item}: a "," puts a tab between items; a ";" puts nothing; a separator at
// the end of the list suppresses the closing line break.
void GeneratePrint(CompileState& state) {
    if (!ArgumentAt(state)) return EmitLine(state, "\tjsr\tprint_cr");
    for (;;) {
        std::string item = TakeArgument(state);
        const bool endsInSemicolon = StripSemicolon(item);
        if (!DisplayItem(state, item, kPrintRoutines)) return;
        if (!ArgumentAt(state)) {
            if (!item.empty()) EmitLine(state, "\tjsr\tprint_cr");
            return;
        }
        if (!endsInSemicolon) EmitLine(state, "\tjsr\tprint_tab");
    }
}

// PUTS position, items: writes the items straight into the text plane from cell `position` on.
void GeneratePuts(CompileState& state) {
    if (!ArgumentAt(state)) return ReportMissingExpression(state);
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    // An interrupt routine that prints between the address write and the last character would
    // move the VDP's address: interrupts stay masked until the text is out.
    EmitLine(state, "\tmove.w\tsr,-(a7)");
    EmitLine(state, "\tor.w\t#$0700,sr");
    EmitLine(state, "\tmove.w\t#$8F02,($C00004)");
    // Cell index (2 bytes a cell) -> VRAM write command for that cell of the text plane.
    EmitLine(state, "\tlsl.l\t#3,d0");
    EmitLine(state, "\tlsr.w\t#2,d0");
    EmitLine(state, "\tswap\td0");
    EmitLine(state, "\tadd.l\t(TEXT_PLANE), d0");
    EmitLine(state, "\tmove.l\td0,($C00004)");
    if (!ArgumentAt(state)) return ReportCompileError(state, MessageText(Message::ExpectingAnExpression));
    while (ArgumentAt(state)) {
        std::string item = TakeArgument(state);
        StripSemicolon(item);
        if (!DisplayItem(state, item, kPutsRoutines)) return;
    }
    EmitLine(state, "\tmove.w\t(a7)+,sr");
}

void GenerateCls(CompileState& state) { EmitLine(state, "\tjsr\tscreen_cls"); }

// LOCATE row, column: an empty argument leaves that coordinate as it is.
void GenerateLocate(CompileState& state) {
    if (!ArgumentAt(state, 0)) return ReportMissingExpression(state, 0);
    if (!ArgumentAt(state, 1)) return ReportMissingExpression(state, 1);
    static constexpr std::array<std::string_view, 2> kStores{"\tmove.b\td0,(CURSORY)", "\tmove.b\td0,(CURSORX)"};
    for (std::string_view store : kStores) {
        const std::string coordinate = TakeArgument(state);
        if (coordinate.empty()) continue;
        if (!CompileNumeric(state, coordinate, MessageText(Message::LocateIntegerOrLong))) return;
        EmitLine(state, store);
    }
}

// INK palette: the palette number 0-3 goes into bits 13-14 of the text attribute.
void GenerateInk(CompileState& state) {
    if (!ArgumentAt(state)) return ReportMissingExpression(state);
    const std::string palette = TakeArgument(state);
    if (palette.empty()) return ReportCompileError(state, MessageText(Message::ArgumentMissing));
    if (!CompileNumeric(state, palette, MessageText(Message::ExpressionIntegerOrLong))) return;
    EmitLine(state, "\tand.l\t#$00000003,d0");
    EmitLine(state, "\tror.w\t#3,d0");
    EmitLine(state, "\tmove.w\td0,(COLOR)");
}

void GenerateSetTextPlane(CompileState& state) {
    const std::string plane = ToUpper(TakeArgument(state));
    for (const TextPlane& row : kTextPlanes) {
        if (row.name == plane) return EmitLine(state, row.line);
    }
    ReportCompileError(state, MessageText(Message::ScrollAScrollBOrWindow));
}

void GenerateSleep(CompileState& state) { GenerateDelay(state, "\tjsr\tdelay"); }

void GenerateSleep2(CompileState& state) { GenerateDelay(state, "\tjsr\tdelay2"); }

// WAITPADUP controller: waits until every button of that controller is released.
void GenerateWaitPadUp(CompileState& state) {
    if (!ArgumentAt(state)) return ReportMissingExpression(state);
    CompileExpression(state, TakeArgument(state), Requested::Long);
    if (state.CompileFailed) return;
    EmitLine(state, "\tjsr\twaitpadup");
}

// INPUT ["prompt" {; | ,}] variable: shows the prompt (or "?"), reads a line, waits for the pad
// to be released and ends the line.
void GenerateInput(CompileState& state) {
    std::string first = ArgumentText(state);
    std::string index;
    if (ClassifyOperand(first, index) != OperandClass::StringCon) {
        EmitLine(state, "\tmove.b\t#'?',d0");
        EmitLine(state, "\tjsr\tprint_c");
    } else {
        std::string prompt = TakeArgument(state);
        const bool endsInSemicolon = StripSemicolon(prompt);
        CompileExpression(state, prompt, Requested::Any);
        if (state.CompileFailed) return;
        EmitLine(state, "\tjsr\tpopdisplay");
        if (!endsInSemicolon) EmitLine(state, "\tjsr\tprint_tab");
    }
    EmitReadSequence(state, TakeArgument(state));
    if (state.CompileFailed) return;
    EmitLine(state, "\tclr.l\td0");
    EmitLine(state, "\tjsr\twaitpadup");
    EmitLine(state, "\tjsr\tprint_cr");
}

// GETS variable: the reading sequence alone.
void GenerateGets(CompileState& state) { EmitReadSequence(state, TakeArgument(state)); }

}  // namespace tarnwick
