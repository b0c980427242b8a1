// Sega CD statements: CDPLAY, CDPLAY2, CDSTOP and LOADSCD call the runtime's command channel to
// the sub CPU; ADDSCD appends a compiled CD program to the boot disc as a cluster of its own.
#include <filesystem>
#include <string>

#include "expression/expression.h"
#include "core/paths.h"
#include "core/symbols.h"
#include "statements/generators.h"
#include "statements/statement_args.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// One CD statement that calls a runtime routine, with the target message it reports elsewhere.
struct CdCall {
    std::string_view routine;      // "" for ADDSCD
    bool takesArgument;
    std::string_view targetMessage;
};

constexpr CdCall kCdPlay{"segacd_play_track", true,
                         MessageText(Message::CdPlayOnlyCd)};
constexpr CdCall kCdPlay2{"segacd_play_track2", true,
                          MessageText(Message::CdPlay2OnlyCd)};
constexpr CdCall kCdStop{"segacd_stop_play", false,
                         MessageText(Message::CdStopOnlyCd)};
constexpr CdCall kLoadScd{"segacd_load", true,
                          MessageText(Message::LoadScdOnlyCd)};
constexpr std::string_view kAddScdTargetMessage = MessageText(Message::AddScdOnlyBootCd);

constexpr std::int32_t kClusterBytes = 262144;

// With CD statements switched off they compile to nothing: the argument is consumed unread.
bool IgnoredStatement(CompileState& state, bool takesArgument) {
    if (!state.Options.IgnoreScd) return false;
    if (takesArgument) TakeArgument(state);
    return true;
}

void GenerateCdCall(CompileState& state, const CdCall& call) {
    if (IgnoredStatement(state, call.takesArgument)) return;
    if (state.Options.OutputTarget == Target::Cartridge) return ReportCompileError(state, call.targetMessage);
    state.CdCommandsUsed = true;
    if (call.takesArgument) {
        CompileExpression(state, TakeArgument(state), Requested::Long);
        if (state.CompileFailed) return;
    }
    EmitLine(state, "\tjsr\t" + std::string(call.routine));
}

std::string WithoutQuotes(std::string name) {
    if (name.size() >= 2 && StartsWith(name, "\"") && EndsWith(name, "\"")) return name.substr(1, name.size() - 2);
    return name;
}

// The four lines of one added program: its bytes, padded to a whole cluster.
std::string CdProgramBlock(std::int32_t number, const std::string& path) {
    const std::string start = NumberedLabel("__segacd_program_", number) + "_start";
    const std::string end = NumberedLabel("__segacd_program_", number) + "_end";
    return start + ":\r\n" + "\tincbin\t" + AssemblerPathText(path) + "\r\n" + end + ":\r\n" + "\tds.b\t" +
           std::to_string(kClusterBytes) + "-(" + end + "-" + start + ")\r\n";
}

}  // namespace

void GenerateCdPlay(CompileState& state) { GenerateCdCall(state, kCdPlay); }

void GenerateCdPlay2(CompileState& state) { GenerateCdCall(state, kCdPlay2); }

void GenerateCdStop(CompileState& state) { GenerateCdCall(state, kCdStop); }

void GenerateLoadScd(CompileState& state) { GenerateCdCall(state, kLoadScd); }

// ADDSCD file: the CD program (a .scd from the source's folder) becomes the next cluster of the
// boot disc; LOADSCD 2 starts the first one added.
void GenerateAddScd(CompileState& state) {
    if (IgnoredStatement(state, true)) return;
    if (state.Options.OutputTarget != Target::BootCD) return ReportCompileError(state, kAddScdTargetMessage);
    state.CdCommandsUsed = true;
    state.AddScdUsed = true;
    const std::string name = WithoutQuotes(TakeArgument(state));
    if (name.empty()) return ReportCompileError(state, MessageText(Message::CannotFindFile));
    const std::string path = state.SourceFolderShort + name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return ReportCompileError(state, FormatMessage(Message::CannotFindFileAndPath, state.SourceFolder + name));
    }
    // A larger program would run into the next cluster, where LOADSCD finds the program after it.
    if (std::filesystem::file_size(path, error) > std::uintmax_t(kClusterBytes)) {
        return ReportCompileError(state, FormatMessage(Message::AddScdTooLarge, state.SourceFolder + name));
    }
    state.source.InputFiles.push_back(path);
    state.output.CdProgramText += CdProgramBlock(state.CdProgramCount, path);
    state.CdProgramFiles.push_back(name);
    ++state.CdProgramCount;
}

}  // namespace tarnwick
