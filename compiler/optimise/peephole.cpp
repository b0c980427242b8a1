// The rule table and the loop that applies it.
#include "optimise/peephole.h"

#include "optimise/rules.h"

namespace tarnwick::optimise {

CodeText::CodeText(std::vector<std::string> texts, std::vector<SourcePosition> from, bool registersLiveAtEnd)
    : texts_(std::move(texts)), from_(std::move(from)), registersLiveAtEnd_(registersLiveAtEnd) {
    // Keeps from_ the same length as texts_, padding with default positions or dropping extras, so
    // the three vectors stay parallel and from_[at] in Replace lines up with its line.
    from_.resize(texts_.size());
    // Each line is parsed once here; Replace parses only the replacement lines.
    for (const std::string& text : texts_) lines_.push_back(ParseLine(text));
}

void CodeText::Replace(std::size_t at, std::size_t count, const std::vector<std::string>& replacement) {
    // Taken before the erase removes it; at must be below size(). Every replacement line gets this
    // one source, so replacing 3 lines by 1 keeps line at's position.
    const SourcePosition source = from_[at];
    const auto first = static_cast<std::ptrdiff_t>(at);
    const auto last = static_cast<std::ptrdiff_t>(at + count);
    lines_.erase(lines_.begin() + first, lines_.begin() + last);
    texts_.erase(texts_.begin() + first, texts_.begin() + last);
    from_.erase(from_.begin() + first, from_.begin() + last);
    std::vector<AsmLine> parsed;
    for (const std::string& text : replacement) parsed.push_back(ParseLine(text));
    lines_.insert(lines_.begin() + first, parsed.begin(), parsed.end());
    texts_.insert(texts_.begin() + first, replacement.begin(), replacement.end());
    from_.insert(from_.begin() + first, replacement.size(), source);
}

// Table order is the order the rules are tried at each position, so an earlier rule changes a spot
// before a later one sees it.
const std::array<PeepholeRule, 17> kPeepholeRules{{
    {"array-read", ArrayReadWithoutSave},
    {"array-write", ArrayWriteWithoutSave},
    {"fold-constant", FoldConstant},
    {"truth-branch", TruthValueBranch},
    {"constant-compare", ConstantCompare},
    {"right-constant-compare", RightConstantCompare},
    {"memory-compare", MemoryCompare},
    {"word-load", WordLoadWithoutClear},
    {"operate-on-memory", OperateOnMemory},
    {"constant-operand", ConstantOperand},
    {"store-through", StoreThrough},
    {"dead-load", DeadLoad},
    {"move-quick", MoveQuick},
    {"clear-quick", ClearQuick},
    {"add-sub-quick", AddSubQuick},
    {"load-address", LoadAddress},
    {"double-instead-of-shift", DoubleInsteadOfShift},
}};

void RunPeephole(CodeText& code, std::string_view only) {
    // Every rule makes the text shorter or cheaper, so the loop ends; the bound is a guard.
    constexpr int kMaxPasses = 64;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        for (std::size_t at = 0; at < code.size(); ++at) {
            for (const PeepholeRule& rule : kPeepholeRules) {
                // With `only` set, every other rule is skipped, so one rule can run alone.
                if (!only.empty() && rule.name != only) continue;
                if (rule.apply(code, at)) changed = true;
                // A rule may shorten the text so `at` is past the end; stopping here keeps the
                // remaining rules from reading beyond it.
                if (at >= code.size()) break;
            }
        }
        // A pass with no change ends the run; otherwise the loop stops after kMaxPasses passes
        // without reporting it.
        if (!changed) return;
    }
}

}  // namespace tarnwick::optimise
