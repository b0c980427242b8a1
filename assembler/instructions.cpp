// The 68000 instruction set as data: one row per mnemonic with its encoding kind, base opcode word,
// the sizes that may be written, the size taken when none is written, and the addressing modes of
// its operands. Generic mnemonics (add, sub, cmp, and, or, eor, move) carry the widest mode sets;
// their encoders pick the A/I/Q/M variant from the operands. Rows are looked up by lower-case name.
#include "assembler_internal.h"

namespace tarnwick::assembler::detail {

namespace {

// BWL and WL are unions of size flags for the sizes column. BWL lists all three of sB, sW and sL,
// and WL lists only sW and sL, so movea's row lists one flag fewer than move's.
constexpr std::uint8_t BWL = sB | sW | sL;
constexpr std::uint8_t WL = sW | sL;
// kSpecial gathers mSR, mCCR and mUSP so they can be ORed into a mode set as one value. Only the
// move row takes all three, on both sides. ori, andi, eori, and, or and eor add just mSR and mCCR
// to their destinations.
constexpr std::uint32_t kSpecial = mSR | mCCR | mUSP;

// The table has one read-only row per mnemonic, in the column order of the header comment, and is
// read through the index below and through InstructionNames. Aliases are separate rows with
// identical data, so each name finds its own row: bcc and bhs are both 0x6400, and dbf and dbra
// are both 0x51C8. For the Shift and Bit kinds the opcode column holds the small codes the section
// comments describe, not an opcode word; lsl's 0x0101 is type 1 plus the 0x100 left bit. Rows with
// 0 in the sizes column, such as nop, jmp or trap, list no size.
constexpr InstrRow kInstructions[] = {
    // name      kind            opcode  sizes    default src                 dst
    {"nop", Kind::Inherent, 0x4E71, 0, 0, 0, 0},
    {"reset", Kind::Inherent, 0x4E70, 0, 0, 0, 0},
    {"rte", Kind::Inherent, 0x4E73, 0, 0, 0, 0},
    {"rtr", Kind::Inherent, 0x4E77, 0, 0, 0, 0},
    {"rts", Kind::Inherent, 0x4E75, 0, 0, 0, 0},
    {"trapv", Kind::Inherent, 0x4E76, 0, 0, 0, 0},
    {"illegal", Kind::Inherent, 0x4AFC, 0, 0, 0, 0},

    {"move", Kind::Move, 0x0000, BWL, sW, kAll | kSpecial, kDataAlt | mAn | kSpecial},
    {"movea", Kind::Movea, 0x0040, WL, sW, kAll, mAn},
    {"moveq", Kind::Moveq, 0x7000, sL, sL, mImm, mDn},
    {"movem", Kind::Movem, 0x4880, WL, sW, kControl | mPost | mList | mDn | mAn, kCtrlAlt | mPre | mList | mDn | mAn},
    {"movep", Kind::Movep, 0x0108, WL, sW, mDn | mDisp | mInd, mDn | mDisp | mInd},

    {"add", Kind::Arith, 0xD000, BWL, sW, kAll, kAlterable},
    {"sub", Kind::Arith, 0x9000, BWL, sW, kAll, kAlterable},
    {"adda", Kind::ArithA, 0xD0C0, WL, sW, kAll, mAn},
    {"suba", Kind::ArithA, 0x90C0, WL, sW, kAll, mAn},
    {"cmpa", Kind::Cmpa, 0xB0C0, WL, sW, kAll, mAn},
    {"addi", Kind::ArithI, 0x0600, BWL, sW, mImm, kDataAlt},
    {"subi", Kind::ArithI, 0x0400, BWL, sW, mImm, kDataAlt},
    {"cmpi", Kind::ArithI, 0x0C00, BWL, sW, mImm, kDataAlt},
    {"ori", Kind::ArithI, 0x0000, BWL, sW, mImm, kDataAlt | mSR | mCCR},
    {"andi", Kind::ArithI, 0x0200, BWL, sW, mImm, kDataAlt | mSR | mCCR},
    {"eori", Kind::ArithI, 0x0A00, BWL, sW, mImm, kDataAlt | mSR | mCCR},
    {"addq", Kind::ArithQ, 0x5000, BWL, sW, mImm, kAlterable},
    {"subq", Kind::ArithQ, 0x5100, BWL, sW, mImm, kAlterable},
    {"and", Kind::Logic, 0xC000, BWL, sW, kData, kDataAlt | mSR | mCCR},
    {"or", Kind::Logic, 0x8000, BWL, sW, kData, kDataAlt | mSR | mCCR},
    {"eor", Kind::Eor, 0xB100, BWL, sW, mDn | mImm, kDataAlt | mSR | mCCR},
    {"cmp", Kind::Cmp, 0xB000, BWL, sW, kAll, mDn | mAn | kDataAlt},
    {"cmpm", Kind::Cmpm, 0xB108, BWL, sW, mPost, mPost},

    {"abcd", Kind::Extended, 0xC100, sB, sB, mDn | mPre, mDn | mPre},
    {"sbcd", Kind::Extended, 0x8100, sB, sB, mDn | mPre, mDn | mPre},
    {"addx", Kind::Extended, 0xD100, BWL, sW, mDn | mPre, mDn | mPre},
    {"subx", Kind::Extended, 0x9100, BWL, sW, mDn | mPre, mDn | mPre},

    // shifts: opcode holds type (0 as, 1 ls, 2 rox, 3 ro) and direction bit 0x100 (left)
    {"asr", Kind::Shift, 0x0000, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"asl", Kind::Shift, 0x0100, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"lsr", Kind::Shift, 0x0001, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"lsl", Kind::Shift, 0x0101, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"roxr", Kind::Shift, 0x0002, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"roxl", Kind::Shift, 0x0102, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"ror", Kind::Shift, 0x0003, BWL, sW, mDn | mImm | kMemAlt, mDn},
    {"rol", Kind::Shift, 0x0103, BWL, sW, mDn | mImm | kMemAlt, mDn},

    {"bra", Kind::Branch, 0x6000, sB | sW | sS, 0, mAbsL, 0},
    {"bsr", Kind::Branch, 0x6100, sB | sW | sS, 0, mAbsL, 0},
    {"bhi", Kind::Branch, 0x6200, sB | sW | sS, 0, mAbsL, 0},
    {"bls", Kind::Branch, 0x6300, sB | sW | sS, 0, mAbsL, 0},
    {"bcc", Kind::Branch, 0x6400, sB | sW | sS, 0, mAbsL, 0},
    {"bhs", Kind::Branch, 0x6400, sB | sW | sS, 0, mAbsL, 0},
    {"bcs", Kind::Branch, 0x6500, sB | sW | sS, 0, mAbsL, 0},
    {"blo", Kind::Branch, 0x6500, sB | sW | sS, 0, mAbsL, 0},
    {"bne", Kind::Branch, 0x6600, sB | sW | sS, 0, mAbsL, 0},
    {"beq", Kind::Branch, 0x6700, sB | sW | sS, 0, mAbsL, 0},
    {"bvc", Kind::Branch, 0x6800, sB | sW | sS, 0, mAbsL, 0},
    {"bvs", Kind::Branch, 0x6900, sB | sW | sS, 0, mAbsL, 0},
    {"bpl", Kind::Branch, 0x6A00, sB | sW | sS, 0, mAbsL, 0},
    {"bmi", Kind::Branch, 0x6B00, sB | sW | sS, 0, mAbsL, 0},
    {"bge", Kind::Branch, 0x6C00, sB | sW | sS, 0, mAbsL, 0},
    {"blt", Kind::Branch, 0x6D00, sB | sW | sS, 0, mAbsL, 0},
    {"bgt", Kind::Branch, 0x6E00, sB | sW | sS, 0, mAbsL, 0},
    {"ble", Kind::Branch, 0x6F00, sB | sW | sS, 0, mAbsL, 0},

    {"dbt", Kind::DBcc, 0x50C8, sW, sW, mDn, mAbsL},
    {"dbf", Kind::DBcc, 0x51C8, sW, sW, mDn, mAbsL},
    {"dbra", Kind::DBcc, 0x51C8, sW, sW, mDn, mAbsL},
    {"dbhi", Kind::DBcc, 0x52C8, sW, sW, mDn, mAbsL},
    {"dbls", Kind::DBcc, 0x53C8, sW, sW, mDn, mAbsL},
    {"dbcc", Kind::DBcc, 0x54C8, sW, sW, mDn, mAbsL},
    {"dbhs", Kind::DBcc, 0x54C8, sW, sW, mDn, mAbsL},
    {"dbcs", Kind::DBcc, 0x55C8, sW, sW, mDn, mAbsL},
    {"dblo", Kind::DBcc, 0x55C8, sW, sW, mDn, mAbsL},
    {"dbne", Kind::DBcc, 0x56C8, sW, sW, mDn, mAbsL},
    {"dbeq", Kind::DBcc, 0x57C8, sW, sW, mDn, mAbsL},
    {"dbvc", Kind::DBcc, 0x58C8, sW, sW, mDn, mAbsL},
    {"dbvs", Kind::DBcc, 0x59C8, sW, sW, mDn, mAbsL},
    {"dbpl", Kind::DBcc, 0x5AC8, sW, sW, mDn, mAbsL},
    {"dbmi", Kind::DBcc, 0x5BC8, sW, sW, mDn, mAbsL},
    {"dbge", Kind::DBcc, 0x5CC8, sW, sW, mDn, mAbsL},
    {"dblt", Kind::DBcc, 0x5DC8, sW, sW, mDn, mAbsL},
    {"dbgt", Kind::DBcc, 0x5EC8, sW, sW, mDn, mAbsL},
    {"dble", Kind::DBcc, 0x5FC8, sW, sW, mDn, mAbsL},

    {"st", Kind::Scc, 0x50C0, sB, sB, kDataAlt, 0},
    {"sf", Kind::Scc, 0x51C0, sB, sB, kDataAlt, 0},
    {"shi", Kind::Scc, 0x52C0, sB, sB, kDataAlt, 0},
    {"sls", Kind::Scc, 0x53C0, sB, sB, kDataAlt, 0},
    {"scc", Kind::Scc, 0x54C0, sB, sB, kDataAlt, 0},
    {"shs", Kind::Scc, 0x54C0, sB, sB, kDataAlt, 0},
    {"scs", Kind::Scc, 0x55C0, sB, sB, kDataAlt, 0},
    {"slo", Kind::Scc, 0x55C0, sB, sB, kDataAlt, 0},
    {"sne", Kind::Scc, 0x56C0, sB, sB, kDataAlt, 0},
    {"seq", Kind::Scc, 0x57C0, sB, sB, kDataAlt, 0},
    {"svc", Kind::Scc, 0x58C0, sB, sB, kDataAlt, 0},
    {"svs", Kind::Scc, 0x59C0, sB, sB, kDataAlt, 0},
    {"spl", Kind::Scc, 0x5AC0, sB, sB, kDataAlt, 0},
    {"smi", Kind::Scc, 0x5BC0, sB, sB, kDataAlt, 0},
    {"sge", Kind::Scc, 0x5CC0, sB, sB, kDataAlt, 0},
    {"slt", Kind::Scc, 0x5DC0, sB, sB, kDataAlt, 0},
    {"sgt", Kind::Scc, 0x5EC0, sB, sB, kDataAlt, 0},
    {"sle", Kind::Scc, 0x5FC0, sB, sB, kDataAlt, 0},

    // bit operations: opcode holds the type (0 tst, 1 chg, 2 clr, 3 set)
    {"btst", Kind::Bit, 0, sB | sL, 0, mDn | mImm, kData},
    {"bchg", Kind::Bit, 1, sB | sL, 0, mDn | mImm, kDataAlt},
    {"bclr", Kind::Bit, 2, sB | sL, 0, mDn | mImm, kDataAlt},
    {"bset", Kind::Bit, 3, sB | sL, 0, mDn | mImm, kDataAlt},

    {"clr", Kind::Unary, 0x4200, BWL, sW, kDataAlt, 0},
    {"neg", Kind::Unary, 0x4400, BWL, sW, kDataAlt, 0},
    {"negx", Kind::Unary, 0x4000, BWL, sW, kDataAlt, 0},
    {"not", Kind::Unary, 0x4600, BWL, sW, kDataAlt, 0},
    {"tst", Kind::Unary, 0x4A00, BWL, sW, kDataAlt, 0},
    {"nbcd", Kind::Nbcd, 0x4800, sB, sB, kDataAlt, 0},
    {"tas", Kind::Tas, 0x4AC0, sB, sB, kDataAlt, 0},

    {"chk", Kind::Chk, 0x4180, sW, sW, kData, mDn},
    {"divu", Kind::MulDiv, 0x80C0, sW, sW, kData, mDn},
    {"divs", Kind::MulDiv, 0x81C0, sW, sW, kData, mDn},
    {"mulu", Kind::MulDiv, 0xC0C0, sW, sW, kData, mDn},
    {"muls", Kind::MulDiv, 0xC1C0, sW, sW, kData, mDn},

    {"exg", Kind::Exg, 0xC100, sL, sL, mDn | mAn, mDn | mAn},
    {"ext", Kind::Ext, 0x4880, WL, sW, mDn, 0},
    {"swap", Kind::Swap, 0x4840, sW, sW, mDn, 0},
    {"jmp", Kind::Jump, 0x4EC0, 0, 0, kControl, 0},
    {"jsr", Kind::Jump, 0x4E80, 0, 0, kControl, 0},
    {"lea", Kind::Lea, 0x41C0, sL, sL, kControl, mAn},
    {"pea", Kind::Pea, 0x4840, sL, sL, kControl, 0},
    {"link", Kind::Link, 0x4E50, sW, sW, mAn, mImm},
    {"unlk", Kind::Unlk, 0x4E58, 0, 0, mAn, 0},
    {"trap", Kind::Trap, 0x4E40, 0, 0, mImm, 0},
    {"stop", Kind::Stop, 0x4E72, 0, 0, mImm, 0},
};

// Builds the name-to-row map once, on the first call, through a lambda in the static initialiser;
// C++ runs that initialisation exactly once even with concurrent callers. The map holds pointers
// into kInstructions, a namespace-scope constant that lives for the whole program, so the pointers
// never dangle. emplace would keep the first of two rows with one name, but every name in the
// table is distinct.
const NameMap<const InstrRow*>& InstructionIndex() {
    static const NameMap<const InstrRow*> index = [] {
        NameMap<const InstrRow*> m;
        for (const InstrRow& row : kInstructions) m.emplace(row.name, &row);
        return m;
    }();
    return index;
}

}  // namespace

// The table's names are lower case with no size suffix, so the caller passes the mnemonic in that
// form; SplitLine separates the suffix and ToLower folds case. nullptr marks a name with no row,
// and the caller must handle it.
const InstrRow* FindInstruction(std::string_view lowerName) {
    const auto& index = InstructionIndex();
    auto it = index.find(lowerName);
    return it == index.end() ? nullptr : it->second;
}

// Lists every row's name in table order, aliases included, so bcc and bhs both appear. The views
// point at the table's string literals and stay valid after the vector is gone. Each call builds a
// fresh vector.
std::vector<std::string_view> InstructionNames() {
    std::vector<std::string_view> names;
    for (const InstrRow& row : kInstructions) names.emplace_back(row.name);
    return names;
}

}  // namespace tarnwick::assembler::detail
