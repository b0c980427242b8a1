// Runs cartridge images in MAME, headless, and reads the machine's state back after the run:
// the text screen (decoded from the plane A name table), work RAM, VRAM, CRAM, VSRAM and the
// VDP registers. Also builds images from assembly drivers or BASIC programs for the tests.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../../required_tool.h"

namespace tarnwick::emulator {

// The text console is 38 columns by 26 rows, plus the message row 26 of the exception screens.
constexpr int kTextColumns = 38;
constexpr int kTextRows = 27;

// Pad buttons as MAME names them on the three-button pad ("Up", "Down", "Left", "Right",
// "A", "B", "C", "Start"; the six-button pad adds "X", "Y", "Z", "Mode"): held from frame
// `frame` for `frames` frames on pad `pad` (1 or 2).
struct PadPress {
    int frame = 0;
    std::vector<std::string> buttons;
    int frames = 1;
    int pad = 1;
};

// Ends the run early once the value at address (size 1, 2 or 4 bytes) equals value; the
// state is dumped `settleFrames` frames later.
struct StopCondition {
    std::uint32_t address = 0;
    std::uint32_t value = 0;
    int size = 1;
    int settleFrames = 1;
};

// Addresses first..last, both included.
struct AddressRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool Holds(std::uint32_t address) const { return address >= first && address <= last; }
};

struct RunOptions {
    int frames = 60;                    // frames to run when no stop condition ends the run first
    std::vector<PadPress> presses;
    // MAME's device in each pad port: "mdpad" (three buttons) or "md6button" (six buttons).
    std::array<std::string, 2> padDevices{"mdpad", "mdpad"};
    std::optional<StopCondition> stopWhen;
    int timeoutSeconds = 120;           // MAME is killed after this (wall clock)
    int snapshotFrame = 0;              // > 0: MAME saves a PNG of that frame (RunResult::snapshotPng)
    // Lua run before the first frame (taps that play another chip, for instance). It may call
    // test_log(text) to hand lines back (RunResult::scriptLog), set test_done = true to end the
    // run, and define test_finish(), called before the dump (remove every tap there).
    std::string script;
    // Work RAM and VRAM that differ by design between a BASIC program's optimised and literal
    // runs (a label's address, a count of how often a loop ran in a frame, what it printed), left
    // out when the two are compared (both_ways.h).
    std::vector<AddressRange> differsByDesign;
    std::vector<AddressRange> vramDiffersByDesign;
    std::vector<AddressRange> cramDiffersByDesign;  // colour word indexes 0..63
};

struct RunResult {
    bool ran = false;               // MAME ran and the dump files were read
    std::string error;              // why not, with MAME's output
    int framesRun = 0;
    bool stopConditionMet = false;
    std::vector<std::uint8_t> ram;      // $FF0000..$FFFFFF
    std::vector<std::uint8_t> vram;     // 64 KB, byte address order (big-endian words)
    std::vector<std::uint16_t> cram;    // 64 colour words
    std::vector<std::uint16_t> vsram;   // 40 (+ spare) scroll words
    std::vector<std::uint8_t> regs;     // VDP registers 0..23
    std::vector<std::string> screen;    // kTextRows lines of kTextColumns characters
    std::string snapshotPng;            // the PNG file of RunOptions::snapshotFrame ("" without one)
    std::vector<std::string> scriptLog; // the lines the script passed to test_log

    std::uint8_t ReadByte(std::uint32_t address) const;   // work RAM, $FF0000.. (or 24-bit mirror)
    std::uint16_t ReadWord(std::uint32_t address) const;
    std::uint32_t ReadLong(std::uint32_t address) const;
    std::uint16_t VramWord(std::uint32_t byteAddress) const;
    // The plane A cell word under text cell (x, y): plane cell (x + 1, y + 1).
    std::uint16_t TextCell(int x, int y) const;
    std::uint32_t PlaneABase() const;
    // All screen lines with trailing blanks removed, joined with "\n" (for failure messages).
    std::string ScreenDump() const;
};

// The MAME executable to use (TARNWICK_MAME), or "" when none is installed.
std::string MamePath();

// Runs the image (padded to 128 KB when smaller) and returns what it left behind.
RunResult RunImage(const std::vector<std::uint8_t>& image, const RunOptions& options = {});

// Text shown for a cell word: characters 32..126 as themselves, glyph 0 as a blank, others '?'.
char CellCharacter(std::uint16_t cell);

}  // namespace tarnwick::emulator
