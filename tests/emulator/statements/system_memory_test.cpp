// POKE, POKEINT, POKELONG, REGMOVE, ASM blocks and MEMCOPY in programs run in MAME: the bytes
// they write are read back from work RAM.
#include "system_programs.h"

namespace tarnwick::emulator {
namespace {

// POKE, POKEINT and POKELONG each write a different width, so every read back below checks both
// the written bytes and that the neighbouring bytes kept the zero they started with.
class SystemMemory : public MameTest {};

TEST_F(SystemMemory, PokesWriteEachWidthIntoWorkRam) {
    // The last two pokes use computed addresses: a& + 1 is $FF900A and a& + 3 is $FF900C, so the
    // word POKEINT writes lands on an even address.
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tPOKE &HFF9000, &H12\n"
        "\tPOKEINT &HFF9002, &H3456\n"
        "\tPOKELONG &HFF9004, &H789ABCDE\n"
        "\ta& = &HFF9009\n"
        "\tx = 513\n"
        "\tPOKE a& + 1, 255\n"
        "\tPOKEINT a& + 3, x\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.ran) << run.error;
    ASSERT_TRUE(run.stopConditionMet) << run.ScreenDump();
    EXPECT_EQ(run.ReadByte(0xFF9000), 0x12);
    EXPECT_EQ(run.ReadByte(0xFF9001), 0x00) << "POKE writes one byte";
    EXPECT_EQ(run.ReadWord(0xFF9002), 0x3456);
    EXPECT_EQ(run.ReadLong(0xFF9004), 0x789ABCDEu);
    EXPECT_EQ(run.ReadByte(0xFF900A), 0xFF);
    EXPECT_EQ(run.ReadWord(0xFF900C), 513);
}

// REGMOVE.L y& then REGMOVE.L x into d3 leaves $12345678 in d3 before the INTEGER is moved, so xl&
// reads 1234 only if the long move clears the upper word. The byte move carries the low byte of
// 1234 ($04D2), which is $D2. &H1F and the constant #BIG (100000, too large for a word) check
// literal and constant sources.
TEST_F(SystemMemory, RegMoveRoundTripsThroughDataAndAddressRegisters) {
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tx = 1234\n"
        "\ty& = &H12345678\n"
        "\tREGMOVE.L x, d3\n"
        "\tREGMOVE.L d3, x2\n"
        "\tREGMOVE.L y&, a0\n"
        "\tREGMOVE.L a0, y2&\n"
        "\tREGMOVE.L y&, d3\n"
        "\tREGMOVE.L x, d3\n"
        "\tREGMOVE.L d3, xl&\n"
        "\tREGMOVE.W y&, d3\n"
        "\tREGMOVE.W d3, w\n"
        "\tREGMOVE.B x, d3\n"
        "\tREGMOVE.B d3, b&\n"
        "\tREGMOVE.L &H1F, a0\n"
        "\tREGMOVE.L a0, k&\n"
        "\tCONST #BIG = 100000\n"
        "\tREGMOVE.L #BIG, d3\n"
        "\tREGMOVE.L d3, big&\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_x2")), 1234);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_y2")), 0x12345678u);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_xl")), 1234u) << "the INTEGER is widened with a clear upper word";
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_w")), 0x5678);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_b")), 0xD2u) << "the low byte of 1234 into the low byte";
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_k")), 31u);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_big")), 100000u);
}

// The block adds 1 to counter and the one-line ASM adds 2, so 41 becomes 44; s is shifted left by
// 4, so 7 becomes 112. The block closes at the indented, mixed-case End Asm line.
TEST_F(SystemMemory, AsmBlockAndLinesChangeBasicVariables) {
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tcounter = 41\n"
        "\ts& = 7\n"
        "\tASM\n"
        "\taddq.w\t#1,(__INTEGER_counter)\n"
        "@again:\n"
        "\tmove.l\t(__LONG_s),d0\n"
        "\tlsl.l\t#4,d0\n"
        "\tmove.l\td0,(__LONG_s)\n"
        "  End Asm\n"
        "\tASM \"addq.w #2,(__INTEGER_counter)\"\n") + kDoneLine);
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    EXPECT_EQ(run.ReadWord(program.Address("__INTEGER_counter")), 44);
    EXPECT_EQ(run.ReadLong(program.Address("__LONG_s")), 112u);
}

// 100 DATA bytes 1..100 under the label src, after the program's end.
std::string HundredDataBytes() {
    std::string data = "src:\n";
    for (int line = 0; line < 5; ++line) {
        data += "\tDATA ";
        for (int i = 1; i <= 20; ++i) data += std::to_string(line * 20 + i) + (i < 20 ? "," : "\n");
    }
    return data;
}

// The DATA sits after END, so the program never reaches it; MEMCOPY only reads its bytes through
// the label src.
TEST_F(SystemMemory, MemCopyIntoFakeRamLabels) {
    // An aligned destination (block moves) and an odd one (byte loop), the second count read
    // from an array element.
    const SystemProgram program = BuildSystemProgram(std::string(
        "\tFAKE buf, &HFF9100\n"
        "\tFAKE odd, &HFF9201\n"
        "\tDIM n(3) AS INTEGER\n"
        "\tn(1) = 100\n"
        "\tMEMCOPY src, buf, 100\n"
        "\tMEMCOPY src, odd, n(1)\n") + kDoneLine + "\tEND\n" + HundredDataBytes());
    ASSERT_TRUE(program.build.ok) << program.build.log;
    const RunResult run = RunUntilProgramDone(program);
    ASSERT_TRUE(run.stopConditionMet) << run.error << run.ScreenDump();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(run.ReadByte(0xFF9100 + i), i + 1) << "aligned copy, byte " << i;
        EXPECT_EQ(run.ReadByte(0xFF9201 + i), i + 1) << "odd copy, byte " << i;
    }
    // $FF9164 is $FF9100 + 100 and $FF9265 is $FF9201 + 100: the first byte after each copy.
    EXPECT_EQ(run.ReadByte(0xFF9164), 0) << "nothing past the count";
    EXPECT_EQ(run.ReadByte(0xFF9265), 0) << "nothing past the count";
}

}  // namespace
}  // namespace tarnwick::emulator
