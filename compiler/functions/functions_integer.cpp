// The INTEGER functions: each leaves its value in d2. The expression compiler has saved d0, d1
// and d4 around the call, so the generated code may use them.
#include <array>

#include "expression/expression.h"
#include "functions/function_generators.h"
#include "functions/functions_common.h"
#include "expression/split_arguments.h"
#include "core/symbols.h"
#include "optimise/register_arguments.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// One argument per entry, each compiled with its type and followed by its own code.
struct ArgumentStep {
    Requested requestedType;
    CodeLines code;
};

void CompileArgumentSteps(CompileState& state, const std::string& argumentText,
                          std::initializer_list<ArgumentStep> steps) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, steps.size());
    if (state.CompileFailed) return;
    std::size_t index = 0;
    for (const ArgumentStep& step : steps) {
        CompileArgument(state, arguments[index++], step.requestedType);
        if (state.CompileFailed) return;
        EmitLines(state, step.code);
    }
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The fast paths of READTILE and COLLISION: the first argument in d1, the second in d0.
constexpr std::array<optimise::RegisterArgument, 2> kTwoArgumentRegisters{{{"d1"}, {"d0"}}};

}  // namespace

// JOYPAD(port): the pad word of the port; JOYPAD() reads port 0.
void GenerateJoypad(CompileState& state, const std::string& argumentText) {
    if (IsBlank(argumentText)) {
        EmitLine(state, "\tclr.l\td0");
    } else {
        CompileArgument(state, argumentText, Requested::Long);
        if (state.CompileFailed) return;
    }
    EmitLine(state, "\tjsr\tjoypad");
}

// RGB(red, green, blue): the console colour word 0000BBB0GGG0RRR0.
void GenerateRgb(CompileState& state, const std::string& argumentText) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, 3);
    if (state.CompileFailed) return;
    EmitLine(state, "\tclr.l\td2");
    static constexpr std::string_view kComponents[3][3] = {
        {"\tand.w\t#$0007,d0", "\tlsl.w\t#1,d0", "\tmove.w\td0,d2"},  // red: bits 1-3
        {"\tand.w\t#$0007,d0", "\tlsl.w\t#5,d0", "\tadd.w\td0,d2"},   // green: bits 5-7
        {"\tand.w\t#$0007,d0", "\tror.w\t#7,d0", "\tadd.w\td0,d2"},   // blue: bits 9-11
    };
    for (std::size_t i = 0; i < 3; ++i) {
        CompileArgument(state, arguments[i], Requested::Long);
        if (state.CompileFailed) return;
        for (std::string_view line : kComponents[i]) EmitLine(state, line);
    }
}

// ADDSPRITE(size, link): the first argument goes to the heap for sprites_add.
void GenerateAddSprite(CompileState& state, const std::string& argumentText) {
    CompileArgumentSteps(state, argumentText,
                         {{Requested::OnlyInteger, {"\tsub.b\t#1,d0", "\tand.w\t#3,d0", "\tmove.w\td0,(a5)+"}},
                          {Requested::OnlyInteger, {"\tjsr\tsprites_add"}}});
}

// COLLISION(sprite, sprite): both arguments are compiled bare (no save of d2) and must be INTEGER.
// The second one's type is tested before CompileFailed, as the dialect always did.
void GenerateCollision(CompileState& state, const std::string& argumentText) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, 2);
    if (state.CompileFailed) return;
    optimise::ArgumentMarks marks(state);
    marks.Begin();
    ValueType type = CompileExpression(state, arguments[0], Requested::Any);
    if (state.CompileFailed) return;
    if (type != ValueType::Integer) {
        ReportCompileError(state, MessageText(Message::FirstArgumentInteger));
        return;
    }
    marks.End();
    EmitLine(state, "\tmove.w\td0,(a5)+");
    marks.Begin();
    type = CompileExpression(state, arguments[1], Requested::Any);
    if (type != ValueType::Integer) {
        ReportCompileError(state, MessageText(Message::SecondArgumentInteger));
        return;
    }
    if (state.CompileFailed) return;
    marks.End();
    EmitLine(state, "\tjsr\tsprites_collision");
    optimise::EmitRegisterCall(state, marks, kTwoArgumentRegisters, {"\tjsr\tcollision_fast"});
}

// RND(range): 0 to range - 1; only the first argument counts.
void GenerateRnd(CompileState& state, const std::string& argumentText) {
    CompileArgumentSteps(state, argumentText, {{Requested::OnlyInteger, {"\tjsr\tGenRandom", "\tmove.w\td0,d2"}}});
}

void GenerateSpritePosX(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tjsr\tgetspriteposx"});
}

void GenerateSpritePosY(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tjsr\tgetspriteposy"});
}

void GenerateLen(CompileState& state, const std::string& argumentText) {
    CompileMarkedString(state, argumentText, {"\tjsr\tstrings_length"});
}

void GenerateVal(CompileState& state, const std::string& argumentText) {
    CompileMarkedString(state, argumentText, {"\tjsr\tstring_to_long"});
}

// PEEK and PEEKINT take a LONG address: an INTEGER is refused, not widened.
void GeneratePeek(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::OnlyLong, {"\tmove.l\td0,a0", "\tclr.l\td2", "\tmove.b\t(a0),d2"});
}

void GeneratePeekInt(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::OnlyLong, {"\tmove.l\td0,a0", "\tclr.l\td2", "\tmove.w\t(a0),d2"});
}

// The video chip's HV counter: horizontal in the low byte, vertical in the high byte.
void GenerateTvScanX(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.w\t($C00008),d2", "\tand.w\t#$00FF,d2"});
}

void GenerateTvScanY(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.w\t($C00008),d2", "\tlsr.w\t#8,d2"});
}

void GenerateNot(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tnot.w\td2"});
}

// ASC, ASCW (and ASCL&) read the first byte / two bytes of the string and drop it from the heap.
// The string may start at an odd address, so the multi-byte codes are read a byte at a time by
// the runtime rather than with a word access here.
void GenerateAsc(CompileState& state, const std::string& argumentText) {
    CompileMarkedString(state, argumentText,
                        {"\tclr.l\td2", "\tmove.b\t(a2),d2", "\tmove.l\ta2,a5", "\tclr.b\t(a5)"});
}

void GenerateAscW(CompileState& state, const std::string& argumentText) {
    CompileMarkedString(state, argumentText, {"\tjsr\tstrings_ascw"});
}

// The attribute bits of a tile word.
void GenerateHFlipTile(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tand.w\t#$0001,d2", "\tror.w\t#5,d2"});
}

void GenerateVFlipTile(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tand.w\t#$0001,d2", "\tror.w\t#4,d2"});
}

void GenerateRotateTile(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tand.w\t#$0003,d2", "\tror.w\t#5,d2"});
}

void GeneratePallette(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tand.w\t#$0003,d2", "\tror.w\t#3,d2"});
}

void GeneratePriority(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long, {"\tmove.l\td0,d2", "\tand.w\t#$0001,d2", "\tror.w\t#1,d2"});
}

// VDPRAMREAD(address): one word of video memory, read with interrupts masked so that no
// interrupt handler touches the VDP between the address and the data access; the caller's
// status register is put back (inside an interrupt routine the interrupts stay masked). Only the
// low 16 bits of the address count ("&hC000" is -16384): higher bits would change the access code.
void GenerateVdpRamRead(CompileState& state, const std::string& argumentText) {
    CompileOneArgument(state, argumentText, Requested::Long,
                       {"\tand.l\t#$0000FFFF,d0", "\tmove.w\tsr,-(a7)", "\tmove\t#$2700,sr", "\tlsl.l\t#2,d0",
                        "\tlsr.w\t#2,d0", "\tswap\td0", "\tmove.l\td0,($C00004)", "\tmove.w\t($C00000),d2",
                        "\tmove.w\t(a7)+,sr"});
}

// READ and READINT: the next byte / word of the DATA area at a6.
void GenerateRead(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.b\t(a6)+,d2"});
}

void GenerateReadInt(CompileState& state, const std::string&) {
    state.output.ReadsWordData = true;  // a RESTOREd label then starts on an even address
    EmitLines(state, {"\tclr.l\td2", "\tmove.w\t(a6)+,d2"});
}

// Bits 6 (50 Hz console) and 7 (overseas model) of the console version register.
void GenerateTvType(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.b\t($A10001),d2", "\trol.b\t#2,d2", "\tand.b\t#$01,d2"});
}

void GenerateUnitType(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.b\t($A10001),d2", "\trol.b\t#1,d2", "\tand.b\t#$01,d2"});
}

// READTILE(x, y): the first argument goes to the heap for readtile (to d1 for readtile_fast).
void GenerateReadTile(CompileState& state, const std::string& argumentText) {
    std::vector<std::string> arguments = SplitArguments(state, argumentText, 2);
    if (state.CompileFailed) return;
    optimise::ArgumentMarks marks(state);
    for (std::size_t i = 0; i < 2; ++i) {
        marks.Begin();
        CompileArgument(state, arguments[i], Requested::Long);
        if (state.CompileFailed) return;
        marks.End();
        EmitLine(state, i == 0 ? "\tmove.w\td0,(a5)+" : "\tjsr\treadtile");
    }
    optimise::EmitRegisterCall(state, marks, kTwoArgumentRegisters, {"\tjsr\treadtile_fast"});
}

// The text cursor and the ink of the console.
void GeneratePosX(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.b\t(CURSORX),d2"});
}

void GeneratePosY(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.b\t(CURSORY),d2"});
}

void GenerateCurInk(CompileState& state, const std::string&) {
    EmitLines(state, {"\tclr.l\td2", "\tmove.w\t(COLOR),d2", "\trol.w\t#3,d2"});
}

}  // namespace tarnwick
