// Music and FM sound: DATAMUSIC puts a tracker's song (VGM or VGZ) into the data area in the
// sound driver's compact form; the other statements call the runtime's sound driver, which is
// assembled (with its work RAM) only into programs that use one of them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/symbols.h"
#include "expression/expression.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "statements/video_common.h"
#include "tarnwick/compile_messages.h"
#include "tarnwick/song.h"

namespace tarnwick {
namespace {

constexpr std::size_t kBytesPerDataLine = 16;
constexpr std::string_view kPushLong = "\tmove.l\td0,(a5)+";

// The song's bytes as dc.b lines.
void WriteSongLines(CompileState& state, const std::vector<std::uint8_t>& stream) {
    for (std::size_t at = 0; at < stream.size(); at += kBytesPerDataLine) {
        std::string line = "\tdc.b\t";
        for (std::size_t i = at; i < stream.size() && i < at + kBytesPerDataLine; ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s$%02X", i == at ? "" : ",", stream[i]);
            line += hex;
        }
        WriteDataLine(state, line);
    }
    CountDataBytes(state, stream.size());
}

// A call of the sound driver: the program gets the driver.
void CallDriver(CompileState& state, std::string_view routine) {
    state.output.UsesSoundDriver = true;
    EmitLine(state, "\tjsr\t" + std::string(routine));
}

// The label argument of a song, an effect or a patch, loaded into a0.
bool TakeSoundLabel(CompileState& state, std::string& label) {
    return video::TakeDataLabel(state, MessageText(Message::LabelDoesNotExistTitle), label);
}

// The current numeric argument into d0; false after an error.
bool CompileNumber(CompileState& state) {
    if (!ArgumentAt(state)) {
        ReportMissingExpression(state);
        return false;
    }
    CompileExpression(state, TakeArgument(state), Requested::Long);
    return !state.CompileFailed;
}

}  // namespace

// DATAMUSIC file: a VGM or VGZ song from the source's folder, converted; a label on the line
// before it names it for MUSICPLAY or SFXPLAY.
void GenerateDataMusic(CompileState& state) {
    WriteDataLine(state, "\tEVEN");
    std::string name, path;
    if (!TakeSourceFileArgument(state, name, path)) return;
    const SongConversion song = ConvertSongFile(path);
    if (!song.error.empty()) return ReportCompileError(state, FormatMessage(Message::SongUnusable, name + ": " + song.error));
    state.source.InputFiles.push_back(path);
    WriteSongLines(state, song.stream);
}

// MUSICPLAY label: the song from its start (and from its loop point after its end).
void GenerateMusicPlay(CompileState& state) {
    std::string label;
    if (!TakeSoundLabel(state, label)) return;
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",a0");
    CallDriver(state, "music_play");
}

void GenerateMusicStop(CompileState& state) { CallDriver(state, "music_stop"); }

void GenerateMusicPause(CompileState& state) { CallDriver(state, "music_pause"); }

void GenerateMusicResume(CompileState& state) { CallDriver(state, "music_resume"); }

// MUSICVOL volume: 15 as the song was written, 0 silent.
void GenerateMusicVol(CompileState& state) {
    if (!CompileNumber(state)) return;
    CallDriver(state, "music_volume");
}

// SFXPLAY label, channel: an effect on channel 0-5 (FM) or 6-9 (PSG) while the song goes on.
void GenerateSfxPlay(CompileState& state) {
    std::string label;
    if (!TakeSoundLabel(state, label) || !CompileNumber(state)) return;
    EmitLine(state, "\tmove.l\td0,d7");
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",a0");
    CallDriver(state, "sfx_play");
}

// FMPATCH channel, label: the 25 bytes of DATA after the label into FM channel 0-5.
void GenerateFmPatch(CompileState& state) {
    if (!CompileNumber(state)) return;
    std::string label;
    if (!TakeSoundLabel(state, label)) return;
    EmitLine(state, "\tmove.l\td0,d7");
    EmitLine(state, "\tmove.l\t#" + video::DataLabel(label) + ",a0");
    CallDriver(state, "fm_patch");
}

// FMNOTE channel, note, frames: the channel and note wait on the argument area while the
// length is computed.
void GenerateFmNote(CompileState& state) {
    if (!CompileNumber(state)) return;
    EmitLine(state, kPushLong);
    if (!CompileNumber(state)) return;
    EmitLine(state, kPushLong);
    if (!CompileNumber(state)) return;
    EmitLine(state, "\tmove.l\td0,d1");
    EmitLine(state, "\tmove.l\t-(a5),d0");
    EmitLine(state, "\tmove.l\t-(a5),d7");
    CallDriver(state, "fm_note");
}

}  // namespace tarnwick
