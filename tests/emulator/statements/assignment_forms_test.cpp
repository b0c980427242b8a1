// Assignments typed with blanks (inside and before an array target's parentheses, before the
// operator of += and -=) run in MAME exactly as their blank-free twins: the same work RAM.
#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

class AssignmentForms : public MameTest {};

constexpr const char* kDeclarations =
    "\tDIM a(5) AS INTEGER\n"
    "\tDIM t(3) AS LONG\n"
    "\ti = 1\n"
    "\tx = 10\n"
    "\tx& = 5\n";

// Every accepted form, one a line.
constexpr const char* kSpacedForms =
    "\ta(i + 1) = 7\n"
    "\ta( i ) = 3\n"
    "\ta (i + 2) = 4\n"
    "\tt&(i * 2) = 100000\n"
    "\tx += 5\n"
    "\tx -= 2\n"
    "\ta(i) += 10\n"
    "\ta (i + 1) -= 1\n"
    "\tx& += 70000\n"
    "\tt&( 2 ) += 1\n"
    "\tIF x = 13 THEN a( 0 ) += 100 ELSE x -= 1\n";

constexpr const char* kBlankFreeForms =
    "\ta(i+1) = 7\n"
    "\ta(i) = 3\n"
    "\ta(i+2) = 4\n"
    "\tt&(i*2) = 100000\n"
    "\tx+=5\n"
    "\tx-=2\n"
    "\ta(i)+=10\n"
    "\ta(i+1)-=1\n"
    "\tx&+=70000\n"
    "\tt&(2)+=1\n"
    "\tIF x = 13 THEN a(0)+=100 ELSE x-=1\n";

TEST_F(AssignmentForms, SpacedFormsLeaveTheRamOfTheirBlankFreeTwin) {
    const SystemProgram spaced = BuildSystemProgram(std::string(kDeclarations) + kSpacedForms + kDoneLine);
    const SystemProgram blankFree = BuildSystemProgram(std::string(kDeclarations) + kBlankFreeForms + kDoneLine);
    ASSERT_TRUE(spaced.build.ok) << spaced.build.log;
    ASSERT_TRUE(blankFree.build.ok) << blankFree.build.log;
    const RunResult spacedRun = RunUntilProgramDone(spaced);
    const RunResult blankFreeRun = RunUntilProgramDone(blankFree);
    ASSERT_TRUE(spacedRun.stopConditionMet) << spacedRun.error << spacedRun.ScreenDump();
    ASSERT_TRUE(blankFreeRun.stopConditionMet) << blankFreeRun.error << blankFreeRun.ScreenDump();

    // The values the statements compute, read from the spaced program's variables.
    const std::uint32_t a = spaced.Address("__INTEGER_a");
    EXPECT_EQ(spacedRun.ReadWord(a), 100);
    EXPECT_EQ(spacedRun.ReadWord(a + 2), 13);
    EXPECT_EQ(spacedRun.ReadWord(a + 4), 6);
    EXPECT_EQ(spacedRun.ReadWord(a + 6), 4);
    EXPECT_EQ(spacedRun.ReadLong(spaced.Address("__LONG_t") + 8), 100001u);
    EXPECT_EQ(spacedRun.ReadWord(spaced.Address("__INTEGER_x")), 13);
    EXPECT_EQ(spacedRun.ReadLong(spaced.Address("__LONG_x")), 70005u);

    EXPECT_EQ(spaced.symbols, blankFree.symbols);
    ASSERT_EQ(spacedRun.ram.size(), blankFreeRun.ram.size());
    EXPECT_TRUE(spacedRun.ram == blankFreeRun.ram) << "the two programs leave different work RAM";
}

}  // namespace
}  // namespace tarnwick::emulator
