// The peephole optimiser: the rule table and the loop that applies it to one BASIC line's
// generated text. A rule looks at the lines from one position on and, when its pattern holds
// and the scans of data_flow.h allow it, replaces them by cheaper lines with the same effect on
// memory and on every register and flag that is read afterwards.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/compile_state.h"
#include "optimise/asm_line.h"
#include "optimise/data_flow.h"

namespace tarnwick::optimise {

// The text being optimised: each line parsed, as written, and the BASIC line it came from.
class CodeText {
public:
    CodeText(std::vector<std::string> texts, std::vector<SourcePosition> from, bool registersLiveAtEnd);

    std::size_t size() const { return lines_.size(); }
    const AsmLine& operator[](std::size_t i) const { return lines_[i]; }
    const std::vector<std::string>& Texts() const { return texts_; }
    const std::vector<SourcePosition>& Sources() const { return from_; }
    CodeView View() const { return {lines_, registersLiveAtEnd_}; }

    // Lines [at, at + count) become `replacement`, each attributed to line at's source.
    void Replace(std::size_t at, std::size_t count, const std::vector<std::string>& replacement);

private:
    std::vector<AsmLine> lines_;
    std::vector<std::string> texts_;
    std::vector<SourcePosition> from_;
    bool registersLiveAtEnd_;
};

// A rule: true when it changed the text at `at`.
using RuleFunction = bool (*)(CodeText& code, std::size_t at);

struct PeepholeRule {
    std::string_view name;
    RuleFunction apply;
};

// The rules, most valuable first (the families live in rules_*.cpp).
extern const std::array<PeepholeRule, 17> kPeepholeRules;

// Applies the rules until none changes anything (or `only`, when given, alone).
void RunPeephole(CodeText& code, std::string_view only = {});

}  // namespace tarnwick::optimise
