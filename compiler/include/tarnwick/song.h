// Tracker songs (VGM, or VGZ: the same gzip-compressed) turned into the sound driver's compact
// stream, which the runtime's sound driver plays from the vertical-blank interrupt.
//
// The compact stream, after a long header (big-endian):
//   long  offset of the loop point from the first command, or -1 when the song does not loop
//   $01 register value   YM2612 write, port 0 (channels 1-3 and the global registers)
//   $02 register value   YM2612 write, port 1 (channels 4-6)
//   $03 value            PSG write
//   $04 high low         wait this many 44,100 Hz samples (1..65535; longer waits repeat it)
//   $00                  end: on to the loop point, or the song stops
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tarnwick {

enum class SongCommand : std::uint8_t { End = 0, FmPort0 = 1, FmPort1 = 2, Psg = 3, Wait = 4 };

inline constexpr std::int32_t kSongNoLoop = -1;
// A song larger than this (after decompression) is refused: no cartridge holds more.
inline constexpr std::size_t kMaxSongFileBytes = 16u << 20;

struct SongConversion {
    std::vector<std::uint8_t> stream;  // the header and commands; empty when `error` says why
    std::string error;
    std::int32_t loopOffset = kSongNoLoop;  // also in the header
    std::uint64_t samples = 0;              // the whole song's length in samples, once through
};

// A VGM or VGZ file's bytes (gzip is recognised by its signature).
SongConversion ConvertSong(std::span<const std::uint8_t> file);

// Reads and converts a song file; a file that cannot be read gives an error naming why.
SongConversion ConvertSongFile(const std::filesystem::path& path);

}  // namespace tarnwick
