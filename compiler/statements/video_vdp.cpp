// VDP statements: SETGFXPLANE, WINDOWPROP, TVSET and VDPRAMWRITE. They write VDP registers and
// video memory with short inline sequences.
#include <array>
#include <span>
#include <string>

#include "expression/expression.h"
#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "statements/video_common.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

void EmitLines(CompileState& state, std::span<const std::string_view> lines) {
    for (std::string_view line : lines) EmitLine(state, line);
}

// The planes SETGFXPLANE names, with the VDP write command of cell 0 of each name table.
struct GraphicsPlane {
    std::string_view name;
    std::string_view line;
};
constexpr std::array<GraphicsPlane, 3> kGraphicsPlanes{{
    {"SCROLL_A", "\tmove.l\t#$40000003,(GFX_PLANE)"},
    {"SCROLL_B", "\tmove.l\t#$60000003,(GFX_PLANE)"},
    {"WINDOW", "\tmove.l\t#$70000002,(GFX_PLANE)"},
}};

// One side word of WINDOWPROP and the register write that the size in d0 (in cells) becomes.
// Register 17 counts in units of two cells from the left (or, with bit 7, from the right of
// 20 units); register 18 in cells from the top (or, with bit 7, from the bottom of 28).
struct WindowSide {
    std::string_view word;
    std::span<const std::string_view> lines;
};
constexpr std::array<std::string_view, 4> kWindowLeft{"\tlsr.w\t#1,d0", "\tand.w\t#$1F,d0", "\tadd.w\t#$9100,d0",
                                                      "\tmove.w\td0,($C00004)"};
constexpr std::array<std::string_view, 6> kWindowRight{"\tlsr.w\t#1,d0", "\tand.w\t#$1F,d0",  "\tsub.w\t#21,d0",
                                                       "\tnot.w\td0",    "\tadd.w\t#$9180,d0", "\tmove.w\td0,($C00004)"};
constexpr std::array<std::string_view, 3> kWindowUp{"\tand.w\t#$1F,d0", "\tadd.w\t#$9200,d0", "\tmove.w\td0,($C00004)"};
constexpr std::array<std::string_view, 5> kWindowDown{"\tand.w\t#$1F,d0", "\tsub.w\t#29,d0", "\tnot.w\td0",
                                                      "\tadd.w\t#$9280,d0", "\tmove.w\td0,($C00004)"};
constexpr std::array<WindowSide, 2> kHorizontalSides{{{"LEFT", kWindowLeft}, {"RIGHT", kWindowRight}}};
constexpr std::array<WindowSide, 2> kVerticalSides{{{"UP", kWindowUp}, {"DOWN", kWindowDown}}};

// Compiles the size and emits the register write of its side word; false after an error.
bool GenerateWindowSide(CompileState& state, const std::string& size, const std::string& sideWord,
                        std::span<const WindowSide> sides, std::string_view sideMessage) {
    CompileExpression(state, size, Requested::Long);
    if (state.CompileFailed) return false;
    const std::string side = ToUpper(sideWord);
    for (const WindowSide& row : sides) {
        if (row.word != side) continue;
        EmitLines(state, row.lines);
        return true;
    }
    ReportCompileError(state, sideMessage);
    return false;
}

// TVSET: d1 is cleared first, so the register number in its high byte is exactly $81. The
// caller's status register is kept and put back, so TVSET inside an interrupt routine leaves
// the interrupts masked as they were.
constexpr std::array<std::string_view, 12> kTvSetLines{
    "\tmove.w\tsr,-(a7)", "\tmove\t#$2700,sr",  "\tclr.w\td1",           "\tmove.b\t(VDP_MODE2),d1",
    "\tand.b\t#$F7,d1",   "\tand.b\t#$01,d0",   "\tlsl.b\t#3,d0",        "\tadd.b\td0,d1",
    "\tadd.w\t#$8100,d1", "\tmove.b\td1,(VDP_MODE2)", "\tmove.w\td1,($C00004)", "\tmove.w\t(a7)+,sr"};

// VDPRAMWRITE: the value is compiled before the VDP address is set (a value that reads video
// memory itself would move the address), while the address waits on the stack. Only the low 16
// bits of the address count: higher bits ("&hC000" is -16384) would otherwise land in the
// command's access-code bits and turn the write into a CRAM, VSRAM or DMA command. The caller's
// status register is kept and put back, as TVSET does.
constexpr std::array<std::string_view, 12> kVdpRamWriteLines{
    "\tmove.l\td0,d1",        "\tmove.l\t(a7)+,d0",     "\tand.l\t#$0000FFFF,d0", "\tmove.w\tsr,-(a7)",
    "\tmove\t#$2700,sr",      "\tlsl.l\t#2,d0",         "\tlsr.w\t#2,d0",         "\tswap\td0",
    "\tadd.l\t#$40000000,d0", "\tmove.l\td0,($C00004)", "\tmove.w\td1,($C00000)", "\tmove.w\t(a7)+,sr"};

}  // namespace

// SETGFXPLANE plane: the plane that the tile-drawing routines draw on.
void GenerateSetGfxPlane(CompileState& state) {
    const std::string plane = ToUpper(TakeArgument(state));
    for (const GraphicsPlane& row : kGraphicsPlanes) {
        if (row.name == plane) return EmitLine(state, row.line);
    }
    ReportCompileError(state, MessageText(Message::ScrollAScrollBOrWindow));
}

// WINDOWPROP hside, vside, width, height: the window plane's extent, VDP registers 17 and 18.
void GenerateWindowProp(CompileState& state) {
    const std::string horizontalSide = TakeArgument(state);
    const std::string verticalSide = TakeArgument(state);
    const std::string width = TakeArgument(state);
    const std::string height = TakeArgument(state);
    if (!GenerateWindowSide(state, width, horizontalSide, kHorizontalSides, MessageText(Message::FirstArgumentLeftOrRight))) {
        return;
    }
    GenerateWindowSide(state, height, verticalSide, kVerticalSides, MessageText(Message::SecondArgumentUpOrDown));
}

// TVSET mode: 0 = 224 lines, 1 = 240 lines (bit 3 of VDP register 1 and its copy).
void GenerateTvSet(CompileState& state) {
    if (!video::CompileLongArgument(state)) return;
    EmitLines(state, kTvSetLines);
}

// VDPRAMWRITE address, value: one word into VRAM at the byte address.
void GenerateVdpRamWrite(CompileState& state) {
    if (!video::CompileLongArgument(state)) return;
    EmitLine(state, "\tmove.l\td0,-(a7)");
    if (!video::CompileLongArgument(state)) return;
    EmitLines(state, kVdpRamWriteLines);
}

}  // namespace tarnwick
