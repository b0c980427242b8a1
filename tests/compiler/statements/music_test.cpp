// Golden lines of the music statements: DATAMUSIC's converted song in the data area, the calls
// of the sound driver, and the messages of a song that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../vgm_writer.h"
#include "compile_fixture.h"
#include "scratch_folder.h"

namespace tarnwick::compile_test {
namespace {

using testing_support::ScratchFolder;
using testing_support::VgmWriter;

// Binary mode keeps the bytes untranslated. The stream is a temporary, so it is flushed and closed
// before the next statement compiles the file.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

TEST(MusicStatements, DataMusicWritesTheConvertedSong) {
    ScratchFolder folder;
    VgmWriter song;
    song.Psg(0x9F).LoopHere().Fm(1, 0xA4, 0x22).Wait(735);
    WriteBytes(folder / "song.vgm", song.Bytes());
    WriteBytes(folder / "chip.vgm", VgmWriter().Header32(0x30, 3579545).Bytes());
    const std::string prefix = folder.path().string() + "/";
    // prefix is captured by reference and outlives each CompileLines call below.
    auto inFolder = [&](CompileState& state) {
        state.SourceFolder = prefix;
        state.SourceFolderShort = prefix;
    };
    EXPECT_EQ(CompileLines({"\tDATAMUSIC song.vgm"}, inFolder).data,
              (std::vector<std::string>{"\tEVEN", "\tdc.b\t$00,$00,$00,$02,$03,$9F,$02,$A4,$22,$04,$02,$DF,$00"}));
    EXPECT_EQ(CompileLines({"\tDATAMUSIC \"song.vgm\""}, inFolder).data.size(), 2u);
    EXPECT_EQ(CompileLines({"\tDATAMUSIC chip.vgm"}, inFolder).error,
              "Cannot use the song: chip.vgm: it uses the YM2151, a chip the console does not have (only the "
              "YM2612 and the PSG play)");
    EXPECT_EQ(CompileLines({"\tDATAMUSIC none.vgm"}, inFolder).error, "Cannot Find File!\r\n" + prefix + "none.vgm");
    EXPECT_EQ(CompileLines({"\tDATAMUSIC"}, inFolder).error, "Data statement has no data!");
}

// Statements split by colons compile in order. SFXPLAY and FMPATCH move their number into d7 and
// the label address into a0. FMNOTE pushes its first two values on the a5 stack and puts the third
// in d1. It then pops them back, second into d0 and first into d7, before calling fm_note.
TEST(MusicStatements, EachStatementCallsTheSoundDriver) {
    ExpectCases({
        {"MUSICPLAY", {"\tMUSICPLAY song"}, {"\tmove.l\t#__DATA_Psong,a0", "\tjsr\tmusic_play"}},
        {"MUSICSTOP, MUSICPAUSE, MUSICRESUME", {"\tMUSICSTOP : MUSICPAUSE : MUSICRESUME"},
         {"\tjsr\tmusic_stop", "\tjsr\tmusic_pause", "\tjsr\tmusic_resume"}},
        {"MUSICVOL", {"\tMUSICVOL v"}, {"\tclr.l\td0", "\tmove.w\t(__INTEGER_v),d0", "\tjsr\tmusic_volume"}},
        {"SFXPLAY", {"\tSFXPLAY zap, 4"},
         {"\tmove.l\t#4,d0", "\tmove.l\td0,d7", "\tmove.l\t#__DATA_Pzap,a0", "\tjsr\tsfx_play"}},
        {"FMPATCH", {"\tFMPATCH 3, bell"},
         {"\tmove.l\t#3,d0", "\tmove.l\td0,d7", "\tmove.l\t#__DATA_Pbell,a0", "\tjsr\tfm_patch"}},
        {"FMNOTE", {"\tFMNOTE 3, n + 12, 30"},
         {"\tmove.l\t#3,d0", "\tmove.l\td0,(a5)+", "\tclr.l\td0", "\tmove.w\t(__INTEGER_n),d0", "\tadd.l\t#12,d0",
          "\tmove.l\td0,(a5)+", "\tmove.l\t#30,d0", "\tmove.l\td0,d1", "\tmove.l\t-(a5),d0", "\tmove.l\t-(a5),d7",
          "\tjsr\tfm_note"}},
    });
}

// MUSICPLAY with no label fails even without the precheck, while an unknown named label fails only
// when labels are prechecked. FMNOTE with two of its three values reports the missing third.
TEST(MusicStatements, MissingArgumentsAreReported) {
    auto checked = [](CompileState& state) { state.LabelsPrechecked = true; };
    EXPECT_EQ(CompileLines({"\tMUSICPLAY"}).error, "Label Does Not Exist");
    EXPECT_EQ(CompileLines({"\tMUSICPLAY nowhere"}, checked).error, "Label Does Not Exist");
    EXPECT_EQ(CompileLines({"\tMUSICVOL"}).error, "Missing Expression");
    EXPECT_EQ(CompileLines({"\tFMNOTE 1, 60"}).error, "Missing Expression");
}

// The new words stay usable as variable names where a name is assigned.
TEST(MusicStatements, TheWordsStillNameVariablesInAssignments) {
    // The lower-case statement words are used on the left and right of assignments without an
    // error.
    EXPECT_EQ(CompileLines({"\tmusicvol = 3", "\tfmnote = musicvol + 1"}).error, "");
}

}  // namespace
}  // namespace tarnwick::compile_test
