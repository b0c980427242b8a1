// Decimal conversion and 32-bit arithmetic over tables of edge values: STR$ (l_to_string), the
// heap's word digits (pushinteger), PRINT and PUTS of numbers, and the multiply, divide and
// modulo routines, each compared with the value computed here. One emulator run serves them all;
// a compiled program does the same arithmetic by constants.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness/emulator.h"
#include "harness/image_builder.h"
#include "harness/program_run.h"
#include "core/symbols.h"

namespace tarnwick::emulator {
namespace {

constexpr std::uint32_t kTextResults = 0xFF8000;    // 32 bytes per value
constexpr std::uint32_t kArithResults = 0xFF9000;   // 12 bytes per operand pair
constexpr std::uint32_t kKeptRegisters = 0xFFE000;  // d1-d5 after every call
constexpr std::uint32_t kDoneFlag = 0xFFF000;
constexpr std::uint32_t kDone = 0x600D600D;
constexpr std::uint32_t kSentinel[] = {0xD1D1D1D1, 0xD2D2D2D2, 0xD3D3D3D3, 0xD4D4D4D4, 0xD5D5D5D5};
constexpr int kScreenRows = 13;   // print_l / puts_print_l on rows 0-12, print_w / puts_print_w on 13-25
constexpr int kPutsColumn = 20;

// Every power of ten and its neighbours, the word and long edges, the points where the conversion
// changes its way (65535/65536, 655359999/655360000) and a spread of values with every digit.
std::vector<std::uint32_t> TextValues() {
    std::vector<std::uint32_t> values = {0, 65535, 65536, 65537, 99999, 131071, 655359999, 655360000,
                                         2147483647, 2147483648, 3141592653, 4000000000, 4000000001,
                                         4294901760, 4294967294, 4294967295, 1234567890, 987654321};
    for (std::uint32_t p = 1;; p *= 10) {
        if (p > 1) values.push_back(p - 1);
        values.push_back(p);
        values.push_back(p + 1);
        if (p == 1000000000) break;
    }
    std::uint32_t x = 12345;
    for (int i = 0; i < 20; ++i) values.push_back(x = x * 1103515245u + 12345u);
    return values;
}

// Divisors above $FFFF of bit lengths 17, 18, 24, 27, 29, 31 and 32: the divide shifts each by
// another count before its estimate.
const std::vector<std::uint32_t> kOperands = {0,          1,          2,          3,          7,          10,
                                              255,        9999,       10000,      65535,      65536,      65537,
                                              100000,     0x3FFFF,    0xFFFFFF,   123456789,  0x12345678, 0x7FFFFFFF,
                                              0x80000000, 3000000000, 0xFFFFFFFE, 0xFFFFFFFF};

std::string LongTable(const std::string& label, const std::vector<std::uint32_t>& values) {
    std::string text = "\teven\n" + label + ":\n";
    for (std::uint32_t v : values) text += "\tdc.l\t" + std::to_string(v) + "\n";
    return text;
}

// The plane A write command for text cell (x, y) on the default text plane at $C000.
std::string CellCommand(int x, int y) {
    const std::uint32_t address = 0xC000 + static_cast<std::uint32_t>(((y + 1) * 64 + x + 1) * 2);
    return std::to_string(0x40000000u | (address & 0x3FFF) << 16 | address >> 14);
}

// Per value: l_to_string's text at +0, d0 after it at +12, pushinteger's text at +16, a5 - a2
// after l_to_string at +24, d0 after pushinteger at +28.
const char* kTextDriver = R"(	lea	text_values,a3
	movea.l	#$FF8000,a4
	move.w	#TEXT_COUNT-1,d6
@text	move.l	(a3)+,d0
	bsr	heap_reset
	jsr	l_to_string
	move.l	d0,12(a4)
	move.l	a5,d7
	sub.l	a2,d7
	move.l	d7,24(a4)
	movea.l	a2,a0
	movea.l	a4,a1
@copy_str	move.b	(a0)+,(a1)+
	bne.s	@copy_str
	bsr	heap_reset
	jsr	pushinteger
	clr.b	(a5)
	move.l	d0,28(a4)
	bsr	heap_reset
	movea.l	a5,a0
	lea	16(a4),a1
@copy_int	move.b	(a0)+,(a1)+
	bne.s	@copy_int
	lea	32(a4),a4
	dbra	d6,@text
	bsr	heap_reset
)";

// Per operand pair (a, b), a outer: a * b, then a / b and a mod b unless b is zero.
const char* kArithDriver = R"(	lea	operand_values,a3
	movea.l	#$FF9000,a4
	moveq	#0,d6
@outer	moveq	#0,d7
@inner	move.l	0(a3,d6.w),d0
	move.l	0(a3,d7.w),-(a7)
	jsr	mulu32_32
	addq.l	#4,a7
	move.l	d0,(a4)+
	tst.l	0(a3,d7.w)
	beq.s	@no_divide
	move.l	0(a3,d6.w),d0
	move.l	0(a3,d7.w),-(a7)
	jsr	divu64_2
	addq.l	#4,a7
	move.l	d0,(a4)+
	move.l	0(a3,d6.w),d0
	move.l	0(a3,d7.w),-(a7)
	jsr	divu64_r
	addq.l	#4,a7
	move.l	d0,(a4)+
	bra.s	@next
@no_divide	addq.l	#8,a4
@next	addq.w	#4,d7
	cmpi.w	#OPERAND_COUNT*4,d7
	bne	@inner
	addq.w	#4,d6
	cmpi.w	#OPERAND_COUNT*4,d6
	bne	@outer
)";

std::string ScreenDriver(const std::vector<std::uint32_t>& values) {
    std::string text;
    for (int row = 0; row < 2 * kScreenRows; ++row) {
        const bool word = row >= kScreenRows;
        const std::string value = std::to_string(values[static_cast<std::size_t>(row % kScreenRows)]);
        text += "\tmove.b\t#0,CURSORX\n\tmove.b\t#" + std::to_string(row) + ",CURSORY\n";
        text += "\tmove.l\t#" + value + ",d0\n\tjsr\t" + (word ? "print_w" : "print_l") + "\n";
        text += "\tmove.w\t#$8F02,VDP_CTRL\n\tmove.l\t#" + CellCommand(kPutsColumn, row) + ",VDP_CTRL\n";
        text += "\tjsr\t" + std::string(word ? "puts_print_w" : "puts_print_l") + "\n";
    }
    return text;
}

std::vector<std::uint32_t> ScreenValues() {
    return {0, 7, 10, 99, 100, 4095, 10000, 65535, 65536, 1000000, 655360000, 3141592653, 4294967295};
}

std::string NumbersDriver() {
    const std::vector<std::uint32_t> texts = TextValues();
    std::string driver = "TEXT_COUNT\tequ\t" + std::to_string(texts.size()) + "\nOPERAND_COUNT\tequ\t" +
                         std::to_string(kOperands.size()) + "\n";
    for (int i = 0; i < 5; ++i)
        driver += "\tmove.l\t#" + std::to_string(kSentinel[i]) + ",d" + std::to_string(i + 1) + "\n";
    driver += kTextDriver;
    driver += kArithDriver;
    driver += ScreenDriver(ScreenValues());
    driver += "\tmovem.l\td1-d5,$FFE000\n\tmove.l\t#$600D600D,$FFF000\n@done_loop\n\tbra.s\t@done_loop\n";
    return driver + LongTable("text_values", texts) + LongTable("operand_values", kOperands);
}

// The one run every test here reads (MAME starts once).
// Both programs end by writing kDone at kDoneFlag.
RunOptions UntilDone() {
    RunOptions options = ForFrames(300);
    options.stopWhen = StopCondition{.address = kDoneFlag, .value = kDone, .size = 4, .settleFrames = 2};
    return options;
}

const ProgramRun& NumbersProgram() {
    static const ProgramRun program = RunBuilt(AssembleProgram(NumbersDriver()), UntilDone());
    return program;
}
const RunResult& NumbersRun() { return NumbersProgram().run; }

std::string TextAt(std::uint32_t address) {
    std::string text;
    for (char c; (c = static_cast<char>(NumbersRun().ReadByte(address))) != 0 && text.size() < 16; ++address) text += c;
    return text;
}

// A test of the program's one run, which must have built and reached its end.
template <const ProgramRun& (*Program)()>
class FinishedProgramTest : public MameTest {
protected:
    void SetUp() override {
        MameTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(Program().Problem(), "");
        ASSERT_TRUE(Program().run.stopConditionMet) << Program().run.ScreenDump();
    }
    static const RunResult& Run() { return Program().run; }
};

class RuntimeLibNumbers : public FinishedProgramTest<NumbersProgram> {};

TEST_F(RuntimeLibNumbers, StrGivesEveryDigitOfTheUnsignedValue) {
    const std::vector<std::uint32_t> values = TextValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint32_t entry = kTextResults + 32 * static_cast<std::uint32_t>(i);
        const std::string expected = std::to_string(values[i]);
        EXPECT_EQ(TextAt(entry), expected) << "value " << values[i];
        EXPECT_EQ(NumbersRun().ReadLong(entry + 24), expected.size()) << "a5 - a2 for " << values[i];
        EXPECT_EQ(NumbersRun().ReadLong(entry + 12), values[i]) << "d0 kept";
    }
}

TEST_F(RuntimeLibNumbers, PushintegerGivesTheLowWordInDecimal) {
    const std::vector<std::uint32_t> values = TextValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint32_t entry = kTextResults + 32 * static_cast<std::uint32_t>(i);
        EXPECT_EQ(TextAt(entry + 16), std::to_string(values[i] & 0xFFFF)) << "value " << values[i];
        EXPECT_EQ(NumbersRun().ReadLong(entry + 28), values[i]) << "d0 kept";
    }
}

// Per left operand a (every one of kOperands), per right operand b: a * b, then a / b and a mod b
// unless b is zero, 12 bytes from `first` on.
void ExpectArithmeticTable(const RunResult& run, std::uint32_t first, const std::vector<std::uint32_t>& rights) {
    std::uint32_t entry = first;
    for (std::uint32_t a : kOperands) {
        for (std::uint32_t b : rights) {
            EXPECT_EQ(run.ReadLong(entry), a * b) << a << " * " << b;
            if (b != 0) {
                EXPECT_EQ(run.ReadLong(entry + 4), a / b) << a << " / " << b;
                EXPECT_EQ(run.ReadLong(entry + 8), a % b) << a << " mod " << b;
            }
            entry += 12;
        }
    }
}

TEST_F(RuntimeLibNumbers, MultiplyDivideAndModuloMatchUnsigned32BitArithmetic) {
    ExpectArithmeticTable(NumbersRun(), kArithResults, kOperands);
}

TEST_F(RuntimeLibNumbers, RoutinesKeepTheCallersRegisters) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(NumbersRun().ReadLong(kKeptRegisters + 4 * static_cast<std::uint32_t>(i)), kSentinel[i]) << "d" << i + 1;
}

TEST_F(RuntimeLibNumbers, PrintAndPutsShowTheSameDigitsAsStr) {
    const std::vector<std::uint32_t> values = ScreenValues();
    for (int row = 0; row < 2 * kScreenRows; ++row) {
        const bool word = row >= kScreenRows;
        const std::uint32_t value = values[static_cast<std::size_t>(row % kScreenRows)];
        const std::string digits = std::to_string(word ? value & 0xFFFF : value);
        std::string expected = digits + std::string(kPutsColumn - digits.size(), ' ') + digits;
        expected += std::string(kTextColumns - expected.size(), ' ');
        EXPECT_EQ(NumbersRun().screen[static_cast<std::size_t>(row)], expected) << "row " << row << "\n" << NumbersRun().ScreenDump();
    }
}

// LONG "*", "/" and "%" by constants as compiled programs do them: inline code for a word
// constant, the runtime routines for the others. Every form of the inline code (zero, one, powers
// of two, one or two set bits, any other word) and the first constant past it, against each of
// the operands above as the left side.
const std::vector<std::uint32_t> kConstants = {0,     1,     2,     3,     5,     7,     10,   255,
                                               256,   32767, 32768, 32769, 49152, 65535, 65536};
constexpr std::uint32_t kConstantResults = 0xFF8000;  // 12 bytes per operand and constant
constexpr std::uint32_t kConditionResults = 0xFFE000;  // one long per condition

// Conditions whose sides both multiply or divide by a constant: the left side waits in d1, a
// pending [AND] or [OR] in d4, while the right side runs. a& = 22, b& = 1.
struct ConstantCondition {
    std::string text;
    bool holds;
};
const std::vector<ConstantCondition> kConstantConditions = {
    {"a& / 7 = b& * 3", true},
    {"b& * 3 = a& / 7", true},
    {"a& / 7 = b& * 5", false},
    {"a& % 10 = b& * 2", true},
    {"b& * 7 <> a& % 256 / 3", false},
    {"a& * 3 = 66 [AND] b& * 7 = 7", true},
    {"a& / 2 = 10 [OR] b& * 65535 = 65535", true},
    {"a& / 2 = 10 [OR] b& * 65535 = 65534", false},
};

std::string ConstantsProgram() {
    std::string text;
    std::uint32_t entry = kConstantResults;
    for (std::uint32_t a : kOperands) {
        text += "\ta& = " + std::to_string(a) + "\n";
        for (std::uint32_t c : kConstants) {
            const std::string constant = std::to_string(c);
            text += "\tPOKELONG &h" + HexText(entry) + ", a& * " + constant + "\n";
            if (c != 0) {
                text += "\tPOKELONG &h" + HexText(entry + 4) + ", a& / " + constant + "\n";
                text += "\tPOKELONG &h" + HexText(entry + 8) + ", a& % " + constant + "\n";
            }
            entry += 12;
        }
    }
    text += "\ta& = 22\n\tb& = 1\n";
    for (std::size_t i = 0; i < kConstantConditions.size(); ++i) {
        const std::string address = "&h" + HexText(kConditionResults + 4 * static_cast<std::uint32_t>(i));
        text += "\tPOKELONG " + address + ", 2\n";
        text += "\tIF " + kConstantConditions[i].text + " THEN POKELONG " + address + ", 1\n";
    }
    return text + "\tPOKELONG &h" + HexText(kDoneFlag) + ", &h600D600D\n";
}

const ProgramRun& ConstantsProgramRun() {
    static const ProgramRun program = RunBasic(ConstantsProgram(), UntilDone());
    return program;
}

class CompiledArithmetic : public FinishedProgramTest<ConstantsProgramRun> {};

TEST_F(CompiledArithmetic, ConstantOperandsMatchUnsigned32BitArithmetic) {
    ExpectArithmeticTable(Run(), kConstantResults, kConstants);
}

TEST_F(CompiledArithmetic, ConditionsKeepTheirLeftSideAcrossConstantArithmetic) {
    for (std::size_t i = 0; i < kConstantConditions.size(); ++i) {
        const std::uint32_t result = Run().ReadLong(kConditionResults + 4 * static_cast<std::uint32_t>(i));
        EXPECT_EQ(result, kConstantConditions[i].holds ? 1u : 2u) << kConstantConditions[i].text;
    }
}

}  // namespace
}  // namespace tarnwick::emulator
