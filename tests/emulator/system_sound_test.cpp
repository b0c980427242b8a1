// PSG and PSGVOL in a program run in MAME: the sound chip's tone, noise and volume registers
// are read back from the emulated chip once the program is done.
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

class SystemSound : public SystemProgramTest {};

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

}  // namespace
}  // namespace tarnwick::emulator
