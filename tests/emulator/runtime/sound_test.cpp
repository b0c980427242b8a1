// The PSG routines of the runtime library: the bytes they write to the sound chip's port are
// logged by a write tap in MAME (the shared harness reads back memory, not the sound chip).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {
namespace {

// Logs the low byte of every write to the PSG port ($C00011, in the word at $C00010), then ends
// the run once the driver has marked its end.
constexpr const char* kTapScript = R"(
local space = manager.machine.devices[":maincpu"].spaces["program"]
local log = io.open("psg.txt", "w")
tap = space:install_write_tap(0xC00010, 0xC00011, "psg", function(offset, data, mask)
  if (mask & 0xFF) ~= 0 then log:write(string.format("%d\n", data & 0xFF)) end
end)
local frames = 0
emu.register_frame_done(function()
  frames = frames + 1
  if space:read_u32(0xFF8FF0) == 0x600D600D or frames == 120 then
    log:close()
    manager.machine:exit()
  end
end)
)";

std::vector<int> RunAndLogPsgWrites(const std::vector<std::uint8_t>& image, std::string& error) {
    TemporaryFolder folder("tarnwick-psg");
    std::vector<std::uint8_t> padded = image;
    if (padded.size() < 128 * 1024) padded.resize(128 * 1024, 0);
    WriteFileText(folder.path() / "rom.bin", std::string(padded.begin(), padded.end()));
    WriteFileText(folder.path() / "tap.lua", kTapScript);
    std::filesystem::create_directory(folder.path() / "home");
    const ChildRun run = RunChild({MamePath(), "genesis", "-cart", (folder.path() / "rom.bin").string(), "-video",
                                   "none", "-sound", "none", "-nothrottle", "-skip_gameinfo", "-autoboot_script",
                                   (folder.path() / "tap.lua").string()},
                                  folder.path(), {{"HOME", (folder.path() / "home").string()}, {"SDL_AUDIODRIVER", "dummy"}},
                                  120);
    std::vector<int> writes;
    if (!std::filesystem::exists(folder.path() / "psg.txt")) {
        error = "MAME wrote no log\n" + run.output;
        return writes;
    }
    std::istringstream log(ReadFileText(folder.path() / "psg.txt"));
    for (int value; log >> value;) writes.push_back(value);
    return writes;
}

TEST(RuntimeLibPsg, VolumeToneAndNoiseBytesReachThePsgPort) {
    TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    const BuildResult build =
        AssembleProgram(ReadFileText(std::string(TARNWICK_TEST_DATA) + "/runtime_lib/psg_driver.asm"));
    ASSERT_TRUE(build.ok) << build.log;
    std::string error;
    const std::vector<int> writes = RunAndLogPsgWrites(build.image, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::vector<int> expected = {
        0x90,         // PSGVOL 0, 15: attenuation 0
        0x9F,         // PSGVOL 0, 0: silent
        0xD6,         // PSGVOL 2, 9
        0x81, 0x30,   // PSG 0, &h0FE: the complement $FF01 as latch and data bytes
        0xAF, 0x03,   // PSG 1, &h3C0: the complement $FC3F
        0xE5,         // PSG 3, &h0D: noise mode 5
    };
    // the driver's writes come last (start-up code may write to the chip before them)
    ASSERT_GE(writes.size(), expected.size());
    EXPECT_EQ(std::vector<int>(writes.end() - static_cast<std::ptrdiff_t>(expected.size()), writes.end()), expected);
}

}  // namespace
}  // namespace tarnwick::emulator
