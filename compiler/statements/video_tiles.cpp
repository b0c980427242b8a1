// Tile statements: DRAWTILE, DRAWTILESINC, LOADTILES, DRAWTILES, DRAWTILESOVR and FASTTILECOPY.
// They load tile patterns into VRAM and draw tiles and tile maps on the graphics plane.
#include <array>
#include <string>
#include <vector>

#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "statements/video_common.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

using video::ArgumentRule;
using video::CallStatement;

// The tile statements' ordinal messages (lower-case "argument has").
constexpr std::array<std::string_view, 6> kTileMessages{
    MessageText(Message::FirstArgumentIntegerOrLongLower), MessageText(Message::SecondArgumentIntegerOrLongLower),
    MessageText(Message::ThirdArgumentIntegerOrLongLower), MessageText(Message::FourthArgumentIntegerOrLongLower),
    MessageText(Message::FifthArgumentIntegerOrLongLower), MessageText(Message::SixthArgumentIntegerOrLongLower)};

// drawtile_fast takes the pattern in d1, the column in d2 and the row in d0.
constexpr std::array<optimise::RegisterArgument, 3> kDrawTileRegisters{{{"d1"}, {"d2"}, {"d0"}}};
constexpr CallStatement kDrawTile{ArgumentRule::Checked, kTileMessages, 3, "\tjsr\tdrawtile", "drawtile_fast",
                                  kDrawTileRegisters};

// load_map_fast / aload_map_fast: base pattern, column, row, width and height in d1-d5; the map
// address in a0, the data offset (a long, when there is one) added to it from d0.
constexpr std::array<optimise::RegisterArgument, 6> kMapRegisters{
    {{"d1"}, {"d2"}, {"d3"}, {"d4"}, {"d5"}, {"d0", 'l'}}};
constexpr CallStatement kDrawTilesInc{ArgumentRule::Checked, kTileMessages, 5, "\tjsr\tcload_map"};

// One LOADTILES argument that may be neither absent nor empty.
bool CompileRequiredTileArgument(CompileState& state, std::string_view emptyMessage, std::string_view typeMessage) {
    if (!ArgumentAt(state)) {
        ReportMissingExpression(state);
        return false;
    }
    if (ArgumentText(state).empty()) {
        ReportCompileError(state, emptyMessage);
        return false;
    }
    ValueType type = ValueType::None;
    return video::CompileNumericArgument(state, typeMessage, type);
}

// The offset (in tiles) into the pattern data. An INTEGER is zero-extended and the shift is a
// long one, so that an offset of 2048 tiles or more does not wrap at 64 KB.
bool CompileTileOffset(CompileState& state, const std::string& label) {
    ValueType type = ValueType::None;
    if (!video::CompileNumericArgument(state, MessageText(Message::FourthArgumentIntegerOrLongLower), type)) return false;
    if (type == ValueType::Integer) EmitLine(state, "\tand.l\t#$0000FFFF,d0");
    EmitLine(state, "\tlsl.l\t#5,d0");
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",a0");
    EmitLine(state, "\tadd.l\td0,a0");
    EmitLine(state, "\tclr.l\td1");
    EmitLine(state, "\tmove.w\t(a7)+,d1");
    EmitLine(state, "\tmove.w\t(a7)+,d0");
    return true;
}

// DRAWTILES / DRAWTILESOVR label, tile offset, x, y, width, height [, data offset].
void GenerateMapDrawing(CompileState& state, std::string_view routine) {
    std::string label;
    if (!video::TakeDataLabel(state, MessageText(Message::CannotFindLabel), label)) return;
    optimise::ArgumentMarks marks(state);
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",(a5)+");
    for (std::size_t i = 1; i <= 5; ++i) {
        marks.Begin();
        if (!video::CompileCheckedArgument(state, kTileMessages[i])) return;
        marks.End();
        if (i < 5) EmitLine(state, video::kPushWord);
    }
    std::vector<std::string> fastCall{"\tlea\t" + video::DataLabel(label) + ",a0"};
    std::size_t fastArguments = 5;
    if (video::FilledArgumentAt(state)) {
        // A byte offset into the map, added to the map address already on the argument area.
        EmitLine(state, "\tmove.l\td0,-(a7)");
        marks.Begin();
        if (!video::CompileLongArgument(state)) return;
        marks.End();
        EmitLine(state, "\tadd.l\td0,-12(a5)");
        EmitLine(state, "\tmove.l\t(a7)+,d0");
        fastCall.push_back("\tadda.l\td0,a0");
        fastArguments = 6;
    }
    EmitLine(state, "\tjsr\t" + std::string(routine));
    fastCall.push_back("\tjsr\t" + std::string(routine) + "_fast");
    optimise::EmitRegisterCall(state, marks, std::span(kMapRegisters).first(fastArguments), fastCall);
}

}  // namespace

// DRAWTILE tile, x, y: the family's model, a table row of the call family.
void GenerateDrawTile(CompileState& state) { video::GenerateCall(state, kDrawTile); }

void GenerateDrawTilesInc(CompileState& state) { video::GenerateCall(state, kDrawTilesInc); }

// LOADTILES label, count, start [, offset]: count patterns from the label (plus offset tiles)
// into VRAM from pattern number start on. load_tiles takes a0 = source, d0 = count,
// d1 = VRAM byte address.
void GenerateLoadTiles(CompileState& state) {
    std::string label;
    if (!video::TakeDataLabel(state, MessageText(Message::LabelDoesNotExistBang), label)) return;
    if (!CompileRequiredTileArgument(state, MessageText(Message::SecondArgumentNotOptional), kTileMessages[1])) return;
    EmitLine(state, "\tmove.w\td0,-(a7)");
    if (!CompileRequiredTileArgument(state, MessageText(Message::ThirdArgumentNotOptional), kTileMessages[2])) return;
    EmitLine(state, "\tlsl.w\t#5,d0");
    if (video::FilledArgumentAt(state)) {
        EmitLine(state, "\tmove.w\td0,-(a7)");
        if (!CompileTileOffset(state, label)) return;
    } else {
        TakeArgument(state);  // an empty offset
        EmitLine(state, "\tmove.w\td0,d1");
        EmitLine(state, "\tmove.w\t(a7)+,d0");
        EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",a0");
    }
    EmitLine(state, "\tjsr\tload_tiles");
}

void GenerateDrawTiles(CompileState& state) { GenerateMapDrawing(state, "load_map"); }

void GenerateDrawTilesOvr(CompileState& state) { GenerateMapDrawing(state, "aload_map"); }

// FASTTILECOPY source, destination, count: whole 32-byte tiles from one data label to another.
void GenerateFastTileCopy(CompileState& state) {
    std::string source;
    std::string destination;
    if (!video::TakeDataLabel(state, MessageText(Message::LabelDoesNotExistTitle), source)) return;
    if (!video::TakeDataLabel(state, MessageText(Message::LabelDoesNotExistTitle), destination)) return;
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(source) + ",a0");
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(destination) + ",a1");
    if (!video::CompileLongArgument(state)) return;
    EmitLine(state, "\tjsr\tfast_tile_cpy");
}

}  // namespace tarnwick
