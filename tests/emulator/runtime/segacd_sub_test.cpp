// The sub CPU's program run in MAME's genesis machine: a test cartridge places it at $6000, where
// the CD BIOS loads it, starts it through its module header's offset table, and holds a stand-in
// BIOS entry at $5F22. A Lua script plays the main CPU on the communication registers (work RAM
// at $FF8000 in this machine) and records every BIOS call, answering with the carry flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {
namespace {

// Reset starts the module like the BIOS: init, then main, through the offset table at the
// module's start offset. $FF8003 starts with bits 0 and 2 set, so that clearing them shows.
// The BIOS stand-in writes the function code where the script sees it and takes the carry
// from the script's answer (movem leaves the flags alone).
constexpr const char* kTestCartridge = R"GAS(
	.text
	.long	0x00FFFE00
	.long	start
	.rept	62
	.long	hang
	.endr
	.org	0x200
start:
	move.w	#0x2700,%sr
	move.b	#0x05,0xFF8003
	lea	0x6000,%a0
	move.l	0x18(%a0),%d0
	lea	0(%a0,%d0.l),%a1
	move.w	(%a1),%d1
	jsr	0(%a1,%d1.w)
	lea	0x6000,%a0
	move.l	0x18(%a0),%d0
	lea	0(%a0,%d0.l),%a1
	move.w	2(%a1),%d1
	jsr	0(%a1,%d1.w)
hang:
	bra.s	hang
	.org	0x5F22
bios:
	move.w	%d0,0xA12080
	movem.l	%d1,-(%sp)
	move.b	0xA12082,%d1
	lsr.b	#1,%d1
	movem.l	(%sp)+,%d1
	rts
)GAS";

// The main CPU: answers the handshake, then posts the commands one by one whenever the sub
// program is idle ("Q"). The CDC calls $8A, $8B and $8C each answer "not ready" (carry set)
// first and "done" (carry clear) on the next call.
constexpr const char* kMainCpuScript = R"LUA(
local space = manager.machine.devices[":maincpu"].spaces["program"]
local cpu = manager.machine.devices[":maincpu"]
local commands = { {0x4341, 5, false}, {0x4342, 7, false}, {0x4343, 0, false}, {0x4344, 2, true},
                   {0x5A5A, 0, false}, {0x4343, 0, false} }
local next_command = 1
local function post()
  local c = commands[next_command]
  next_command = next_command + 1
  if c == nil then test_done = true return end
  space:write_u16(0xFF8012, c[1])
  if c[3] then
    space:write_u32(0xFF8014, c[2])
    space:write_u8(0xFF8003, 0)   -- the main side's hand-over of Word RAM clears the return bit
  else
    space:write_u16(0xFF8014, c[2])
  end
  test_log(string.format("post %s", string.char(c[1] >> 8, c[1] & 0xFF)))
  space:write_u8(0xFF8010, 0x50)
end
local flags = space:install_write_tap(0xFF8020, 0xFF8021, "sub flags", function(offset, data, mask)
  if (mask & 0xFF00) == 0 then
    test_log("second " .. string.char(data & 0xFF))
    return
  end
  local flag = (data >> 8) & 0xFF
  test_log(string.format("flag %s mode %02X", string.char(flag), space:read_u8(0xFF8003)))
  if flag == 0x57 then space:write_u8(0xFF8010, 0x52)
  elseif flag == 0x47 or flag == 0x50 then space:write_u8(0xFF8010, 0x51)
  elseif flag == 0x51 then post() end
end)
local carry_next = {}
local answer = 0
local bios = space:install_write_tap(0xA12080, 0xA12081, "bios", function(offset, data, mask)
  local code = data & 0xFFFF
  local a0 = cpu.state["A0"].value & 0xFFFFFF
  local a1 = cpu.state["A1"].value & 0xFFFFFF
  answer = 0
  if code == 0x8A or code == 0x8B or code == 0x8C then
    answer = carry_next[code] or 1
    carry_next[code] = 1 - answer
  end
  local line = string.format("bios %02X carry %d", code, answer)
  if code == 0x12 or code == 0x13 then line = line .. string.format(" track %d", space:read_u16(a0)) end
  if code == 0x20 then line = line .. string.format(" sector %d count %d", space:read_u32(a0), space:read_u32(a0 + 4)) end
  if code == 0x8C then line = line .. string.format(" to %06X header %06X", a0, a1) end
  test_log(line)
end)
local carry = space:install_read_tap(0xA12082, 0xA12083, "carry", function(offset, data, mask)
  return (answer << 8) | answer
end)
function test_finish()
  flags:remove()
  bios:remove()
  carry:remove()
end
)LUA";

std::string Hex6(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

// What readcd asks of the BIOS for one cluster: stop, start reading, then per sector a wait for
// data, the read, the transfer to the next 2048 bytes of Word RAM and the acknowledge.
std::vector<std::string> ClusterRead(int cluster, const std::string& header) {
    std::vector<std::string> calls{"bios 89 carry 0",
                                   "bios 20 carry 0 sector " + std::to_string(cluster * 128) + " count 128"};
    for (std::uint32_t i = 0; i < 128; ++i) {
        const std::string to = " to " + Hex6(0x080000 + i * 0x800) + " header " + header;
        const std::vector<std::string> sector{"bios 8A carry 1", "bios 8A carry 0", "bios 8B carry 1",
                                              "bios 8B carry 0", "bios 8C carry 1" + to, "bios 8C carry 0" + to,
                                              "bios 8D carry 0"};
        calls.insert(calls.end(), sector.begin(), sector.end());
    }
    return calls;
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

TEST(SegaCdSubSide, HandshakeStartUpLoadAndCommandLoop) {
    TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    AssembleOptions options;
    options.symbol = "SegaCD";
    const BuildResult disc = AssembleProgram("", options);
    ASSERT_TRUE(disc.ok) << disc.log;
    const BuildResult stand = AssembleWithGnu(kTestCartridge);
    ASSERT_TRUE(stand.ok) << stand.log;
    std::vector<std::uint8_t> cartridge = stand.image;
    ASSERT_LE(cartridge.size(), 0x6000u);
    cartridge.resize(0x6000, 0);
    // The SP as the BIOS loads it: the size the disc header announces, from the SP offset.
    cartridge.insert(cartridge.end(), disc.image.begin() + 0x20000, disc.image.begin() + 0x20000 + 0x7000);

    RunOptions run;
    run.frames = 600;
    run.script = kMainCpuScript;
    const RunResult result = RunImage(cartridge, run);
    ASSERT_TRUE(result.ran) << result.error;
    const std::vector<std::string>& log = result.scriptLog;
    // The header buffer's address is the sub program's own choice (its stack); it must be one place.
    std::string header;
    for (const std::string& line : log)
        if (line.rfind("bios 8C", 0) == 0) {
            header = line.substr(line.size() - 6);
            break;
        }
    ASSERT_FALSE(header.empty()) << ::testing::PrintToString(log);
    const std::uint32_t headerAddress = static_cast<std::uint32_t>(std::stoul(header, nullptr, 16));
    EXPECT_TRUE(headerAddress < 0x080000 || headerAddress >= 0x0C0000) << "the header lands outside Word RAM";

    std::vector<std::string> expected{"flag W mode 00", "second B", "flag G mode 00"};
    Append(expected, ClusterRead(1, header));
    Append(expected, {"flag Q mode 01",
                      "post CA", "flag P mode 01", "bios 12 carry 0 track 5", "flag Q mode 01",
                      "post CB", "flag P mode 01", "bios 13 carry 0 track 7", "flag Q mode 01",
                      "post CC", "flag P mode 01", "bios 02 carry 0", "flag Q mode 01",
                      "post CD", "bios 02 carry 0"});
    Append(expected, ClusterRead(2, header));
    Append(expected, {"flag P mode 01", "flag Q mode 01",
                      "post ZZ", "flag Q mode 01",
                      "post CC", "flag P mode 01", "bios 02 carry 0", "flag Q mode 01"});
    ASSERT_EQ(log.size(), expected.size()) << ::testing::PrintToString(std::vector<std::string>(
        log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(log.size(), 12))));
    for (std::size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i], expected[i]) << "entry " << i;
}

}  // namespace
}  // namespace tarnwick::emulator
