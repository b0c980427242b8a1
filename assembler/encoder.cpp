// Instruction encoding: resolves each operand's final mode for this pass (absolute word or long,
// PC-relative, zero displacement) and writes the opcode word and extension words.
// The same code runs on every pass; only the last pass reports errors and keeps the bytes.
#include "assembler_internal.h"

namespace tarnwick::assembler::detail {

namespace {

// An operand as it will be encoded on this pass.
struct Ea {
    // Holds exactly one mode bit, so Resolve can test it against a mask of allowed modes with a
    // single AND, and Field and Ext can switch on it.
    std::uint32_t mode = 0;  // one ModeBit
    std::uint8_t reg = 0;
    std::uint8_t indexReg = 0;
    bool indexLong = false;
    // Register mask copied from the operand for movem; Movem writes it into the mask word,
    // bit-reversed when the memory operand is -(An).
    std::uint16_t list = 0;
    Value value;             // displacement, address or immediate (PC forms: displacement)
    // Set by Resolve to the parsed operand this encoding came from.
    const Operand* src = nullptr;
};

// Lengths of a branch relaxed to a jump: jmp/jsr (abs.l), or a short branch over a jmp.
constexpr std::uint32_t kRelaxedJumpLength = 6;
// Eight bytes: the inverted short branch word, then the jmp opcode word and its four-byte address;
// the jump form is six bytes, an opcode word plus the address. Branch recognises last pass's
// relaxed branches by these exact lengths.
constexpr std::uint32_t kRelaxedConditionalLength = 8;

bool FitsByte(std::int64_t v) { return v >= -128 && v <= 127; }
bool FitsWord(std::int64_t v) { return v >= -32768 && v <= 32767; }
// The 68000 sees 24 address bits: $FF8000-$FFFFFF is reachable as a sign-extended word too.
bool FitsAbsWord(std::int64_t v) {
    // Ordinary signed words such as -4 or $7FFF need no further test; only values outside that
    // range go through the 24-bit check below.
    if (FitsWord(v)) return true;
    std::uint32_t u = static_cast<std::uint32_t>(v);
    // Example: $FF9000 has no bits above 24 and its low 24 bits are at least $FF8000, so it fits;
    // the word $9000 sign-extends to $FFFF9000, which is $FF9000 on 24 address lines.
    return (u >> 24) == 0 && (u & 0xFFFFFF) >= 0xFF8000;
}

// Byte gives 0x00, word 0x40, and any other size 0x80 (long), in bits 6-7 of the opcode word.
std::uint16_t SizeBits(int size) { return size == 1 ? 0x00 : size == 2 ? 0x40 : 0x80; }

class Encoder {
public:
    // pc is this pass's address of the instruction, emit is true only on the pass that reports
    // errors and keeps bytes, and out receives the whole instruction.
    Encoder(Assembler& a, const EncodeContext& context, std::int64_t pc, bool emit, std::uint8_t* out)
        : a_(a), context_(context), st_(context.st), row_(InstructionAt(context.st.row)), pc_(pc), emit_(emit),
          out_(out) {}

    std::uint32_t Run();

private:
    Assembler& a_;
    const EncodeContext& context_;
    const Statement& st_;
    const InstrRow& row_;
    std::int64_t pc_;
    bool emit_;
    std::uint8_t* out_;
    // Starts at 2 to reserve bytes 0-1 for the opcode word, so extension words are appended from
    // offset 2 as operands are resolved.
    std::uint32_t len_ = 2;  // the opcode word is filled in last
    int size_ = 0;
    // Set by the first Error; later errors are not reported, and Ext reports through it whether
    // anything has failed so far.
    bool failed_ = false;

    const Operand& Op(int i) const { return a_.OperandAt(st_.first + static_cast<std::uint32_t>(i)); }
    // Address of the next extension word, from which PC-relative displacements are measured: with
    // pc_ 0x1000 and only the opcode word written, it is 0x1002.
    std::int64_t ExtAddress() const { return pc_ + len_; }

    // Reports only on the emitting pass and only the first error of the instruction, but always
    // marks failure and returns false so callers can write return Error(...).
    bool Error(Msg id, std::string_view arg = {}) {
        if (emit_ && !failed_) a_.ReportAt(id, context_.loc, arg);
        failed_ = true;
        return false;
    }
    // Big-endian, high byte first, at offset len_; out_ must have room for every extension word
    // the instruction can take.
    void Word(std::uint32_t w) {
        out_[len_] = static_cast<std::uint8_t>(w >> 8);
        out_[len_ + 1] = static_cast<std::uint8_t>(w);
        len_ += 2;
    }
    void Long(std::uint32_t v) { Word(v >> 16); Word(v & 0xFFFF); }
    // Writes the opcode into bytes 0-1 and returns the total length. Failing paths call it with 0,
    // and the length still counts every extension word already written.
    std::uint32_t Finish(std::uint32_t opcode) {
        out_[0] = static_cast<std::uint8_t>(opcode >> 8);
        out_[1] = static_cast<std::uint8_t>(opcode);
        return len_;
    }
    // Passes emit_ as the report flag, so undefined symbols and division by zero are reported only
    // on the emitting pass.
    Value Eval(const Expr& e) { return a_.Evaluate(e, pc_, emit_, context_.loc); }

    // The message is chosen by row_.operands' numeric value. OneOrTwo accepts one or two operands;
    // every other value must equal the operand count exactly.
    bool CountOk() {
        static constexpr const char* kExpected[] = {": none expected", ": one expected", ": two expected",
                                                    ": two expected"};
        const std::uint8_t n = st_.count;
        const bool ok = row_.operands == Operands::OneOrTwo ? (n == 1 || n == 2)
                                                          : n == static_cast<std::uint8_t>(row_.operands);
        return ok || Error(Msg::BadOperandCount, kExpected[static_cast<std::size_t>(row_.operands)]);
    }
    // With no written size the row's default is used and always accepted; a written size must have
    // its bit in the row's size mask.
    bool SizeOk() {
        size_ = st_.size ? st_.size : row_.defSize;
        if (!st_.size) return true;
        std::uint8_t bit = st_.size == 1 ? sB : st_.size == 2 ? sW : sL;
        if (row_.sizes & bit) return true;
        return Error(Msg::BadSize, std::string(" (") + row_.name + ")");
    }

    // Decides the encoded mode of operand i when it may take one of the modes in allowed.
    bool Resolve(int i, std::uint32_t allowed, Ea& ea);
    // Extension words of ea for an operation of the given size (immediates).
    bool Ext(const Ea& ea, int size);
    static std::uint16_t Field(const Ea& ea);
    bool CheckImmediate(const Value& v, int size);

    bool Admissible();
    std::uint32_t Move();
    std::uint32_t Movea();
    std::uint32_t Moveq();
    std::uint32_t Movem();
    std::uint32_t Movep();
    std::uint32_t Arith();
    std::uint32_t ArithA(std::uint16_t opcode);
    std::uint32_t ArithI(std::uint16_t opcode, std::uint32_t dstModes);
    std::uint32_t ArithQ(std::uint16_t opcode);
    std::uint32_t Logic();
    std::uint32_t Cmp();
    std::uint32_t Cmpm();
    std::uint32_t Extended();
    std::uint32_t Shift();
    std::uint32_t Branch();
    std::uint32_t RelaxedBranch(const Value& target);
    std::uint32_t DBcc();
    std::uint32_t SingleEa(std::uint16_t opcode, std::uint32_t modes, int size);
    std::uint32_t Bit();
    std::uint32_t EaToDn(std::uint16_t opcode, int size);
    std::uint32_t Exg();
    std::uint32_t Register(std::uint16_t opcode, Syntax want);
    std::uint32_t Link();
    std::uint32_t ImmediateWord(std::uint16_t opcode, std::int64_t lo, std::int64_t hi);
};

// Builds the 6-bit effective-address field, mode in bits 3-5 and register in bits 0-2. For
// example, mDisp on a3 gives 0x28|3 = 0x2B. Absolute, PC and immediate modes put 7 in the mode
// bits and the subform in the register bits; special operands such as SR, CCR, USP and lists give
// 0.
std::uint16_t Encoder::Field(const Ea& ea) {
    switch (ea.mode) {
    case mDn: return ea.reg;
    case mAn: return 0x08 | ea.reg;
    case mInd: return 0x10 | ea.reg;
    case mPost: return 0x18 | ea.reg;
    case mPre: return 0x20 | ea.reg;
    case mDisp: return 0x28 | ea.reg;
    case mIndex: return 0x30 | ea.reg;
    case mAbsW: return 0x38;
    case mAbsL: return 0x39;
    case mPcDisp: return 0x3A;
    case mPcIndex: return 0x3B;
    case mImm: return 0x3C;
    default: return 0;
    }
}

// Maps the parsed syntax to one mode bit and evaluates any expression. Only Disp and Abs have a
// choice, and that choice depends on this pass's values and the optimisation switches.
bool Encoder::Resolve(int i, std::uint32_t allowed, Ea& ea) {
    const Operand& op = Op(i);
    // Cleared first so nothing from an earlier call on the same Ea, such as a value or mode,
    // carries over.
    ea = Ea{};
    ea.src = &op;
    ea.reg = op.reg;
    ea.indexReg = op.indexReg;
    ea.indexLong = op.indexLong;
    ea.list = op.RegList();
    switch (op.syntax) {
    case Syntax::Dn: ea.mode = mDn; break;
    case Syntax::An: ea.mode = mAn; break;
    case Syntax::Ind: ea.mode = mInd; break;
    case Syntax::Post: ea.mode = mPost; break;
    case Syntax::Pre: ea.mode = mPre; break;
    case Syntax::SR: ea.mode = mSR; break;
    case Syntax::CCR: ea.mode = mCCR; break;
    case Syntax::USP: ea.mode = mUSP; break;
    case Syntax::List: ea.mode = mList; break;
    case Syntax::Imm: ea.mode = mImm; ea.value = Eval(op.expr); break;
    case Syntax::Disp:
        ea.value = Eval(op.expr);
        // Under zeroDisp, 0(a0) becomes (a0) when the instruction allows (An): Field gives 0x10
        // and no extension word is written. An unknown or nonzero displacement keeps mDisp.
        ea.mode = (st_.opt.zeroDisp && ea.value.known && ea.value.v == 0 && (allowed & mInd)) ? mInd : mDisp;
        break;
    case Syntax::Index: ea.mode = mIndex; ea.value = Eval(op.expr); break;
    case Syntax::PcDisp:
    case Syntax::PcIndex: {
        ea.mode = op.syntax == Syntax::PcDisp ? mPcDisp : mPcIndex;
        ea.value = Eval(op.expr);
        // A relative value becomes its distance from the extension word: a label at 0x1100 with
        // pc_ 0x1000 gives 0x1100 - 0x1002 = 0xFE. Absolute values are used as the displacement
        // itself.
        if (ea.value.rel) ea.value.v -= ExtAddress();  // a label: the displacement to it
        break;
    }
    case Syntax::Abs: {
        ea.value = Eval(op.expr);
        const Value& v = ea.value;
        // An explicit .w or .l on the address always wins over the optimisations below.
        if (op.absSize == 2) ea.mode = mAbsW;
        else if (op.absSize == 4) ea.mode = mAbsL;
        else if (st_.opt.pcRelative && (allowed & mPcDisp) && v.known && v.rel == 1 && FitsWord(v.v - ExtAddress())) {
            ea.mode = mPcDisp;
            ea.value.v -= ExtAddress();
        } else if (st_.opt.absWord && v.known && FitsAbsWord(v.v)) ea.mode = mAbsW;
        else ea.mode = mAbsL;
        break;
    }
    }
    // Every resolved mode must be in allowed; the error names the instruction row.
    if (!(ea.mode & allowed)) return Error(Msg::BadAddressingMode, std::string(" (") + row_.name + ")");
    return true;
}

// Unknown values pass. Bytes accept -128..255 and words -32768..65535, so both signed and unsigned
// spellings fit; any other size is not checked.
bool Encoder::CheckImmediate(const Value& v, int size) {
    if (!v.known) return true;
    bool ok = size == 1 ? (v.v >= -128 && v.v <= 255) : size == 2 ? (v.v >= -32768 && v.v <= 65535) : true;
    if (!ok) return Error(Msg::ValueOutOfRange, ": " + std::to_string(v.v));
    return true;
}

// Range errors do not stop output: the extension word is still written, so the instruction keeps
// the same length whether or not it failed.
bool Encoder::Ext(const Ea& ea, int size) {
    const std::int64_t v = ea.value.v;
    switch (ea.mode) {
    case mDisp:
        if (ea.value.known && !FitsWord(v)) Error(Msg::DisplacementRange, ": " + std::to_string(v));
        Word(static_cast<std::uint32_t>(v) & 0xFFFF);
        break;
    case mPcDisp:
        if (ea.value.known && !FitsWord(v)) Error(Msg::DisplacementRange, ": " + std::to_string(v));
        Word(static_cast<std::uint32_t>(v) & 0xFFFF);
        break;
    case mIndex:
    case mPcIndex:
        // Brief extension word: index register number in bits 12-15, bit 11 for a long index,
        // 8-bit displacement in the low byte. For example, 4(a0,d1.l) gives 0x1000|0x800|4 =
        // 0x1804.
        if (ea.value.known && !FitsByte(v)) Error(Msg::DisplacementRange, ": " + std::to_string(v));
        Word((static_cast<std::uint32_t>(ea.indexReg) << 12) | (ea.indexLong ? 0x800u : 0u) |
             (static_cast<std::uint32_t>(v) & 0xFF));
        break;
    case mAbsW:
        if (ea.value.known && !FitsAbsWord(v)) Error(Msg::AbsoluteWordRange);
        Word(static_cast<std::uint32_t>(v) & 0xFFFF);
        break;
    case mAbsL: Long(static_cast<std::uint32_t>(v)); break;
    case mImm:
        // A byte immediate still takes a whole word with only its low byte set; a long takes two
        // words.
        CheckImmediate(ea.value, size);
        if (size == 4) Long(static_cast<std::uint32_t>(v));
        else Word(static_cast<std::uint32_t>(v) & (size == 1 ? 0xFF : 0xFFFF));
        break;
    default: break;
    }
    return !failed_;
}

// The size and the operand count, checked once for every row before its encoder runs. Bit
// operations judge their size by the destination, so only their count is checked here.
bool Encoder::Admissible() {
    // Bit rows check size themselves in Bit, where the destination is known.
    if (row_.kind == Kind::Bit) return CountOk();
    return SizeOk() && CountOk();
}

std::uint32_t Encoder::Run() {
    // The instruction still occupies its opcode word, so its length is 2 when its size or count is
    // wrong.
    if (!Admissible()) return Finish(0);
    switch (row_.kind) {
    case Kind::Inherent: return Finish(row_.opcode);
    case Kind::Move: return Move();
    case Kind::Movea: return Movea();
    case Kind::Moveq: return Moveq();
    case Kind::Movem: return Movem();
    case Kind::Movep: return Movep();
    case Kind::Arith: return Arith();
    case Kind::ArithA: case Kind::Cmpa: return ArithA(row_.opcode);
    case Kind::ArithI: return ArithI(row_.opcode, row_.dst);
    case Kind::ArithQ: return ArithQ(row_.opcode);
    case Kind::Logic: case Kind::Eor: return Logic();
    case Kind::Cmp: return Cmp();
    case Kind::Cmpm: return Cmpm();
    case Kind::Extended: return Extended();
    case Kind::Shift: return Shift();
    case Kind::Branch: return Branch();
    case Kind::DBcc: return DBcc();
    case Kind::Scc: case Kind::Nbcd: case Kind::Tas: case Kind::Jump: case Kind::Pea:
        return SingleEa(row_.opcode, row_.src, size_);
    case Kind::Unary: return SingleEa(static_cast<std::uint16_t>(row_.opcode | SizeBits(size_)), row_.src, size_);
    case Kind::Bit: return Bit();
    case Kind::Chk: case Kind::MulDiv: case Kind::Lea: return EaToDn(row_.opcode, size_);
    case Kind::Exg: return Exg();
    // ext.l differs from ext.w only by 0x40 in the opcode.
    case Kind::Ext: return Register(static_cast<std::uint16_t>(row_.opcode | (size_ == 4 ? 0x40 : 0)), Syntax::Dn);
    case Kind::Swap: return Register(row_.opcode, Syntax::Dn);
    case Kind::Unlk: return Register(row_.opcode, Syntax::An);
    case Kind::Link: return Link();
    case Kind::Trap: return ImmediateWord(row_.opcode, 0, 15);
    case Kind::Stop: return ImmediateWord(row_.opcode, -32768, 65535);
    }
    // Reached only by a kind the switch does not list, giving the 2-byte length.
    return Finish(0);
}

// move: the special-register forms, movea, moveq under omq+, then the general form.
std::uint32_t Encoder::Move() {
    const Operand& s = Op(0);
    const Operand& d = Op(1);
    Ea src, dst;
    // To SR or CCR the source must be a data mode, and any immediate is always a word.
    if (d.syntax == Syntax::SR || d.syntax == Syntax::CCR) {
        if (!Resolve(0, kData, src)) return Finish(0);
        Ext(src, 2);
        return Finish((d.syntax == Syntax::SR ? 0x46C0u : 0x44C0u) | Field(src));
    }
    if (s.syntax == Syntax::SR) {
        if (!Resolve(1, kDataAlt, dst)) return Finish(0);
        Ext(dst, 2);
        return Finish(0x40C0u | Field(dst));
    }
    if (s.syntax == Syntax::USP || d.syntax == Syntax::USP) {
        const Operand& reg = s.syntax == Syntax::USP ? d : s;
        // Only An is accepted with USP, and only with no written size or .l. The comma operator
        // reports first, then returns the 2-byte length.
        if (reg.syntax != Syntax::An || (st_.size && st_.size != 4)) return Error(Msg::BadAddressingMode, " (move usp)"), Finish(0);
        return Finish((s.syntax == Syntax::USP ? 0x4E68u : 0x4E60u) | reg.reg);
    }
    // A destination An is always movea, whatever syntax the source has.
    if (d.syntax == Syntax::An) return Movea();
    // Example: move.l #5,d3 with a known value in -128..127 becomes moveq, 0x7000|(3<<9)|5 =
    // 0x7605, two bytes instead of six.
    if (st_.opt.moveQuick && size_ == 4 && s.syntax == Syntax::Imm && d.syntax == Syntax::Dn) {
        Value v = Eval(s.expr);
        if (v.known && FitsByte(v.v)) return Finish(0x7000u | (d.reg << 9) | (static_cast<std::uint32_t>(v.v) & 0xFF));
    }
    // Byte moves cannot read An.
    if (!Resolve(0, size_ == 1 ? kAll & ~mAn : kAll, src)) return Finish(0);
    Ext(src, size_);
    if (!Resolve(1, kDataAlt, dst)) return Finish(0);
    Ext(dst, size_);
    std::uint16_t f = Field(dst);
    // move's size codes in bits 12-13 are byte 1, word 3, long 2, unlike SizeBits.
    std::uint32_t sizeCode = size_ == 1 ? 1 : size_ == 2 ? 3 : 2;
    // The destination field is stored with its halves swapped: register in bits 9-11, mode in bits
    // 6-8. For (a1), f is 0x11, giving 1<<9 and 2<<6.
    return Finish((sizeCode << 12) | ((f & 7u) << 9) | ((f >> 3) << 6) | Field(src));
}

std::uint32_t Encoder::Movea() {
    if (size_ == 1) return Error(Msg::BadSize, " (movea)"), Finish(0);
    Ea src, dst;
    if (!Resolve(0, kAll, src)) return Finish(0);
    Ext(src, size_);
    if (!Resolve(1, mAn, dst)) return Finish(0);
    // Size code word 3, long 2; 0x40 puts An mode 1 in the destination mode bits.
    return Finish(((size_ == 2 ? 3u : 2u) << 12) | (dst.reg << 9u) | 0x40u | Field(src));
}

std::uint32_t Encoder::Moveq() {
    Ea src, dst;
    if (!Resolve(0, mImm, src) || !Resolve(1, mDn, dst)) return Finish(0);
    // An out-of-range value is reported, but its low byte is still encoded.
    if (src.value.known && !FitsByte(src.value.v)) Error(Msg::QuickRange, ": " + std::to_string(src.value.v));
    return Finish(0x7000u | (dst.reg << 9) | (static_cast<std::uint32_t>(src.value.v) & 0xFF));
}

// Moves bit i to bit 15-i: 0x0001 becomes 0x8000 and 0x00FF becomes 0xFF00.
static std::uint16_t Reverse16(std::uint16_t m) {
    std::uint16_t r = 0;
    for (int i = 0; i < 16; ++i)
        if (m & (1u << i)) r = static_cast<std::uint16_t>(r | (1u << (15 - i)));
    return r;
}

// movem: registers to memory (predecrement takes the mask reversed) or memory to registers.
std::uint32_t Encoder::Movem() {
    if (size_ == 1) return Error(Msg::BadSize, " (movem)"), Finish(0);
    const std::uint32_t regs = mList | mDn | mAn;
    Syntax s0 = Op(0).syntax;
    bool toMemory = s0 == Syntax::List || s0 == Syntax::Dn || s0 == Syntax::An;
    Ea list, mem;
    std::uint32_t sizeBit = size_ == 4 ? 0x40 : 0;
    // The mask word occupies bytes 2-3 and is stored straight into out_ there, so len_ is advanced
    // first to keep the operand's extension words behind it.
    len_ += 2;  // the mask word precedes the operand's extension words
    if (toMemory) {
        if (!Resolve(0, regs, list) || !Resolve(1, kCtrlAlt | mPre, mem)) return Finish(0);
        // Only the -(An) form takes the mask bit-reversed; every other memory mode takes it as
        // written.
        std::uint16_t mask = mem.mode == mPre ? Reverse16(list.list) : list.list;
        out_[2] = static_cast<std::uint8_t>(mask >> 8);
        out_[3] = static_cast<std::uint8_t>(mask);
        Ext(mem, size_);
        return Finish(0x4880u | sizeBit | Field(mem));
    }
    // From memory, only control modes or (An)+ are allowed.
    if (!Resolve(0, kControl | mPost, mem)) return Finish(0);
    Ext(mem, size_);
    if (!Resolve(1, regs, list)) return Finish(0);
    out_[2] = static_cast<std::uint8_t>(list.list >> 8);
    out_[3] = static_cast<std::uint8_t>(list.list);
    return Finish(0x4C80u | sizeBit | Field(mem));
}

std::uint32_t Encoder::Movep() {
    if (size_ == 1) return Error(Msg::BadSize, " (movep)"), Finish(0);
    // The direction follows the first operand: Dn first stores to memory, anything else loads.
    bool toMemory = Op(0).syntax == Syntax::Dn;
    Ea reg, mem;
    if (!Resolve(toMemory ? 0 : 1, mDn, reg) || !Resolve(toMemory ? 1 : 0, mDisp | mInd, mem)) return Finish(0);
    std::uint32_t opmode = (toMemory ? 0x180u : 0x100u) | (size_ == 4 ? 0x40u : 0u);
    // movep always has a displacement word, so (a0), including 0(a0) turned into (a0) by zeroDisp,
    // is encoded as displacement 0.
    std::int64_t d = mem.mode == mInd ? 0 : mem.value.v;
    if (mem.value.known && !FitsWord(d)) Error(Msg::DisplacementRange, ": " + std::to_string(d));
    Word(static_cast<std::uint32_t>(d) & 0xFFFF);
    // 0x08 is movep's fixed mode bit; the register goes in bits 9-11 and the address register in
    // bits 0-2.
    return Finish(opmode | 0x08u | (reg.reg << 9) | mem.reg);
}

// The immediate, address and quick forms that generic add/sub/and/or/eor/cmp turn into.
static std::uint16_t ImmediateOpcode(std::uint16_t generic) {
    // Any opcode not listed, including cmp's, maps to cmpi.
    switch (generic) {
    case 0xD000: return 0x0600;  // addi
    case 0x9000: return 0x0400;  // subi
    case 0xC000: return 0x0200;  // andi
    case 0x8000: return 0x0000;  // ori
    case 0xB100: return 0x0A00;  // eori
    default: return 0x0C00;      // cmpi
    }
}

std::uint32_t Encoder::Arith() {
    const Operand& s = Op(0);
    const Operand& d = Op(1);
    bool add = row_.opcode == 0xD000;
    bool quick = add ? st_.opt.addQuick : st_.opt.subQuick;
    // Example: add.w #4,d0 under addQuick becomes addq. Byte size to An is excluded because
    // addq/subq cannot do it, and values outside 1..8 or unknown go to the forms below.
    if (s.syntax == Syntax::Imm && quick && !(d.syntax == Syntax::An && size_ == 1)) {
        Value v = Eval(s.expr);
        if (v.known && v.v >= 1 && v.v <= 8) return ArithQ(add ? 0x5000 : 0x5100);
    }
    // OR-ing 0xC0 into add or sub sets the address-register opmode, giving adda or suba.
    if (d.syntax == Syntax::An) return ArithA(static_cast<std::uint16_t>(row_.opcode | 0xC0));
    if (s.syntax == Syntax::Imm) return ArithI(ImmediateOpcode(row_.opcode), kDataAlt);
    Ea src, dst;
    if (d.syntax == Syntax::Dn) {
        if (!Resolve(0, size_ == 1 ? kAll & ~mAn : kAll, src)) return Finish(0);
        Ext(src, size_);
        return Finish(row_.opcode | (d.reg << 9u) | SizeBits(size_) | Field(src));
    }
    // Dn to memory: 0x100 sets the direction bit so the effective address is the destination.
    if (!Resolve(0, mDn, src) || !Resolve(1, kMemAlt, dst)) return Finish(0);
    Ext(dst, size_);
    return Finish(row_.opcode | (s.reg << 9u) | 0x100u | SizeBits(size_) | Field(dst));
}

std::uint32_t Encoder::ArithA(std::uint16_t opcode) {
    // adda, suba and cmpa have no byte form.
    if (size_ == 1) return Error(Msg::BadSize, std::string(" (") + row_.name + ")"), Finish(0);
    Ea src, dst;
    if (!Resolve(0, kAll, src)) return Finish(0);
    Ext(src, size_);
    if (!Resolve(1, mAn, dst)) return Finish(0);
    // 0x100 switches the address-register opmode from word to long.
    return Finish(opcode | (dst.reg << 9u) | (size_ == 4 ? 0x100u : 0u) | Field(src));
}

std::uint32_t Encoder::ArithI(std::uint16_t opcode, std::uint32_t dstModes) {
    Ea src, dst;
    if (!Resolve(0, mImm, src)) return Finish(0);
    const Operand& d = Op(1);
    // Only ori, andi and eori have forms that write CCR or SR.
    bool logical = opcode == 0x0000 || opcode == 0x0200 || opcode == 0x0A00;
    if (logical && (d.syntax == Syntax::CCR || d.syntax == Syntax::SR)) {
        bool ccr = d.syntax == Syntax::CCR;
        // CCR takes a byte and SR a word; a different written size is an error. 0x3C and 0x7C are
        // those destinations' fixed fields.
        if (st_.size && st_.size != (ccr ? 1 : 2)) return Error(Msg::BadSize, ccr ? " (ccr is a byte)" : " (sr is a word)"), Finish(0);
        Ext(src, ccr ? 1 : 2);
        return Finish(opcode | (ccr ? 0x3Cu : 0x7Cu));
    }
    // The immediate's words come before the destination's extension words, in the order the
    // operands are read.
    Ext(src, size_);
    if (!Resolve(1, dstModes & ~(mSR | mCCR), dst)) return Finish(0);
    Ext(dst, size_);
    return Finish(opcode | SizeBits(size_) | Field(dst));
}

std::uint32_t Encoder::ArithQ(std::uint16_t opcode) {
    Ea src, dst;
    if (!Resolve(0, mImm, src)) return Finish(0);
    // Example: addq #8 masks to 0 in bits 9-11, which the processor reads as 8; out-of-range
    // values are reported but still masked.
    if (src.value.known && (src.value.v < 1 || src.value.v > 8)) Error(Msg::QuickRange, ": " + std::to_string(src.value.v));
    // Byte operations cannot target An.
    if (!Resolve(1, size_ == 1 ? kAlterable & ~mAn : kAlterable, dst)) return Finish(0);
    Ext(dst, size_);
    return Finish(opcode | ((static_cast<std::uint32_t>(src.value.v) & 7u) << 9) | SizeBits(size_) | Field(dst));
}

// and, or, eor: immediate and ccr/sr forms go to the I variant.
std::uint32_t Encoder::Logic() {
    const Operand& s = Op(0);
    const Operand& d = Op(1);
    bool eor = row_.kind == Kind::Eor;
    // Immediate sources also allow SR and CCR as destinations here, unlike add and sub.
    if (s.syntax == Syntax::Imm) return ArithI(ImmediateOpcode(row_.opcode), kDataAlt | mSR | mCCR);
    Ea src, dst;
    // eor has no form with Dn as destination, so it always takes the Dn-to-effective-address path
    // below.
    if (!eor && d.syntax == Syntax::Dn) {
        if (!Resolve(0, kData, src)) return Finish(0);
        Ext(src, size_);
        return Finish(row_.opcode | (d.reg << 9u) | SizeBits(size_) | Field(src));
    }
    if (!Resolve(0, mDn, src) || !Resolve(1, eor ? kDataAlt : kMemAlt, dst)) return Finish(0);
    Ext(dst, size_);
    // eor's row opcode (0xB100) already carries the direction bit, so only and/or add 0x100.
    return Finish(row_.opcode | (s.reg << 9u) | (eor ? 0u : 0x100u) | SizeBits(size_) | Field(dst));
}

std::uint32_t Encoder::Cmp() {
    const Operand& s = Op(0);
    const Operand& d = Op(1);
    // Dispatch order: cmp to An becomes cmpa; (An)+,(An)+ becomes cmpm; an immediate source
    // becomes cmpi.
    if (d.syntax == Syntax::An) return ArithA(0xB0C0);
    if (s.syntax == Syntax::Post && d.syntax == Syntax::Post) return Cmpm();
    if (s.syntax == Syntax::Imm) return ArithI(0x0C00, kDataAlt);
    Ea src, dst;
    if (!Resolve(0, size_ == 1 ? kAll & ~mAn : kAll, src)) return Finish(0);
    Ext(src, size_);
    if (!Resolve(1, mDn, dst)) return Finish(0);
    return Finish(0xB000u | (dst.reg << 9u) | SizeBits(size_) | Field(src));
}

std::uint32_t Encoder::Cmpm() {
    Ea src, dst;
    if (!Resolve(0, mPost, src) || !Resolve(1, mPost, dst)) return Finish(0);
    return Finish(0xB108u | (dst.reg << 9u) | SizeBits(size_) | src.reg);
}

std::uint32_t Encoder::Extended() {
    Ea src, dst;
    if (!Resolve(0, mDn | mPre, src) || !Resolve(1, mDn | mPre, dst)) return Finish(0);
    // Both operands must be the same kind: Dn,Dn or -(An),-(An).
    if (src.mode != dst.mode) return Error(Msg::BadAddressingMode, std::string(" (") + row_.name + ")"), Finish(0);
    // Rows that allow only byte size take no size bits.
    std::uint32_t sz = row_.sizes == sB ? 0u : SizeBits(size_);
    // 8 selects the -(An) form.
    return Finish(row_.opcode | (dst.reg << 9u) | sz | (src.mode == mPre ? 8u : 0u) | src.reg);
}

// Shifts and rotates: count in a register, an immediate 1-8, one operand (by 1), or memory (word).
std::uint32_t Encoder::Shift() {
    // The row's low two bits pick the shift kind and 0x100 the direction; both are moved into
    // place for the register and memory forms.
    std::uint32_t type = row_.opcode & 3, left = row_.opcode & 0x100;
    // With one operand, Dn is shifted by one (count field 1) and memory is shifted by one at word
    // size.
    if (st_.count == 1) {
        Ea ea;
        if (Op(0).syntax == Syntax::Dn) {
            if (!Resolve(0, mDn, ea)) return Finish(0);
            return Finish(0xE000u | (1u << 9) | left | SizeBits(size_) | (type << 3) | ea.reg);
        }
        if (!Resolve(0, kMemAlt, ea)) return Finish(0);
        if (st_.size && st_.size != 2) return Error(Msg::BadSize, " (memory shifts are word-sized)"), Finish(0);
        Ext(ea, 2);
        return Finish(0xE0C0u | (type << 9) | left | Field(ea));
    }
    Ea src, dst;
    if (!Resolve(0, mDn | mImm, src) || !Resolve(1, mDn, dst)) return Finish(0);
    // 0x20 selects a count taken from a register; an immediate count clears it.
    std::uint32_t count = src.reg, ir = 0x20;
    if (src.mode == mImm) {
        ir = 0;
        if (src.value.known && (src.value.v < 1 || src.value.v > 8)) Error(Msg::ShiftCountRange);
        // A count of 8 is stored as 0, which the processor reads as 8.
        count = static_cast<std::uint32_t>(src.value.v) & 7u;
    }
    return Finish(0xE000u | (count << 9) | left | SizeBits(size_) | ir | (type << 3) | dst.reg);
}

// Bcc/bra/bsr: short when written .s/.b, or under os+ when it reaches; otherwise a word displacement.
std::uint32_t Encoder::Branch() {
    const Operand& t = Op(0);
    if (t.syntax != Syntax::Abs) return Error(Msg::BadAddressingMode, std::string(" (") + row_.name + ")"), Finish(0);
    Value v = Eval(t.expr);
    // A label ahead still has last pass's address: move it as far as this branch has moved.
    std::int64_t target = v.v;
    // How far this branch has moved since last pass. Example: last pass at 0x100, now at 0x0FC, so
    // moved is -4, and a forward label recorded at 0x120 is taken as 0x11C.
    const std::int64_t moved = pc_ - context_.lastAddress;
    if (a_.Passes() > 1 && v.rel == 1 && v.v > context_.lastAddress) target += moved;
    // Displacements are measured from the word after the opcode.
    std::int64_t disp = target - (pc_ + 2);
    // Judge a short form by where a forward target would be if this branch were short already, so a
    // branch over nothing cannot flip between sizes; late passes may only keep or grow sizes.
    const std::uint32_t lastLength = context_.lastLength;
    // A forward target would come closer by the bytes this branch saves by being short: with
    // lastLength 4 and disp 10, shortDisp is 8.
    std::int64_t shortDisp = disp > 0 ? disp - (static_cast<std::int64_t>(lastLength) - 2) : disp;
    // After 20 passes a branch that was already longer than two bytes may not shrink back to
    // short.
    bool growOnly = a_.Passes() > 20 && lastLength > 2;
    // A branch without a written size that cannot reach becomes a jump; once relaxed it stays so
    // (sizes only grow), so the passes still settle. Branches in range keep their encoding.
    const bool relaxed =
        st_.size == 0 && (lastLength == kRelaxedJumpLength || lastLength == kRelaxedConditionalLength);
    // shortDisp of 0 is refused because a zero byte displacement means a word displacement
    // follows. Both the adjusted and the plain displacement must fit a signed byte.
    bool shortForm = st_.size == 1 || (st_.size == 0 && !relaxed && st_.opt.shortBranch && v.known && !growOnly &&
                                       shortDisp != 0 && FitsByte(shortDisp) && FitsByte(disp));
    if (shortForm) {
        if (v.known && disp == 0) Error(Msg::ShortBranchToNext);
        else if (v.known && !FitsByte(disp)) Error(Msg::BranchOutOfRange, ": " + std::to_string(disp));
        // The byte is computed from the evaluated value v.v, not from the adjusted target.
        return Finish(row_.opcode | (static_cast<std::uint32_t>(v.v - (pc_ + 2)) & 0xFF));
    }
    // Only branches without a written size are relaxed, either because they were relaxed last pass
    // or because the word displacement cannot reach.
    if (relaxed || (st_.size == 0 && v.known && !FitsWord(disp))) return RelaxedBranch(v);
    if (v.known && !FitsWord(disp)) Error(Msg::BranchOutOfRange, ": " + std::to_string(disp));
    Word(static_cast<std::uint32_t>(v.v - (pc_ + 2)) & 0xFFFF);
    return Finish(row_.opcode);
}

// bra -> jmp target, bsr -> jsr target, Bcc -> B(not cc).s over a jmp target (absolute long).
std::uint32_t Encoder::RelaxedBranch(const Value& target) {
    constexpr std::uint16_t kBra = 0x6000, kBsr = 0x6100, kJmpAbsL = 0x4EF9, kJsrAbsL = 0x4EB9;
    // The inverted short branch skips the 6-byte jmp. Example: beq (0x6700) becomes 0x6700 ^ 0x100
    // | 6 = 0x6606, followed by jmp target.
    constexpr std::uint16_t kInvertCondition = 0x0100, kOverJump = 6;
    const auto address = static_cast<std::uint32_t>(target.v);
    // bra and bsr need no condition, so they become jmp or jsr to the absolute long address, six
    // bytes.
    if (row_.opcode == kBra || row_.opcode == kBsr) {
        Long(address);
        return Finish(row_.opcode == kBra ? kJmpAbsL : kJsrAbsL);
    }
    Word(kJmpAbsL);
    Long(address);
    return Finish((row_.opcode ^ kInvertCondition) | kOverJump);
}

std::uint32_t Encoder::DBcc() {
    Ea reg;
    if (!Resolve(0, mDn, reg)) return Finish(0);
    const Operand& t = Op(1);
    if (t.syntax != Syntax::Abs) return Error(Msg::BadAddressingMode, std::string(" (") + row_.name + ")"), Finish(0);
    Value v = Eval(t.expr);
    // dbcc always has a word displacement measured from pc+2.
    std::int64_t disp = v.v - (pc_ + 2);
    if (v.known && !FitsWord(disp)) Error(Msg::BranchOutOfRange, ": " + std::to_string(disp));
    Word(static_cast<std::uint32_t>(disp) & 0xFFFF);
    return Finish(row_.opcode | reg.reg);
}

std::uint32_t Encoder::SingleEa(std::uint16_t opcode, std::uint32_t modes, int size) {
    Ea ea;
    if (!Resolve(0, modes, ea)) return Finish(0);
    Ext(ea, size);
    return Finish(opcode | Field(ea));
}

// btst/bchg/bclr/bset: bit number in a register or immediate; long on a data register, byte in memory.
std::uint32_t Encoder::Bit() {
    // Bit operations have no word size.
    if (st_.size && st_.size == 2) return Error(Msg::BadSize, std::string(" (") + row_.name + ")"), Finish(0);
    Ea bit, dst;
    if (!Resolve(0, mDn | mImm, bit)) return Finish(0);
    bool stat = bit.mode == mImm;
    if (stat) {
        // A static bit number is a byte in its own extension word, written before the
        // destination's extension words.
        CheckImmediate(bit.value, 1);
        Word(static_cast<std::uint32_t>(bit.value.v) & 0xFF);
    }
    std::uint32_t modes = row_.dst;
    // The static form cannot have an immediate destination.
    if (stat) modes &= ~mImm;
    if (!Resolve(1, modes, dst)) return Finish(0);
    bool reg = dst.mode == mDn;
    // A written size must match the destination: .l only on a data register, .b only in memory.
    if (st_.size && (st_.size == 4) != reg)
        return Error(Msg::BadSize, reg ? " (a data register takes .l)" : " (memory takes .b)"), Finish(0);
    // Bit numbers run 0-31 on a data register and 0-7 in memory.
    if (stat && bit.value.known && bit.value.v > (reg ? 31 : 7))
        Error(Msg::ValueOutOfRange, ": bit " + std::to_string(bit.value.v));
    Ext(dst, 1);
    // The row opcode holds the operation type 0-3, moved here to bits 6-7.
    std::uint32_t type = row_.opcode << 6;
    // 0x0800 marks the static (immediate) form; the dynamic form uses 0x0100 with the bit register
    // in bits 9-11.
    if (stat) return Finish(0x0800u | type | Field(dst));
    return Finish(0x0100u | (bit.reg << 9u) | type | Field(dst));
}

std::uint32_t Encoder::EaToDn(std::uint16_t opcode, int size) {
    Ea src, dst;
    if (!Resolve(0, row_.src, src)) return Finish(0);
    Ext(src, size);
    if (!Resolve(1, row_.dst, dst)) return Finish(0);
    return Finish(opcode | (dst.reg << 9u) | Field(src));
}

std::uint32_t Encoder::Exg() {
    Ea x, y;
    if (!Resolve(0, mDn | mAn, x) || !Resolve(1, mDn | mAn, y)) return Finish(0);
    // Same kinds use 0xC140 for Dn,Dn or 0xC148 for An,An. Mixed kinds use 0xC188 with Dn in bits
    // 9-11 and An in bits 0-2, whichever order they were written in.
    if (x.mode == y.mode) return Finish((x.mode == mDn ? 0xC140u : 0xC148u) | (x.reg << 9u) | y.reg);
    const Ea& d = x.mode == mDn ? x : y;
    const Ea& a = x.mode == mDn ? y : x;
    return Finish(0xC188u | (d.reg << 9u) | a.reg);
}

std::uint32_t Encoder::Register(std::uint16_t opcode, Syntax want) {
    Ea r;
    if (!Resolve(0, want == Syntax::Dn ? mDn : mAn, r)) return Finish(0);
    return Finish(opcode | r.reg);
}

std::uint32_t Encoder::Link() {
    Ea r, d;
    if (!Resolve(0, mAn, r) || !Resolve(1, mImm, d)) return Finish(0);
    if (d.value.known && !FitsWord(d.value.v)) Error(Msg::DisplacementRange, ": " + std::to_string(d.value.v));
    Word(static_cast<std::uint32_t>(d.value.v) & 0xFFFF);
    return Finish(0x4E50u | r.reg);
}

std::uint32_t Encoder::ImmediateWord(std::uint16_t opcode, std::int64_t lo, std::int64_t hi) {
    Ea v;
    if (!Resolve(0, mImm, v)) return Finish(0);
    if (v.value.known && (v.value.v < lo || v.value.v > hi)) Error(Msg::ValueOutOfRange, ": " + std::to_string(v.value.v));
    // trap puts its vector 0-15 in the opcode's low four bits; stop takes its value in an
    // extension word.
    if (opcode == 0x4E40) return Finish(opcode | (static_cast<std::uint32_t>(v.value.v) & 15u));
    Word(static_cast<std::uint32_t>(v.value.v) & 0xFFFF);
    return Finish(opcode);
}

}  // namespace

// A fresh Encoder runs for each instruction on each pass; the result is the byte length written to
// out.
std::uint32_t Assembler::EncodeInstruction(const EncodeContext& context, std::int64_t pc, bool emit, std::uint8_t* out) {
    Encoder e(*this, context, pc, emit, out);
    return e.Run();
}

}  // namespace tarnwick::assembler::detail
