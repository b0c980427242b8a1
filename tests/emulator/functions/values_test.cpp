// The built-in functions computed on the console: each expression of the tables below is
// compiled by the expression compiler, placed in one driver program with the runtime library,
// and run once in MAME; every case records its value (a long, or the heap string) in work RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "expression/expression.h"
#include "harness/program_run.h"
#include "core/compile_state.h"
#include "core/symbols.h"

namespace tarnwick::emulator {
namespace {

constexpr std::uint32_t kVariables = 0xFF2000;   // the variables the expressions name
constexpr std::uint32_t kHeapStart = 0xFF4000;
constexpr std::uint32_t kResults = 0xFF8000;     // one 64-byte entry per case
constexpr std::uint32_t kEntrySize = 64;
constexpr std::uint32_t kDataStartCopy = 0xFF7FF8;  // __DATASTART, stored by the driver
constexpr std::uint32_t kDoneFlag = 0xFF7FFC;
constexpr std::uint32_t kDone = 0x600D600D;

// A string case's expected text, or a number case's expected long.
struct ValueCase {
    std::string expression;
    std::string text;
    std::uint32_t number = 0;
    bool isString = false;
};

ValueCase Text(std::string expression, std::string text) { return {std::move(expression), std::move(text), 0, true}; }
ValueCase Number(std::string expression, std::uint32_t number) { return {std::move(expression), "", number, false}; }

// Variables the driver sets before the cases run.
//   a$ = "HELLO", b$ = "WORLD", e$ = "", n = 300, l& = &h12345678,
//   arr(3) = 111 (INTEGER array), big&(2) = &hCAFEF00D (LONG array)
// DATA area: "HI", byte 7, word &h1234, long &h89ABCDEF.
const std::vector<ValueCase>& StringCases() {
    static const std::vector<ValueCase> cases = {
        Text("LEFT$(a$,2)", "HE"),
        Text("LEFT$(a$, 0)", ""),
        Text("LEFT$(a$,9)", "HELLO"),
        Text("RIGHT$(a$,3)", "LLO"),
        Text("RIGHT$(a$,9)", "HELLO"),
        Text("MID$(a$,1,3)", "ELL"),
        Text("MID$(a$,2)", "LLO"),
        Text("MID$(a$,3,10)", "LO"),
        Text("MID$(a$,7,2)", ""),
        Text("MID$(a$,1,3)+\"!\"", "ELL!"),
        Text("MID$(a$,3,9)+b$", "LOWORLD"),
        Text("b$+MID$(a$,1,2)", "WORLDEL"),
        Text("CHR$(65)+CHR$(66)", "AB"),
        Text("CHRW$(&h4142)", "AB"),
        Text("\"X\"+CHRW$(&h4142)", "X AB"),
        Text("CHRL$(&h41424344)", "ABCD"),
        Text("HEX$(255)", "000000FF"),
        Text("HEX$(l&)", "12345678"),
        Text("BIN$(5)", "00000000000000000000000000000101"),
        Text("STR$(0)", "0"),
        Text("STR$(n)", "300"),
        Text("STR$(&hFFFFFFFF)", "4294967295"),
        Text("STRING$(\"*\",5)", "*****"),
        Text("STRING$(a$,0)", ""),
        // arguments that call functions which move a2 or d7 themselves
        Text("STRING$(\"*\",LEN(a$))", "*****"),
        Text("LEFT$(\"BOB\"+STR$(120),4)", "BOB1"),
        Text("RIGHT$(b$+STR$(77),4)", "LD77"),
        Text("MID$(\"ABCDEFG\",1,LEN(\"XYZ\"))", "BCD"),
        Text("MID$(\"ABCDEFG\",1,LEN(STRING$(\"Z\",3)))", "BCD"),
        Text("b$+CHR$(ASCW(\"AB\"))", "WORLDB"),
        Text("b$+CHR$(ASCL&(\"ABCD\"))", "WORLDD"),
        Text("READ$()", "HI"),
    };
    return cases;
}

const std::vector<ValueCase>& NumberCases() {
    static const std::vector<ValueCase> cases = {
        Number("LEN(a$)", 5),
        Number("LEN(e$)", 0),
        Number("LEN(\"X\"+STR$(5))", 2),
        Number("VAL(\"1234\")", 1234),
        Number("VAL(\"1,234\")", 1234),
        Number("VAL(STR$(99)+\"1\")", 991),
        Number("ASC(a$)", 72),
        Number("ASCW(a$)", 0x4845),
        Number("ASCL&(a$)", 0x48454C4C),
        Number("PEEK(VARPTR&(n))", 1),
        Number("PEEKINT(VARPTR&(n))", 300),
        Number("PEEKLONG&(VARPTR&(l&))", 0x12345678),
        Number("PEEK(VARPTR&(a$)+1)", 'E'),
        Number("PEEKINT(VARPTR&(arr(3)))", 111),
        Number("PEEKLONG&(VARPTR&(big&(2)))", 0xCAFEF00D),
        Number("NOT(5)", 0xFFFA),
        Number("NOT&(5)", 0xFFFFFFFA),
        Number("RGB(7,3,1)", 0x026E),
        Number("RGB(1,2,7)", 0x0E42),
        Number("HFLIPTILE(1)", 0x0800),
        Number("VFLIPTILE(1)", 0x1000),
        Number("ROTATETILE(3)", 0x1800),
        Number("PALLETTE(3)", 0x6000),
        Number("PRIORITY(1)", 0x8000),
        Number("READ()", 7),
        Number("READINT()", 0x1234),
        Number("READLONG&()", 0x89ABCDEF),
        Number("TVTYPE()", 0),    // the emulated console is an NTSC one ...
        Number("UNITTYPE()", 1),  // ... sold overseas
        Number("CALL(addup,n,l&)", 0x57A4),
        Number("CALL&(addup,n,l&)", 0x123457A4),
        Number("CALL&(firstandword,\"AB\",7)", 0x410007),
        Number("CALL&(firstandword2,\"A\",9)", 0x410009),
        Number("RND(1)", 0),
    };
    return cases;
}

constexpr int kRandomDraws = 32;
constexpr int kRandomRange = 10;

// Routines that CALL and CALL& reach: they find their arguments from HEAPSTART.
constexpr const char* kCalledRoutines =
    "addup:\n"                       // a word, then a long: their sum
    "\tmoveq\t#0,d0\n"
    "\tmove.w\t(HEAPSTART),d0\n"
    "\tadd.l\t(HEAPSTART+2),d0\n"
    "\trts\n"
    "firstandword:\n"                // a string of two characters, then a word
    "\tmoveq\t#0,d0\n"
    "\tmove.b\t(HEAPSTART),d0\n"
    "\tswap\td0\n"
    "\tmove.w\t(HEAPSTART+4),d0\n"
    "\trts\n"
    "firstandword2:\n"               // a string of one character, then a word
    "\tmoveq\t#0,d0\n"
    "\tmove.b\t(HEAPSTART),d0\n"
    "\tswap\td0\n"
    "\tmove.w\t(HEAPSTART+2),d0\n"
    "\trts\n";

class ConsoleHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override { errors += error.message + "\n"; }
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    std::string errors;
};

std::string HexLong(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "$%06X", value);
    return text;
}

// Builds the driver: variable set-up, one block per case, the pad and random cases, the data.
class DriverBuilder {
public:
    DriverBuilder() {
        state_.Host = &host_;
        state_.output.StringFile.capture = &strings_;
        state_.source.LineNumber = 1;
        AddVariable(state_, "__INTEGER_arr", 20);
        AddVariable(state_, "__LONG_big", 40);
    }

    // One case: a fresh heap, the expression, its value stored at entry `index`.
    void AddCase(const ValueCase& c, int index) {
        code_ += "\tmove.l\t#HEAPSTART,a5\n\tclr.b\t(a5)\n";
        CompileExpression(state_, c.expression, c.isString ? Requested::String : Requested::Long);
        if (state_.CompileFailed) {
            host_.errors += "  in " + c.expression + "\n";
            state_.CompileFailed = false;
            state_.output.CodeBuffer.clear();
            return;
        }
        code_ += state_.output.CodeBuffer;
        state_.output.CodeBuffer.clear();
        const std::string entry = HexLong(kResults + kEntrySize * index);
        if (c.isString) {
            // the string starts at HEAPSTART; copy it with its zero (at most 63 characters)
            code_ += "\tlea\tHEAPSTART,a0\n\tlea\t" + entry + ",a1\n\tmoveq\t#62,d1\n";
            code_ += "copy_" + std::to_string(index) + ":\n\tmove.b\t(a0)+,(a1)+\n\tdbeq\td1,copy_" +
                     std::to_string(index) + "\n\tclr.b\t(a1)\n";
        } else {
            code_ += "\tmove.l\td0,(" + entry + ")\n";
        }
    }

    // The pad is read after a pause, while the test holds its buttons.
    void AddPause() { code_ += "\tmove.l\t#30,d0\n\tjsr\tdelay\n"; }

    std::string Driver() {
        std::string text;
        for (std::size_t i = 1; i < state_.symbols.VariableNames.size(); ++i) {
            text += state_.symbols.VariableNames[i] + "\tequ\t" + HexLong(nextVariable_) + "\n";
            nextVariable_ += (state_.symbols.VariableSizes[i] + 1) & ~1;
        }
        text += "\tmove.l\t#__DATASTART,(" + HexLong(kDataStartCopy) + ")\n";
        text += SetUpVariables();
        text += code_;
        text += "\tmove.l\t#$600D600D,(" + HexLong(kDoneFlag) + ")\n";
        text += "\tbra\tdriver_end\n";
        text += kCalledRoutines;
        text += "text_hello:\tdc.b\t'HELLO',0\ntext_world:\tdc.b\t'WORLD',0\n";
        for (const std::string& line : Lines(strings_)) text += line + "\n";
        text += "\tEVEN\ndriver_end:\n";
        return text;
    }

    const std::string& Errors() const { return host_.errors; }

private:
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    static std::string CopyText(const std::string& from, const std::string& to) {
        return "\tlea\t" + from + ",a0\n\tlea\t" + to + ",a1\n" + "copy_" + to + ":\n\tmove.b\t(a0)+,(a1)+\n\tbne\tcopy_" +
               to + "\n";
    }

    std::string SetUpVariables() const {
        std::string text;
        text += CopyText("text_hello", "__STRING_a");
        text += CopyText("text_world", "__STRING_b");
        text += "\tclr.b\t(__STRING_e)\n";
        text += "\tmove.w\t#300,(__INTEGER_n)\n";
        text += "\tmove.l\t#$12345678,(__LONG_l)\n";
        text += "\tmove.w\t#111,(__INTEGER_arr+6)\n";
        text += "\tmove.l\t#$CAFEF00D,(__LONG_big+8)\n";
        return text;
    }

    ConsoleHost host_;
    CompileState state_;
    std::string strings_;
    std::string code_;
    std::uint32_t nextVariable_ = kVariables;
};

// Entry layout: the string cases, the number cases, the random draws, then the pad cases.
const int kFirstNumber = static_cast<int>(StringCases().size());
const int kFirstRandom = kFirstNumber + static_cast<int>(NumberCases().size());
const int kFirstPad = kFirstRandom + kRandomDraws;
const std::vector<ValueCase>& PadCases() {
    static const std::vector<ValueCase> cases = {
        Number("JOYPAD()", 0xC0),  // Start and A held on pad 1
        Number("JOYPAD(1)", 0),    // nothing on pad 2
        Number("DATAPTR&()", 0),  // after the four reads: checked against __DATASTART
    };
    return cases;
}

// Video functions, checked against the video memory MAME hands back after the run.
constexpr std::uint32_t kSpriteTable = 0xAC00;
constexpr std::uint32_t kVramProbes[] = {0x0400, 0x0800, 0x0A00, 0x0C00, 0x0E00};
const int kFirstVideo = kFirstPad + 3;
const std::vector<ValueCase>& VideoCases() {
    static const std::vector<ValueCase> cases = {
        Number("ADDSPRITE(2,3)", 0),   // 2 cells high, 3 wide
        Number("ADDSPRITE(4,1)", 0),
        Number("SPRITEPOSX(1)", 0),
        Number("SPRITEPOSY(1)", 0),
        Number("COLLISION(10,20)", 0),  // no sprite on screen: no collision
        Number("VDPRAMREAD(&h0400)", 0),
        Number("VDPRAMREAD(&h0800)", 0),
        Number("VDPRAMREAD(&h0A00)", 0),
        Number("VDPRAMREAD(&h0C00)", 0),
        Number("VDPRAMREAD(&h0E00)", 0),
    };
    return cases;
}

class FunctionValues : public SharedRun<FunctionValues> {
public:
    static ProgramRun BuildAndRun() {
        DriverBuilder builder;
        int index = 0;
        for (const ValueCase& c : StringCases()) builder.AddCase(c, index++);
        for (const ValueCase& c : NumberCases()) builder.AddCase(c, index++);
        for (int i = 0; i < kRandomDraws; ++i) {
            builder.AddCase(Number("RND(" + std::to_string(kRandomRange) + ")", 0), index++);
        }
        builder.AddPause();
        for (const ValueCase& c : PadCases()) builder.AddCase(c, index++);
        for (const ValueCase& c : VideoCases()) builder.AddCase(c, index++);
        compileErrors_ = builder.Errors();
        AssembleOptions assemble;
        assemble.heapStart = kHeapStart;
        assemble.data = "\tdc.b\t'HI',0\n\tdc.b\t7\n\tdc.w\t$1234\n\tdc.l\t$89ABCDEF\n";
        RunOptions options;
        options.frames = 600;
        options.presses = {{.frame = 1, .buttons = {"Start", "A"}, .frames = 599}};
        options.stopWhen = StopCondition{.address = kDoneFlag, .value = kDone, .size = 4, .settleFrames = 2};
        return RunBuilt(AssembleProgram(builder.Driver(), assemble), options);
    }

protected:
    void SetUp() override {
        SharedRun::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(compileErrors_, "");
        ASSERT_TRUE(run_->stopConditionMet) << "the driver did not finish:\n" << run_->ScreenDump();
    }
    static std::string EntryText(int index) {
        std::string text;
        for (std::uint32_t a = kResults + kEntrySize * index; a < kResults + kEntrySize * (index + 1); ++a) {
            const char c = static_cast<char>(run_->ReadByte(a));
            if (c == 0) break;
            text += c;
        }
        return text;
    }
    static std::uint32_t EntryLong(int index) { return run_->ReadLong(kResults + kEntrySize * index); }

    static inline std::string compileErrors_;
};

TEST_F(FunctionValues, StringFunctionsGiveTheirText) {
    for (std::size_t i = 0; i < StringCases().size(); ++i) {
        EXPECT_EQ(EntryText(static_cast<int>(i)), StringCases()[i].text) << StringCases()[i].expression;
    }
}

TEST_F(FunctionValues, NumberFunctionsGiveTheirValue) {
    for (std::size_t i = 0; i < NumberCases().size(); ++i) {
        EXPECT_EQ(EntryLong(kFirstNumber + static_cast<int>(i)), NumberCases()[i].number)
            << NumberCases()[i].expression;
    }
}

TEST_F(FunctionValues, RandomNumbersStayWithinTheirRangeAndVary) {
    std::set<std::uint32_t> seen;
    for (int i = 0; i < kRandomDraws; ++i) {
        const std::uint32_t value = EntryLong(kFirstRandom + i);
        EXPECT_LT(value, static_cast<std::uint32_t>(kRandomRange)) << "draw " << i;
        seen.insert(value);
    }
    EXPECT_GE(seen.size(), 3u) << "RND(10) barely varies over " << kRandomDraws << " draws";
}

TEST_F(FunctionValues, JoypadReadsTheHeldButtons) {
    EXPECT_EQ(EntryLong(kFirstPad), PadCases()[0].number) << PadCases()[0].expression;
    EXPECT_EQ(EntryLong(kFirstPad + 1), PadCases()[1].number) << PadCases()[1].expression;
}

TEST_F(FunctionValues, DataPointerFollowsTheReads) {
    // "HI\0", a byte, a word and a long have been read: ten bytes past the start of the area
    const std::uint32_t dataStart = run_->ReadLong(kDataStartCopy);
    EXPECT_EQ(EntryLong(kFirstPad + 2), dataStart + 10);
}

TEST_F(FunctionValues, AddSpriteTakesTheNextEntryWithItsSize) {
    const std::uint32_t first = EntryLong(kFirstVideo);
    const std::uint32_t second = EntryLong(kFirstVideo + 1);
    ASSERT_LT(second, 80u);
    EXPECT_EQ(second, first + 1);
    // size byte: (width - 1) * 4 + (height - 1)
    EXPECT_EQ((run_->VramWord(kSpriteTable + 8 * first + 2) >> 8) & 0x0F, 0x09);
    EXPECT_EQ((run_->VramWord(kSpriteTable + 8 * second + 2) >> 8) & 0x0F, 0x03);
}

TEST_F(FunctionValues, SpritePositionsAndVideoMemoryReadBackWhatTheChipHolds) {
    EXPECT_EQ(EntryLong(kFirstVideo + 2), run_->VramWord(kSpriteTable + 8 + 6)) << "SPRITEPOSX(1)";
    EXPECT_EQ(EntryLong(kFirstVideo + 3), run_->VramWord(kSpriteTable + 8)) << "SPRITEPOSY(1)";
    EXPECT_EQ(EntryLong(kFirstVideo + 4), 0u) << "COLLISION(10,20)";
    bool anyNonZero = false;
    for (std::size_t i = 0; i < std::size(kVramProbes); ++i) {
        const std::uint32_t value = EntryLong(kFirstVideo + 5 + static_cast<int>(i));
        EXPECT_EQ(value, run_->VramWord(kVramProbes[i])) << "VDPRAMREAD at " << kVramProbes[i];
        anyNonZero = anyNonZero || value != 0;
    }
    EXPECT_TRUE(anyNonZero) << "every probed video memory word is 0: the probes prove nothing";
}

}  // namespace
}  // namespace tarnwick::emulator
