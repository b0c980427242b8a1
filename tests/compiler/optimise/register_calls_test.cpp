// The statements games call per sprite and per cell, compiled with the optimiser on: their
// arguments go straight into the registers of the runtime's fast paths, through the stack when
// a later argument's code may change the register, and literal when the program keeps values in
// registers between its lines.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "optimise/register_arguments.h"

namespace tarnwick::compile_test {
namespace {

// Handed to both ExpectCases calls below as the per-case setup, so every case in them compiles
// with the array declared, the optimiser on and the register statements noted.
void Optimised(CompileState& state) {
    // The array_element_after_a_held_register case reads a(i) and expects lea __INTEGER_a,a0, so
    // __INTEGER_a has to be declared before that line compiles.
    AddVariable(state, "__INTEGER_a", 2000);
    state.Optimize = true;
    // Here the source holds no REGMOVE line, so the fast paths stay on. The third check of
    // WhatStaysLiteral makes the same call over source that does hold one, and MOVESPRITE then
    // falls back to its literal routine.
    NoteRegisterStatements(state);
}

TEST(RegisterCalls, StatementsLoadTheirRegisters) {
    // Fast-path arguments go to d1, d2, then d0 for three arguments; DRAWTILES takes d1 to d5 with
    // the map address in a0. A constant's form depends on its range: 79 fits moveq's -128..127,
    // while 1023 and 300 need move.w. 70000 keeps its low word, 70000 - 65536 = 4464. In the RND
    // case GenRandom may change any register, so t and x go to the stack as words. They come back
    // last-first, into d2 and then d1.
    ExpectCases(
        {
            {"movesprite_variables", {"\tMOVESPRITE s, x, y"},
             Instructions({"move.w (__INTEGER_s),d1", "move.w (__INTEGER_x),d2", "move.w (__INTEGER_y),d0",
                           "jsr movesprite_fast"})},
            {"movesprite_constants", {"\tMOVESPRITE 79, 1023, 300"},
             Instructions({"moveq #79,d1", "move.w #1023,d2", "move.w #300,d0", "jsr movesprite_fast"})},
            {"negative_and_long_constants", {"\tSHIFTSPRITE 0, -1, 70000"},
             Instructions({"moveq #0,d1", "moveq #-1,d2", "move.w #4464,d0", "jsr shiftsprite_fast"})},
            {"long_variable_whole", {"\tPROPSPRITE s, t&, p"},
             Instructions({"move.w (__INTEGER_s),d1", "move.l (__LONG_t),d2", "move.w (__INTEGER_p),d0",
                           "jsr propsprite_fast"})},
            {"arithmetic_argument_renamed", {"\tDRAWTILE t + 256, x - 1, y"},
             Instructions({"move.w (__INTEGER_t),d1", "add.w #256,d1", "move.w (__INTEGER_x),d2", "subq.w #1,d2",
                           "move.w (__INTEGER_y),d0", "jsr drawtile_fast"})},
            {"array_element_after_a_held_register", {"\tMOVESPRITE s, a(i), y"},
             Instructions({"move.w (__INTEGER_s),d1", "moveq #0,d2", "move.w (__INTEGER_i),d2", "add.w d2,d2",
                           "lea __INTEGER_a,a0", "move.w 0(d2.w,a0),d2", "move.w (__INTEGER_y),d0",
                           "jsr movesprite_fast"})},
            {"a_call_later_keeps_earlier_values_on_the_stack", {"\tDRAWTILE t, x, RND(5)"},
             Instructions({"move.w (__INTEGER_t),d0", "move.w d0,-(a7)", "move.w (__INTEGER_x),d0", "move.w d0,-(a7)",
                           "movem.l d0/d1/d4,-(a7)",
                           "move.l d2,-(a7)", "moveq #5,d0", "move.l (a7)+,d2", "jsr GenRandom", "move.w d0,d2",
                           "movem.l (a7)+,d0/d1/d4", "moveq #0,d0", "move.w d2,d0", "move.w (a7)+,d2",
                           "move.w (a7)+,d1", "jsr drawtile_fast"})},
            {"readtile_without_the_argument_saves", {"\tz = READTILE(x, y)"},
             Instructions({"movem.l d0/d1/d4,-(a7)", "move.w (__INTEGER_x),d1", "move.w (__INTEGER_y),d0",
                           "jsr readtile_fast", "movem.l (a7)+,d0/d1/d4", "move.w d2,(__INTEGER_z)"})},
            {"collision", {"\tz = COLLISION(a1, 200)"},
             Instructions({"movem.l d0/d1/d4,-(a7)", "move.w (__INTEGER_a1),d1", "move.w #200,d0",
                           "jsr collision_fast", "movem.l (a7)+,d0/d1/d4", "move.w d2,(__INTEGER_z)"})},
            {"drawtiles", {"\tDRAWTILES map, 256, x, y, 4, 2", "map:"},
             Instructions({"move.w #256,d1", "move.w (__INTEGER_x),d2", "move.w (__INTEGER_y),d3", "moveq #4,d4",
                           "moveq #2,d5", "lea __DATA_Pmap,a0", "jsr load_map_fast", "__LABEL_map:"})},
            {"drawtilesovr_with_a_data_offset", {"\tDRAWTILESOVR map, 0, 1, 2, 3, 4, n&", "map:"},
             Instructions({"moveq #0,d1", "moveq #1,d2", "moveq #2,d3", "moveq #3,d4", "moveq #4,d5",
                           "move.l (__LONG_n),d0", "lea __DATA_Pmap,a0", "adda.l d0,a0", "jsr aload_map_fast",
                           "__LABEL_map:"})},
        },
        Optimised);
}

// The literal routines where the fast ones would change registers the program relies on, and
// the statements without a fast path.
TEST(RegisterCalls, WhatStaysLiteral) {
    // HIDESPRITE and DRAWTILESINC have no fast path. Their literal routines take every argument
    // but the last through (a5)+, and the last in d0; a word variable going to d0 is loaded after
    // a moveq #0,d0 clear.
    ExpectCases(
        {
            {"hidesprite", {"\tHIDESPRITE s"},
             Instructions({"moveq #0,d0", "move.w (__INTEGER_s),d0", "jsr hide_spritess"})},
            {"drawtilesinc", {"\tDRAWTILESINC 400, 10, 2, 3, 2"},
             Instructions({"move.w #400,(a5)+", "move.w #10,(a5)+", "move.w #2,(a5)+", "move.w #3,(a5)+",
                           "moveq #2,d0", "jsr cload_map"})},
        },
        Optimised);
    // Built by hand instead of through ExpectCases, because the source has to hold a line that is
    // never compiled.
    auto fixture = std::make_unique<CaptureFixture>();
    fixture->state.Optimize = true;
    // Only the first line is compiled below; the REGMOVE line is only there to be found in the
    // source. SourceLineCount counts the two real lines and leaves out the trailing empty entry.
    fixture->state.source.SourceLines = {"\tMOVESPRITE s, x, y", "\tREGMOVE.W d1, z", ""};
    fixture->state.source.SourceLineCount = 2;
    // Runs once the lines are in place, so the REGMOVE on the second line can turn the fast paths
    // off for this program.
    NoteRegisterStatements(fixture->state);
    fixture->Compile({"\tMOVESPRITE s, x, y"});
    // Literal movesprite: s and x go through (a5)+ and y goes to d0, so the sprite call writes
    // nothing to d1 itself. The following REGMOVE.W d1 then reads whatever the literal routine
    // leaves there.
    EXPECT_EQ(fixture->Code(), Instructions({"move.w (__INTEGER_s),(a5)+", "move.w (__INTEGER_x),(a5)+", "moveq #0,d0",
                                             "move.w (__INTEGER_y),d0", "jsr movesprite"}))
        << "a program with REGMOVE reads what the literal routine keeps in d1";
}

// The rebuilt argument lines alone: the stack is taken exactly for the registers a later
// argument's code names (or may change through a call), and popped in reverse order.
TEST(RegisterCalls, ArgumentLines) {
    // Targets in argument order, as for MOVESPRITE: the first argument goes to d1, the second to
    // d2, the third to d0.
    constexpr std::array<optimise::RegisterArgument, 3> registers{{{"d1"}, {"d2"}, {"d0"}}};
    // One call to RegisterArgumentLines and what it must return.
    struct Case {
        const char* name;
        // One list of lines per argument, in the optimiser's tabbed form; each list leaves its
        // value in d0, and the function renames or moves that result into the argument's register.
        std::vector<std::vector<std::string>> arguments;
        std::vector<std::string> expected;
    };
    // First case: no later line names d1, so moveq #1 is renamed straight to d1. The third
    // argument's code names d2, so the second value is computed in d0, pushed, and popped into d2
    // only after the third has finished in d0, its own target. Second case: code using d4 stays as
    // written and its d0 result is moved to d1. Third case: the jsr may change anything, so both
    // earlier values are pushed and then popped d2 first, d1 last.
    const std::vector<Case> cases = {
        {"later_code_names_d2",
         {{"\tmoveq\t#1,d0"}, {"\tmoveq\t#2,d0"}, {"\tmove.w\t(__INTEGER_x),d0", "\tmove.w\td0,d2", "\tadd.w\td2,d0"}},
         Instructions({"moveq #1,d1", "moveq #2,d0", "move.w d0,-(a7)", "move.w (__INTEGER_x),d0", "move.w d0,d2",
                       "add.w d2,d0", "move.w (a7)+,d2"})},
        {"code_with_other_registers_moves_its_result",
         {{"\tmove.w\t(__INTEGER_x),d4", "\tmove.w\td4,d0"}, {"\tmoveq\t#2,d0"}, {"\tmoveq\t#3,d0"}},
         Instructions({"move.w (__INTEGER_x),d4", "move.w d4,d0", "move.w d0,d1", "moveq #2,d2", "moveq #3,d0"})},
        {"a_call_stacks_everything_before_it",
         {{"\tmoveq\t#1,d0"}, {"\tmoveq\t#2,d0"}, {"\tjsr\tjoypad", "\tmove.w\td2,d0"}},
         Instructions({"moveq #1,d0", "move.w d0,-(a7)", "moveq #2,d0", "move.w d0,-(a7)", "jsr joypad",
                       "move.w d2,d0", "move.w (a7)+,d2", "move.w (a7)+,d1"})},
    };
    // The cases share one test, so each failure message carries the case name.
    for (const Case& c : cases)
        EXPECT_EQ(optimise::RegisterArgumentLines(c.arguments, registers), c.expected) << c.name;
}

}  // namespace
}  // namespace tarnwick::compile_test
