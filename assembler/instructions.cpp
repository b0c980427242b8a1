// The 68000 instruction set as data: one row per mnemonic with its encoding kind, the number of
// operands written, base opcode word, the sizes that may be written, the size taken when none is
// written, and the addressing modes of its operands. Generic mnemonics (add, sub, cmp, and, or, eor, move) carry the widest mode sets;
// their encoders pick the A/I/Q/M variant from the operands. Rows are looked up by lower-case name.
#include "assembler_internal.h"

namespace tarnwick::assembler::detail {

namespace {

constexpr std::uint8_t BWL = sB | sW | sL;
constexpr std::uint8_t WL = sW | sL;
constexpr std::uint32_t kSpecial = mSR | mCCR | mUSP;
// Operands written: none, one, two, or (shifts) one or two.
constexpr Operands O0 = Operands::None, O1 = Operands::One, O2 = Operands::Two, O12 = Operands::OneOrTwo;

constexpr InstrRow kInstructions[] = {
    // name      kind          operands opcode sizes default src                 dst
    {"nop", Kind::Inherent, O0, 0x4E71, 0, 0, 0, 0},
    {"reset", Kind::Inherent, O0, 0x4E70, 0, 0, 0, 0},
    {"rte", Kind::Inherent, O0, 0x4E73, 0, 0, 0, 0},
    {"rtr", Kind::Inherent, O0, 0x4E77, 0, 0, 0, 0},
    {"rts", Kind::Inherent, O0, 0x4E75, 0, 0, 0, 0},
    {"trapv", Kind::Inherent, O0, 0x4E76, 0, 0, 0, 0},
    {"illegal", Kind::Inherent, O0, 0x4AFC, 0, 0, 0, 0},

    {"move", Kind::Move, O2, 0x0000, BWL, sW, kAll | kSpecial, kDataAlt | mAn | kSpecial},
    {"movea", Kind::Movea, O2, 0x0040, WL, sW, kAll, mAn},
    {"moveq", Kind::Moveq, O2, 0x7000, sL, sL, mImm, mDn},
    {"movem", Kind::Movem, O2, 0x4880, WL, sW, kControl | mPost | mList | mDn | mAn, kCtrlAlt | mPre | mList | mDn | mAn},
    {"movep", Kind::Movep, O2, 0x0108, WL, sW, mDn | mDisp | mInd, mDn | mDisp | mInd},

    {"add", Kind::Arith, O2, 0xD000, BWL, sW, kAll, kAlterable},
    {"sub", Kind::Arith, O2, 0x9000, BWL, sW, kAll, kAlterable},
    {"adda", Kind::ArithA, O2, 0xD0C0, WL, sW, kAll, mAn},
    {"suba", Kind::ArithA, O2, 0x90C0, WL, sW, kAll, mAn},
    {"cmpa", Kind::Cmpa, O2, 0xB0C0, WL, sW, kAll, mAn},
    {"addi", Kind::ArithI, O2, 0x0600, BWL, sW, mImm, kDataAlt},
    {"subi", Kind::ArithI, O2, 0x0400, BWL, sW, mImm, kDataAlt},
    {"cmpi", Kind::ArithI, O2, 0x0C00, BWL, sW, mImm, kDataAlt},
    {"ori", Kind::ArithI, O2, 0x0000, BWL, sW, mImm, kDataAlt | mSR | mCCR},
    {"andi", Kind::ArithI, O2, 0x0200, BWL, sW, mImm, kDataAlt | mSR | mCCR},
    {"eori", Kind::ArithI, O2, 0x0A00, BWL, sW, mImm, kDataAlt | mSR | mCCR},
    {"addq", Kind::ArithQ, O2, 0x5000, BWL, sW, mImm, kAlterable},
    {"subq", Kind::ArithQ, O2, 0x5100, BWL, sW, mImm, kAlterable},
    {"and", Kind::Logic, O2, 0xC000, BWL, sW, kData, kDataAlt | mSR | mCCR},
    {"or", Kind::Logic, O2, 0x8000, BWL, sW, kData, kDataAlt | mSR | mCCR},
    {"eor", Kind::Eor, O2, 0xB100, BWL, sW, mDn | mImm, kDataAlt | mSR | mCCR},
    {"cmp", Kind::Cmp, O2, 0xB000, BWL, sW, kAll, mDn | mAn | kDataAlt},
    {"cmpm", Kind::Cmpm, O2, 0xB108, BWL, sW, mPost, mPost},

    {"abcd", Kind::Extended, O2, 0xC100, sB, sB, mDn | mPre, mDn | mPre},
    {"sbcd", Kind::Extended, O2, 0x8100, sB, sB, mDn | mPre, mDn | mPre},
    {"addx", Kind::Extended, O2, 0xD100, BWL, sW, mDn | mPre, mDn | mPre},
    {"subx", Kind::Extended, O2, 0x9100, BWL, sW, mDn | mPre, mDn | mPre},

    // shifts: opcode holds type (0 as, 1 ls, 2 rox, 3 ro) and direction bit 0x100 (left)
    {"asr", Kind::Shift, O12, 0x0000, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"asl", Kind::Shift, O12, 0x0100, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"lsr", Kind::Shift, O12, 0x0001, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"lsl", Kind::Shift, O12, 0x0101, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"roxr", Kind::Shift, O12, 0x0002, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"roxl", Kind::Shift, O12, 0x0102, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"ror", Kind::Shift, O12, 0x0003, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"rol", Kind::Shift, O12, 0x0103, BWL, sW, mDn | mImm | kMemAlt, mDn},

    {"bra", Kind::Branch, O1, 0x6000, sB | sW | sS, 0, mAbsL, 0},
    {"bsr", Kind::Branch, O1, 0x6100, sB | sW | sS, 0, mAbsL, 0},
    {"bhi", Kind::Branch, O1, 0x6200, sB | sW | sS, 0, mAbsL, 0},
    {"bls", Kind::Branch, O1, 0x6300, sB | sW | sS, 0, mAbsL, 0},
    {"bcc", Kind::Branch, O1, 0x6400, sB | sW | sS, 0, mAbsL, 0},
    {"bhs", Kind::Branch, O1, 0x6400, sB | sW | sS, 0, mAbsL, 0},
    {"bcs", Kind::Branch, O1, 0x6500, sB | sW | sS, 0, mAbsL, 0},
    {"blo", Kind::Branch, O1, 0x6500, sB | sW | sS, 0, mAbsL, 0},
    {"bne", Kind::Branch, O1, 0x6600, sB | sW | sS, 0, mAbsL, 0},
    {"beq", Kind::Branch, O1, 0x6700, sB | sW | sS, 0, mAbsL, 0},
    {"bvc", Kind::Branch, O1, 0x6800, sB | sW | sS, 0, mAbsL, 0},
    {"bvs", Kind::Branch, O1, 0x6900, sB | sW | sS, 0, mAbsL, 0},
    {"bpl", Kind::Branch, O1, 0x6A00, sB | sW | sS, 0, mAbsL, 0},
    {"bmi", Kind::Branch, O1, 0x6B00, sB | sW | sS, 0, mAbsL, 0},
    {"bge", Kind::Branch, O1, 0x6C00, sB | sW | sS, 0, mAbsL, 0},
    {"blt", Kind::Branch, O1, 0x6D00, sB | sW | sS, 0, mAbsL, 0},
    {"bgt", Kind::Branch, O1, 0x6E00, sB | sW | sS, 0, mAbsL, 0},
    {"ble", Kind::Branch, O1, 0x6F00, sB | sW | sS, 0, mAbsL, 0},

    {"dbt", Kind::DBcc, O2, 0x50C8, sW, sW, mDn, mAbsL},
    {"dbf", Kind::DBcc, O2, 0x51C8, sW, sW, mDn, mAbsL},
    {"dbra", Kind::DBcc, O2, 0x51C8, sW, sW, mDn, mAbsL},
    {"dbhi", Kind::DBcc, O2, 0x52C8, sW, sW, mDn, mAbsL},
    {"dbls", Kind::DBcc, O2, 0x53C8, sW, sW, mDn, mAbsL},
    {"dbcc", Kind::DBcc, O2, 0x54C8, sW, sW, mDn, mAbsL},
    {"dbhs", Kind::DBcc, O2, 0x54C8, sW, sW, mDn, mAbsL},
    {"dbcs", Kind::DBcc, O2, 0x55C8, sW, sW, mDn, mAbsL},
    {"dblo", Kind::DBcc, O2, 0x55C8, sW, sW, mDn, mAbsL},
    {"dbne", Kind::DBcc, O2, 0x56C8, sW, sW, mDn, mAbsL},
    {"dbeq", Kind::DBcc, O2, 0x57C8, sW, sW, mDn, mAbsL},
    {"dbvc", Kind::DBcc, O2, 0x58C8, sW, sW, mDn, mAbsL},
    {"dbvs", Kind::DBcc, O2, 0x59C8, sW, sW, mDn, mAbsL},
    {"dbpl", Kind::DBcc, O2, 0x5AC8, sW, sW, mDn, mAbsL},
    {"dbmi", Kind::DBcc, O2, 0x5BC8, sW, sW, mDn, mAbsL},
    {"dbge", Kind::DBcc, O2, 0x5CC8, sW, sW, mDn, mAbsL},
    {"dblt", Kind::DBcc, O2, 0x5DC8, sW, sW, mDn, mAbsL},
    {"dbgt", Kind::DBcc, O2, 0x5EC8, sW, sW, mDn, mAbsL},
    {"dble", Kind::DBcc, O2, 0x5FC8, sW, sW, mDn, mAbsL},

    {"st", Kind::Scc, O1, 0x50C0, sB, sB, kDataAlt, 0},
    {"sf", Kind::Scc, O1, 0x51C0, sB, sB, kDataAlt, 0},
    {"shi", Kind::Scc, O1, 0x52C0, sB, sB, kDataAlt, 0},
    {"sls", Kind::Scc, O1, 0x53C0, sB, sB, kDataAlt, 0},
    {"scc", Kind::Scc, O1, 0x54C0, sB, sB, kDataAlt, 0},
    {"shs", Kind::Scc, O1, 0x54C0, sB, sB, kDataAlt, 0},
    {"scs", Kind::Scc, O1, 0x55C0, sB, sB, kDataAlt, 0},
    {"slo", Kind::Scc, O1, 0x55C0, sB, sB, kDataAlt, 0},
    {"sne", Kind::Scc, O1, 0x56C0, sB, sB, kDataAlt, 0},
    {"seq", Kind::Scc, O1, 0x57C0, sB, sB, kDataAlt, 0},
    {"svc", Kind::Scc, O1, 0x58C0, sB, sB, kDataAlt, 0},
    {"svs", Kind::Scc, O1, 0x59C0, sB, sB, kDataAlt, 0},
    {"spl", Kind::Scc, O1, 0x5AC0, sB, sB, kDataAlt, 0},
    {"smi", Kind::Scc, O1, 0x5BC0, sB, sB, kDataAlt, 0},
    {"sge", Kind::Scc, O1, 0x5CC0, sB, sB, kDataAlt, 0},
    {"slt", Kind::Scc, O1, 0x5DC0, sB, sB, kDataAlt, 0},
    {"sgt", Kind::Scc, O1, 0x5EC0, sB, sB, kDataAlt, 0},
    {"sle", Kind::Scc, O1, 0x5FC0, sB, sB, kDataAlt, 0},

    // bit operations: opcode holds the type (0 tst, 1 chg, 2 clr, 3 set)
    {"btst", Kind::Bit, O2, 0, sB | sL, 0, mDn | mImm, kData},
    {"bchg", Kind::Bit, O2, 1, sB | sL, 0, mDn | mImm, kDataAlt},
    {"bclr", Kind::Bit, O2, 2, sB | sL, 0, mDn | mImm, kDataAlt},
    {"bset", Kind::Bit, O2, 3, sB | sL, 0, mDn | mImm, kDataAlt},

    {"clr", Kind::Unary, O1, 0x4200, BWL, sW, kDataAlt, 0},
    {"neg", Kind::Unary, O1, 0x4400, BWL, sW, kDataAlt, 0},
    {"negx", Kind::Unary, O1, 0x4000, BWL, sW, kDataAlt, 0},
    {"not", Kind::Unary, O1, 0x4600, BWL, sW, kDataAlt, 0},
    {"tst", Kind::Unary, O1, 0x4A00, BWL, sW, kDataAlt, 0},
    {"nbcd", Kind::Nbcd, O1, 0x4800, sB, sB, kDataAlt, 0},
    {"tas", Kind::Tas, O1, 0x4AC0, sB, sB, kDataAlt, 0},

    {"chk", Kind::Chk, O2, 0x4180, sW, sW, kData, mDn},
    {"divu", Kind::MulDiv, O2, 0x80C0, sW, sW, kData, mDn},
    {"divs", Kind::MulDiv, O2, 0x81C0, sW, sW, kData, mDn},
    {"mulu", Kind::MulDiv, O2, 0xC0C0, sW, sW, kData, mDn},
    {"muls", Kind::MulDiv, O2, 0xC1C0, sW, sW, kData, mDn},

    {"exg", Kind::Exg, O2, 0xC100, sL, sL, mDn | mAn, mDn | mAn},
    {"ext", Kind::Ext, O1, 0x4880, WL, sW, mDn, 0},
    {"swap", Kind::Swap, O1, 0x4840, sW, sW, mDn, 0},
    {"jmp", Kind::Jump, O1, 0x4EC0, 0, 0, kControl, 0},
    {"jsr", Kind::Jump, O1, 0x4E80, 0, 0, kControl, 0},
    {"lea", Kind::Lea, O2, 0x41C0, sL, sL, kControl, mAn},
    {"pea", Kind::Pea, O1, 0x4840, sL, sL, kControl, 0},
    {"link", Kind::Link, O2, 0x4E50, sW, sW, mAn, mImm},
    {"unlk", Kind::Unlk, O1, 0x4E58, 0, 0, mAn, 0},
    {"trap", Kind::Trap, O1, 0x4E40, 0, 0, mImm, 0},
    {"stop", Kind::Stop, O1, 0x4E72, 0, 0, mImm, 0},
};

}  // namespace

static_assert(std::size(kInstructions) <= 256, "statements keep an instruction row's index in a byte");

std::span<const InstrRow> InstructionRows() { return kInstructions; }

const InstrRow* FindInstruction(std::string_view lowerName) {
    static const NameMap<const InstrRow*> index = IndexByName(InstructionRows());
    return FindByName(index, lowerName);
}

}  // namespace tarnwick::assembler::detail
