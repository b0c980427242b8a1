// Conversion of VGM and VGZ songs into the sound driver's compact stream.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "../../vgm_writer.h"
#include "scratch_folder.h"
#include "tarnwick/song.h"

namespace tarnwick {
namespace {

using testing_support::ScratchFolder;
using testing_support::VgmWriter;
using Bytes = std::vector<std::uint8_t>;

// Gzip-wraps a buffer in memory so tests can hand ConvertSong the compressed form of a song; a
// failed EXPECT_EQ is recorded but whatever was produced is still returned.
Bytes Gzip(const Bytes& plain) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of a zlib
    // one.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The single Z_FINISH call must finish the whole stream, so the output is sized from
    // deflateBound with spare room and later trimmed to total_out.
    Bytes packed(deflateBound(&stream, plain.size()) + 32);
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// A song with one write of each kind, waits of each form merged, and a loop.
VgmWriter SampleSong() {
    VgmWriter song;
    song.Fm(0, 0x28, 0x00).Raw({0x62}).Raw({0x63}).Fm(1, 0xA4, 0x22).Raw({0x7F}).Raw({0x80});
    song.LoopHere().Psg(0x9F).Wait(70000).Raw({0x4F, 0xFF}).Fm(0, 0x28, 0xF0).Raw({0x85});
    return song;
}

// Entries are a kind byte plus operands: 0x01 and 0x02 are YM2612 port writes, 0x03 a PSG write,
// 0x04 a big-endian wait, 0x00 the end. The loop offset counts from just after the four-byte
// header, so 6 + 6 skips the first two entries and lands on the PSG write made after LoopHere.
const Bytes kSampleStream = {
    0x00, 0x00, 0x00, 0x0C,                                 // loop offset
    0x01, 0x28, 0x00, 0x04, 0x06, 0x51,                     // 735 + 882 merged
    0x02, 0xA4, 0x22, 0x04, 0x00, 0x10,                     // 16 + a sample byte's 0
    0x03, 0x9F, 0x04, 0xFF, 0xFF, 0x04, 0x11, 0x71,         // 70000 = 65535 + 4465; GG stereo dropped
    0x01, 0x28, 0xF0, 0x04, 0x00, 0x05, 0x00,               // the last wait, then the end
};

TEST(SongConvert, KeepsWritesMergesWaitsAndMarksTheLoop) {
    const SongConversion song = ConvertSong(SampleSong().Bytes());
    ASSERT_EQ(song.error, "");
    EXPECT_EQ(song.stream, kSampleStream);
    EXPECT_EQ(song.loopOffset, 12);
    // The total counts every wait before merging or splitting, including the 5 carried by the
    // final 0x85 sample write.
    EXPECT_EQ(song.samples, 735u + 882 + 16 + 70000 + 5);
}

TEST(SongConvert, ReadsGzipCompressedSongs) {
    const SongConversion song = ConvertSong(Gzip(SampleSong().Bytes()));
    ASSERT_EQ(song.error, "");
    EXPECT_EQ(song.stream, kSampleStream);
}

TEST(SongConvert, WithoutLoopTheHeaderSaysSoAndTheEndStops) {
    VgmWriter song;
    song.Psg(0x80).Wait(100);
    const SongConversion converted = ConvertSong(song.Bytes());
    ASSERT_EQ(converted.error, "");
    // Without a loop the header is all 0xFF, and the wait of 100 becomes 0x00 0x64.
    EXPECT_EQ(converted.stream, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x80, 0x04, 0x00, 0x64, 0x00}));
}

// A loop point after the last command would repeat an empty stretch, so no loop is reported.
TEST(SongConvert, ALoopPointOnTheEndRepeatsNothing) {
    VgmWriter song;
    song.Psg(0x80).Wait(100).LoopHere();
    EXPECT_EQ(ConvertSong(song.Bytes()).loopOffset, kSongNoLoop);
}

TEST(SongConvert, SkipsDataBlocksAndStreamControl) {
    VgmWriter song;
    // The 0x67 data block carries a length (3 here) and that many bytes, while the seek and stream
    // commands carry fixed operands; all are skipped, leaving only the PSG write.
    song.Raw({0x67, 0x66, 0x00, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC}).Raw({0xE0, 0, 0, 0, 0});
    song.Raw({0x93, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Psg(0x81);
    const SongConversion converted = ConvertSong(song.Bytes());
    ASSERT_EQ(converted.error, "");
    EXPECT_EQ(converted.stream, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x81, 0x00}));
}

struct Refusal {
    const char* name;
    Bytes file;
    std::string error;
};

// Takes the file by value so each case truncates its own copy.
Bytes Cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// Header fields 0x30, 0x74 and 0x0C are chip clocks, and bit 30 of the 0x0C clock marks a second
// SN76489. The last case sets the relative loop field at 0x1C so it points to 0x101, the operand
// byte of the PSG write at 0x100.
std::vector<Refusal> Refusals() {
    const Bytes sample = SampleSong().Bytes();
    Bytes pastEnd = sample;
    // Byte 4 is the low byte of the header's end-of-file offset, so adding 10 promises ten bytes
    // that the file lacks.
    pastEnd[4] += 10;
    const std::string other = ", a chip the console does not have (only the YM2612 and the PSG play)";
    return {
        {"ym2151 clock", VgmWriter().Header32(0x30, 3579545).Bytes(), "it uses the YM2151" + other},
        {"ay clock", VgmWriter().Header32(0x74, 1789772).Bytes(), "it uses the AY-3-8910" + other},
        {"second psg", VgmWriter().Header32(0x0C, 0x40000000 | 3579545).Bytes(), "it uses the second SN76489" + other},
        {"ym2413 command", VgmWriter().Raw({0x51, 0x10, 0x20}).Bytes(), "it uses the YM2413" + other},
        {"second ym2612 command", VgmWriter().Raw({0xA2, 0x28, 0x00}).Bytes(), "it uses the second YM2612" + other},
        {"unknown command", VgmWriter().Raw({0x4E, 0, 0}).Bytes(), "it has a command unknown to VGM ($4E at byte 256)"},
        {"not a song", Bytes(100, 'x'), "it is not a VGM song (no \"Vgm \" signature)"},
        {"short header", Cut(sample, 0x20), "the file is cut short inside its header"},
        {"cut in commands", Cut(sample, sample.size() - 6), "the file is cut short: its header promises "
                                                             + std::to_string(sample.size()) + " bytes"},
        {"end past the file", pastEnd, "the file is cut short: its header promises "
                                       + std::to_string(sample.size() + 10) + " bytes"},
        {"cut gzip", Cut(Gzip(sample), 40), "the file is cut short inside its gzip data"},
        {"loop inside a command", VgmWriter().Psg(0x80).Header32(0x1C, 0x101 - 0x1C).Bytes(),
         "its loop point is not at one of its commands"},
    };
}

TEST(SongConvert, RefusesOtherChipsAndDamagedFiles) {
    for (const Refusal& refusal : Refusals()) {
        const SongConversion song = ConvertSong(refusal.file);
        EXPECT_EQ(song.error, refusal.error) << refusal.name;
        // A refused song must leave no partial stream behind.
        EXPECT_TRUE(song.stream.empty()) << refusal.name;
    }
}

TEST(SongConvert, NoEndCommandInAWholeFile) {
    // The header's end offset is right, yet the commands run out before 0x66.
    Bytes file = VgmWriter().Psg(0x80).Bytes();
    // The end command becomes a one-byte wait. The PSG write fills bytes 256 and 257 and the wait
    // fills 258, so reading runs out at 259.
    file.back() = 0x62;
    EXPECT_EQ(ConvertSong(file).error, "the file is cut short inside its commands (at byte 259)");
}

// Converting through a real file must match the in-memory result, and a missing path must produce
// an error.
TEST(SongConvert, ReadsAFileAndNamesAMissingOne) {
    ScratchFolder folder;
    const Bytes file = SampleSong().Bytes();
    std::ofstream(folder.path() / "song.vgm", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                      static_cast<std::streamsize>(file.size()));
    EXPECT_EQ(ConvertSongFile(folder.path() / "song.vgm").stream, kSampleStream);
    EXPECT_EQ(ConvertSongFile(folder.path() / "none.vgm").error, "the file does not exist");
}

}  // namespace
}  // namespace tarnwick
