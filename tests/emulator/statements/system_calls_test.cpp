// LIBRARY and INCASM routines called with CALL and CALL& from BASIC, their arguments read from
// the heap, and a CALL from a vertical-blank routine while the main program builds strings.
#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

class SystemCalls : public MameTest {};

// Library routines: the sum of three long arguments, and two word arguments (CALL passes an
// INTEGER as a word) combined as 10 * first + second.
constexpr const char* kSumsLibrary =
    "; three longs at a5: d0 = their sum, also kept in the BASIC variable got&\n"
    "lib_sum3:\n"
    "\tmove.l\t(a5),d0\n"
    "\tadd.l\t4(a5),d0\n"
    "\tadd.l\t8(a5),d0\n"
    "\tmove.l\td0,(__LONG_got)\n"
    "\trts\n"
    "lib_words:\n"
    "\tmove.w\t(a5),d0\n"
    "\tmulu\t#10,d0\n"
    "\tadd.w\t2(a5),d0\n"
    "\trts\n";

// A string argument and a long after it (at the next even address): d0 = length + the long.
constexpr const char* kMeasureRoutine =
    "inc_measure:\n"
    "\tmovea.l\ta5,a0\n"
    "\tmoveq\t#0,d0\n"
    "@count:\n"
    "\ttst.b\t(a0)+\n"
    "\tbeq.s\t@counted\n"
    "\taddq.l\t#1,d0\n"
    "\tbra.s\t@count\n"
    "@counted:\n"
    "\tmove.l\ta0,d1\n"
    "\taddq.l\t#1,d1\n"
    "\tandi.w\t#$FFFE,d1\n"
    "\tmovea.l\td1,a0\n"
    "\tadd.l\t(a0),d0\n"
    "\tmove.l\td0,(__LONG_measured)\n"
    "\trts\n";

TEST_F(SystemCalls, LibraryAndIncAsmRoutinesGetTheirArguments) {
    ProgramFiles files;
    files.library["sums.s"] = kSumsLibrary;
    files.besideSource["measure.s"] = kMeasureRoutine;
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tLIBRARY sums.s\n"
        "\tINCASM measure.s\n"
        "\tgot& = 0 : measured& = 0\n"
        "\tx& = 3\n"
        "\tCALL lib_sum3, 100000, 20, x&\n"
        "\tfirst& = got&\n"
        "\ta& = 70000 : b& = 5 : c& = 1\n"
        "\tt& = CALL&(lib_sum3, a&, b&, c&)\n"
        "\tk = CALL(lib_words, 7, 9)\n"
        "\tCALL inc_measure, \"HELLO\", 1000\n"
        "\tm1& = measured&\n"
        "\tn& = 70000\n"
        "\tm2& = CALL&(inc_measure, \"HI\", n&)\n") + kDoneLine, files);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_first")), 100023u);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_t")), 70006u);
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_k")), 79);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_m1")), 1005u);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_m2")), 70002u);
}

// Checks its arguments (the long 11, then the string "XY") and counts good and bad calls; then
// uses the 16 bytes at a5 as scratch, as routines may.
constexpr const char* kTickRoutine =
    "tick_routine:\n"
    "\taddq.w\t#1,(__INTEGER_calls)\n"
    "\tcmpi.l\t#11,(a5)\n"
    "\tbne.s\t@bad\n"
    "\tcmpi.b\t#'X',4(a5)\n"
    "\tbne.s\t@bad\n"
    "\tcmpi.b\t#'Y',5(a5)\n"
    "\tbne.s\t@bad\n"
    "\ttst.b\t6(a5)\n"
    "\tbne.s\t@bad\n"
    "\taddq.w\t#1,(__INTEGER_goodargs)\n"
    "@bad:\n"
    "\tmoveq\t#3,d0\n"
    "\tmovea.l\ta5,a0\n"
    "@scratch:\n"
    "\tmove.l\t#$2A2A2A2A,(a0)+\n"
    "\tdbra\td0,@scratch\n"
    "\trts\n";

// The main loop builds a long string and reads its first character back (ASC, which leaves the
// heap without the heap-base routine, so only CALL's own heap handling is under test).
TEST_F(SystemCalls, CallFromAVblankRoutineLeavesTheInterruptedStringIntact) {
    ProgramFiles files;
    files.besideSource["tick.s"] = kTickRoutine;
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tINCASM tick.s\n"
        "\tcalls = 0 : goodargs = 0 : bad = 0\n"
        "\ta$ = \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\n"
        "\tON VBLANKGOSUB tick\n"
        "\tENABLE INTERRUPTVBLANK\n"
        "\tFOR i = 1 TO 3000\n"
        "\t\tIF ASC(a$ + a$ + a$ + a$) <> 65 THEN bad = bad + 1\n"
        "\tNEXT\n"
        "\tDISABLE INTERRUPTVBLANK\n") + kDoneLine +
        "\tEND\n"
        "tick:\n"
        "\tCALL tick_routine, 11, \"XY\"\n"
        "\tRETURN\n", files);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    // How many frames the loop spans, so how often the routine ran, depends on the code's speed;
    // so does where on the heap each call's arguments went.
    const RunResult run = RunUntilProgramDone(program, 1200, {},
                                              {VariableRange(program.build, "__INTEGER_calls", 2),
                                               VariableRange(program.build, "__INTEGER_goodargs", 2),
                                               StringHeap(program.build)});
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    const int calls = run.ReadWord(program.Address("__INTEGER_calls"));
    EXPECT_GE(calls, 20) << "the routine ran during the string work";
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_goodargs")), calls) << "every call found its arguments at a5";
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_bad")), 0) << "the main program's strings survived";
}

}  // namespace
}  // namespace tarnwick::emulator
