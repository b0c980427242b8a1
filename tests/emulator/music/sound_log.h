// Programs that play music, built with the tarnwick command beside their song files and run in
// MAME with write taps on the YM2612 ($A04000-$A04003) and PSG ($C00011) ports: every write
// with its emulated time.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarnwick::emulator {

enum class SoundPort { Fm0, Fm1, Psg };

// One write that reached a sound chip: a YM2612 register and value (address and data written
// as a pair), or a PSG byte (reg 0).
struct SoundWrite {
    SoundPort port = SoundPort::Psg;
    std::uint8_t reg = 0;
    std::uint8_t value = 0;
    double seconds = 0;  // emulated time of the (data) write
    bool operator==(const SoundWrite& other) const {
        return port == other.port && reg == other.reg && value == other.value;
    }
};

struct SoundRun {
    std::string problem;              // "" when it built and ran
    std::vector<SoundWrite> writes;   // from the marker write on
    double markerSeconds = 0;         // when the program wrote the marker
    std::vector<std::uint32_t> counters;  // the long at $FFF000 every 60 frames
};

// The program writes any byte to kSoundMarker when the part to log begins.
inline constexpr std::uint32_t kSoundMarker = 0xFFF010;
inline constexpr std::uint32_t kSoundCounter = 0xFFF000;

// Builds `source` in a folder holding `files` (name -> bytes) and runs it for `frames` frames on
// `machine` ("genesis" NTSC, "megadriv" PAL).
SoundRun RunSoundProgram(const std::string& source, const std::map<std::string, std::vector<std::uint8_t>>& files,
                         int frames, const std::string& machine = "genesis");

std::string Describe(const SoundWrite& write);

}  // namespace tarnwick::emulator
