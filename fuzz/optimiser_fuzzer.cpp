// Fuzz target of the optimiser: the input compiled as a program optimised and literal (to the
// generated files, then through the bundled assembler in-process). Neither compilation may crash;
// when the literal text compiles and assembles, the optimised one must compile and assemble too.
// A violation aborts with the assembler's first message, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "pipeline/assemble.h"
#include "pipeline/driver.h"
#include "tarnwick/assembler.h"
#include "tarnwick/targets.h"

namespace {

using namespace tarnwick;

struct OneWay {
    CompileResult result;
    GeneratedText text;
};

OneWay CompileOneWay(const std::string& program, bool optimize) {
    CompileRequest request;
    request.documentText = program;
    request.fileName = (fuzz::Scratch() / "main.twk").string();
    request.uniqueFileName = true;
    request.workFolder = fuzz::Scratch();
    request.optimize = optimize;
    request.overrides.optimize = optimize;  // whatever a settings file in reach says
    fuzz::QuietHost host;
    OneWay compiled;
    compiled.result = CompileProgramCapturing(request, host, &compiled.text, CompileStop::BeforeAssembly);
    return compiled;
}

// Assembles the files the last compilation left in the scratch folder; "" when they assemble,
// otherwise the first error.
std::string AssembleScratch(const CompileResult& compiled) {
    assembler::AssembleOptions options;
    options.sourcePath = kAssemblerSource;
    options.baseFolder = fuzz::Scratch().string();
    options.defines.push_back({std::string(RowOf(compiled.options.OutputTarget).symbol), 1});
    options.maxDepth = kAssemblerDepth;
    const assembler::AssembleResult result = assembler::Assemble(options);
    if (result.ok) return "";
    for (const assembler::Diagnostic& diagnostic : result.diagnostics)
        if (diagnostic.severity == assembler::Severity::Error) return assembler::FormatDiagnostic(diagnostic);
    return "the assembler failed without a message";
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "optimiser finding: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (fuzz::Scratch().empty()) return 0;
    const std::string program(reinterpret_cast<const char*>(data), size);
    const OneWay literal = CompileOneWay(program, false);
    if (literal.result.compileFailed) {
        CompileOneWay(program, true);
        return 0;
    }
    const bool literalAssembles = AssembleScratch(literal.result).empty();
    const OneWay optimised = CompileOneWay(program, true);
    if (optimised.result.compileFailed)
        Finding("the optimised compilation failed where the literal one did not: " + optimised.result.firstError.message);
    if (!literalAssembles || optimised.text.code == literal.text.code) return 0;
    const std::string refused = AssembleScratch(optimised.result);
    if (!refused.empty()) Finding("the assembler refuses the optimised text:\n" + refused);
    return 0;
}
