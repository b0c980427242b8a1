// Runs an image in MAME's genesis driver with a generated Lua script that presses pad buttons,
// watches a RAM condition and dumps the machine's state into files that are read back here.
#include "harness/emulator.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "harness/child_process.h"

namespace tarnwick::emulator {
namespace {

constexpr std::size_t kMinimumImageSize = 128 * 1024;

// The Lua side: one frame-done callback that applies the press schedule, tests the stop
// condition and finally writes ram.bin, vram.bin, cram.bin, vsram.bin, regs.bin and status.txt.
constexpr const char* kScriptBody = R"LUA(
local machine = manager.machine
local program = machine.devices[":maincpu"].spaces["program"]
local vdp = machine.devices[":gen_vdp"]
local frame = 0
local finished = false
local stop_frame = nil
local met = 0

local function apply_presses(now)
  for _, p in ipairs(presses) do
    local field = machine.ioport.ports[p.port].fields[p.field]
    if now == p.from then field:set_value(1) end
    if now == p.to then field:set_value(0) end
  end
end

local function read_value(address, size)
  if size == 1 then return program:read_u8(address) end
  if size == 2 then return program:read_u16(address) end
  return program:read_u32(address)
end

local function dump_item(name, file_name, count, format)
  local item = emu.item(vdp.items[name])
  local parts = {}
  for i = 0, count - 1 do parts[#parts + 1] = string.pack(format, item:read(i) & 0xFFFF) end
  local out = io.open(folder .. file_name, "wb")
  out:write(table.concat(parts))
  out:close()
end

local function dump()
  if test_finish ~= nil then test_finish() end
  local log = io.open(folder .. "script.txt", "w")
  log:write(table.concat(test_lines, "\n"))
  log:close()
  local out = io.open(folder .. "ram.bin", "wb")
  out:write(program:read_range(0xFF0000, 0xFFFFFF, 8))
  out:close()
  dump_item("0/m_vram", "vram.bin", 32768, ">I2")
  dump_item("0/m_cram", "cram.bin", 64, ">I2")
  dump_item("0/m_vsram", "vsram.bin", 64, ">I2")
  local regs = emu.item(vdp.items["0/m_regs"])
  local bytes = {}
  for i = 0, 31 do bytes[#bytes + 1] = string.pack("B", regs:read(i) & 0xFF) end
  out = io.open(folder .. "regs.bin", "wb")
  out:write(table.concat(bytes))
  out:close()
  out = io.open(folder .. "status.txt", "w")
  out:write(string.format("%d %d\n", frame, met))
  out:close()
end

apply_presses(0)
emu.register_frame_done(function()
  if finished then return end
  frame = frame + 1
  apply_presses(frame)
  if frame == snapshot_frame then machine.video:snapshot() end
  if condition ~= nil and stop_frame == nil then
    if read_value(condition.address, condition.size) == condition.value then
      met = 1
      stop_frame = frame + condition.settle
    end
  end
  if frame >= max_frames or (stop_frame ~= nil and frame >= stop_frame) or test_done then
    finished = true
    dump()
    machine:exit()
  end
end)
)LUA";

// Joins pad number and button the way MAME names its fields, so pad 1 "Up" gives "P1 Up".
std::string ButtonField(int pad, const std::string& button) {
    return "P" + std::to_string(pad) + " " + button;
}

// Emits the run's locals first, then the caller's script, then kScriptBody, all in one chunk. That
// way the body and the script both see folder, max_frames, presses and condition as locals.
// test_lines, test_log and test_done are globals so the caller's script can use and set them.
std::string BuildScript(const std::filesystem::path& folder, const RunOptions& options) {
    std::ostringstream lua;
    // The long-bracket string takes the path without escaping, and the trailing slash lets the
    // body append file names directly to folder.
    lua << "local folder = [[" << folder.string() << "/]]\n";
    lua << "local max_frames = " << options.frames << "\n";
    lua << "local snapshot_frame = " << options.snapshotFrame << "\n";
    lua << "local presses = {\n";
    for (const PadPress& press : options.presses) {
        for (const std::string& button : press.buttons) {
            // Emits one entry per button. Pad 2 takes the second port's device and any other pad
            // number takes the first. A button is pressed at frame and released at frame + frames,
            // so frame 20 with frames 400 holds it from 20 to 420.
            lua << "  { port = \":ctrl" << press.pad << ":" << options.padDevices[press.pad == 2 ? 1 : 0]
                << ":PAD\", field = \""
                << ButtonField(press.pad, button) << "\", from = " << press.frame
                << ", to = " << press.frame + press.frames << " },\n";
        }
    }
    lua << "}\n";
    if (options.stopWhen) {
        const StopCondition& c = *options.stopWhen;
        lua << "local condition = { address = " << c.address << ", size = " << c.size
            << ", value = " << c.value << ", settle = " << c.settleFrames << " }\n";
    } else {
        lua << "local condition = nil\n";
    }
    lua << "test_lines = {}\n";
    lua << "function test_log(text) test_lines[#test_lines + 1] = text end\n";
    lua << "test_done = false\n";
    lua << options.script << "\n";
    lua << kScriptBody;
    return lua.str();
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadFileText(path);
    return {text.begin(), text.end()};
}

std::vector<std::uint16_t> ReadWords(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::vector<std::uint16_t> words;
    // Bytes pair up big-endian, matching the ">I2" packing in the script. An odd last byte is
    // dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    return words;
}

void DecodeScreen(RunResult& result) {
    result.screen.clear();
    for (int y = 0; y < kTextRows; ++y) {
        std::string line;
        for (int x = 0; x < kTextColumns; ++x) line += CellCharacter(result.TextCell(x, y));
        result.screen.push_back(line);
    }
}

}  // namespace

std::string MamePath() {
#ifdef TARNWICK_MAME
    return required_tool::FindMame(TARNWICK_MAME);
#else
    return required_tool::FindMame("");
#endif
}

char CellCharacter(std::uint16_t cell) {
    // Only the low 11 bits, the pattern index, count, so priority, palette and flip bits are
    // ignored and 0x8048 still shows 'H'.
    const int pattern = cell & 0x7FF;
    if (pattern == 0) return ' ';
    if (pattern >= 32 && pattern <= 126) return static_cast<char>(pattern);
    return '?';
}

std::uint8_t RunResult::ReadByte(std::uint32_t address) const {
    // Only the low 16 bits of the address are used, so $FF0010 and $0010 read the same byte. An
    // empty or short dump reads as 0.
    const std::size_t offset = address & 0xFFFF;
    return offset < ram.size() ? ram[offset] : 0;
}

std::uint16_t RunResult::ReadWord(std::uint32_t address) const {
    return static_cast<std::uint16_t>(ReadByte(address) << 8 | ReadByte(address + 1));
}

std::uint32_t RunResult::ReadLong(std::uint32_t address) const {
    return static_cast<std::uint32_t>(ReadWord(address)) << 16 | ReadWord(address + 2);
}

std::uint16_t RunResult::VramWord(std::uint32_t byteAddress) const {
    // The address is forced even and into 64 KB, and reads past the end of the dump return 0.
    const std::size_t offset = byteAddress & 0xFFFE;
    if (offset + 1 >= vram.size()) return 0;
    return static_cast<std::uint16_t>(vram[offset] << 8 | vram[offset + 1]);
}

std::uint32_t RunResult::PlaneABase() const {
    // Register 2 bits 5..3 give the base in 8 KB steps: 0x30 & 0x38 shifted left by 10 is 0xC000,
    // which is also the value used when no registers were read.
    return regs.size() > 2 ? static_cast<std::uint32_t>(regs[2] & 0x38) << 10 : 0xC000;
}

std::uint16_t RunResult::TextCell(int x, int y) const {
    // Register 16's low two bits pick the width, and codes 2 and 3 both give 128. With 0x11 the
    // width is 64, so text cell (0,0) is plane cell (1,1) at 0xC000 + (1*64 + 1)*2 = 0xC082.
    const int sizeCode = regs.size() > 16 ? regs[16] & 3 : 1;
    const int planeWidth = sizeCode == 0 ? 32 : sizeCode == 1 ? 64 : 128;
    return VramWord(PlaneABase() + static_cast<std::uint32_t>(((y + 1) * planeWidth + x + 1) * 2));
}

std::string RunResult::ScreenDump() const {
    std::string text;
    for (std::size_t y = 0; y < screen.size(); ++y) {
        std::string line = screen[y];
        // An all-blank line gives npos, and npos + 1 wraps to 0, so the whole line is erased. Row
        // numbers are padded to two characters so the bars line up.
        line.erase(line.find_last_not_of(' ') + 1);
        text += (y < 10 ? " " : "") + std::to_string(y) + "|" + line + "\n";
    }
    return text;
}

RunResult RunImage(const std::vector<std::uint8_t>& image, const RunOptions& options) {
    RunResult result;
    const std::string mame = MamePath();
    if (mame.empty()) {
        result.error = "MAME is not installed";
        return result;
    }
    TemporaryFolder folder("tarnwick-mame");
    std::vector<std::uint8_t> padded = image;
    if (padded.size() < kMinimumImageSize) padded.resize(kMinimumImageSize, 0);
    WriteFileText(folder.path() / "rom.bin", std::string(padded.begin(), padded.end()));
    WriteFileText(folder.path() / "test.lua", BuildScript(folder.path(), options));
    std::filesystem::create_directory(folder.path() / "home");
    const auto snapshots = folder.path() / "snap";
    std::vector<std::string> argv = {mame, "genesis", "-cart", (folder.path() / "rom.bin").string(),
                                     "-video", "none", "-sound", "none", "-nothrottle",
                                     "-skip_gameinfo", "-snapshot_directory", snapshots.string(),
                                     "-autoboot_script", (folder.path() / "test.lua").string()};
    // The default three-button pad needs no option, so -ctrlN is passed only for other devices.
    for (int port = 0; port < 2; ++port)
        if (options.padDevices[port] != "mdpad")
            argv.insert(argv.end(), {"-ctrl" + std::to_string(port + 1), options.padDevices[port]});
    // HOME points at an empty folder inside the temporary folder, so MAME does not read or write
    // settings in the user's home folder. The dummy SDL audio driver needs no sound device.
    const ChildRun run = RunChild(argv, folder.path(),
                                  {{"HOME", (folder.path() / "home").string()}, {"SDL_AUDIODRIVER", "dummy"}},
                                  options.timeoutSeconds);
    const auto status = folder.path() / "status.txt";
    // The script's dump writes status.txt last, so a missing status.txt means MAME stopped before
    // the dump finished.
    if (!run.started || run.timedOut || !std::filesystem::exists(status)) {
        result.error = std::string(run.timedOut ? "MAME timed out" : "MAME did not finish the script") +
                       "\n" + run.output;
        return result;
    }
    std::istringstream statusText(ReadFileText(status));
    int met = 0;
    statusText >> result.framesRun >> met;
    result.stopConditionMet = met != 0;
    result.ram = ReadBytes(folder.path() / "ram.bin");
    result.vram = ReadBytes(folder.path() / "vram.bin");
    result.cram = ReadWords(folder.path() / "cram.bin");
    result.vsram = ReadWords(folder.path() / "vsram.bin");
    result.regs = ReadBytes(folder.path() / "regs.bin");
    // The script dumps 32 register bytes, and only registers 0..23 are kept.
    result.regs.resize(24);
    const auto snapshot = snapshots / "genesis" / "0000.png";
    if (options.snapshotFrame > 0 && std::filesystem::exists(snapshot)) result.snapshotPng = ReadFileText(snapshot);
    std::istringstream log(ReadFileText(folder.path() / "script.txt"));
    for (std::string line; std::getline(log, line);) result.scriptLog.push_back(line);
    // A run counts only when RAM and VRAM are both a full 64 KB. The screen is decoded either way,
    // from whatever was read.
    result.ran = result.ram.size() == 0x10000 && result.vram.size() == 0x10000;
    if (!result.ran) result.error = "MAME left incomplete dump files\n" + run.output;
    DecodeScreen(result);
    return result;
}

}  // namespace tarnwick::emulator
