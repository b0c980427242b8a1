// Statement generators and the keyword table that the driver dispatches through.
// A generator is called with TokenIndex on the statement's first argument token (the driver has
// stepped past the keyword token); it consumes its arguments by advancing TokenIndex, appends
// its code with EmitLine, and returns at once after any error (CompileFailed).
#pragma once
#include <span>
#include <string_view>

#include "core/compile_state.h"

namespace tarnwick {

using Generator = void (*)(CompileState&);

// What the driver does with a keyword besides calling a generator.
enum class KeywordAction {
    Generate,  // call the row's generator ("Cannot identify instruction!" while it is nullptr)
    Include,   // INCLUDE: the driver switches to the included file
    Nothing,   // CONST, LET, REM, INVERTINK: the keyword itself does nothing
};

struct KeywordRow {
    std::string_view keyword;  // upper case, as compared
    Generator generator;
    KeywordAction action = KeywordAction::Generate;
};

// All rows in dispatch order.
std::span<const KeywordRow> KeywordRows();
// The row of an upper-cased keyword, or nullptr for an unknown word.
const KeywordRow* FindKeyword(std::string_view upperKeyword);
// The statement keyword a mistyped upper-case word is most likely meant to be (one letter off,
// two in a word of six letters or more), or "" when none is that close.
std::string_view NearestKeyword(std::string_view upperWord);

// --- generators, one block per statement family (file named in each block) ----------------
// Families declare their generators here and put them into the rows of keyword_table.cpp.

// text and input statements (statements/text_input.cpp)
void GeneratePrint(CompileState& state);
void GeneratePuts(CompileState& state);
void GenerateCls(CompileState& state);
void GenerateLocate(CompileState& state);
void GenerateInk(CompileState& state);
void GenerateSetTextPlane(CompileState& state);
void GenerateSleep(CompileState& state);
void GenerateSleep2(CompileState& state);
void GenerateWaitPadUp(CompileState& state);
void GenerateInput(CompileState& state);
void GenerateGets(CompileState& state);

// control-flow statements (statements/control_blocks.cpp, statements/control_jumps.cpp)
void GenerateWhile(CompileState& state);
void GenerateWend(CompileState& state);
void GenerateIf(CompileState& state);
void GenerateElse(CompileState& state);
void GenerateElseIf(CompileState& state);
void GenerateEndIf(CompileState& state);
void GenerateEnd(CompileState& state);
void GenerateFor(CompileState& state);
void GenerateNext(CompileState& state);
void GenerateExit(CompileState& state);
void GenerateContinue(CompileState& state);
void GenerateGoto(CompileState& state);
void GenerateGosub(CompileState& state);
void GenerateReturn(CompileState& state);
void GenerateShlink(CompileState& state);
void GenerateOn(CompileState& state);
void GenerateEnable(CompileState& state);
void GenerateDisable(CompileState& state);
void GenerateHblank(CompileState& state);

// declarations and program options (statements/declarations.cpp)
void GenerateDim(CompileState& state);
void GenerateFake(CompileState& state);
void GenerateOption(CompileState& state);

// data statements (statements/data.cpp)
void GenerateData(CompileState& state);
void GenerateDataInt(CompileState& state);
void GenerateDataLong(CompileState& state);
void GenerateDataFile(CompileState& state);
void GenerateRestore(CompileState& state);
void GenerateRead(CompileState& state);
void GenerateReadInt(CompileState& state);
void GenerateReadLong(CompileState& state);
void GenerateWrite(CompileState& state);
void GenerateWriteInt(CompileState& state);
void GenerateWriteLong(CompileState& state);

// video statements (statements/video_tiles.cpp, video_sprites.cpp, video_palettes.cpp,
// video_scroll.cpp, video_vdp.cpp)
void GenerateDrawTile(CompileState& state);
void GenerateDrawTilesInc(CompileState& state);
void GenerateLoadTiles(CompileState& state);
void GenerateDrawTiles(CompileState& state);
void GenerateDrawTilesOvr(CompileState& state);
void GenerateFastTileCopy(CompileState& state);
void GeneratePropSprite(CompileState& state);
void GenerateMoveSprite(CompileState& state);
void GenerateShiftSprite(CompileState& state);
void GenerateFreeSprite(CompileState& state);
void GenerateHideSprite(CompileState& state);
void GenerateFreeAllSprites(CompileState& state);
void GeneratePallette(CompileState& state);
void GeneratePallettes(CompileState& state);
void GenerateBgColor(CompileState& state);
void GenerateBrighten(CompileState& state);
void GenerateDarken(CompileState& state);
void GenerateScroll(CompileState& state);
void GenerateScroll2(CompileState& state);
void GenerateSetScrollMode(CompileState& state);
void GenerateSetScrollPlane(CompileState& state);
void GenerateSetGfxPlane(CompileState& state);
void GenerateWindowProp(CompileState& state);
void GenerateTvSet(CompileState& state);
void GenerateVdpRamWrite(CompileState& state);

// system statements (statements/system_memory.cpp, system_registers.cpp, system_assembly.cpp,
// system_sound.cpp, system_machine.cpp)
void GeneratePoke(CompileState& state);
void GeneratePokeInt(CompileState& state);
void GeneratePokeLong(CompileState& state);
void GenerateMemCopy(CompileState& state);
void GenerateRegMoveLong(CompileState& state);
void GenerateRegMoveWord(CompileState& state);
void GenerateRegMoveByte(CompileState& state);
void GenerateAsm(CompileState& state);
void GenerateLibrary(CompileState& state);
void GenerateIncAsm(CompileState& state);
void GenerateCallStatement(CompileState& state);
void GeneratePsg(CompileState& state);
void GeneratePsgVol(CompileState& state);

// music and FM sound (statements/system_music.cpp)
void GenerateDataMusic(CompileState& state);
void GenerateMusicPlay(CompileState& state);
void GenerateMusicStop(CompileState& state);
void GenerateMusicPause(CompileState& state);
void GenerateMusicResume(CompileState& state);
void GenerateMusicVol(CompileState& state);
void GenerateSfxPlay(CompileState& state);
void GenerateFmPatch(CompileState& state);
void GenerateFmNote(CompileState& state);
void GenerateRandomize(CompileState& state);
void GenerateTrapCpu(CompileState& state);
void GenerateHalt(CompileState& state);
void GenerateValt(CompileState& state);
void GenerateDalt(CompileState& state);
// The line just normalised holds an ASM statement without argument: a block of assembly lines
// follows. SkipAsmBlock steps LineNumber past it (ENDASM included) without compiling it.
bool OpensAsmBlock(const CompileState& state);
void SkipAsmBlock(CompileState& state);
// A line that reads ENDASM once blanks and tabs are gone, in any letter case.
bool IsEndAsmLine(std::string_view line);

// Sega CD statements (statements/segacd.cpp)
void GenerateCdPlay(CompileState& state);
void GenerateCdPlay2(CompileState& state);
void GenerateCdStop(CompileState& state);
void GenerateLoadScd(CompileState& state);
void GenerateAddScd(CompileState& state);

// --- end of the generator declarations ---------------------------------------------------

}  // namespace tarnwick
