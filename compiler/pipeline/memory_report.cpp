// The memory report: the address and size of every variable, as the memory window lists them.
#include <string>
#include <vector>

#include "core/symbols.h"
#include "tarnwick/compiler.h"

namespace tarnwick {
namespace {

// Longer names are not cut, so they run straight into the address column.
constexpr std::size_t kNameWidth = 34;
constexpr std::uint32_t kWorkRamStart = 0xFF0000;
constexpr std::int64_t kAddressSpaceEnd = 0x1000000;

std::string PadName(const std::string& name) {
    return name.size() >= kNameWidth ? name : name + std::string(kNameWidth - name.size(), ' ');
}

// The test ignores case. Variables with these prefixes advance the save-RAM counter instead of the
// work-RAM one.
bool LivesInSaveRam(const std::string& name) {
    const std::string upper = ToUpper(name);
    return StartsWith(upper, "__STRING_EXT_") || StartsWith(upper, "__LONG_EXT_") || StartsWith(upper, "__INTEGER_EXT_");
}

// Walks the variables as the driver laid them out; returns the end of the work-RAM variables.
std::uint32_t LayOut(const CompileResult& result, std::vector<std::string>* lines) {
    std::uint32_t ram = result.options.VariableBase;
    std::uint32_t sram = result.options.SramAddress;
    // Index 0 is skipped, and the walk stops at the shorter of the two lists. Each address is the
    // running total before its own size is added: base 0xFF0100 and sizes 2 and 4 give 0xFF0100
    // and 0xFF0102, then return 0xFF0106.
    for (std::size_t i = 1; i < result.variableNames.size() && i < result.variableSizes.size(); ++i) {
        const std::string& name = result.variableNames[i];
        std::uint32_t& counter = LivesInSaveRam(name) ? sram : ram;
        if (lines != nullptr)
            lines->push_back(PadName(name) + "0x" + HexText(counter) + "  " + NumberText(result.variableSizes[i]) +
                             " Bytes");
        counter += static_cast<std::uint32_t>(result.variableSizes[i]);
    }
    return ram;
}

}  // namespace

std::vector<std::string> MemoryReportLines(const CompileResult& result) {
    std::vector<std::string> lines;
    lines.push_back(PadName("Variable Name") + "Address    Size");
    lines.push_back(PadName("HEAPSTART") + "0x" + HexText(result.heapStart) + "  " + " xxxx Bytes");
    LayOut(result, &lines);
    return lines;
}

MemoryTotals MemoryReportTotals(const CompileResult& result) {
    const std::int64_t ram = LayOut(result, nullptr);
    // With the walk ending at 0xFF0106, the first total is 262 bytes used from the start of work
    // RAM, and the second is 65274 bytes left before the end of the address space.
    return {ram - static_cast<std::int64_t>(kWorkRamStart), kAddressSpaceEnd - ram};
}

}  // namespace tarnwick
