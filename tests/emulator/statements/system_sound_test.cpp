// PSG and PSGVOL in a program run in MAME: the sound chip's tone, noise and volume registers
// are read back from the emulated chip once the program is done.
#include <algorithm>
#include <sstream>

#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

// Waits for the program's done word, then writes the chip's eight registers (tone 0, volume 0,
// tone 1, volume 1, tone 2, volume 2, noise, volume 3) to psg.txt.
constexpr const char* kRegisterScript = R"(
local space = manager.machine.devices[":maincpu"].spaces["program"]
local frames = 0
emu.register_frame_done(function()
  frames = frames + 1
  if space:read_u16(0xFF9FFE) == 1 or frames == 300 then
    local out = io.open("psg.txt", "w")
    if space:read_u16(0xFF9FFE) == 1 then
      local registers = emu.item(manager.machine.devices[":gen_vdp:snsnd"].items["0/m_register"])
      for i = 0, 7 do out:write(string.format("%d\n", registers:read(i))) end
    end
    out:close()
    manager.machine:exit()
  end
end)
)";

std::vector<int> PsgRegistersAfterRun(const std::vector<std::uint8_t>& image, std::string& error) {
    TemporaryFolder folder("tarnwick-psg-registers");
    std::vector<std::uint8_t> padded = image;
    if (padded.size() < 128 * 1024) padded.resize(128 * 1024, 0);
    WriteFileText(folder.path() / "rom.bin", std::string(padded.begin(), padded.end()));
    WriteFileText(folder.path() / "registers.lua", kRegisterScript);
    std::filesystem::create_directory(folder.path() / "home");
    const ChildRun run = RunChild({MamePath(), "genesis", "-cart", (folder.path() / "rom.bin").string(), "-video",
                                   "none", "-sound", "none", "-nothrottle", "-skip_gameinfo", "-autoboot_script",
                                   (folder.path() / "registers.lua").string()},
                                  folder.path(),
                                  {{"HOME", (folder.path() / "home").string()}, {"SDL_AUDIODRIVER", "dummy"}}, 120);
    std::vector<int> registers;
    std::istringstream text(ReadFileText(folder.path() / "psg.txt"));
    for (int value; text >> value;) registers.push_back(value);
    if (registers.size() != 8) error = "no register values (did the program finish?)\n" + run.output;
    return registers;
}

class SystemSound : public MameTest {};

TEST_F(SystemSound, PsgAndPsgVolProgramTheChipRegisters) {
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tPSGVOL 0, 15\n"
        "\tPSG 0, 254\n"
        "\tch = 1 : period& = &H3C0\n"
        "\tPSG ch, period&\n"
        "\tPSGVOL ch, 9\n"
        "\tPSG 2, 1\n"
        "\tPSGVOL 2, 0\n"
        "\tPSG 3, 5\n"
        "\tPSGVOL 3, 12\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    std::string error;
    const std::vector<int> registers = PsgRegistersAfterRun(program.build.image, error);
    ASSERT_TRUE(error.empty()) << error;
    // The period is given as its complement: 254 = $0FE plays period $301, &H3C0 plays $03F.
    EXPECT_EQ(registers[0], 0x301) << "tone 0";
    EXPECT_EQ(registers[1], 0) << "volume 15 is attenuation 0";
    EXPECT_EQ(registers[2], 0x03F) << "tone 1";
    EXPECT_EQ(registers[3], 6) << "volume 9";
    EXPECT_EQ(registers[4], 0x3FE) << "tone 2";
    EXPECT_EQ(registers[5], 15) << "volume 0 is silence";
    EXPECT_EQ(registers[6] & 7, 5) << "noise mode";
    EXPECT_EQ(registers[7], 3) << "volume 12";
}

// Logs every byte written to the PSG port with the frame it was written in, for `frames` frames.
constexpr const char* kWriteLogScript = R"(
local space = manager.machine.devices[":maincpu"].spaces["program"]
local log = io.open("writes.txt", "w")
local frames = 0
tap = space:install_write_tap(0xC00010, 0xC00011, "psg", function(offset, data, mask)
  if (mask & 0xFF) ~= 0 then log:write(string.format("%d %d\n", frames, data & 0xFF)) end
end)
emu.register_frame_done(function()
  frames = frames + 1
  if frames == FRAMES then
    tap:remove()
    log:close()
    manager.machine:exit()
  end
end)
)";

struct PsgWrite {
    int frame;
    int byte;
};

std::vector<PsgWrite> PsgWritesDuring(const std::vector<std::uint8_t>& image, int frames, std::string& error) {
    TemporaryFolder folder("tarnwick-psg-writes");
    std::vector<std::uint8_t> padded = image;
    if (padded.size() < 128 * 1024) padded.resize(128 * 1024, 0);
    WriteFileText(folder.path() / "rom.bin", std::string(padded.begin(), padded.end()));
    std::string script = kWriteLogScript;
    script.replace(script.find("FRAMES"), 6, std::to_string(frames));
    WriteFileText(folder.path() / "writes.lua", script);
    std::filesystem::create_directory(folder.path() / "home");
    const ChildRun run = RunChild({MamePath(), "genesis", "-cart", (folder.path() / "rom.bin").string(), "-video",
                                   "none", "-sound", "none", "-nothrottle", "-skip_gameinfo", "-autoboot_script",
                                   (folder.path() / "writes.lua").string()},
                                  folder.path(),
                                  {{"HOME", (folder.path() / "home").string()}, {"SDL_AUDIODRIVER", "dummy"}}, 120);
    std::vector<PsgWrite> writes;
    std::istringstream text(ReadFileText(folder.path() / "writes.txt"));
    for (PsgWrite write; text >> write.frame >> write.byte;) writes.push_back(write);
    if (writes.empty()) error = "no PSG writes logged\n" + run.output;
    return writes;
}

// The tone periods written to one channel, in order (a latch byte and the data byte after it).
std::vector<int> TonePeriods(const std::vector<PsgWrite>& writes, int channel) {
    std::vector<int> periods;
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
        const int latch = writes[i].byte;
        if ((latch & 0xF0) != (0x80 | channel << 5)) continue;
        periods.push_back((latch & 0x0F) | (writes[i + 1].byte & 0x3F) << 4);
    }
    return periods;
}

TEST_F(SystemSound, SoundExamplePlaysItsTune) {
    const std::string source = ReadFileText(std::string(TARNWICK_TEST_DATA) + "/../../../examples/sound.twk");
    ASSERT_FALSE(source.empty());
    const BuildResult build = CompileBasic(source);
    ASSERT_TRUE(build.ok) << build.log;
    std::string error;
    const std::vector<PsgWrite> writes = PsgWritesDuring(build.image, 150, error);
    ASSERT_TRUE(error.empty()) << error;
    // E4 E4 F4 G4 G4 on the melody channel: periods 339 339 320 285 285 (value = 1023 - period),
    // over C3 and then G3 in the bass.
    const std::vector<int> melody = TonePeriods(writes, 0);
    ASSERT_GE(melody.size(), 5u) << "notes played in the first 150 frames";
    EXPECT_EQ(std::vector<int>(melody.begin(), melody.begin() + 5), (std::vector<int>{339, 339, 320, 285, 285}));
    const std::vector<int> bass = TonePeriods(writes, 1);
    ASSERT_GE(bass.size(), 5u);
    EXPECT_EQ(bass[0], 855);
    EXPECT_EQ(bass[4], 571);
    // The noise channel ticks with white noise, and every note starts at volume 12 (attenuation 3).
    EXPECT_NE(std::find_if(writes.begin(), writes.end(), [](const PsgWrite& w) { return w.byte == 0xE5; }),
              writes.end());
    EXPECT_NE(std::find_if(writes.begin(), writes.end(), [](const PsgWrite& w) { return w.byte == 0x93; }),
              writes.end());
    // Notes follow the beat: the second note starts one beat (14 frames) after the first.
    std::vector<int> noteFrames;
    for (std::size_t i = 0; i + 1 < writes.size(); ++i)
        if ((writes[i].byte & 0xF0) == 0x80) noteFrames.push_back(writes[i].frame);
    ASSERT_GE(noteFrames.size(), 2u);
    EXPECT_NEAR(noteFrames[1] - noteFrames[0], 14, 1);
}

}  // namespace
}  // namespace tarnwick::emulator
