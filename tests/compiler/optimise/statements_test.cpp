// Whole BASIC lines compiled with the optimiser on: the exact code of the kernels games run
// (array loops, conditions, FOR/NEXT, updates of a variable) and the lines it must leave alone.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

// Instructions() with the loop labels a FOR or WHILE line places without a colon kept as labels.
std::vector<std::string> Code(const std::vector<std::string>& shortForms) {
    std::vector<std::string> lines = Instructions(shortForms);
    for (std::string& line : lines)
        if (line.starts_with("\t__FOR_JUMP_") || line.starts_with("\t__WHILE_JUMP_")) line.erase(0, 1);
    return lines;
}

void Optimised(CompileState& state) {
    AddVariable(state, "__INTEGER_a", 2000);
    AddVariable(state, "__LONG_b", 400);
    state.Optimize = true;
    NoteRegisterStatements(state);
}

TEST(OptimisedStatements, ExactCode) {
    ExpectCases(
        {
            {"array_sum_loop",
             {"\tFOR i = 0 TO 999", "\ts = s + a(i)", "\tNEXT i"},
             Code({"move.w #0,(__INTEGER_i)", "move.w (__INTEGER_i),d7", "move.w (__INTEGER_s),d6",
                   "lea __INTEGER_a,a0", "__FOR_JUMP_0", "move.w d7,d2", "add.w d2,d2", "move.w 0(d2.w,a0),d2",
                   "add.w d2,d6", "__FOR_JUMP3_0:", "addq.w #1,d7", "cmpi.w #1000,d7", "bne __FOR_JUMP_0",
                   "subq.w #1,d7", "__FOR_JUMP2_0:", "move.w d7,(__INTEGER_i)", "move.w d6,(__INTEGER_s)"})},
            {"or_chain_branches_early",
             {"\tIF x < 128 [OR] x > 432 THEN", "\tv = 0 - v", "\tEND IF"},
             Code({"cmpi.w #128,(__INTEGER_x)", "bcs __COND_END_0", "cmpi.w #432,(__INTEGER_x)",
                           "bls IF_JUMP_0", "__COND_END_0:", "moveq #0,d0", "sub.w (__INTEGER_v),d0",
                           "move.w d0,(__INTEGER_v)", "IF_JUMP_0:"})},
            {"and_or_chain_left_to_right",
             {"\tIF x = 1 [AND] y = 2 [OR] z = 3 THEN", "\tEND IF"},
             Code({"cmpi.w #1,(__INTEGER_x)", "bne __COND_0_2", "cmpi.w #2,(__INTEGER_y)",
                           "beq __COND_END_0", "__COND_0_2:", "cmpi.w #3,(__INTEGER_z)", "bne IF_JUMP_0",
                           "__COND_END_0:", "IF_JUMP_0:"})},
            {"variables_and_named_constants",
             {"\tCONST #LIMIT = 300", "\tIF x <= y [AND] #LIMIT > z THEN", "\tEND IF"},
             Code({"move.w (__INTEGER_x),d0", "cmp.w (__INTEGER_y),d0", "bhi IF_JUMP_0",
                           "cmpi.w #300,(__INTEGER_z)", "bcc IF_JUMP_0", "IF_JUMP_0:"})},
            {"elseif_compares_too",
             {"\tIF x = 1 THEN", "\tELSEIF x <> 2 THEN", "\tEND IF"},
             Code({"cmpi.w #1,(__INTEGER_x)", "bne IF_JUMP_0", "bra IF_SKIP_0", "IF_JUMP_0:",
                           "cmpi.w #2,(__INTEGER_x)", "beq IF_JUMP_1", "IF_JUMP_1:", "IF_SKIP_0:"})},
            {"while_with_arithmetic_sides",
             {"\tWHILE x + 1 < y * 2", "\tWEND"},
             Code({"__WHILE_JUMP_0", "__WHILE_JUMP3_0:", "move.w (__INTEGER_x),d0", "addq.w #1,d0",
                           "move.w d0,d1", "move.w (__INTEGER_y),d0", "mulu #2,d0", "cmp.w d1,d0",
                           "bhi __WHILE_JUMP_0", "__WHILE_JUMP2_0:"})},
            {"long_chain",
             {"\tIF n& > 100000 THEN", "\tEND IF"},
             Code({"cmpi.l #100000,(__LONG_n)", "bls IF_JUMP_0", "IF_JUMP_0:"})},
            {"array_element_write_and_update",
             {"\ta(i+1) = x", "\tb&(3) = n&", "\tx = x - 1", "\ty = 7"},
             Code({"move.w (__INTEGER_x),d0", "move.w (__INTEGER_i),d1", "addq.w #1,d1", "add.w d1,d1",
                           "lea __INTEGER_a,a0", "move.w d0,0(d1.w,a0)", "move.l (__LONG_n),d0", "moveq #3,d1",
                           "add.w d1,d1", "add.w d1,d1", "lea __LONG_b,a0", "move.l d0,0(d1.w,a0)",
                           "subq.w #1,(__INTEGER_x)", "move.w #7,(__INTEGER_y)"})},
            {"folded_constants",
             {"\tx = 256 * 32", "\tn& = 70000 + 5"},
             Code({"move.w #8192,(__INTEGER_x)", "move.l #70005,(__LONG_n)"})},
        },
        Optimised);
}

// Lines the optimiser must leave as they are, or only shorten in their test: a condition
// with a function keeps every operand (the function has an effect); a call keeps its argument
// registers; an ASM line is never touched.
TEST(OptimisedStatements, WhatStaysLiteral) {
    ExpectCases(
        {
            {"condition_with_a_function_computes_everything",
             {"\tIF x > 3 [OR] RND(5) = 2 THEN", "\tEND IF"},
             Code({"moveq #0,d0", "move.w (__INTEGER_x),d0", "move.l d0,d1", "moveq #3,d0",
                   "movem.l d0/d1/d4,-(a7)", "move.l d2,-(a7)", "moveq #5,d0", "move.l (a7)+,d2", "jsr GenRandom",
                   "move.w d0,d2", "movem.l (a7)+,d0/d1/d4", "cmp.w d1,d0", "scs d0", "move.l d0,d4", "moveq #0,d0",
                   "move.w d2,d0", "move.l d0,d1", "moveq #2,d0", "cmp.w d1,d0", "seq d0", "or.w d4,d0", "tst.b d0",
                   "beq IF_JUMP_0", "IF_JUMP_0:"})},
            {"asm_line_untouched",
             {"\tASM \"move.l #1,d0\"", "\tASM \"clr.l d0\""},
             {"\tmove.l #1,d0", "\tclr.l d0"}},
        },
        Optimised);
}

// The line before an ASM line keeps what it leaves in the registers: assembly may read them.
TEST(OptimisedStatements, TheLineBeforeAssemblyKeepsItsRegisters) {
    auto fixture = std::make_unique<CaptureFixture>();
    fixture->state.Optimize = true;
    NoteRegisterStatements(fixture->state);
    fixture->state.source.SourceLines = {"\tx = 5", "\tASM \"move.w d0,d7\"", ""};
    fixture->state.source.SourceLineCount = 2;
    fixture->Compile({"\tx = 5"});
    EXPECT_EQ(fixture->Code(), Code({"moveq #5,d0", "move.w d0,(__INTEGER_x)"}));
}

}  // namespace
}  // namespace tarnwick::compile_test
