// Each peephole rule alone on small texts: the exact lines it gives, and the texts it must
// leave as they are (a label in between, a flag or register read afterwards, another size).
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "optimise/peephole.h"

namespace tarnwick::compile_test {
namespace {

// One peephole rule run alone on a short text. The same struct serves cases where the rule
// rewrites and cases where it must not fire; in the latter out simply equals in.
struct RuleCase {
    // Becomes the GoogleTest parameter name through CaseName. It may hold only letters, digits and
    // underscores, and must differ from every other name in the same instantiation, or the suite
    // fails to register.
    const char* name;
    // Passed unchanged to RunPeephole. Each instantiation below groups related rules, for instance
    // move-quick, clear-quick, add-sub-quick, load-address and double-instead-of-shift under
    // Quick.
    const char* rule;
    // Both lists go through Instructions() before use. They are therefore written with a space
    // between mnemonic and operands and no leading tab, unlike the tabbed lines the optimiser
    // reads.
    std::vector<std::string> in;   // short forms (Instruction())
    // Compared whole, so an extra, missing or reordered line fails the case. For a rewrite it
    // holds the result, for example move.l #3,d0 then add.w #4,d0 folding to move.l #7,d0, or 300
    // times 300 by mulu folding to move.l #90000,d0.
    std::vector<std::string> out;  // the same lines when the rule must not fire
    // Third argument of CodeText. The one case that sets it, kept_when_an_asm_line_follows,
    // expects word-load to keep clr.l d0 before move.w (__INTEGER_x),d0, since something after the
    // text may still read the upper word. Other Word cases keep the clear for a long read, divu, a
    // jsr or a branch to a __LABEL_ name. They drop it where only words are read or mulu
    // overwrites the whole register.
    bool registersLiveAtEnd = false;
};

// Runs one case and returns the lines in the same full form Instructions() gives, so
// GivesExactlyTheExpectedLines can compare them directly with Instructions(c.out).
std::vector<std::string> RunRule(const RuleCase& c) {
    // The braces pass an empty second argument. registersLiveAtEnd decides whether registers still
    // count as read once the text ends.
    optimise::CodeText code(Instructions(c.in), {}, c.registersLiveAtEnd);
    // Only the named rule runs, so a case shows that rule's effect alone. shift_and_subtract under
    // fold-constant starts from moveq #5,d0 and ends as move.l #19,d0, since 5 shifted left by 2
    // is 20 and 20 - 1 = 19. move-quick, which takes long constants in -128..127, is not applied
    // to turn it back into moveq.
    optimise::RunPeephole(code, c.rule);
    // In the Memory group a load, an operation and a store back to the same variable become one
    // line, e.g. add.w d2,(__INTEGER_s). Storing into another variable, an operand from memory, a
    // flag read afterwards, or an __INTEGER_EXT_ name each keep all three lines.
    return code.Texts();
}

// Parameterised over RuleCase. Each INSTANTIATE_TEST_SUITE_P below prefixes its own group name
// (Quick, Word, Fold, Compare, Memory, Array). The same case name can therefore appear in two
// groups, as not_across_a_label does in Word and Fold.
class OneRule : public ::testing::TestWithParam<RuleCase> {};

// Quick forms by range: move.l #127 and #-128 into a data register become moveq, while 128 and
// -129 stay. A word move and a move to memory also stay. add-sub-quick takes only 1 to 8, so #9
// and #0 keep add.w and sub.w.
TEST_P(OneRule, GivesExactlyTheExpectedLines) {
    // Fold arithmetic follows the operation's size: 65535 plus add.w #1 wraps the low word to 0,
    // and 1 minus sub.l #2 gives -1. A branch on flags, another register or a label in between
    // stops the fold.
    const RuleCase& c = GetParam();
    // In Compare the branch changes with its operands. cmp.w d1,d0 with shi, tst.b and beq becomes
    // bls, the opposite of hi; with scs and bne it keeps cs. When moveq #10,d0 and cmp.w d2,d0
    // become cmpi.w #10,d2, the operands swap, so bhi becomes bcs. The bmi case stays as written.
    EXPECT_EQ(RunRule(c), Instructions(c.out));
}

// Returns the case's own name, so a failure reads like
// Fold/OneRule.GivesExactlyTheExpectedLines/add_word.
std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

// --- quick forms ---------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Quick, OneRule,
    ::testing::Values(
        RuleCase{"moveq_small", "move-quick", {"move.l #-128,d0", "move.l #127,d3"}, {"moveq #-128,d0", "moveq #127,d3"}},
        RuleCase{"moveq_not_beyond_a_byte", "move-quick", {"move.l #128,d0", "move.l #-129,d0"},
                 {"move.l #128,d0", "move.l #-129,d0"}},
        RuleCase{"moveq_not_a_word_move", "move-quick", {"move.w #5,d0"}, {"move.w #5,d0"}},
        RuleCase{"moveq_not_to_memory", "move-quick", {"move.l #5,(__LONG_x)"}, {"move.l #5,(__LONG_x)"}},
        RuleCase{"clear_data_register", "clear-quick", {"clr.l d2"}, {"moveq #0,d2"}},
        RuleCase{"clear_memory_stays", "clear-quick", {"clr.l (__LONG_x)", "clr.w d0"}, {"clr.l (__LONG_x)", "clr.w d0"}},
        RuleCase{"addq_subq", "add-sub-quick", {"add.w #1,(__INTEGER_i)", "sub.l #8,d0", "add.l #4,a7"},
                 {"addq.w #1,(__INTEGER_i)", "subq.l #8,d0", "addq.l #4,a7"}},
        RuleCase{"addq_not_beyond_eight", "add-sub-quick", {"add.w #9,d0", "sub.w #0,d0", "add.w d1,d0"},
                 {"add.w #9,d0", "sub.w #0,d0", "add.w d1,d0"}},
        RuleCase{"lea_for_an_address", "load-address", {"move.l #__INTEGER_a,a0"}, {"lea __INTEGER_a,a0"}},
        RuleCase{"lea_not_for_a_number", "load-address", {"move.l #5,a0", "move.l #__INTEGER_a,d0"},
                 {"move.l #5,a0", "move.l #__INTEGER_a,d0"}},
        RuleCase{"double_instead_of_shift", "double-instead-of-shift", {"lsl.w #1,d0", "move.w d0,(__INTEGER_x)"},
                 {"add.w d0,d0", "move.w d0,(__INTEGER_x)"}},
        RuleCase{"shift_kept_when_flags_read", "double-instead-of-shift", {"lsl.w #1,d0", "bvs IF_JUMP_0"},
                 {"lsl.w #1,d0", "bvs IF_JUMP_0"}}),
    CaseName);

// --- words without clearing ----------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Word, OneRule,
    ::testing::Values(
        RuleCase{"word_arithmetic_and_store", "word-load",
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "add.w #1,d0", "move.w d0,(__INTEGER_y)"},
                 {"move.w (__INTEGER_x),d0", "add.w #1,d0", "move.w d0,(__INTEGER_y)"}},
        RuleCase{"after_moveq_zero", "word-load", {"moveq #0,d2", "move.w (__INTEGER_i),d2", "add.w d2,d2"},
                 {"move.w (__INTEGER_i),d2", "add.w d2,d2"}},
        RuleCase{"kept_for_a_long_read", "word-load", {"clr.l d0", "move.w (__INTEGER_x),d0", "move.l d0,(__LONG_n)"},
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "move.l d0,(__LONG_n)"}},
        RuleCase{"kept_for_divu", "word-load", {"clr.l d0", "move.w (__INTEGER_x),d0", "divu #3,d0"},
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "divu #3,d0"}},
        RuleCase{"kept_before_a_call", "word-load", {"clr.l d0", "move.w (__INTEGER_x),d0", "jsr print_number"},
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "jsr print_number"}},
        RuleCase{"kept_when_an_asm_line_follows", "word-load", {"clr.l d0", "move.w (__INTEGER_x),d0"},
                 {"clr.l d0", "move.w (__INTEGER_x),d0"}, true},
        RuleCase{"mulu_writes_the_whole_register", "word-load",
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "mulu #3,d0", "move.l d0,(__LONG_n)"},
                 {"move.w (__INTEGER_x),d0", "mulu #3,d0", "move.l d0,(__LONG_n)"}},
        RuleCase{"branch_to_a_user_label_keeps_it", "word-load",
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "bra __LABEL_there"},
                 {"clr.l d0", "move.w (__INTEGER_x),d0", "bra __LABEL_there"}},
        RuleCase{"not_across_a_label", "word-load", {"clr.l d0", "IF_JUMP_0:", "move.w (__INTEGER_x),d0"},
                 {"clr.l d0", "IF_JUMP_0:", "move.w (__INTEGER_x),d0"}}),
    CaseName);

// --- constant folding ----------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Fold, OneRule,
    ::testing::Values(
        RuleCase{"add_word", "fold-constant", {"move.l #3,d0", "add.w #4,d0", "move.w d0,(__INTEGER_x)"},
                 {"move.l #7,d0", "move.w d0,(__INTEGER_x)"}},
        RuleCase{"word_wraps_in_the_low_word", "fold-constant", {"move.l #65535,d0", "add.w #1,d0"},
                 {"move.l #0,d0"}},
        RuleCase{"long_multiply_by_mulu", "fold-constant", {"move.l #300,d0", "mulu #300,d0"}, {"move.l #90000,d0"}},
        RuleCase{"shift_and_subtract", "fold-constant", {"moveq #5,d0", "lsl.w #2,d0", "sub.w #1,d0"}, {"move.l #19,d0"}},
        RuleCase{"long_subtract_below_zero", "fold-constant", {"move.l #1,d0", "sub.l #2,d0"}, {"move.l #-1,d0"}},
        RuleCase{"not_when_flags_are_read", "fold-constant", {"move.l #3,d0", "add.w #4,d0", "bcs IF_JUMP_0"},
                 {"move.l #3,d0", "add.w #4,d0", "bcs IF_JUMP_0"}},
        RuleCase{"not_another_register", "fold-constant", {"move.l #3,d0", "add.w #4,d1"}, {"move.l #3,d0", "add.w #4,d1"}},
        RuleCase{"not_across_a_label", "fold-constant", {"move.l #3,d0", "__FOR_JUMP_0", "add.w #4,d0"},
                 {"move.l #3,d0", "__FOR_JUMP_0", "add.w #4,d0"}}),
    CaseName);

// --- comparisons ---------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Compare, OneRule,
    ::testing::Values(
        RuleCase{"truth_value_false_branch", "truth-branch", {"cmp.w d1,d0", "shi d0", "tst.b d0", "beq IF_JUMP_3"},
                 {"cmp.w d1,d0", "bls IF_JUMP_3"}},
        RuleCase{"truth_value_true_branch", "truth-branch", {"cmp.w d1,d0", "scs d0", "tst.b d0", "bne __WHILE_JUMP_0"},
                 {"cmp.w d1,d0", "bcs __WHILE_JUMP_0"}},
        RuleCase{"truth_kept_for_a_later_read", "truth-branch",
                 {"shi d0", "tst.b d0", "beq IF_JUMP_3", "move.w d0,(__INTEGER_x)"},
                 {"shi d0", "tst.b d0", "beq IF_JUMP_3", "move.w d0,(__INTEGER_x)"}},
        RuleCase{"truth_kept_for_a_user_label", "truth-branch", {"shi d0", "tst.b d0", "beq __LABEL_x"},
                 {"shi d0", "tst.b d0", "beq __LABEL_x"}},
        RuleCase{"truth_kept_for_another_test", "truth-branch", {"shi d0", "tst.l d0", "beq IF_JUMP_3"},
                 {"shi d0", "tst.l d0", "beq IF_JUMP_3"}},
        RuleCase{"constant_against_memory", "constant-compare",
                 {"move.l #10,d0", "cmp.w (__INTEGER_i),d0", "beq __FOR_JUMP2_0", "moveq #1,d0"},
                 {"cmpi.w #10,(__INTEGER_i)", "beq __FOR_JUMP2_0", "moveq #1,d0"}},
        RuleCase{"constant_compare_swaps_the_condition", "constant-compare",
                 {"moveq #10,d0", "cmp.w d2,d0", "bhi IF_JUMP_0"}, {"cmpi.w #10,d2", "bcs IF_JUMP_0"}},
        RuleCase{"constant_kept_when_read_after", "constant-compare",
                 {"moveq #10,d0", "cmp.w (__INTEGER_i),d0", "beq __FOR_JUMP2_0", "add.w d0,(__INTEGER_i)"},
                 {"moveq #10,d0", "cmp.w (__INTEGER_i),d0", "beq __FOR_JUMP2_0", "add.w d0,(__INTEGER_i)"}},
        RuleCase{"constant_kept_for_a_sign_test", "constant-compare", {"moveq #10,d0", "cmp.w d2,d0", "bmi IF_JUMP_0"},
                 {"moveq #10,d0", "cmp.w d2,d0", "bmi IF_JUMP_0"}},
        RuleCase{"right_constant", "right-constant-compare",
                 {"move.l d0,d1", "move.l #128,d0", "cmp.w d1,d0", "bls IF_JUMP_0"}, {"cmpi.w #128,d0", "bcc IF_JUMP_0"}},
        RuleCase{"right_constant_kept_for_d1", "right-constant-compare",
                 {"move.l d0,d1", "move.l #128,d0", "cmp.w d1,d0", "bls IF_JUMP_0", "move.w d1,(__INTEGER_x)"},
                 {"move.l d0,d1", "move.l #128,d0", "cmp.w d1,d0", "bls IF_JUMP_0", "move.w d1,(__INTEGER_x)"}},
        RuleCase{"memory_compare", "memory-compare", {"move.w (__INTEGER_x),d0", "cmpi.w #128,d0", "bcc IF_JUMP_0"},
                 {"cmpi.w #128,(__INTEGER_x)", "bcc IF_JUMP_0"}},
        RuleCase{"memory_compare_needs_the_same_size", "memory-compare",
                 {"move.w (__INTEGER_x),d0", "cmpi.l #128,d0", "bcc IF_JUMP_0"},
                 {"move.w (__INTEGER_x),d0", "cmpi.l #128,d0", "bcc IF_JUMP_0"}},
        RuleCase{"memory_compare_not_of_a_port", "memory-compare", {"move.w ($C00004),d0", "cmpi.w #8,d0", "bcc IF_JUMP_0"},
                 {"move.w ($C00004),d0", "cmpi.w #8,d0", "bcc IF_JUMP_0"}}),
    CaseName);

// --- memory --------------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Memory, OneRule,
    ::testing::Values(
        RuleCase{"add_to_memory", "operate-on-memory",
                 {"move.w (__INTEGER_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_s)"}, {"add.w d2,(__INTEGER_s)"}},
        RuleCase{"add_immediate_to_memory", "operate-on-memory",
                 {"move.l (__LONG_n),d0", "sub.l #300,d0", "move.l d0,(__LONG_n)"}, {"sub.l #300,(__LONG_n)"}},
        RuleCase{"not_into_another_variable", "operate-on-memory",
                 {"move.w (__INTEGER_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_t)"},
                 {"move.w (__INTEGER_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_t)"}},
        RuleCase{"not_from_memory", "operate-on-memory",
                 {"move.w (__INTEGER_s),d0", "add.w (__INTEGER_t),d0", "move.w d0,(__INTEGER_s)"},
                 {"move.w (__INTEGER_s),d0", "add.w (__INTEGER_t),d0", "move.w d0,(__INTEGER_s)"}},
        RuleCase{"not_when_the_flags_are_read", "operate-on-memory",
                 {"move.w (__INTEGER_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_s)", "bcs IF_JUMP_0"},
                 {"move.w (__INTEGER_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_s)", "bcs IF_JUMP_0"}},
        RuleCase{"not_for_save_ram", "operate-on-memory",
                 {"move.w (__INTEGER_EXT_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_EXT_s)"},
                 {"move.w (__INTEGER_EXT_s),d0", "add.w d2,d0", "move.w d0,(__INTEGER_EXT_s)"}},
        RuleCase{"constant_step", "constant-operand", {"moveq #1,d0", "add.w d0,(__INTEGER_i)", "bra __FOR_JUMP_0"},
                 {"add.w #1,(__INTEGER_i)", "bra __FOR_JUMP_0"}},
        RuleCase{"constant_step_word_of_a_long_constant", "constant-operand", {"move.l #-1,d0", "add.w d0,(__INTEGER_i)"},
                 {"add.w #-1,(__INTEGER_i)"}},
        RuleCase{"constant_kept_for_a_later_read", "constant-operand",
                 {"moveq #1,d0", "add.w d0,(__INTEGER_i)", "move.w d0,(__INTEGER_j)"},
                 {"moveq #1,d0", "add.w d0,(__INTEGER_i)", "move.w d0,(__INTEGER_j)"}},
        RuleCase{"store_a_constant", "store-through", {"move.l #300,d0", "move.w d0,(__INTEGER_x)"},
                 {"move.w #300,(__INTEGER_x)"}},
        RuleCase{"store_a_variable", "store-through", {"move.w (__INTEGER_x),d0", "move.w d0,(__INTEGER_y)"},
                 {"move.w (__INTEGER_x),(__INTEGER_y)"}},
        RuleCase{"push_a_constant", "store-through", {"move.l #-2,d0", "move.w d0,-(a7)"}, {"move.w #-2,-(a7)"}},
        RuleCase{"store_not_of_another_size", "store-through", {"move.l (__LONG_n),d0", "move.w d0,(__INTEGER_x)"},
                 {"move.l (__LONG_n),d0", "move.w d0,(__INTEGER_x)"}},
        RuleCase{"store_not_to_a_port", "store-through", {"moveq #0,d0", "move.w d0,($C00000)"},
                 {"moveq #0,d0", "move.w d0,($C00000)"}},
        RuleCase{"store_not_through_an_index", "store-through", {"moveq #0,d0", "move.w d0,0(d0.w,a0)"},
                 {"moveq #0,d0", "move.w d0,0(d0.w,a0)"}},
        RuleCase{"store_kept_before_a_call", "store-through", {"moveq #5,d0", "move.w d0,(__INTEGER_x)", "jsr routine"},
                 {"moveq #5,d0", "move.w d0,(__INTEGER_x)", "jsr routine"}},
        RuleCase{"dead_load_overwritten", "dead-load", {"moveq #5,d0", "moveq #6,d0", "move.w d0,(__INTEGER_x)"},
                 {"moveq #6,d0", "move.w d0,(__INTEGER_x)"}},
        RuleCase{"dead_load_of_a_port_stays", "dead-load", {"move.w ($C00004),d0", "moveq #6,d0"},
                 {"move.w ($C00004),d0"}}),
    CaseName);

// --- array elements ------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Array, OneRule,
    ::testing::Values(
        RuleCase{"integer_element_read", "array-read",
                 {"movem.l d0/d1/d4,-(a7)", "clr.l d0", "move.w (__INTEGER_i),d0", "lsl.w #1,d0",
                  "move.l #__INTEGER_a,a0", "clr.l d2", "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"},
                 {"clr.l d2", "move.w (__INTEGER_i),d2", "add.w d2,d2", "lea __INTEGER_a,a0", "move.w 0(d2.w,a0),d2"}},
        RuleCase{"long_element_read_long_index", "array-read",
                 {"movem.l d0/d1/d4,-(a7)", "move.l (__LONG_i),d0", "lsl.w #2,d0", "move.l #__LONG_a,a0",
                  "move.l 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"},
                 {"move.l (__LONG_i),d2", "add.w d2,d2", "add.w d2,d2", "lea __LONG_a,a0", "move.l 0(d2.w,a0),d2"}},
        RuleCase{"integer_element_needs_a_zero_upper_word", "array-read",
                 {"movem.l d0/d1/d4,-(a7)", "move.l (__LONG_i),d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0",
                  "clr.l d2", "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"},
                 {"movem.l d0/d1/d4,-(a7)", "move.l (__LONG_i),d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0",
                  "clr.l d2", "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"}},
        RuleCase{"index_using_another_register_stays", "array-read",
                 {"movem.l d0/d1/d4,-(a7)", "clr.l d0", "move.w (__INTEGER_i),d0", "add.w d2,d0", "lsl.w #1,d0",
                  "move.l #__INTEGER_a,a0", "clr.l d2", "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"},
                 {"movem.l d0/d1/d4,-(a7)", "clr.l d0", "move.w (__INTEGER_i),d0", "add.w d2,d0", "lsl.w #1,d0",
                  "move.l #__INTEGER_a,a0", "clr.l d2", "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"}},
        RuleCase{"index_with_a_call_stays", "array-read",
                 {"movem.l d0/d1/d4,-(a7)", "jsr random", "lsl.w #1,d0", "move.l #__INTEGER_a,a0", "clr.l d2",
                  "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"},
                 {"movem.l d0/d1/d4,-(a7)", "jsr random", "lsl.w #1,d0", "move.l #__INTEGER_a,a0", "clr.l d2",
                  "move.w 0(d0.w,a0),d2", "movem.l (a7)+,d0/d1/d4"}},
        RuleCase{"integer_element_write", "array-write",
                 {"move.w d0,-(a7)", "clr.l d0", "move.w (__INTEGER_i),d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0",
                  "move.w (a7)+,0(d0.w,a0)"},
                 {"clr.l d1", "move.w (__INTEGER_i),d1", "add.w d1,d1", "lea __INTEGER_a,a0", "move.w d0,0(d1.w,a0)"}},
        RuleCase{"long_element_add", "array-write",
                 {"move.l d0,-(a7)", "move.l #3,d0", "lsl.w #2,d0", "move.l #__LONG_a,a0", "move.l (a7)+,d1",
                  "add.l d1,0(d0.w,a0)"},
                 {"move.l #3,d1", "add.w d1,d1", "add.w d1,d1", "lea __LONG_a,a0", "add.l d0,0(d1.w,a0)"}},
        RuleCase{"element_write_kept_when_d0_is_read_after", "array-write",
                 {"move.w d0,-(a7)", "moveq #3,d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0", "move.w (a7)+,0(d0.w,a0)",
                  "move.w d0,(__INTEGER_x)"},
                 {"move.w d0,-(a7)", "moveq #3,d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0", "move.w (a7)+,0(d0.w,a0)",
                  "move.w d0,(__INTEGER_x)"}},
        RuleCase{"element_write_of_another_size_stays", "array-write",
                 {"move.w d0,-(a7)", "moveq #3,d0", "lsl.w #2,d0", "move.l #__LONG_a,a0", "move.l (a7)+,0(d0.w,a0)"},
                 {"move.w d0,-(a7)", "moveq #3,d0", "lsl.w #2,d0", "move.l #__LONG_a,a0", "move.l (a7)+,0(d0.w,a0)"}}),
    CaseName);

// All rules together on a text no rule may touch: labels, directives and user-looking lines.
TEST(PeepholeRules, LeaveTextTheyDoNotKnow) {
    // Written in the optimiser's own tabbed form, since they skip Instructions(). They are a user
    // label, a dc.b string, EVEN, an include, a load from an absolute address without parentheses,
    // and rts.
    const std::vector<std::string> lines = {"__LABEL_x:", "\tdc.b\t'hi',0", "\tEVEN", "\tinclude\tfile.s",
                                            "\tmove.w\t$C00004,d0", "\trts"};
    // OptimiseLines applies every rule together, unlike RunRule; the expected result is the input
    // unchanged, line for line.
    EXPECT_EQ(OptimiseLines(lines), lines);
}

}  // namespace
}  // namespace tarnwick::compile_test
