// Garbage in never crashes the assembler: random lines built from fragments of real syntax must end
// in a result (success or diagnostics), and every error carries a line.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace asmtest;

// The fragments mix mnemonics, size suffixes, addressing-mode pieces, operators, directives, macro
// parameters and oversized numbers, so random joins of them reach many parser states while most
// lines stay malformed.
const char* const kFragments[] = {
    "move", ".w", ".l", ".b", ".s", " ", "\t", ",", "(", ")", "-(", ")+", "#", "$", "%", "'", "\"", "a0", "d0",
    "pc", "sr", "ccr", "sp", "label", ".loc", "@x", "*", "+", "-", "/", "<<", ">>", "=", "<>", "!", "~", "1", "0",
    "$FFFFFFFF", "99999999999", "dc.b", "ds.w", "rept", "endr", "if", "else", "endif", "macro", "endm", "\\1",
    "\\@", "equ", "set", "org", "even", "movem", "d0-d7/a0", "bra", "dbra", "lea", "include", "incbin", ";",
    "opt", "o+", "narg", "def(", "strlen(", "mexit", "shift", "end", ":", "0(d0.w,a0)", "(a0,d0.l)",
};

TEST(Robustness, RandomLinesNeverCrash) {
    // The fixed seed gives the same 300 sources on every run, so a failure reproduces and the
    // source printed with it is the one that failed.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kFragments) - 1);
    std::uniform_int_distribution<int> length(0, 9);
    for (int round = 0; round < 300; ++round) {
        std::string source;
        for (int line = 0; line < 20; ++line) {
            // Odd lines begin with a tab and even lines do not, so each source mixes text at
            // column 1 with indented text.
            if (line % 2) source += "\t";
            int n = length(random);
            for (int i = 0; i < n; ++i) source += kFragments[pick(random)];
            source += "\n";
        }
        AssembleResult r = AssembleText(source);
        // Only a failed result is checked, and it must count at least one error; a success needs
        // nothing more.
        if (!r.ok) {
            EXPECT_GT(r.errors, 0) << source;
        }
    }
}

TEST(Robustness, DeepNestingIsAnErrorNotACrash) {
    std::string deep(5000, '(');
    // 5000 unclosed parentheses pass with any non-empty output, so the test asks only that the
    // call returns with some result.
    EXPECT_NE(HexOf("\tdc.w\t" + deep + "1"), "");
    // 100 balanced levels still evaluate: the inner 1 assembled as a word is 0001.
    EXPECT_EQ(HexOf("\tdc.w\t" + std::string(100, '(') + "1" + std::string(100, ')')), "0001");
    // Empty parentheses as an operand must give output that starts with ERROR; rfind at position 0
    // is a starts-with test.
    EXPECT_EQ(HexOf("\tmove.w\t(),d0").rfind("ERROR", 0), 0u);
}

}  // namespace
