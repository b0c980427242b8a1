// Variables of an innermost FOR loop in data registers: the exact text of loops that keep them
// (stored on every way out, around lines that call routines) and of loops that must not.
#include <gtest/gtest.h>

#include <algorithm>

#include "compile_fixture.h"
#include "optimise/loop_registers.h"

namespace tarnwick::compile_test {
namespace {

std::vector<std::string> Code(const std::vector<std::string>& shortForms) {
    std::vector<std::string> lines = Instructions(shortForms);
    for (std::string& line : lines)
        if (line.starts_with("\t__FOR_JUMP_") || line.starts_with("\t__WHILE_JUMP_")) line.erase(0, 1);
    return lines;
}

// The program compiled as the main pass does, with the optimiser on and its lines known to the
// optimiser's look at the whole program (interrupt routines, VARPTR).
GeneratedLines CompileProgram(const std::vector<std::string>& lines) {
    return CompileLines(lines, [&](CompileState& state) {
        AddVariable(state, "__INTEGER_a", 2000);
        state.Optimize = true;
        state.source.SourceLines = lines;
        state.source.SourceLineCount = static_cast<std::int32_t>(lines.size());
        NoteRegisterStatements(state);
    });
}

struct LoopCase {
    const char* name;
    std::vector<std::string> source;
    std::vector<std::string> code;
};

void ExpectLoops(const std::vector<LoopCase>& cases) {
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GeneratedLines out = CompileProgram(c.source);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.code, Code(c.code));
    }
}

TEST(LoopRegisters, ExactCode) {
    ExpectLoops({
        {"counter_and_sum",
         {"\tFOR i = 0 TO 999", "\ts = s + a(i)", "\tNEXT i"},
         {
           "move.w #0,(__INTEGER_i)", "move.w (__INTEGER_i),d7", "move.w (__INTEGER_s),d6",
           "lea __INTEGER_a,a0", "__FOR_JUMP_0", "move.w d7,d2", "add.w d2,d2", "move.w 0(d2.w,a0),d2",
           "add.w d2,d6", "__FOR_JUMP3_0:", "addq.w #1,d7", "cmpi.w #1000,d7", "bne __FOR_JUMP_0",
           "subq.w #1,d7", "__FOR_JUMP2_0:", "move.w d7,(__INTEGER_i)", "move.w d6,(__INTEGER_s)"}},
        {"exit_for",
         {"\tFOR i = 1 TO 10", "\tIF i = j THEN EXIT FOR", "\tj = j + 2", "\tNEXT"},
         {
           "move.w #1,(__INTEGER_i)", "move.w (__INTEGER_i),d7", "move.w (__INTEGER_j),d6", "__FOR_JUMP_0",
           "move.w d7,d0", "cmp.w d6,d0", "bne IF_JUMP_0", "bra __FOR_JUMP2_0", "IF_JUMP_0:", "addq.w #2,d6",
           "__FOR_JUMP3_0:", "addq.w #1,d7", "cmpi.w #11,d7", "bne __FOR_JUMP_0", "subq.w #1,d7",
           "__FOR_JUMP2_0:", "move.w d7,(__INTEGER_i)", "move.w d6,(__INTEGER_j)"}},
        {"goto_out",
         {"\tFOR i& = 1 TO 10", "\tIF i& > j& THEN GOTO done", "\tj& = j& + i&", "\tNEXT", "done:", "\tk = 1"},
         {
           "move.l #1,(__LONG_i)", "move.l (__LONG_i),d7", "move.l (__LONG_j),d6", "__FOR_JUMP_0",
           "move.l d7,d0", "cmp.l d6,d0", "bls IF_JUMP_0", "move.l d7,(__LONG_i)", "move.l d6,(__LONG_j)",
           "jmp __LABEL_done", "IF_JUMP_0:", "move.l d6,d0", "add.l d7,d0", "move.l d0,d6", "__FOR_JUMP3_0:",
           "addq.l #1,d7", "cmpi.l #11,d7", "bne __FOR_JUMP_0", "subq.l #1,d7", "__FOR_JUMP2_0:",
           "move.l d7,(__LONG_i)", "move.l d6,(__LONG_j)", "__LABEL_done:", "move.w #1,(__INTEGER_k)"}},
        {"calling_line",
         {"\tFOR x = 0 TO 39", "\tt = x + 256", "\tDRAWTILE t, x, 3", "\tNEXT"},
         {
           "move.w #0,(__INTEGER_x)", "move.w (__INTEGER_x),d7", "__FOR_JUMP_0", "move.w d7,d0",
           "add.w #256,d0", "move.w d0,(__INTEGER_t)", "move.w d7,(__INTEGER_x)", "move.w (__INTEGER_t),d1",
           "move.w d7,d2", "moveq #3,d0", "jsr drawtile_fast", "move.w (__INTEGER_x),d7", "__FOR_JUMP3_0:",
           "addq.w #1,d7", "cmpi.w #40,d7", "bne __FOR_JUMP_0", "subq.w #1,d7", "__FOR_JUMP2_0:",
           "move.w d7,(__INTEGER_x)"}},
    });
}

// The register a loop keeps the variable in: the line that loads it before the loop's label
// ("" when the variable stays in memory).
std::string RegisterOf(const std::vector<std::string>& code, const std::string& variable) {
    for (const std::string& line : code) {
        if (line.starts_with("__FOR_JUMP_")) break;
        for (const char* reg : {"d5", "d6", "d7"})
            if (line == "\tmove.w\t(" + variable + ")," + reg) return reg;
    }
    return "";
}

// Each construct that forbids registers, in or around the loop `FOR i = 0 TO 9 ... j = j + i
// ... NEXT`: the loop's variables stay in memory (the NEXT compares and adds in memory).
TEST(LoopRegisters, EachUnsafeConstructKeepsMemoryOperands) {
    struct Refusal {
        const char* name;
        std::vector<std::string> before;  // lines before the loop
        std::string inBody;               // one line in the loop's body
        std::vector<std::string> after;   // lines after the loop
    };
    const std::vector<Refusal> refusals{
        {"label_in_body", {}, "back:", {}},
        {"asm_line", {}, "\tASM \"nop\"", {}},
        {"call", {}, "\tCALL myroutine", {"\tEND", "myroutine:", "\tRETURN"}},
        {"gosub", {}, "\tGOSUB sub", {"\tEND", "sub:", "\tRETURN"}},
        {"return", {}, "\tIF j > 5 THEN RETURN", {}},
        {"poke", {}, "\tPOKE &hFF8000, j", {}},
        {"pokelong", {}, "\tPOKELONG &hFF8000, j", {}},
        {"peek", {}, "\tk = PEEK(&hFF8000)", {}},
        {"interrupt_routine_pokes", {"\tON VBLANKGOSUB tick"}, "\tk = 1",
         {"\tEND", "tick:", "\tPOKEINT &hFF8000, 1", "\tRETURN"}},
        {"interrupt_routine_reads_both", {"\tON VBLANKGOSUB tick"}, "\tk = 1",
         {"\tEND", "tick:", "\tk = j + i", "\tRETURN"}},
        {"interrupt_routine_through_goto", {"\tON VBLANKGOSUB tick"}, "\tk = 1",
         {"\tEND", "tick:", "\tGOTO more", "more:", "\tk = j + i", "\tRETURN"}},
        {"interrupt_label_not_in_view", {"\tON VBLANKGOSUB elsewhere"}, "\tk = 1", {}},
        {"nested_loop_is_not_innermost", {}, "\tFOR m = 1 TO 2: NEXT", {}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> program = r.before;
        for (const std::string& line : {std::string("\tFOR i = 0 TO 9"), r.inBody, std::string("\tj = j + i"),
                                        std::string("\tNEXT")})
            program.push_back(line);
        program.insert(program.end(), r.after.begin(), r.after.end());
        const GeneratedLines out = CompileProgram(program);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(RegisterOf(out.code, "__INTEGER_i"), "");
        EXPECT_EQ(RegisterOf(out.code, "__INTEGER_j"), "");
        const std::vector<std::string> next = Code({"cmpi.w #9,(__INTEGER_i)"});
        EXPECT_NE(std::find(out.code.begin(), out.code.end(), next[0]), out.code.end());
    }
}

// What one variable does keeps only that variable in memory: its address taken anywhere, its
// place in save RAM, an interrupt routine that reads it; the loop's other variable still
// gets its register. The same loop without any of them keeps both (the table's control).
TEST(LoopRegisters, OneVariableRefusedTheOtherKept) {
    struct Case {
        const char* name;
        std::vector<std::string> program;
        std::string refused;
        std::string kept;
    };
    const std::vector<Case> cases{
        {"control", {"\tFOR i = 0 TO 9", "\tj = j + i", "\tNEXT"}, "", "__INTEGER_j"},
        {"save_ram", {"\tFOR i = 0 TO 9", "\text_hits = ext_hits + i", "\tNEXT"}, "__INTEGER_ext_hits",
         "__INTEGER_i"},
        {"address_taken", {"\tp& = VARPTR&(j)", "\tFOR i = 0 TO 9", "\tj = j + i", "\tNEXT"}, "__INTEGER_j",
         "__INTEGER_i"},
        {"interrupt_reads_j",
         {"\tON VBLANKGOSUB tick", "\tFOR i = 0 TO 9", "\tj = j + i", "\tNEXT", "\tEND", "tick:", "\tk = j",
          "\tRETURN", "\tk = i"},
         "__INTEGER_j", "__INTEGER_i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeneratedLines out = CompileProgram(c.program);
        EXPECT_EQ(out.error, "");
        if (!c.refused.empty()) EXPECT_EQ(RegisterOf(out.code, c.refused), "");
        EXPECT_NE(RegisterOf(out.code, c.kept), "");
    }
}

// Literal mode: the loop pass never runs.
TEST(LoopRegisters, LiteralModeUnchanged) {
    const std::vector<std::string> program{"\tFOR i = 0 TO 9", "\tj = j + i", "\tNEXT"};
    const GeneratedLines out = CompileLines(program, [&](CompileState& state) {
        state.source.SourceLines = program;
        state.source.SourceLineCount = 3;
        NoteRegisterStatements(state);
    });
    EXPECT_EQ(out.code, Code({"move.l #0,d0", "move.w d0,(__INTEGER_i)", "__FOR_JUMP_0", "clr.l d0",
                              "move.w (__INTEGER_j),d0", "add.w (__INTEGER_i),d0", "move.w d0,(__INTEGER_j)",
                              "__FOR_JUMP3_0:", "move.l #9,d0", "cmp.w (__INTEGER_i),d0", "beq __FOR_JUMP2_0",
                              "move.l #1,d0", "add.w d0,(__INTEGER_i)", "bra __FOR_JUMP_0", "__FOR_JUMP2_0:"}));
}

}  // namespace
}  // namespace tarnwick::compile_test

namespace tarnwick::compile_test {
namespace {

// The pass on text alone: each line from its own BASIC line (so no line calls a routine unless
// it has a jsr itself).
std::vector<std::string> PassOn(const std::vector<std::string>& shortForms) {
    std::vector<std::string> lines = Code(shortForms);
    std::vector<SourcePosition> sources;
    for (std::size_t i = 0; i < lines.size(); ++i) sources.push_back(SourcePosition{0, static_cast<std::int32_t>(i)});
    optimise::LoopFacts facts;  // blocks numbered 0 were opened before the loop
    facts.firstIf = facts.firstWhile = facts.firstCondition = 1;
    if (!optimise::KeepLoopVariablesInRegisters(lines, sources, facts)) return {"<unchanged>"};
    EXPECT_EQ(lines.size(), sources.size());
    return lines;
}

TEST(LoopRegistersText, ExitsRangesAndAddressRegisters) {
    // A conditional branch out of the loop branches round the stores (they change the flags).
    EXPECT_EQ(PassOn({"__FOR_JUMP_0", "addq.w #1,(__INTEGER_s)", "tst.w (__INTEGER_s)", "bmi __LABEL_out",
                      "__FOR_JUMP3_0:", "cmpi.w #9,(__INTEGER_i)", "beq __FOR_JUMP2_0", "addq.w #1,(__INTEGER_i)",
                      "bra __FOR_JUMP_0", "__FOR_JUMP2_0:"}),
              Code({"move.w (__INTEGER_s),d7", "move.w (__INTEGER_i),d6", "__FOR_JUMP_0", "addq.w #1,d7",
                    "tst.w d7", "bpl __FOR_KEEP_0_0", "move.w d7,(__INTEGER_s)", "move.w d6,(__INTEGER_i)",
                    "bra __LABEL_out", "__FOR_KEEP_0_0:", "__FOR_JUMP3_0:", "addq.w #1,d6", "cmpi.w #10,d6",
                    "bne __FOR_JUMP_0", "subq.w #1,d6", "__FOR_JUMP2_0:", "move.w d7,(__INTEGER_s)",
                    "move.w d6,(__INTEGER_i)"}));
    // A register range names d5-d7 although it spells none of them: only d4 and below are free,
    // and d0-d4 are all named.
    EXPECT_EQ(PassOn({"__FOR_JUMP_0", "movem.l d0-d7,-(a7)", "move.w d0,d1", "move.w d2,d3", "move.w d4,d4",
                      "movem.l (a7)+,d0-d7", "__FOR_JUMP3_0:", "cmpi.w #9,(__INTEGER_i)", "beq __FOR_JUMP2_0",
                      "addq.w #1,(__INTEGER_i)", "bra __FOR_JUMP_0", "__FOR_JUMP2_0:"}),
              std::vector<std::string>{"<unchanged>"});
    // An address register also stepped by (a0)+ keeps its lea in the loop.
    const std::vector<std::string> stepped =
        PassOn({"__FOR_JUMP_0", "lea __INTEGER_a,a0", "move.w (a0)+,d0", "add.w d0,(__INTEGER_s)", "__FOR_JUMP3_0:",
                "cmpi.w #9,(__INTEGER_i)", "beq __FOR_JUMP2_0", "addq.w #1,(__INTEGER_i)", "bra __FOR_JUMP_0",
                "__FOR_JUMP2_0:"});
    EXPECT_NE(std::find(stepped.begin(), stepped.end(), Code({"lea __INTEGER_a,a0"})[0]), stepped.end());
    EXPECT_EQ(stepped[2], "__FOR_JUMP_0");
    // A label of a block opened before the loop: control may enter the body there.
    EXPECT_EQ(PassOn({"__FOR_JUMP_0", "addq.w #1,(__INTEGER_s)", "IF_JUMP_0:", "__FOR_JUMP3_0:",
                      "cmpi.w #9,(__INTEGER_i)", "beq __FOR_JUMP2_0", "addq.w #1,(__INTEGER_i)", "bra __FOR_JUMP_0",
                      "__FOR_JUMP2_0:"}),
              std::vector<std::string>{"<unchanged>"});
}

}  // namespace
}  // namespace tarnwick::compile_test

namespace tarnwick::compile_test {
namespace {

// A calling line reads the loop's registers only until its text writes the variable itself.
TEST(LoopRegistersText, CallingLineReadsRegistersUntilItWritesTheVariable) {
    // Lines 10 to 13 update s (each its own BASIC line), line 14 calls a routine, line 20 is NEXT.
    std::vector<std::string> lines = Code({"__FOR_JUMP_0", "addq.w #1,(__INTEGER_s)", "addq.w #1,(__INTEGER_s)",
                                           "addq.w #1,(__INTEGER_s)", "move.w (__INTEGER_s),(a5)+",
                                           "move.w d0,(__INTEGER_s)", "move.w (__INTEGER_s),(a5)+", "jsr drawtile",
                                           "__FOR_JUMP3_0:", "cmpi.w #9,(__INTEGER_i)", "beq __FOR_JUMP2_0",
                                           "addq.w #1,(__INTEGER_i)", "bra __FOR_JUMP_0", "__FOR_JUMP2_0:"});
    std::vector<SourcePosition> sources(lines.size(), SourcePosition{0, 20});
    for (std::size_t i = 0; i < 8; ++i) sources[i].line = static_cast<std::int32_t>(std::min<std::size_t>(i, 4)) + 10;
    ASSERT_TRUE(optimise::KeepLoopVariablesInRegisters(lines, sources, optimise::LoopFacts{}));
    EXPECT_EQ(lines, Code({"move.w (__INTEGER_s),d7", "__FOR_JUMP_0", "addq.w #1,d7", "addq.w #1,d7", "addq.w #1,d7",
                           "move.w d7,(__INTEGER_s)", "move.w d7,(a5)+", "move.w d0,(__INTEGER_s)",
                           "move.w (__INTEGER_s),(a5)+", "jsr drawtile", "move.w (__INTEGER_s),d7", "__FOR_JUMP3_0:",
                           "cmpi.w #9,(__INTEGER_i)", "beq __FOR_JUMP2_0", "addq.w #1,(__INTEGER_i)",
                           "bra __FOR_JUMP_0", "__FOR_JUMP2_0:", "move.w d7,(__INTEGER_s)"}));
}

}  // namespace
}  // namespace tarnwick::compile_test
