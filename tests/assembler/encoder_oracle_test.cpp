// Instruction encodings compared with the GNU assembler for m68k, which encodes the same source
// independently. Cases avoid the forms GNU as optimises on its own (short absolute addresses,
// quick immediates, PC-relative labels), so both must give the very same bytes.
#include "../required_tool.h"
#include "assembler_test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>

namespace {

using namespace asmtest;

// Cross-target binutils programs, run by name through RunProgram.
const char* const kGas = "m68k-linux-gnu-as";
const char* const kObjcopy = "m68k-linux-gnu-objcopy";

bool OracleAvailable() {
    // The static is set on first use, so the two --version probes run at most once per process.
    // Both tools must exit with 0.
    static const bool available = RunProgram({kGas, "--version"}) == 0 && RunProgram({kObjcopy, "--version"}) == 0;
    return available;
}

// Our syntax to GNU syntax: $hex becomes 0x, %binary becomes 0b.
std::string ToGas(const std::string& line) {
    // Each $ becomes 0x, as in "$FF0000.l" to "0xFF0000.l". A % becomes 0b only when a 0 or 1
    // follows, as in "#%1010" to "#0b1010"; any other % is copied as it is.
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '$') out += "0x";
        else if (line[i] == '%' && i + 1 < line.size() && (line[i + 1] == '0' || line[i + 1] == '1')) out += "0b";
        else out += line[i];
    }
    return out;
}

// Each case sits between two labels: "lab" two bytes before it and "fwd" right after it.
std::string Wrap(const std::string& line, const std::string& suffix = {}) {
    // Only the first "lab" and the first "fwd" get the suffix, so many cases can share one GNU
    // source without label clashes. An empty suffix leaves the text unchanged.
    std::string text = line;
    for (const char* name : {"lab", "fwd"}) {
        std::size_t at = text.find(name);
        if (at != std::string::npos) text.replace(at, 3, name + suffix);
    }
    // The layout is nop, lab: nop, the case, then fwd: nop. So lab is at 2, the case starts at 4,
    // and fwd immediately follows it in both assemblers' runs.
    return "\tnop\nlab" + suffix + ":\tnop\n\t" + text + "\nfwd" + suffix + ":\tnop\n";
}

// Assembles every case in one GNU run and slices the bytes of case i out by its labels.
std::vector<std::string> GasBytes(const std::vector<std::string>& lines, std::string* messages) {
    std::string dir = TempDir("oracle");
    std::string source;
    // Case i gets suffix i, so its labels become lab<i> and fwd<i> within the single g.s file.
    for (std::size_t i = 0; i < lines.size(); ++i) source += ToGas(Wrap(lines[i], std::to_string(i)));
    WriteAll(dir + "/g.s", source);
    // -m68000 limits GNU as to 68000 instructions, and --register-prefix-optional accepts
    // registers without %. Either failure returns an empty vector, which callers treat as GNU
    // rejecting the cases.
    if (RunProgram({kGas, "-m68000", "--register-prefix-optional", "-o", dir + "/g.o", dir + "/g.s"}, messages) != 0 ||
        RunProgram({kObjcopy, "-O", "binary", "-j", ".text", dir + "/g.o", dir + "/g.bin"}, messages) != 0)
        return {};
    std::string symbols;
    // nm prints "value type name" per symbol with a hex value, and each triple is read in turn.
    // Its exit code is not checked.
    RunProgram({"m68k-linux-gnu-nm", dir + "/g.o"}, &symbols);
    std::map<std::string, std::size_t> address;
    std::istringstream in(symbols);
    std::string value, type, name;
    while (in >> value >> type >> name) address[name] = std::stoul(value, nullptr, 16);
    std::string bin = ReadAll(dir + "/g.bin");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The slice runs from the nop before lab to the nop after fwd, the same span that
        // HexOf(Wrap(case)) yields. This relies on .text addresses being offsets into g.bin. For
        // example, with a 2-byte first case, lab0 = 2 and fwd0 = 6, giving bytes 0 to 8.
        std::size_t from = address["lab" + std::to_string(i)] - 2, to = address["fwd" + std::to_string(i)] + 2;
        out.push_back(Hex(std::vector<std::uint8_t>(bin.begin() + from, bin.begin() + to)));
    }
    return out;
}

// One row per instruction form: the line as our source writes it (GNU gets it converted).
const char* const kCases[] = {
    // move and its special forms
    "move.b d1,d2", "move.w a1,d2", "move.l (a1),d2", "move.b (a1)+,(a2)+", "move.w -(a1),-(a2)",
    "move.l 12(a1),-20(a2)", "move.w 4(a1,d2.w),6(a2,a3.l)", "move.l $12345678.l,$FF0000.l",
    "move.w #$1234,d0", "move.l #$12345678,(a0)", "move.b #$12,d0", "move.w 10(pc),d0",
    "move.w (lab,pc),d0", "move.w (lab,pc,d0.w),d1", "move.b -1(a0,a1.w),d7", "move.w d0,(a7)",
    "move sr,d0", "move d0,sr", "move #$2700,sr", "move.w d0,ccr", "move.l usp,a0", "move.l a0,usp",
    "move.w $1234.w,d0", "move.l d0,$7F00.w", "move.w (8,a1),d3", "move.l (-2,a3,d4.l),d5",
    "movea.w d0,a1", "movea.l (a0)+,a1", "move.l d0,a6", "move.w #$1234,a0",
    "moveq #-1,d0", "moveq #127,d7", "moveq #0,d3",
    // movem in both directions
    "movem.w d0-d3/a0,-(sp)", "movem.l (a7)+,d0/d2/a5", "movem.l d0-d7/a0-a6,$FF0000.l",
    "movem.w 8(a0),d0-d1", "movem.l d0/a6,-(a7)", "movem.l (a0),d0-d7/a0-a6", "movem.w d1-d2,4(a0,d0.w)",
    "movem.l (lab,pc),d0-d1",
    "movep.w d0,4(a1)", "movep.l 8(a2),d3", "movep.w -2(a0),d1", "movep.l d7,$100(a6)",
    // addresses
    "lea 8(a0),a1", "lea (lab,pc),a0", "lea $FF0000.l,a0", "lea (a0,d0.w),a2", "pea (a0)", "pea 4(a0,d0.l)",
    "pea $12345.l", "exg d0,d1", "exg a0,a1", "exg d0,a1", "exg a1,d0", "swap d3", "ext.w d1", "ext.l d1",
    "link a6,#-8", "unlk a6", "link a5,#$100",
    // arithmetic
    "add.b d0,d1", "add.w (a0),d1", "add.l d1,(a0)", "add.w a0,d1", "add.l #$12345,d0", "add.w #$1234,(a0)",
    "adda.w d0,a0", "adda.l #$10000,a0", "adda.w (a1)+,a2", "addi.b #$12,d0", "addi.l #$10000,-(a0)",
    "addq.l #8,d0", "addq.w #1,a0", "subq.b #3,(a0)", "subq.l #1,a7", "sub.w d0,d1", "sub.l d1,-(a0)",
    "sub.b (a0)+,d2", "suba.l a1,a2", "subi.w #1000,d0", "sub.l #$12345678,d3", "addx.l d0,d1",
    "addx.w -(a0),-(a1)", "subx.b d2,d3", "subx.l -(a3),-(a4)", "negx.w d0", "neg.l (a0)", "neg.b d5",
    "clr.b d0", "clr.l $FF0000.l", "clr.w 2(a0)", "not.w (a1)+", "tst.l d0", "tst.b (a0)", "tst.w -(a0)",
    "cmp.w d0,d1", "cmp.l (a0),d1", "cmp.l a0,d0", "cmp.w #$1234,d0", "cmp.b #10,(a0)", "cmpa.w d0,a0",
    "cmp.l d0,a0", "cmpi.l #$10000,d3", "cmpm.b (a0)+,(a1)+", "cmp.w (a0)+,(a1)+", "cmpa.l #$FF0000,a1",
    "muls.w d0,d1", "mulu #10,d2", "divs.w (a0),d3", "divu.w #7,d0", "chk.w d0,d1", "chk (a0),d2",
    "abcd d0,d1", "abcd -(a0),-(a1)", "sbcd d2,d3", "sbcd -(a2),-(a3)", "nbcd (a0)", "nbcd d1",
    // logic
    "and.w d0,d1", "and.l (a0),d1", "and.b d1,(a0)", "and.w #$FF00,d0", "andi.b #$0F,ccr", "andi.w #$F8FF,sr",
    "or.l #$80000000,d0", "ori.b #4,ccr", "ori.w #$0700,sr", "or.w d0,(a1)", "or.b (a0),d1", "eor.w d0,d1",
    "eor.l d2,(a0)", "eori.w #$FFFF,d0", "eori.b #1,ccr", "eori #$2000,sr", "not.b d0", "and.l #$FFFF,(a0)+",
    // shifts and rotates
    "asl.w #1,d0", "asr.l #8,d1", "lsl.b d2,d3", "lsr.w #4,d0", "rol.l #3,d1", "ror.w d1,d2", "roxl.b #2,d0",
    "roxr.l d0,d1", "asl.w (a0)", "lsr.w 4(a1)", "rol.w $FF0000.l", "ror.w -(a0)", "roxl.w (a0)+", "asr.w 2(a0,d0.w)",
    "lsl.l #5,d7", "asl.l d7,d0", "ror.b #8,d0",
    // bit operations
    "btst #3,d0", "btst d1,d0", "btst #7,(a0)", "btst d1,4(a0)", "bchg #31,d0", "bclr d2,(a1)+", "bset #0,-(a1)",
    "bset #5,$FF0000.l", "bclr #1,d7", "bchg d0,(a0,d1.w)", "btst #1,(lab,pc)", "btst d2,(lab,pc,d0.w)",
    // branches, dbcc, scc
    "bra.w lab", "bra.s lab", "bsr.w fwd", "beq.w fwd", "bne.w lab", "bhi.s lab", "bls.w lab", "bcc.s lab",
    "bcs.s lab", "bhs.s lab", "blo.w lab", "bvc.w lab", "bvs.w lab", "bpl.s lab", "bmi.s lab", "bge.w lab",
    "blt.w lab", "bgt.s lab", "ble.s lab", "bsr.s lab",
    "dbra d0,lab", "dbf d1,lab", "dbeq d2,lab", "dbne d7,fwd", "dbt d0,lab", "dbhi d0,lab", "dbls d1,lab",
    "dbcc d2,lab", "dbcs d3,lab", "dbvc d4,lab", "dbvs d5,lab", "dbpl d6,lab", "dbmi d7,lab", "dbge d0,lab",
    "dblt d0,lab", "dbgt d0,lab", "dble d0,lab",
    "st d0", "sf (a0)", "seq.b d1", "sne 4(a0)", "shi d0", "sls d0", "scc d0", "scs d0", "svc d0", "svs d0",
    "spl d0", "smi d0", "sge d0", "slt d0", "sgt d0", "sle (a0)+", "st $FF0000.l",
    // jumps and the rest
    "jmp (a0)", "jmp 4(a0,d0.w)", "jmp (lab,pc)", "jsr $FF0000.l", "jsr (a1)", "jsr 6(a2)", "jmp $1000.w",
    "nop", "rts", "rte", "rtr", "trapv", "reset", "illegal", "trap #15", "trap #0", "stop #$2700", "tas d0",
    "tas (a0)", "tas $FF0000.l",
    // immediates of every size and character constants
    "move.l #%1010,(a0)", "move.b #$7F,d0", "move.w #-32768,d0", "move.b #255,(a1)",
};

// The parameter is an index into kCases.
class OracleTest : public ::testing::TestWithParam<std::size_t> {};

const std::vector<std::string>& Expected() {
    // GNU as runs once over all of kCases on first use and the result is cached. If it fails, one
    // failure is added and the vector stays empty, so ASSERT_LT then fails for every index.
    static const std::vector<std::string> expected = [] {
        std::string messages;
        auto bytes = GasBytes(std::vector<std::string>(std::begin(kCases), std::end(kCases)), &messages);
        if (bytes.empty()) ADD_FAILURE() << "GNU as rejected the cases:\n" << messages;
        return bytes;
    }();
    return expected;
}

TEST_P(OracleTest, SameBytesAsGnuAs) {
    TARNWICK_NEED_TOOL(OracleAvailable(), "binutils-m68k-linux-gnu");
    // Our bytes come from wrapping with an empty suffix, so the labels stay "lab" and "fwd" at the
    // same relative places as in GNU's slice.
    std::size_t i = GetParam();
    ASSERT_LT(i, Expected().size());
    EXPECT_EQ(HexOf(Wrap(kCases[i])), Expected()[i]) << kCases[i];
}

// One test instance per kCases entry, covering indices 0 to size-1.
INSTANTIATE_TEST_SUITE_P(AllForms, OracleTest, ::testing::Range<std::size_t>(0, std::size(kCases)));

// Every addressing mode with every size for the main instruction families, generated.
const char* const kSources[] = {"d1", "a1", "(a1)", "(a1)+", "-(a1)", "4(a1)", "4(a1,d2.w)", "$1234.w",
                                "$12345678.l", "(lab,pc)", "(lab,pc,d2.l)", "#$12"};
// The only register destination is d3. Every other entry is a memory mode that can be written.
const char* const kDestinations[] = {"d3", "(a3)", "(a3)+", "-(a3)", "8(a3)", "8(a3,d4.l)", "$1234.w", "$12345678.l"};
// These are the control modes: no register direct, no post/predecrement and no immediate. jmp,
// jsr, pea, lea and movem loads require them.
const char* const kControl[] = {"(a1)", "4(a1)", "4(a1,d2.w)", "$1234.w", "$12345678.l", "(lab,pc)", "(lab,pc,d2.l)"};
const char* const kSizes[] = {".b", ".w", ".l"};

// The immediate's width matches the operation size, so both assemblers emit the same extension
// words.
std::string Immediate(const std::string& size) { return size == ".b" ? "#$12" : size == ".w" ? "#$1234" : "#$12345678"; }

std::vector<std::string> GeneratedCases() {
    std::vector<std::string> out;
    // "#$12" is only a placeholder, replaced by the immediate that fits the current size.
    auto src = [](const char* s, const std::string& size) {
        return std::string(s) == "#$12" ? Immediate(size) : std::string(s);
    };
    for (const char* size : kSizes) {
        std::string z = size;
        for (const char* s : kSources) {
            if (z == ".b" && std::string(s) == "a1") continue;  // no byte access to address registers
            for (const char* d : kDestinations) out.push_back("move" + z + " " + src(s, z) + "," + d);
            for (const char* op : {"add", "sub", "cmp"}) out.push_back(op + z + " " + src(s, z) + ",d5");
            // and/or take no address register source, so a1 is skipped for them.
            if (std::string(s) != "a1")
                for (const char* op : {"and", "or"}) out.push_back(op + z + " " + src(s, z) + ",d5");
        }
        for (const char* d : kDestinations) {
            std::string dd = d;
            for (const char* op : {"addi", "subi", "andi", "ori", "eori", "cmpi"}) out.push_back(op + z + " " + Immediate(z) + "," + dd);
            for (const char* op : {"clr", "neg", "negx", "not", "tst"}) out.push_back(op + z + " " + dd);
            for (const char* op : {"addq", "subq"}) out.push_back(op + z + " #7," + dd);
            // For these ops, only memory destinations get the register-source form "op d6,<ea>".
            if (dd != "d3")
                for (const char* op : {"add", "sub", "and", "or", "eor"}) out.push_back(op + z + " d6," + dd);
        }
    }
    for (const char* d : kDestinations) {
        std::string dd = d;
        for (const char* op : {"st", "sf", "seq", "nbcd", "tas"}) out.push_back(std::string(op) + " " + dd);
        for (const char* op : {"bchg", "bclr", "bset", "btst"}) {
            out.push_back(std::string(op) + " d7," + dd);
            // A register bit number goes up to 31, so d3 gets 17. Memory operands are bytes with
            // bits 0 to 7, so they get 5.
            out.push_back(std::string(op) + (dd == "d3" ? " #17," : " #5,") + dd);
        }
        if (dd != "d3") {
            // Memory shifts are word-only and move one bit, so the d3 destination is skipped.
            for (const char* op : {"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"}) out.push_back(std::string(op) + ".w " + dd);
            // movem from registers cannot store with postincrement, so (a3)+ is skipped.
            if (dd != "(a3)+") out.push_back("movem.w d0-d2/a4," + dd);
        }
    }
    for (const char* s : kSources) {
        std::string ss = s;
        if (ss == "a1") continue;
        // These word-sized ops and the moves to ccr/sr get a word immediate. btst replaces the
        // immediate with (a0).
        std::string imm = ss == "#$12" ? "#$1234" : ss;
        for (const char* op : {"muls", "mulu", "divs", "divu", "chk"}) out.push_back(std::string(op) + ".w " + imm + ",d1");
        out.push_back("move " + imm + ",ccr");
        out.push_back("move " + imm + ",sr");
        out.push_back("btst d0," + (ss == "#$12" ? std::string("(a0)") : ss));
    }
    for (const char* c : kControl) {
        std::string cc = c;
        for (const char* op : {"jmp", "jsr", "pea"}) out.push_back(std::string(op) + " " + cc);
        out.push_back("lea " + cc + ",a2");
        out.push_back("movem.l " + cc + ",d0/d3/a1-a2");
        out.push_back("movem.w " + cc + ",d5");
    }
    // movea, word and long, from every source including a1. The immediate is sized to match.
    for (const char* size : {".w", ".l"})
        for (const char* s : kSources) out.push_back(std::string("movea") + size + " " + (std::string(s) == "#$12" ? Immediate(size) : s) + ",a5");
    for (const char* d : kDestinations) out.push_back(std::string("move sr,") + d);
    return out;
}

TEST(OracleGenerated, EveryModeAndSize) {
    TARNWICK_NEED_TOOL(OracleAvailable(), "binutils-m68k-linux-gnu");
    std::vector<std::string> cases = GeneratedCases();
    std::string messages;
    std::vector<std::string> expected = GasBytes(cases, &messages);
    // Comparing sizes also catches GasBytes returning empty after a failed run.
    ASSERT_EQ(expected.size(), cases.size()) << messages;
    int mismatches = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string ours = HexOf(Wrap(cases[i]));
        // Short-circuit evaluation increments the count only when the bytes differ. Only the first
        // 30 mismatches are printed, but all are counted.
        if (ours != expected[i] && ++mismatches <= 30) ADD_FAILURE() << cases[i] << "\n ours: " << ours << "\n  gnu: " << expected[i];
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases.size() << " generated cases";
}

}  // namespace
