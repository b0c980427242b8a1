// Scrolling statements: SCROLL (relative), SCROLL2 (absolute), SETSCROLLMODE and SETSCROLLPLANE.
// The scroll routines take the amount in d0 and the byte offset of the scroll-table entry in d2.
#include <array>
#include <string>

#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "statements/video_common.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// One direction word of SCROLL / SCROLL2 and the routine each calls.
struct ScrollDirection {
    std::string_view word;
    bool horizontal;
    std::string_view relativeCall;  // SCROLL
    std::string_view absoluteCall;  // SCROLL2
};
constexpr std::array<ScrollDirection, 4> kDirections{{
    {"UP", false, "\tjsr\tvscroll_up", "\tjsr\tvscroll_up_abs"},
    {"DOWN", false, "\tjsr\tvscroll_down", "\tjsr\tvscroll_up_abs"},
    {"LEFT", true, "\tjsr\thscroll_left", "\tjsr\thscroll_right_abs"},
    {"RIGHT", true, "\tjsr\thscroll_right", "\tjsr\thscroll_right_abs"},
}};

const ScrollDirection* FindDirection(const std::string& word) {
    for (const ScrollDirection& direction : kDirections) {
        if (direction.word == word) return &direction;
    }
    return nullptr;
}

// The line (or cell row, or column pair) argument becomes the entry's byte offset in d2:
// 32 bytes a cell row in the per-cell horizontal mode, 4 bytes an entry otherwise.
bool CompileScrollLine(CompileState& state, const ScrollDirection* direction) {
    EmitLine(state, "\tmove.w\td0,-(a7)");
    ValueType type = ValueType::None;
    if (!video::CompileNumericArgument(state, MessageText(Message::ThirdQuantityIntegerOrLong), type)) return false;
    const bool perCell = direction != nullptr && direction->horizontal && state.HScrollByCell;
    EmitLine(state, perCell ? "\tlsl.l\t#5,d0" : "\tlsl.l\t#2,d0");
    EmitLine(state, "\tmove.l\td0,d2");
    EmitLine(state, "\tclr.l\td0");
    EmitLine(state, "\tmove.w\t(a7)+,d0");
    return true;
}

// SCROLL / SCROLL2 direction [, amount [, line]]. Without an amount SCROLL moves by 1 and SCROLL2
// goes to position 0; the direction word is tested after the amounts.
void GenerateScrollStatement(CompileState& state, bool absolute) {
    const ScrollDirection* direction = FindDirection(ToUpper(TakeArgument(state)));
    if (video::FilledArgumentAt(state)) {
        ValueType type = ValueType::None;
        if (!video::CompileNumericArgument(state, MessageText(Message::SecondQuantityIntegerOrLong), type)) return;
    } else {
        TakeArgument(state);  // an empty amount
        EmitLine(state, absolute ? "\tclr.l\td0" : "\tmoveq\t#1,d0");
    }
    if (video::FilledArgumentAt(state)) {
        if (!CompileScrollLine(state, direction)) return;
    } else {
        TakeArgument(state);  // an empty line
        EmitLine(state, "\tclr.l\td2");
    }
    if (direction == nullptr) return ReportCompileError(state, MessageText(Message::FirstArgumentDirection));
    EmitLine(state, absolute ? direction->absoluteCall : direction->relativeCall);
}

// SETSCROLLMODE's horizontal modes: the bits 1 and 0 of register 11 and whether SCROLL then
// counts in cell rows.
struct HorizontalMode {
    std::string_view word;
    std::string_view bit1;
    std::string_view bit0;
    bool byCell;
};
constexpr std::array<HorizontalMode, 3> kHorizontalModes{{
    {"HSCROLL_OVERALL", "\tbclr.l\t#1,d0", "\tbclr.l\t#0,d0", false},
    {"HSCROLL_CELL", "\tbset.l\t#1,d0", "\tbclr.l\t#0,d0", true},
    {"HSCROLL_LINE", "\tbset.l\t#1,d0", "\tbset.l\t#0,d0", false},
}};

struct VerticalMode {
    std::string_view word;
    std::string_view bit2;
};
constexpr std::array<VerticalMode, 2> kVerticalModes{{
    {"VSCROLL_OVERALL", "\tbclr.l\t#2,d0"},
    {"VSCROLL_2CELL", "\tbset.l\t#2,d0"},
}};

// SETSCROLLPLANE's planes: the offset of the plane's word in the scroll tables.
struct ScrollPlane {
    std::string_view word;
    std::string_view line;
};
constexpr std::array<ScrollPlane, 2> kScrollPlanes{{
    {"SCROLL_A", "\tclr.w\t(SCROLL_PLANE)"},
    {"SCROLL_B", "\tmove.w\t#2,(SCROLL_PLANE)"},
}};

}  // namespace

void GenerateScroll(CompileState& state) { GenerateScrollStatement(state, false); }

void GenerateScroll2(CompileState& state) { GenerateScrollStatement(state, true); }

// SETSCROLLMODE hmode, vmode: VDP register 11 through the runtime's copy (words compared as
// written).
void GenerateSetScrollMode(CompileState& state) {
    EmitLine(state, "\tmove.w\t#$8B00,d0");
    EmitLine(state, "\tadd.b\t(VDP_MODE3),d0");
    const std::string horizontal = TakeArgument(state);
    const HorizontalMode* hmode = nullptr;
    for (const HorizontalMode& row : kHorizontalModes) {
        if (row.word == horizontal) hmode = &row;
    }
    if (hmode == nullptr) {
        return ReportCompileError(
            state, MessageText(Message::SetScrollModeFirst));
    }
    EmitLine(state, hmode->bit1);
    EmitLine(state, hmode->bit0);
    state.HScrollByCell = hmode->byCell;
    const std::string vertical = TakeArgument(state);
    const VerticalMode* vmode = nullptr;
    for (const VerticalMode& row : kVerticalModes) {
        if (row.word == vertical) vmode = &row;
    }
    if (vmode == nullptr) {
        return ReportCompileError(state, MessageText(Message::SetScrollModeSecond));
    }
    EmitLine(state, vmode->bit2);
    EmitLine(state, "\tmove.b\td0,(VDP_MODE3)");
    EmitLine(state, "\tmove.w\td0,($C00004)");
}

// SETSCROLLPLANE plane: which plane SCROLL and SCROLL2 move (words compared as written).
void GenerateSetScrollPlane(CompileState& state) {
    const std::string plane = TakeArgument(state);
    for (const ScrollPlane& row : kScrollPlanes) {
        if (row.word == plane) return EmitLine(state, row.line);
    }
    ReportCompileError(state, MessageText(Message::SetScrollPlaneFirst));
}

}  // namespace tarnwick
