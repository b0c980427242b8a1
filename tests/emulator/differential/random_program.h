// A generator of random BASIC programs that always end: nested FOR loops with constant and
// variable bounds, WHILE loops with a counter, INTEGER and LONG arrays, INTEGER/LONG/string
// arithmetic, IF/ELSEIF/ELSE, GOSUB, GOTO out of loops, POKE and PEEK through variables'
// addresses, and a vertical blank routine that counts frames and reads variables the main
// program shares with it. The program leaves its results in its variables; the same seed always
// gives the same text.
#pragma once
#include <cstdint>
#include <string>

namespace tarnwick::emulator::differential {

struct RandomProgram {
    std::uint64_t seed = 0;
    std::string source;
    int lines = 0;  // statement lines
};

// `done`, the program's first variable: 1 once the main program has finished.
constexpr std::uint32_t kRandomProgramDone = 0xFF002A;
// Frames the programs run; the generator keeps the literal code's work well below this.
constexpr int kRandomProgramFrames = 60;

RandomProgram GenerateRandomProgram(std::uint64_t seed);

}  // namespace tarnwick::emulator::differential
