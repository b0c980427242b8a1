// An assignment's target typed with blanks: "a(i + 1) = 5", "a (i) = 5", "x += 1". The
// statement word ends at the first blank, so these would be read as a statement "a(i" or "x";
// the normaliser reads them as their blank-free forms instead.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

struct SpacedTarget {
    std::string name;             // the variable name with its type suffix, before any "("
    bool blankAfterName = false;  // "a (i) = 5", "x += 1": a statement keyword would read on
    std::size_t end = 0;          // just past the target's text (its name or its ")")
    std::size_t equals = 0;       // the "=" of "=", "+=" or "-="
    char operation = 0;           // '+' or '-' for a compound assignment, 0 for a plain one
};

// The target that starts at `start`, when a blank stands inside it (before or inside its
// parentheses) or before the operator of a compound assignment. Nothing when the statement is
// no assignment to a name, or when the statement word already reads it (no blank, or only
// blanks before a plain "="): those lines are read as they always were.
std::optional<SpacedTarget> FindSpacedTarget(std::string_view text, std::size_t start);

}  // namespace tarnwick
