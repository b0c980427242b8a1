// Fuzz target: the line normaliser, then the expression compiler on the line and on every token
// the normaliser produced, for each requested type.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "expression/expression.h"
#include "fuzz_support.h"
#include "core/compile_state.h"
#include "pipeline/driver.h"
#include "pipeline/normalise.h"
#include "core/symbols.h"

namespace {

// Compiles one expression in a fresh state with its own quiet host, so an error in one call never
// carries over into the next; the string-file output is captured into a local string.
void CompileWith(const std::string& expression, tarnwick::Requested requested) {
    using namespace tarnwick;
    fuzz::QuietHost host;
    auto state = std::make_unique<CompileState>();
    state->Host = &host;
    std::string strings;
    state->output.StringFile.capture = &strings;
    CompileExpression(*state, expression, requested);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    const std::string line(reinterpret_cast<const char*>(data), size);
    fuzz::QuietHost host;
    auto state = std::make_unique<CompileState>();
    state->Host = &host;
    // The returned index of the last token bounds the loop below, which is also kept inside
    // kTokenSlots.
    const int last = NormaliseLine(*state, line);
    for (const Requested requested : {Requested::Any, Requested::Integer, Requested::Long, Requested::String,
                                      Requested::OnlyInteger, Requested::OnlyLong, Requested::OnlyString}) {
        CompileWith(line, requested);
        // Tokens come from the normalising state, and this loop stops early once that state has
        // failed.
        for (int i = 0; i <= last && i < kTokenSlots && !state->CompileFailed; ++i) CompileWith(state->line.Tokens[i].text, requested);
    }
    return 0;
}
