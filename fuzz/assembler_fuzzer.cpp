// Fuzz target: the bundled assembler on the input as its main source. Every other file it asks
// for is missing (an include of "main.s" itself is the input again), so nothing touches the disk.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tarnwick/assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick::assembler;
    AssembleOptions options;
    options.sourcePath = "main.s";
    options.sources["main.s"].assign(reinterpret_cast<const char*>(data), size);
    options.readFile = [](const std::string&) { return std::optional<std::string>(); };
    options.initialOptions = "ow+";
    // The caps themselves are tested elsewhere; lower ones keep each input fast under the sanitizers.
    options.maxExpandedLines = 20000;
    options.maxExpandedBytes = 1 << 20;
    const AssembleResult result = Assemble(options);
    for (const Diagnostic& d : result.diagnostics) FormatDiagnostic(d);
    FormatSymbolMap(result);
    return 0;
}
