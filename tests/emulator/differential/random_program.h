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
// Frames a program may run: both builds stop once `done` is 1 and are compared at the frame the
// slower one finished on, so a string-heavy program the literal code runs slowly still finishes.
constexpr int kRandomProgramFrames = 600;

RandomProgram GenerateRandomProgram(std::uint64_t seed);

}  // namespace tarnwick::emulator::differential
