// Colour statements: PALLETTE, PALLETTES, BGCOLOR, BRIGHTEN and DARKEN. They write colour RAM
// directly, through the runtime's colour loader, or fade a colour step by step.
#include <array>
#include <span>
#include <string>

#include "statements/generators.h"
#include "statements/statement_args.h"
#include "statements/video_common.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

using video::ArgumentRule;
using video::CallStatement;

// PALLETTE: what follows each argument; the colour waits in d7 while the CRAM write command for
// palette x 32 + entry x 2 is built in d6. Interrupts are masked from the command to the colour
// word (the caller's mask is put back after): a VBLANK routine that prints would otherwise move
// the VDP address in between and the colour would land in the text.
constexpr std::array<std::string_view, 1> kAfterColour{"\tmove.w\td0,d7"};
constexpr std::array<std::string_view, 2> kAfterPalette{"\tror.b\t#3,d0", "\tmove.l\td0,d6"};
constexpr std::array<std::string_view, 10> kAfterEntry{
    "\tlsl.w\t#1,d0",       "\tadd.w\td0,d6",          "\tswap\td6", "\tadd.l\t#$C0000000,d6",
    "\tmove.w\tsr,-(a7)",   "\tmove.w\t#$2700,sr",     "\tmove.l\td6,($C00004)", "\tnop",
    "\tmove.w\td7,($C00000)", "\tmove.w\t(a7)+,sr"};
constexpr std::array<std::span<const std::string_view>, 3> kPalletteSteps{kAfterColour, kAfterPalette, kAfterEntry};

// BRIGHTEN / DARKEN palette, entry, colour step, delay, count.
constexpr CallStatement kBrighten{ArgumentRule::Long, {}, 5, "\tjsr\tbrightenpallette"};
constexpr CallStatement kDarken{ArgumentRule::Long, {}, 5, "\tjsr\tdarkenpallette"};

void EmitLines(CompileState& state, std::span<const std::string_view> lines) {
    for (std::string_view line : lines) EmitLine(state, line);
}

}  // namespace

// PALLETTE colour, palette, entry: one colour word straight into colour RAM.
void GeneratePallette(CompileState& state) {
    for (std::size_t i = 0; i < kPalletteSteps.size(); ++i) {
        if (!video::CompileCheckedArgument(state, video::kOrdinalNumberMessages[i])) return;
        EmitLines(state, kPalletteSteps[i]);
    }
}

// PALLETTES label, palette, first entry, count [, byte offset]: count colour words from a label.
void GeneratePallettes(CompileState& state) {
    std::string label;
    if (!video::TakeDataLabel(state, MessageText(Message::DataLabelNotFound), label)) return;
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",(a5)+");
    for (int i = 0; i < 2; ++i) {
        if (!video::CompileLongArgument(state)) return;
        EmitLine(state, video::kPushWord);
    }
    if (!video::CompileLongArgument(state)) return;
    if (video::FilledArgumentAt(state)) {
        // Added to the source address already on the argument area.
        EmitLine(state, "\tmove.l\td0,-(a7)");
        if (!video::CompileLongArgument(state)) return;
        EmitLine(state, "\tadd.l\td0,-8(a5)");
        EmitLine(state, "\tmove.l\t(a7)+,d0");
    }
    EmitLine(state, "\tjsr\tload_colors2");
}

// BGCOLOR palette, entry: the background colour, VDP register 7 (palette in bits 4-5).
void GenerateBgColor(CompileState& state) {
    if (!video::CompileLongArgument(state)) return;
    EmitLine(state, "\tclr.w\td1");
    EmitLine(state, "\tmove.b\td0,d1");
    EmitLine(state, "\tlsl.w\t#4,d1");
    if (!video::CompileLongArgument(state)) return;
    EmitLine(state, "\tadd.b\td0,d1");
    EmitLine(state, "\tadd.w\t#$8700,d1");
    EmitLine(state, "\tmove.w\td1,($C00004)");
}

void GenerateBrighten(CompileState& state) { video::GenerateCall(state, kBrighten); }

void GenerateDarken(CompileState& state) { video::GenerateCall(state, kDarken); }

}  // namespace tarnwick
