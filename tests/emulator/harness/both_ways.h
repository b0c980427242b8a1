// A BASIC program's optimised and literal builds run side by side: after the same number of
// frames the screen (VRAM, CRAM, VSRAM, VDP registers) and work RAM must be the same, apart from
// the places that hold code addresses by design.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "harness/emulator.h"
#include "harness/image_builder.h"

namespace tarnwick::emulator {

// Work RAM that differs between the two builds by design, left out of every comparison.
struct DesignedDifference {
    AddressRange range;
    const char* what;
};
const std::vector<DesignedDifference>& DesignedDifferences();

// "" when the two runs left the same machine state; otherwise the first differing places.
// `options` names what else differs by design (RunOptions::differsByDesign, vramDiffersByDesign).
std::string StateDifference(const RunResult& optimised, const RunResult& literal, const RunOptions& options = {});

// The work RAM of a variable of a BASIC build ("__INTEGER_score", size 2); the test fails when the
// build has no such variable.
AddressRange VariableRange(const BuildResult& build, const std::string& label, std::uint32_t size);
// The string heap, from HEAPSTART to below the stack.
AddressRange StringHeap(const BuildResult& build);
// The VRAM of text row y (the plane A row under it, 64 cells wide).
AddressRange TextRowVram(int y);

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
