// Builds and runs music programs with the sound chips' write taps.
#include "music/sound_log.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "harness/child_process.h"
#include "harness/emulator.h"

namespace tarnwick::emulator {
namespace {

namespace fs = std::filesystem;

// Logs each byte written to the sound ports once the marker is written, and the counter every
// 60 frames; byte writes to the YM2612 come as word-bus writes with a lane mask.
constexpr const char* kScript = R"(
local space = manager.machine.devices[":maincpu"].spaces["program"]
local log = io.open("sound.txt", "w")
local logging = false
local function now() return manager.machine.time:as_double() end
marker = space:install_write_tap(MARKER, MARKER + 1, "marker", function(offset, data, mask)
  if not logging then logging = true; log:write(string.format("M %.9f\n", now())) end
end)
ym = space:install_write_tap(0xA04000, 0xA04003, "ym", function(offset, data, mask)
  if not logging then return end
  local lane = offset & 2
  if (mask & 0xFF00) ~= 0 then log:write(string.format("Y %d %d %.9f\n", lane, (data >> 8) & 0xFF, now())) end
  if (mask & 0x00FF) ~= 0 then log:write(string.format("Y %d %d %.9f\n", lane + 1, data & 0xFF, now())) end
end)
psg = space:install_write_tap(0xC00010, 0xC00011, "psg", function(offset, data, mask)
  if logging and (mask & 0xFF) ~= 0 then log:write(string.format("P %d %.9f\n", data & 0xFF, now())) end
end)
local frames = 0
emu.register_frame_done(function()
  frames = frames + 1
  if frames % 60 == 0 then log:write(string.format("C %d\n", space:read_u32(COUNTER))) end
  if frames == FRAMES then
    marker:remove(); ym:remove(); psg:remove()
    log:close()
    manager.machine:exit()
  end
end)
)";

// Replaces every occurrence of `word` in the tap script; the callers pass decimal numbers, so
// MARKER becomes 16773136 (0xFFF010), which Lua reads as the same address.
std::string Replace(std::string text, const std::string& word, const std::string& value) {
    for (std::size_t at; (at = text.find(word)) != std::string::npos;) text.replace(at, word.size(), value);
    return text;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // Each byte becomes one char of the string, so the song file is written out byte for byte.
    WriteFileText(path, std::string(bytes.begin(), bytes.end()));
}

// Writes the program as music.twk beside its song files, then builds it into rom.bin with a
// settings file kept in the same folder.
std::string Build(const fs::path& folder, const std::string& source,
                  const std::map<std::string, std::vector<std::uint8_t>>& files) {
    WriteFileText(folder / "music.twk", source);
    for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
    const ChildRun run = RunChild({std::string(TARNWICK_BIN_DIR) + "/tarnwick", "build", (folder / "music.twk").string(),
                                   "--output", (folder / "rom.bin").string(), "--settings",
                                   (folder / "settings.ini").string()},
                                  folder, {}, 120);
    // The returned text becomes SoundRun::problem, so "" means the build succeeded and anything
    // else carries the build's output.
    return run.exitCode == 0 ? "" : "the build failed:\n" + run.output;
}

// The log's lines into writes: a YM2612 address byte and the data byte after it make one write.
void ReadLog(const std::string& text, SoundRun& result) {
    std::istringstream lines(text);
    std::string kind;
    // One pending YM2612 address per port: entry 0 for lanes 0 and 1, entry 1 for lanes 2 and 3;
    // -1 until an address byte arrives, so a data byte with no address before it is dropped.
    int pendingRegister[2] = {-1, -1};
    // Each line starts with its kind letter, followed by the fields the Lua script wrote for that
    // kind.
    while (lines >> kind) {
        if (kind == "M") {
            lines >> result.markerSeconds;
        } else if (kind == "C") {
            std::uint32_t value = 0;
            lines >> value;
            result.counters.push_back(value);
        } else if (kind == "P") {
            int value = 0;
            double seconds = 0;
            lines >> value >> seconds;
            result.writes.push_back({SoundPort::Psg, 0, static_cast<std::uint8_t>(value), seconds});
        } else {
            // Any other kind is a Y line: lane, byte, time.
            int lane = 0, value = 0;
            double seconds = 0;
            lines >> lane >> value >> seconds;
            // lane / 2 picks the port. For example, "Y 2 164 t" then "Y 3 32 t" gives an Fm1 write
            // of $20 to register $A4.
            int& pending = pendingRegister[lane / 2];
            // Even lanes carry address bytes. The address stays pending, so several data bytes
            // after one address each make a write to that register.
            if (lane % 2 == 0) {
                pending = value;
            } else if (pending >= 0) {
                result.writes.push_back({lane < 2 ? SoundPort::Fm0 : SoundPort::Fm1, static_cast<std::uint8_t>(pending),
                                         static_cast<std::uint8_t>(value), seconds});
            }
        }
    }
}

}  // namespace

SoundRun RunSoundProgram(const std::string& source, const std::map<std::string, std::vector<std::uint8_t>>& files,
                         int frames, const std::string& machine) {
    SoundRun result;
    TemporaryFolder folder("tarnwick-music");
    result.problem = Build(folder.path(), source, files);
    // A failed build returns before MAME runs, so writes, counters and markerSeconds stay empty.
    if (!result.problem.empty()) return result;
    std::string rom = ReadFileText(folder.path() / "rom.bin");
    // The image is padded with zero bytes up to 128 KiB before it goes to MAME.
    if (rom.size() < 128 * 1024) rom.resize(128 * 1024, '\0');
    WriteFileText(folder.path() / "rom.bin", rom);
    // Fills the script's MARKER, COUNTER and FRAMES placeholders; COUNTER is replaced before
    // FRAMES, and each of them is a plain word in the script.
    std::string script = Replace(kScript, "MARKER", std::to_string(kSoundMarker));
    script = Replace(Replace(script, "COUNTER", std::to_string(kSoundCounter)), "FRAMES", std::to_string(frames));
    WriteFileText(folder.path() / "tap.lua", script);
    fs::create_directory(folder.path() / "home");
    // MAME runs with no video, sound or throttle. The tap script ends the run itself by removing
    // its taps and calling exit once FRAMES frames are done.
    const ChildRun run = RunChild({MamePath(), machine, "-cart", (folder.path() / "rom.bin").string(), "-video", "none",
                                   "-sound", "none", "-nothrottle", "-skip_gameinfo", "-autoboot_script",
                                   (folder.path() / "tap.lua").string()},
                                  folder.path(),
                                  {{"HOME", (folder.path() / "home").string()}, {"SDL_AUDIODRIVER", "dummy"}}, 300);
    // The script opens sound.txt as soon as it starts, so a missing file means the script never
    // ran; MAME's output is kept as the problem.
    if (!fs::exists(folder.path() / "sound.txt")) {
        result.problem = "MAME wrote no log\n" + run.output;
        return result;
    }
    // ReadLog adds to this same result: the writes, the marker time and the per-60-frame counters.
    ReadLog(ReadFileText(folder.path() / "sound.txt"), result);
    return result;
}

std::string Describe(const SoundWrite& write) {
    char text[64];
    // Gives text such as "FM0 $28=$F5 at 1.2345 s"; a PSG write shows reg $00.
    const char* port = write.port == SoundPort::Psg ? "PSG" : write.port == SoundPort::Fm0 ? "FM0" : "FM1";
    std::snprintf(text, sizeof text, "%s $%02X=$%02X at %.4f s", port, write.reg, write.value, write.seconds);
    return text;
}

}  // namespace tarnwick::emulator
