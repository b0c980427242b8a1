// Expressions and assignments computed on the console: a program of assignments is built with
// the tarnwick command, run in MAME, and every variable is read back from work RAM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "../../required_tool.h"
#include "compile_fixture.h"

// The process environment, passed unchanged to each program ProgramRuns starts, so tarnwick and
// MAME see the test's own variables.
extern char** environ;

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// The built image is padded with zeros up to this size when it is smaller; larger images are left
// as they are.
constexpr int kImageBytes = 128 * 1024;  // MAME wants at least 128 KB of cartridge
// Start of work RAM in the 68000 address space. The Lua script dumps from here, and read subtracts
// it to turn a variable's address into an index into the dump.
constexpr std::uint32_t kWorkRam = 0xFF0000;
// Only 0x400 (1024) bytes are dumped, so every variable read back must lie in kWorkRam to
// kWorkRam+0x3FF; ram.at throws for anything beyond.
constexpr int kDumpBytes = 0x400;

// One statement of the generated program, the label of the storage it fills, and the value
// expected there after masking.
struct RuntimeCase {
    std::string statement;  // assigns the variable below
    std::string variable;   // storage label, e.g. "__INTEGER_r1"
    std::uint32_t expected;
    // The value read is ANDed with this before comparing. For example, 0xFF keeps only the low
    // byte, so c1 passes with $FF there whatever the upper byte holds.
    std::uint32_t mask = 0xFFFFFFFF;  // comparisons define only the low byte
};

// Setup lines run first; each case then stores one value.
const char* kSetup = "\ta = 7: b = 3: n& = 70000: m& = 3: s$ = \"ab\": t$ = \"ac\"\n";

// Each expected value is traced from the setup values a=7, b=3, n&=70000, m&=3. For example, r1 is
// (7+3)*2 = 20, because operators apply in order; r4 is 7-10 = -3, read as 0xFFFD in 16 bits; r7
// is bit 0 of 7 (1) plus bit 3 of 7 (0); k6& is 70000-64*1093 = 48; l7& is 69999 = 0x0001116F with
// the low byte set to $FF.
const std::vector<RuntimeCase> kCases = {
    {"r1 = a + b * 2", "__INTEGER_r1", 20},           // strictly left to right
    {"r2 = a / b", "__INTEGER_r2", 2},
    {"r3 = a % b", "__INTEGER_r3", 1},
    {"r4 = a - 10", "__INTEGER_r4", 0xFFFD},          // 16-bit wrap
    {"r5 = a << 2", "__INTEGER_r5", 28},
    {"r6 = a >> 1", "__INTEGER_r6", 3},
    {"r7 = a.0 + a.3", "__INTEGER_r7", 1},            // bit tests
    {"r8 = (a + 1) * 2", "__INTEGER_r8", 16},
    {"r9 = -5", "__INTEGER_r9", 0xFFFB},
    {"l1& = n& * m&", "__LONG_l1", 210000},
    {"l2& = n& / m&", "__LONG_l2", 23333},
    {"l3& = n& % m&", "__LONG_l3", 1},
    {"l4& = n& + a", "__LONG_l4", 70007},
    {"l5& = n& << 4", "__LONG_l5", 1120000},
    {"l6& = a * b", "__LONG_l6", 21},
    {"c1 = a > b", "__INTEGER_c1", 0xFF, 0xFF},  // comparisons leave $FF or $00 in the low byte
    {"c2 = a < b", "__INTEGER_c2", 0, 0xFF},
    {"c3 = a >= 7", "__INTEGER_c3", 0xFF, 0xFF},
    {"c4 = a <> b", "__INTEGER_c4", 0xFF, 0xFF},
    {"c5 = a = 1 [OR] b = 3", "__INTEGER_c5", 0xFF, 0xFF},
    {"c6 = a = 7 [AND] b = 4", "__INTEGER_c6", 0, 0xFF},
    {"l7& = n& > 69999", "__LONG_l7", 0x000111FF},  // the upper bytes keep the right operand's (69999)
    {"c8 = s$ = \"ab\"", "__INTEGER_c8", 0xFF, 0xFF},
    {"c9 = s$ = t$", "__INTEGER_c9", 0, 0xFF},
    {"x1 = 5: x1+=4: x1++", "__INTEGER_x1", 10},
    {"s1 = a << 1", "__INTEGER_s1", 14},              // shift counts at their bounds, 1 and 8
    {"s2 = a << 8", "__INTEGER_s2", 1792},
    {"s3 = a >> 8", "__INTEGER_s3", 0},
    {"s4& = n& >> 8", "__LONG_s4", 273},
    {"s5& = n& << 8", "__LONG_s5", 17920000},
    {"k1& = n& * 0", "__LONG_k1", 0},                 // each inline form of LONG by a constant
    {"k2& = n& * 16", "__LONG_k2", 1120000},
    {"k3& = n& * 10", "__LONG_k3", 700000},
    {"k4& = n& * 1000", "__LONG_k4", 70000000},
    {"k5& = n& / 8", "__LONG_k5", 8750},
    {"k6& = n& % 64", "__LONG_k6", 48},
    {"k7& = k4& / 7", "__LONG_k7", 10000000},
    {"k8& = n& % 9", "__LONG_k8", 7},
    {"c10 = a <= 6", "__INTEGER_c10", 0, 0xFF},
    {"c11 = s$ <> t$", "__INTEGER_c11", 0xFF, 0xFF},
    {"y1& = 5: y1&-=7", "__LONG_y1", 0xFFFFFFFE},
};

// Runs argv[0] with the remaining arguments inside folder, with stdout and stderr sent to
// /dev/null, and polls every 100 ms. Returns true as soon as the child exits within
// timeoutSeconds, whatever its exit status. On timeout it kills the child and returns false.
bool ProgramRuns(const std::vector<std::string>& argv, const fs::path& folder, int timeoutSeconds) {
    // A mutable copy is needed because posix_spawn takes char* arguments; the copy must stay alive
    // until the spawn has happened.
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (auto& argument : arguments) pointers.push_back(argument.data());
    // posix_spawn expects the argument list to end with a null pointer.
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts in folder, so the relative names p.twk, none.ini, p.bin and dump.lua
    // resolve there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a usable path to the executable.
    const bool started = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0;
    // The file actions are released whether or not the spawn succeeded.
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    // timeoutSeconds*10 polls of 100 ms each; for example, 120 seconds gives 1200 polls.
    for (int waited = 0; waited < timeoutSeconds * 10; ++waited) {
        // The status pointer is null, so the exit code is discarded and any exit counts as having
        // run.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        usleep(100000);
    }
    // The blocking wait after the kill reaps the child, so no zombie remains.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// The setup line comes first, then each case on its own tab-indented line in kCases order. Last is
// done = 12345, whose value proves that execution reached the end.
std::string ProgramText() {
    std::string text = kSetup;
    for (const auto& c : kCases) text += "\t" + c.statement + "\n";
    text += "\tdone = 12345\n";
    return text;
}

// Addresses of the variables as the driver lays them out.
std::map<std::string, std::uint32_t> VariableAddresses(const std::string& program) {
    // A check-only compile of the same text yields the variable names and sizes in declaration
    // order. The addresses are then laid out from VariableBase.
    const auto checked = CompileSource(program, [](CompileRequest& r) { r.checkOnly = true; });
    std::map<std::string, std::uint32_t> addresses;
    std::uint32_t address = checked->result.options.VariableBase;
    // Entry 0 is the empty name and is skipped. Each variable starts where the previous one ends;
    // for example, a sits at the base and b at base+2.
    for (std::size_t i = 1; i < checked->result.variableNames.size(); ++i) {
        addresses[checked->result.variableNames[i]] = address;
        address += checked->result.variableSizes[i];
    }
    return addresses;
}

// The flow is: build p.bin with tarnwick, run it in MAME for 60 frames, dump work RAM, then
// compare each variable with its expected value.
TEST(RuntimeExpressions, ComputeTheRightValuesOnTheConsole) {
    const std::string mame = required_tool::FindMame(TARNWICK_MAME);
    TARNWICK_NEED_TOOL(!mame.empty(), "mame");
    ScratchFolder folder;
    const std::string program = ProgramText();
    std::ofstream(folder.path() / "p.twk", std::ios::binary) << program;
    const fs::path tarnwick = fs::path(TARNWICK_BIN_DIR) / "tarnwick";
    // Only a timely exit is checked here, so the existence of p.bin is asserted next.
    ASSERT_TRUE(ProgramRuns({tarnwick.string(), "build", "p.twk", "--settings", "none.ini"}, folder.path(), 120));
    ASSERT_TRUE(fs::exists(folder.path() / "p.bin"));
    if (fs::file_size(folder.path() / "p.bin") < kImageBytes) fs::resize_file(folder.path() / "p.bin", kImageBytes);

    const fs::path dump = folder.path() / "ram.txt";
    // After 60 frames, the script writes each dumped byte as a decimal number on its own line and
    // then closes MAME.
    std::ofstream(folder.path() / "dump.lua")
        << "local frames = 0\n"
           "emu.register_frame_done(function()\n"
           "  frames = frames + 1\n"
           "  if frames == 60 then\n"
           "    local mem = manager.machine.devices[\":maincpu\"].spaces[\"program\"]\n"
           "    local out = io.open(\"" << dump.string() << "\", \"w\")\n"
           "    for i = 0, " << kDumpBytes - 1 << " do out:write(mem:read_u8(" << kWorkRam << " + i), \"\\n\") end\n"
           "    out:close()\n"
           "    manager.machine:exit()\n"
           "  end\n"
           "end)\n";
    // The result is ignored; a failed run shows up below as a missing or short dump.
    ProgramRuns({mame, "genesis", "-cart", "p.bin", "-video", "none", "-sound", "none", "-nothrottle",
                 "-skip_gameinfo", "-autoboot_script", "dump.lua"},
                folder.path(), 120);
    std::ifstream in(dump);
    std::vector<std::uint8_t> ram;
    // Reading stops at end of file or at the first token that is not a number.
    for (int byte = 0; in >> byte;) ram.push_back(static_cast<std::uint8_t>(byte));
    ASSERT_EQ(ram.size(), static_cast<std::size_t>(kDumpBytes)) << "MAME wrote no memory dump";

    const auto addresses = VariableAddresses(program);
    // Bytes are combined most significant first, as the 68000 stores them. For example, 0x30
    // followed by 0x39 gives 0x3039 = 12345.
    const auto read = [&ram](std::uint32_t address, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value = (value << 8) | ram.at(address - kWorkRam + i);
        return value;
    };
    // The end marker is checked first, so a program that stopped early fails once instead of once
    // per case.
    ASSERT_EQ(read(addresses.at("__INTEGER_done"), 2), 12345u) << "the program did not run to its end";
    for (const auto& c : kCases) {
        // The size comes from the label prefix: 4 bytes for __LONG_, otherwise 2.
        const int size = StartsWith(c.variable, "__LONG_") ? 4 : 2;
        EXPECT_EQ(read(addresses.at(c.variable), size) & c.mask, c.expected) << c.statement;
    }
}

}  // namespace
}  // namespace tarnwick::compile_test
