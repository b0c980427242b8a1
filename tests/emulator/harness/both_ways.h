// A BASIC program's optimised and literal builds run side by side: after the same number of
// frames the screen (VRAM, CRAM, VSRAM, VDP registers) and work RAM must be the same, apart from
// the places that hold code addresses by design.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "harness/emulator.h"

namespace tarnwick::emulator {

// Work RAM that differs between the two builds by design, left out of every comparison.
struct DesignedDifference {
    AddressRange range;
    const char* what;
};
const std::vector<DesignedDifference>& DesignedDifferences();

// "" when the two runs left the same machine state; otherwise the first differing places.
std::string StateDifference(const RunResult& optimised, const RunResult& literal,
                            const std::vector<AddressRange>& alsoLeftOut = {});

struct BothRuns {
    RunResult optimised;     // the optimised image's run, as the options asked for it
    RunResult literal;
    std::string difference;  // "" when both ran and left the same state
};

// Runs both images. When a stop condition ended them at different frames, the one that stopped
// first runs again for the other's number of frames, so the states compared are the same frame's.
BothRuns RunBothWays(const std::vector<std::uint8_t>& optimised, const std::vector<std::uint8_t>& literal,
                     const RunOptions& options);

}  // namespace tarnwick::emulator
