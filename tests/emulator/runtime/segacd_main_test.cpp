// The main CPU's side of the Sega CD code run in MAME's genesis machine, with a Lua script in
// the sub CPU's place: taps on the communication registers read what the main side writes and
// answer with the sub program's flags. (No CD BIOS is needed for either side.)
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/child_process.h"
#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {
namespace {

constexpr std::uint32_t kMarker = 0xFF0100;

// The sub program's flags as the main CPU reads them at $A12020: the flag byte follows the
// main side's "R" ("G"), "Q" and "P"; the second byte is the signature (0 = none).
std::string SubCpuScript(int signature, bool answerHandshake) {
    return R"LUA(
local space = manager.machine.devices[":maincpu"].spaces["program"]
local cpu = manager.machine.devices[":maincpu"]
local signature = )LUA" + std::to_string(signature) + R"LUA(
local handshake = )LUA" + std::string(answerHandshake ? "true" : "false") + R"LUA(
local flag = handshake and 0 or 0x51
local command = 0
local parameter = 0
local function ram(address, size)
  if size == 4 then return space:read_u32(address) end
  return space:read_u16(address)
end
local writes = space:install_write_tap(0xA12000, 0xA1201F, "main side", function(offset, data, mask)
  if offset == 0xA12002 and (mask & 0x00FF) ~= 0 then
    test_log(string.format("mode %02X", data & 0xFF))
  elseif offset == 0xA12012 then
    command = data
  elseif offset == 0xA12014 then
    parameter = (data << 16) | (parameter & 0xFFFF)
  elseif offset == 0xA12016 then
    parameter = (parameter & 0xFFFF0000) | data
  elseif offset == 0xA12010 and (mask & 0xFF00) ~= 0 then
    local written = (data >> 8) & 0xFF
    if written == 0x50 then
      test_log(string.format("post %s %08X vblank %08X hblank %08X extint %08X sr %04X pc %06X",
        string.char(command >> 8, command & 0xFF), parameter, ram(0xFF0006, 4), ram(0xFF0012, 4),
        ram(0xFF0026, 4), cpu.state["SR"].value, cpu.state["PC"].value))
    else
      test_log("flag " .. string.char(written))
    end
    if written == 0x52 and handshake then flag = 0x47 end
    if written == 0x51 or written == 0x50 then flag = written end
  end
end)
local reads = space:install_read_tap(0xA12020, 0xA12021, "sub flags", function(offset, data, mask)
  return (flag << 8) | signature
end)
function test_finish()
  writes:remove()
  reads:remove()
end
)LUA";
}

std::uint32_t Hex(const std::string& text) { return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)); }

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t w : words) {
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        bytes.push_back(static_cast<std::uint8_t>(w));
    }
    return bytes;
}

void Place(std::vector<std::uint8_t>& image, std::size_t offset, const std::vector<std::uint8_t>& bytes) {
    if (image.size() < offset + bytes.size()) image.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

class SegaCdMainSide : public ::testing::Test {
protected:
    void SetUp() override {
        TARNWICK_NEED_TOOL(!MamePath().empty(), "mame");
    }
};

// The IP's boot program, started from a cartridge whose reset vector points at it; at $200000
// (where the sub program has loaded the BASIC program on a real disc) a stand-in marks arrival.
TEST_F(SegaCdMainSide, BootProgramShakesHandsAndJumpsIntoWordRam) {
    AssembleOptions options;
    options.symbol = "SegaCD";
    const BuildResult disc = AssembleProgram("", options);
    ASSERT_TRUE(disc.ok) << disc.log;
    std::vector<std::uint8_t> cartridge(disc.image.begin(), disc.image.begin() + 0x1000);
    for (std::size_t vector = 2; vector < 64; ++vector) Place(cartridge, vector * 4, Words({0x0000, 0x07FE}));
    Place(cartridge, 0, Words({0x0100, 0x0000, 0x0000, 0x0800}));
    Place(cartridge, 0x7FE, Words({0x60FE}));  // a stop for stray exceptions, in the empty security slot
    // At $200000: move.b #1,(kMarker).l; bra.s *
    Place(cartridge, 0x200000, Words({0x13FC, 0x0001, 0x00FF, 0x0100, 0x60FE}));
    RunOptions run;
    run.frames = 120;
    run.stopWhen = StopCondition{kMarker, 1, 1, 1};
    run.script = SubCpuScript(0, true);
    const RunResult result = RunImage(cartridge, run);
    ASSERT_TRUE(result.ran) << result.error;
    EXPECT_TRUE(result.stopConditionMet) << "the boot program did not reach $200000";
    // Word RAM to the sub CPU (bit 1 of $A12003) before "R", then "Q" after the sub's "G".
    EXPECT_EQ(result.scriptLog, (std::vector<std::string>{"mode 02", "flag R", "flag Q"}));
    std::string shown;
    for (int i = 0; i < 10; ++i) shown += static_cast<char>(result.VramWord(0xC91E + 2 * i));
    EXPECT_EQ(shown, "Loading..!");
}

// A cartridge program calls the three play routines; the Lua sub CPU records each posted
// command and its parameter.
TEST_F(SegaCdMainSide, PlayRoutinesPostTheirCommands) {
    const std::string driver =
        "\tmove.w\t#5,d0\n\tjsr\tsegacd_play_track\n\tmove.w\t#7,d0\n\tjsr\tsegacd_play_track2\n"
        "\tjsr\tsegacd_stop_play\n\tmove.b\t#1,$FF0100\n";
    const BuildResult build = AssembleProgram(driver);
    ASSERT_TRUE(build.ok) << build.log;
    RunOptions run;
    run.frames = 120;
    run.stopWhen = StopCondition{kMarker, 1, 1, 1};
    run.script = SubCpuScript('B', false);
    const RunResult result = RunImage(build.image, run);
    ASSERT_TRUE(result.ran) << result.error;
    ASSERT_TRUE(result.stopConditionMet);
    ASSERT_EQ(result.scriptLog.size(), 6u) << ::testing::PrintToString(result.scriptLog);
    EXPECT_EQ(result.scriptLog[0].substr(0, 18), "post CA 00050000 v");
    EXPECT_EQ(result.scriptLog[1], "flag Q");
    EXPECT_EQ(result.scriptLog[2].substr(0, 18), "post CB 00070000 v");
    EXPECT_EQ(result.scriptLog[3], "flag Q");
    EXPECT_EQ(result.scriptLog[4].substr(0, 8), "post CC ");
    EXPECT_EQ(result.scriptLog[5], "flag Q");
}

// Without the "B" signature (a cartridge, no CD) every routine returns at once and the
// program goes on; nothing is written to the communication registers.
TEST_F(SegaCdMainSide, WithoutTheSignatureTheRoutinesReturn) {
    const std::string driver =
        "\tmove.w\t#5,d0\n\tjsr\tsegacd_play_track\n\tjsr\tsegacd_play_track2\n\tjsr\tsegacd_stop_play\n"
        "\tmoveq\t#2,d0\n\tjsr\tsegacd_load\n\tmove.b\t#1,$FF0100\n";
    const BuildResult build = AssembleProgram(driver);
    ASSERT_TRUE(build.ok) << build.log;
    RunOptions run;
    run.frames = 120;
    run.stopWhen = StopCondition{kMarker, 1, 1, 1};
    run.script = SubCpuScript(0, false);
    const RunResult result = RunImage(build.image, run);
    ASSERT_TRUE(result.ran) << result.error;
    EXPECT_TRUE(result.stopConditionMet) << "the program did not continue after the CD routines";
    EXPECT_TRUE(result.scriptLog.empty()) << ::testing::PrintToString(result.scriptLog);
}

// LOADSCD: the loader runs from work RAM, posts "CD" with the cluster and enters the program
// that the sub CPU has put at $200000 at its warm entry ($200002). Here that program is a CD
// program assembled for $200000 and placed there in the cartridge.
TEST_F(SegaCdMainSide, LoadStartsTheNewProgramAtItsWarmEntry) {
    const std::string first =
        "\tmove.w\t#$1234,$FF0200\n"               // a variable of the running program
        "\tmove.l\t#forever,VBLANK_JUMP\n\tmove.l\t#forever,HBLANK_JUMP\n\tmove.l\t#forever,EXTINT_JUMP\n"
        "\tmove.l\t#2,d0\n\tjsr\tsegacd_load\n\tmove.b\t#2,$FF0100\n";
    const BuildResult running = AssembleProgram(first);
    ASSERT_TRUE(running.ok) << running.log;
    AssembleOptions cdOptions;
    cdOptions.symbol = "SegaCDProg";
    cdOptions.heapStart = 0xFF3000;
    cdOptions.data = "\tdc.b\t1\n";
    const std::string second =
        "\tmove.w\t$FF0200,$FF0300\n\tmove.l\ta5,$FF0304\n\tmove.l\ta6,$FF0308\n"
        "\tmove.l\tVBLANK_JUMP,$FF030C\n\tmove.l\tHBLANK_JUMP,$FF0310\n\tmove.l\tEXTINT_JUMP,$FF0314\n"
        "\tmove.w\tsr,$FF0318\n\tmove.l\t#__DATASTART,$FF031C\n\tmove.b\t#1,$FF0100\n";
    const BuildResult loaded = AssembleProgram(second, cdOptions);
    ASSERT_TRUE(loaded.ok) << loaded.log;
    std::vector<std::uint8_t> cartridge = running.image;
    Place(cartridge, 0x200000, loaded.image);
    RunOptions run;
    run.frames = 120;
    run.stopWhen = StopCondition{kMarker, 1, 1, 1};
    run.script = SubCpuScript('B', false);
    const RunResult result = RunImage(cartridge, run);
    ASSERT_TRUE(result.ran) << result.error;
    ASSERT_TRUE(result.stopConditionMet) << "the new program did not start; marker "
                                         << int(result.ReadByte(kMarker)) << ::testing::PrintToString(result.scriptLog);
    // Word RAM handed to the sub CPU, then one "CD" exchange with the long cluster number, posted
    // with interrupts masked, the old interrupt routines cleared, from the loader's copy in work RAM.
    ASSERT_EQ(result.scriptLog.size(), 3u) << ::testing::PrintToString(result.scriptLog);
    EXPECT_EQ(result.scriptLog[0], "mode 02");
    const std::string& post = result.scriptLog[1];
    EXPECT_EQ(post.substr(0, 78),
              "post CD 00000002 vblank 00000000 hblank 00000000 extint 00000000 sr 2700 pc FF");
    EXPECT_GE(Hex(post.substr(post.size() - 6)), 0xFF1000u) << "the loader runs from HEAPSTART";
    EXPECT_EQ(result.scriptLog[2], "flag Q");
    // The new program: variables kept, its own heap and DATA pointers, interrupt routines cleared,
    // interrupts on.
    EXPECT_EQ(result.ReadWord(0xFF0300), 0x1234);
    EXPECT_EQ(result.ReadLong(0xFF0304), 0xFF3000u);
    EXPECT_EQ(result.ReadLong(0xFF0308), result.ReadLong(0xFF031C));
    EXPECT_GE(result.ReadLong(0xFF0308), 0x200000u);
    EXPECT_EQ(result.ReadLong(0xFF030C), 0u);
    EXPECT_EQ(result.ReadLong(0xFF0310), 0u);
    EXPECT_EQ(result.ReadLong(0xFF0314), 0u);
    EXPECT_EQ(result.ReadWord(0xFF0318) & 0x0700, 0);
    // The warm entry installed the new program's handlers in the CD BIOS's RAM jump table.
    for (std::uint32_t entry = 0xFFFD06; entry <= 0xFFFDA2; entry += 6) {
        EXPECT_EQ(result.ReadWord(entry), 0x4EF9) << std::hex << entry;
        EXPECT_GE(result.ReadLong(entry + 2), 0x200000u) << std::hex << entry;
        EXPECT_LT(result.ReadLong(entry + 2), 0x200000u + loaded.image.size()) << std::hex << entry;
    }
}

// The CD sample: the second program is built as a CD program, the jukebox as a boot disc that
// adds it with ADDSCD; the disc's layout is checked, then its program (cluster 1) runs in the
// place where the sub program puts it and starts the music through the command channel.
class CdExample : public SegaCdMainSide {
protected:
    void SetUp() override {
        SegaCdMainSide::SetUp();
        if (IsSkipped()) return;
        const std::filesystem::path examples = std::string(TARNWICK_TEST_DATA) + "/../../../examples/segacd";
        for (const char* name : {"jukebox.twk", "stage2.twk"})
            WriteFileText(folder.path() / name, ReadFileText(examples / name));
        for (const std::vector<std::string>& build :
             {std::vector<std::string>{"stage2.twk", "--target", "segacdprogram"},
              std::vector<std::string>{"jukebox.twk", "--target", "segacd"}}) {
            std::vector<std::string> argv{std::string(TARNWICK_BIN_DIR) + "/tarnwick", "build"};
            argv.insert(argv.end(), build.begin(), build.end());
            argv.insert(argv.end(), {"--settings", (folder.path() / "settings.ini").string()});
            const ChildRun run = RunChild(argv, folder.path(), {}, 120);
            ASSERT_EQ(run.exitCode, 0) << run.output;
        }
        const std::string iso = ReadFileText(folder.path() / "jukebox.iso");
        const std::string scd = ReadFileText(folder.path() / "stage2.scd");
        disc.assign(iso.begin(), iso.end());
        stage2.assign(scd.begin(), scd.end());
    }
    TemporaryFolder folder{"tarnwick-cd-example"};
    std::vector<std::uint8_t> disc;
    std::vector<std::uint8_t> stage2;
};

TEST_F(CdExample, DiscHoldsTheJukeboxAndTheSecondProgram) {
    constexpr std::size_t kCluster = 262144;
    ASSERT_EQ(disc.size(), 0x40000 + 2 * kCluster);
    ASSERT_FALSE(stage2.empty());
    ASSERT_LT(stage2.size(), kCluster);
    EXPECT_EQ(std::string(disc.begin(), disc.begin() + 16), "SEGADISCSYSTEM  ");
    EXPECT_EQ(std::string(disc.begin() + 0x120, disc.begin() + 0x180),
              "Tarnwick: CD Jukebox" + std::string(76, ' '));
    EXPECT_EQ(std::string(disc.begin() + 0x20000, disc.begin() + 0x2000C), "MAINPOOPER  ");
    // Cluster 1: the jukebox's head; cluster 2: the second program, padded to the cluster's end.
    EXPECT_EQ(std::vector<std::uint8_t>(disc.begin() + 0x40000, disc.begin() + 0x40004),
              (std::vector<std::uint8_t>{0x60, 0x04, 0x60, 0x00}));
    const auto cluster2 = disc.begin() + 0x80000;
    EXPECT_TRUE(std::equal(stage2.begin(), stage2.end(), cluster2));
    EXPECT_TRUE(std::all_of(cluster2 + static_cast<std::ptrdiff_t>(stage2.size()), disc.end(),
                            [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(std::vector<std::uint8_t>(stage2.begin(), stage2.begin() + 4),
              (std::vector<std::uint8_t>{0x60, 0x04, 0x60, 0x00}));
}

TEST_F(CdExample, JukeboxStartsTheMusic) {
    // Cluster 1 at $200000, where the boot program jumps; reset and every vector lead there.
    std::vector<std::uint8_t> cartridge(0x200000, 0);
    Place(cartridge, 0, Words({0x0100, 0x0000}));
    for (std::size_t vector = 1; vector < 64; ++vector) Place(cartridge, vector * 4, Words({0x0020, 0x0000}));
    cartridge.insert(cartridge.end(), disc.begin() + 0x40000, disc.begin() + 0x80000);
    RunOptions run;
    run.frames = 90;
    run.script = SubCpuScript('B', false);
    const RunResult result = RunImage(cartridge, run);
    ASSERT_TRUE(result.ran) << result.error;
    EXPECT_EQ(result.screen.at(0).substr(0, 10), "CD JUKEBOX") << result.ScreenDump();
    EXPECT_EQ(result.screen.at(8).substr(0, 10), "TRACK: 2  ") << result.ScreenDump();
    // The cold entry first says "Q" (idle), then CDPLAY2 posts the looped play of track 2.
    ASSERT_EQ(result.scriptLog.size(), 3u) << ::testing::PrintToString(result.scriptLog);
    EXPECT_EQ(result.scriptLog[0], "flag Q");
    EXPECT_EQ(result.scriptLog[1].substr(0, 18), "post CB 00020000 v");
    EXPECT_EQ(result.scriptLog[2], "flag Q");
}

}  // namespace
}  // namespace tarnwick::emulator
