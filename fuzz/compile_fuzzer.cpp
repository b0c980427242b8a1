// Fuzz target: a whole compilation of the input as a program, check-only (the memory report's
// path) or, with TARNWICK_FUZZ_ASM defined, in asm mode with the label pre-pass.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pipeline/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    if (fuzz::Scratch().empty()) return 0;
    CompileRequest request;
    request.documentText.assign(reinterpret_cast<const char*>(data), size);
    request.fileName = (fuzz::Scratch() / "main.twk").string();
    request.uniqueFileName = true;
    request.workFolder = fuzz::Scratch();
#ifdef TARNWICK_FUZZ_ASM
    request.overrides.labelCheck = true;
#else
    request.checkOnly = true;
    request.overrides.labelCheck = false;
#endif
    fuzz::QuietHost host;
    GeneratedText text;
    const CompileResult result = CompileProgramCapturing(request, host, &text, CompileStop::BeforeAssembly);
    if (!result.compileFailed) MemoryReportTotals(result);
    return 0;
}
