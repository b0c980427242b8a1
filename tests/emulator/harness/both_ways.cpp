/*
 * Runs the optimised and the literal image of one program in MAME and reports every place where
 * their end states differ. RunBothWays brings both runs to the same frame count, then
 * StateDifference compares work RAM, VRAM, CRAM, VSRAM and the VDP registers. It skips the
 * DesignedDifferences ranges and any ranges the caller's RunOptions list. DifferenceList joins
 * neighbouring differing elements into one place and keeps the text short. The range helpers below
 * build those ranges from a build's symbols.
 */
#include "harness/both_ways.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace tarnwick::emulator {
namespace {

// Index 0 of a run's ram vector is this address, so byte i sits at 0xFF0000 + i.
constexpr std::uint32_t kWorkRam = 0xFF0000;
constexpr int kShownPlaces = 8;

// Zero-padded upper-case hex of at least `digits` digits: Hex(0x2C, 4) gives "002C".
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Collects runs of differing elements (index -> differs) as "name $first-$last: a vs b" lines.
class DifferenceList {
public:
    // A run of differing indices counts as one place. If elements 3, 4 and 5 differ, one line
    // reads "name $..03-$..05", and its values come from the run's first index only.
    void Add(const std::string& name, std::size_t count, int addressDigits,
             const std::function<bool(std::size_t)>& differs, const std::function<std::uint32_t(std::size_t)>& address,
             const std::function<std::string(std::size_t)>& values) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!differs(i)) continue;
            std::size_t end = i;
            while (end + 1 < count && differs(end + 1)) ++end;
            ++places_;
            if (places_ <= kShownPlaces) {
                text_ += name + " $" + Hex(address(i), addressDigits);
                if (end > i) text_ += "-$" + Hex(address(end), addressDigits);
                text_ += ": optimised vs literal " + values(i) + "\n";
            }
            // Skips past the run; the loop's ++i then resumes just after it.
            i = end;
        }
    }
    std::string Text() const {
        // An empty result means the two states agree, and callers test for exactly that.
        if (places_ == 0) return "";
        std::string text = "the optimised and the literal build differ in " + std::to_string(places_) + " place(s):\n" + text_;
        if (places_ > kShownPlaces) text += "...\n";
        return text;
    }

private:
    int places_ = 0;
    std::string text_;
};

bool InAny(std::uint32_t address, const std::vector<AddressRange>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const AddressRange& r) { return r.Holds(address); });
}

// The fixed designed ranges always apply, on top of whatever the caller adds.
bool LeftOut(std::uint32_t address, const std::vector<AddressRange>& alsoLeftOut) {
    for (const DesignedDifference& designed : DesignedDifferences())
        if (designed.range.Holds(address)) return true;
    return InAny(address, alsoLeftOut);
}

template <typename T>
std::string Element(const std::vector<T>& values, std::size_t i, int digits) {
    // "--" marks the side whose vector is shorter at this index.
    return i < values.size() ? Hex(values[i], digits) : "--";
}

// One side's bytes from i on while they differ from the other side's, up to 8.
std::string BytesFrom(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& other, std::size_t i) {
    std::string text;
    for (std::size_t k = i; k < bytes.size() && k < i + 8; ++k) {
        // The first byte is always shown; later ones stop at the first that matches the other
        // side, so only the differing stretch appears.
        if (k > i && k < other.size() && bytes[k] == other[k]) break;
        text += Hex(bytes[k], 2);
    }
    return text;
}

void CompareBytes(DifferenceList& list, const std::string& name, const std::vector<std::uint8_t>& a,
                  const std::vector<std::uint8_t>& b, std::uint32_t base, int digits,
                  const std::function<bool(std::uint32_t)>& leftOut) {
    // The longer length is used, so bytes present on one side only count as differences.
    const std::size_t count = std::max(a.size(), b.size());
    list.Add(
        name, count, digits,
        [&](std::size_t i) {
            // Left-out ranges are absolute addresses (base + index), not indices.
            if (leftOut(base + static_cast<std::uint32_t>(i))) return false;
            return i >= a.size() || i >= b.size() || a[i] != b[i];
        },
        [&](std::size_t i) { return base + static_cast<std::uint32_t>(i); },
        [&](std::size_t i) { return BytesFrom(a, b, i) + " vs " + BytesFrom(b, a, i); });
}

template <typename T>
void CompareValues(DifferenceList& list, const std::string& name, const std::vector<T>& a, const std::vector<T>& b,
                   int digits, const std::vector<AddressRange>& leftOut = {}) {
    // Elements are labelled by index with two digits, and left-out ranges here are element
    // indices.
    list.Add(
        name, std::max(a.size(), b.size()), 2,
        [&](std::size_t i) {
            if (InAny(static_cast<std::uint32_t>(i), leftOut)) return false;
            return i >= a.size() || i >= b.size() || a[i] != b[i];
        },
        [&](std::size_t i) { return static_cast<std::uint32_t>(i); },
        [&](std::size_t i) { return Element(a, i, digits) + " vs " + Element(b, i, digits); });
}

RunOptions ForFixedFrames(RunOptions options, int frames) {
    // With the stop condition dropped, the run lasts exactly `frames` frames.
    options.stopWhen.reset();
    options.frames = frames;
    return options;
}

}  // namespace

const std::vector<DesignedDifference>& DesignedDifferences() {
    // The jump words of the interrupt routines hold their labels' addresses, which move with the
    // code's size. The stack holds return addresses and saved registers, and below its top the
    // leftovers of deeper calls: the optimised code saves fewer registers and calls fewer routines.
    static const std::vector<DesignedDifference> designed = {
        {{0xFF0006, 0xFF0009}, "VBLANK_JUMP: the vertical blank routine's address"},
        {{0xFF0012, 0xFF0015}, "HBLANK_JUMP: the horizontal blank routine's address"},
        {{0xFF0026, 0xFF0029}, "EXTINT_JUMP: the external interrupt routine's address"},
        {{0xFFF000, 0xFFFFFF}, "the stack: return addresses, saved registers and their leftovers"},
    };
    return designed;
}

std::string StateDifference(const RunResult& optimised, const RunResult& literal, const RunOptions& options) {
    DifferenceList list;
    // States from different frames are not comparable, so only the frame counts are reported.
    if (optimised.framesRun != literal.framesRun)
        return "the runs ended at different frames: optimised " + std::to_string(optimised.framesRun) + ", literal " +
               std::to_string(literal.framesRun) + "\n";
    CompareBytes(list, "work RAM", optimised.ram, literal.ram, kWorkRam, 6,
                 [&](std::uint32_t address) { return LeftOut(address, options.differsByDesign); });
    CompareBytes(list, "VRAM", optimised.vram, literal.vram, 0, 4,
                 [&](std::uint32_t address) { return InAny(address, options.vramDiffersByDesign); });
    CompareValues(list, "CRAM word", optimised.cram, literal.cram, 4, options.cramDiffersByDesign);
    CompareValues(list, "VSRAM word", optimised.vsram, literal.vsram, 4);
    CompareValues(list, "VDP register", optimised.regs, literal.regs, 2);
    std::string text = list.Text();
    // The screens are appended only when something differs, to help read the failure.
    if (!text.empty()) text += "optimised screen:\n" + optimised.ScreenDump() + "literal screen:\n" + literal.ScreenDump();
    return text;
}

AddressRange VariableRange(const BuildResult& build, const std::string& label, std::uint32_t size) {
    const auto found = build.symbols.find(label);
    EXPECT_NE(found, build.symbols.end()) << "no variable " << label;
    // A missing label fails the test without stopping it and yields {1, 0}, a range whose first
    // exceeds its last.
    if (found == build.symbols.end()) return {1, 0};
    return {found->second, found->second + size - 1};
}

AddressRange StringHeap(const BuildResult& build) {
    // The heap runs up to the byte just below the last designed range (the stack), here 0xFFEFFF.
    const std::uint32_t below = DesignedDifferences().back().range.first - 1;
    const auto found = build.symbols.find("HEAPSTART");
    EXPECT_NE(found, build.symbols.end()) << "no HEAPSTART";
    return {found == build.symbols.end() ? below : found->second, below};
}

AddressRange TextRowVram(int y) {
    constexpr std::uint32_t kPlaneA = 0xC000;
    // 64 cells of 2 bytes per plane row, with text row y at plane row y + 1: y = 0 gives 0xC080 to
    // 0xC0FF.
    const std::uint32_t row = kPlaneA + static_cast<std::uint32_t>((y + 1) * 64 * 2);
    return {row, row + 64 * 2 - 1};
}

BothRuns RunBothWays(const std::vector<std::uint8_t>& optimised, const std::vector<std::uint8_t>& literal,
                     const RunOptions& options) {
    BothRuns both;
    both.optimised = RunImage(optimised, options);
    both.literal = RunImage(literal, options);
    // Without both runs there is no state to compare, so only the errors are reported.
    if (!both.optimised.ran || !both.literal.ran) {
        both.difference = "a run failed: optimised: " + both.optimised.error + "; literal: " + both.literal.error;
        return both;
    }
    const int frames = std::max(both.optimised.framesRun, both.literal.framesRun);
    // The run that stopped sooner is run again for the longer run's frame count, so both states
    // come from the same frame.
    if (both.literal.framesRun < frames) both.literal = RunImage(literal, ForFixedFrames(options, frames));
    if (both.optimised.framesRun < frames) {
        const RunResult again = RunImage(optimised, ForFixedFrames(options, frames));
        // The rerun optimised state is compared, but both.optimised keeps the first run.
        both.difference = StateDifference(again, both.literal, options);
        return both;
    }
    both.difference = StateDifference(both.optimised, both.literal, options);
    return both;
}

}  // namespace tarnwick::emulator
