// Loops whose variables the optimiser keeps in registers, left by NEXT, by EXIT FOR and by a
// GOTO out of the body, and around a line that calls a routine: the optimised and the literal
// build leave the same work RAM (RunUntilProgramDone compares both ways), and the values are
// the ones the loops compute.
#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

class LoopRegisters : public MameTest {};

constexpr const char* kLoops =
    "\tDIM a(99) AS INTEGER\n"
    "\tFOR i = 0 TO 99\n"
    "\t\ta(i) = i * 3\n"
    "\tNEXT\n"
    "\tFOR i = 0 TO 99\n"            // left by NEXT: counter and sum in registers
    "\t\ts = s + a(i)\n"
    "\tNEXT\n"
    "\tFOR j = 1 TO 50\n"            // left by EXIT FOR
    "\t\tk = k + j\n"
    "\t\tIF k > 100 THEN EXIT FOR\n"
    "\tNEXT\n"
    "\tFOR n& = 1 TO 1000\n"         // left by a GOTO out of the body
    "\t\tm& = m& + n& * 2\n"
    "\t\tIF m& > 5000 THEN GOTO out\n"
    "\tNEXT\n"
    "out:\n"
    "\tFOR x = 0 TO 9\n"             // a line that calls a routine between the others
    "\t\tt = x + 256\n"
    "\t\tDRAWTILE t, x, 3\n"
    "\t\tw = w + x\n"
    "\tNEXT\n";

TEST_F(LoopRegisters, LoopsLeftEveryWayKeepTheirValues) {
    const SystemProgram program = BuildSystemProgram(std::string(kLoops) + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_s")), 14850);
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_i")), 99);
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_j")), 14);   // 1+...+14 = 105
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_k")), 105);
    // Left to right: m& = (m& + n&) * 2, past 5000 at n& = 11.
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_n")), 11u);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_m")), 8166u);
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_x")), 9);
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_w")), 45);
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_t")), 265);
}

}  // namespace
}  // namespace tarnwick::emulator
