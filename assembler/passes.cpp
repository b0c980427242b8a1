// The passes: walk the statements assigning addresses and sizes until no label moves and no size
// changes (forward references and branch sizes settle), then one more pass that reports errors and
// writes the bytes.
#include "assembler_internal.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarnwick::assembler::detail {

namespace {
constexpr int kPassLimit = 50;
constexpr std::int64_t kAddressSpace = 0x1000000;  // 24 address bits
}

// From the second pass on, every pass writes bytes and reports errors as if it were the last; when
// nothing moved it was the last, otherwise its bytes and messages are dropped.
bool Assembler::RunPasses() {
    for (int pass = 1; pass <= kPassLimit; ++pass) {
        ++passes_;
        bool emit = pass > 1;
        std::size_t diagnosticsBefore = diagnostics_.size();
        int errorsBefore = errorCount_, warningsBefore = warningCount_;
        bool tooManyBefore = tooManyReported_;
        bool changed = Pass(emit);
        if (!changed && emit) return true;
        if (emit) {
            diagnostics_.resize(diagnosticsBefore);
            errorCount_ = errorsBefore;
            warningCount_ = warningsBefore;
            tooManyReported_ = tooManyBefore;
            chunks_.clear();
        }
    }
    Report(Msg::TooManyPasses, SourceLoc{}, std::to_string(kPassLimit));
    return false;
}

// Bytes beyond the 24-bit address space are not kept: the emit pass reports them once.
bool Assembler::InAddressSpace(std::int64_t phys, std::size_t n) {
    if (phys >= 0 && phys + static_cast<std::int64_t>(n) <= kAddressSpace) return true;
    imageOverflow_ = true;
    return false;
}

void Assembler::Output(const std::uint8_t* bytes, std::size_t n, std::int64_t phys) {
    if (!InAddressSpace(phys, n)) return;
    if (chunks_.empty() || chunks_.back().origin + static_cast<std::int64_t>(chunks_.back().bytes.size()) != phys)
        chunks_.push_back({phys, {}});
    auto& b = chunks_.back().bytes;
    b.insert(b.end(), bytes, bytes + n);
}

void Assembler::OutputZeros(std::size_t n, std::int64_t phys) {
    if (n == 0 || !InAddressSpace(phys, n)) return;
    if (chunks_.empty() || chunks_.back().origin + static_cast<std::int64_t>(chunks_.back().bytes.size()) != phys)
        chunks_.push_back({phys, {}});
    auto& b = chunks_.back().bytes;
    b.resize(b.size() + n, 0);
}

namespace {

std::string HexText(std::int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    return buf;
}

bool FitsData(std::int64_t v, int size) {
    return size == 1 ? (v >= -128 && v <= 255) : size == 2 ? (v >= -32768 && v <= 65535) : true;
}

void BigEndian(std::uint32_t u, std::uint8_t (&b)[4]) {
    b[0] = static_cast<std::uint8_t>(u >> 24);
    b[1] = static_cast<std::uint8_t>(u >> 16);
    b[2] = static_cast<std::uint8_t>(u >> 8);
    b[3] = static_cast<std::uint8_t>(u);
}

}  // namespace

// Where a pass stands: the address code is assembled for (pc), where its bytes go in the image
// (phys, different inside obj/objend), and whether anything moved since the last pass.
struct Assembler::PassState {
    bool emit = false;
    bool changed = false;
    bool inObj = false;
    std::int64_t pc = 0;
    std::int64_t phys = 0;

    void Advance(std::int64_t n) { pc += n; phys += n; }
};

void Assembler::SetLength(PassState& ps, Statement& st, std::int64_t n) {
    auto length = static_cast<std::uint32_t>(n);
    if (st.length != length) {
        ps.changed = true;
        st.length = length;
    }
}

void Assembler::Pad(PassState& ps, Statement& st, std::int64_t n) {
    SetLength(ps, st, n);
    if (ps.emit) OutputZeros(static_cast<std::size_t>(n), ps.phys);
    ps.Advance(n);
}

bool Assembler::Known(PassState& ps, const Statement& st, std::uint32_t exprIndex, std::int64_t& out) {
    Value v = Evaluate(exprs_[exprIndex], ps.pc, ps.emit, st.loc);
    out = v.v;
    return v.known;
}

void Assembler::CheckEven(PassState& ps, const Statement& st, const char* what) {
    if (ps.emit && (ps.pc & 1)) ReportAt(Msg::OddAddress, st.loc, what);
}

void Assembler::PassLabel(PassState& ps, Statement& st) {
    Symbol& s = symbols_[st.label];
    if (!s.hasValue || s.value != ps.pc || s.rel != 1) ps.changed = true;
    s.value = ps.pc;
    s.rel = 1;
    s.hasValue = true;
}

void Assembler::PassInstruction(PassState& ps, Statement& st) {
    CheckEven(ps, st, "Instruction");
    std::uint8_t buf[32];
    passShift_ = ps.pc - st.address;
    st.address = static_cast<std::int32_t>(ps.pc);
    std::uint32_t n = EncodeInstruction(st, ps.pc, ps.emit, buf);
    SetLength(ps, st, n);
    if (ps.emit) Output(buf, n, ps.phys);
    ps.Advance(n);
}

// dc: each item at its size; strings (dc.b) byte by byte. * is the address of the line.
void Assembler::PassDc(PassState& ps, Statement& st) {
    if (st.size > 1) CheckEven(ps, st, "Word or long data");
    std::int64_t start = ps.pc;
    for (std::uint32_t i = 0; i < st.operandCount; ++i) {
        const DataItem& d = items_[st.operandFirst + i];
        if (d.isString) {
            if (ps.emit) Output(reinterpret_cast<const std::uint8_t*>(d.text.data()), d.text.size(), ps.phys);
            ps.Advance(static_cast<std::int64_t>(d.text.size()));
            continue;
        }
        if (ps.emit) {
            Value v = Evaluate(d.expr, start, true, st.loc);
            if (v.known && !FitsData(v.v, st.size)) ReportAt(Msg::ValueOutOfRange, st.loc, ": " + std::to_string(v.v));
            std::uint8_t b[4];
            BigEndian(static_cast<std::uint32_t>(v.v), b);
            Output(b + 4 - st.size, st.size, ps.phys);
        }
        ps.Advance(st.size);
    }
    SetLength(ps, st, ps.pc - start);
}

// A repeat count for dcb and ds: unknown counts as 0 until known; negative or huge is an error.
std::int64_t Assembler::RepeatCount(PassState& ps, const Statement& st) {
    std::int64_t count = 0;
    if (!Known(ps, st, st.operandFirst, count)) return 0;
    if (count < 0) {
        if (ps.emit) ReportAt(Msg::CountNegative, st.loc);
        return 0;
    }
    if (count * st.size > kAddressSpace) {
        if (ps.emit) ReportAt(Msg::ImageTooLarge, st.loc);
        return 0;
    }
    return count;
}

void Assembler::PassDcb(PassState& ps, Statement& st) {
    if (st.size > 1) CheckEven(ps, st, "Word or long data");
    std::int64_t count = RepeatCount(ps, st), value = 0;
    if (st.operandCount > 1) Known(ps, st, st.operandFirst + 1, value);
    if (ps.emit) {
        if (!FitsData(value, st.size)) ReportAt(Msg::ValueOutOfRange, st.loc, ": " + std::to_string(value));
        std::uint8_t b[4];
        BigEndian(static_cast<std::uint32_t>(value), b);
        for (std::int64_t i = 0; i < count; ++i) Output(b + 4 - st.size, st.size, ps.phys + i * st.size);
    }
    SetLength(ps, st, count * st.size);
    ps.Advance(count * st.size);
}

void Assembler::PassDs(PassState& ps, Statement& st) {
    if (st.size > 1) CheckEven(ps, st, "Word or long data");
    Pad(ps, st, RepeatCount(ps, st) * st.size);
}

// even, cnop offset,align and align n: zeros up to the next boundary.
void Assembler::PassAlign(PassState& ps, Statement& st) {
    std::int64_t offset = 0, align = 2;
    if (st.kind == StmtKind::Cnop) {
        Known(ps, st, st.operandFirst, offset);
        Known(ps, st, st.operandFirst + 1, align);
    } else if (st.kind == StmtKind::Align) {
        Known(ps, st, st.operandFirst, align);
    }
    std::int64_t n = 0;
    if (align > 0) {
        n = ((offset - ps.pc) % align + align) % align;
    }
    Pad(ps, st, n);
}

void Assembler::PassOrigin(PassState& ps, Statement& st) {
    std::int64_t v = 0;
    const auto address = [&] {
        if (v >= 0 && v < kAddressSpace) return v;
        if (ps.emit) ReportAt(Msg::AddressBeyond24Bits, st.loc, ": $" + HexText(v & 0xFFFFFFFF));
        return std::int64_t{0};
    };
    switch (st.kind) {
    case StmtKind::Org:
        if (!Known(ps, st, st.operandFirst, v) && ps.emit) ReportAt(Msg::ConditionNotKnown, st.loc, " (org)");
        ps.pc = ps.phys = address();
        ps.inObj = false;
        break;
    case StmtKind::Obj:
        Known(ps, st, st.operandFirst, v);
        ps.pc = address();
        ps.inObj = true;
        break;
    default:  // objend
        if (ps.inObj) ps.pc = ps.phys;
        ps.inObj = false;
        break;
    }
}

// equ and set take their value again on every pass; a moved equ needs another pass, a set does not
// (it may legitimately change many times in one pass).
void Assembler::PassValue(PassState& ps, Statement& st) {
    Value v = Evaluate(exprs_[st.operandFirst], ps.pc, ps.emit, st.loc);
    Symbol& s = symbols_[st.label];
    if (!v.known) {
        if (ps.emit && s.kind == SymKind::Equ && !s.hasValue) ReportAt(Msg::UndefinedSymbol, st.loc, s.name);
        return;
    }
    if (st.kind == StmtKind::Equ && (!s.hasValue || s.value != v.v)) ps.changed = true;
    s.value = v.v;
    s.rel = v.rel;
    s.hasValue = true;
}

// rs gives its label the value of __rs and moves __rs on; rsset and rsreset set __rs.
void Assembler::PassRs(PassState& ps, Statement& st) {
    Symbol& rs = symbols_[rsSymbol_];
    std::int64_t v = 0;
    Known(ps, st, st.operandFirst, v);
    if (st.kind == StmtKind::RsSet) {
        rs.value = v;
        return;
    }
    if (st.label >= 0) {
        Symbol& s = symbols_[st.label];
        if (!s.hasValue || s.value != rs.value) ps.changed = true;
        s.value = rs.value;
        s.hasValue = true;
    }
    rs.value += v * st.size;
}

void Assembler::PassIncbin(PassState& ps, Statement& st) {
    const auto& blob = blobs_[st.operandFirst];
    if (ps.emit) Output(blob.data(), blob.size(), ps.phys);
    ps.Advance(static_cast<std::int64_t>(blob.size()));
}

// One pass over all statements; true when any address or size differs from the last pass.
bool Assembler::Pass(bool emit) {
    PassState ps;
    ps.emit = emit;
    if (emit) {
        chunks_.clear();
        chunks_.push_back({0, {}});
        if (lastSize_ > 0 && lastSize_ <= kAddressSpace) chunks_.back().bytes.reserve(static_cast<std::size_t>(lastSize_));
    }
    symbols_[rsSymbol_].value = 0;
    symbols_[rsSymbol_].hasValue = true;
    imageOverflow_ = false;
    bool overflowReported = false;
    for (Statement& st : statements_) {
        switch (st.kind) {
        case StmtKind::Label: PassLabel(ps, st); break;
        case StmtKind::Instr: PassInstruction(ps, st); break;
        case StmtKind::Dc: PassDc(ps, st); break;
        case StmtKind::Dcb: PassDcb(ps, st); break;
        case StmtKind::Ds: PassDs(ps, st); break;
        case StmtKind::Even: case StmtKind::Cnop: case StmtKind::Align: PassAlign(ps, st); break;
        case StmtKind::Org: case StmtKind::Obj: case StmtKind::Objend: PassOrigin(ps, st); break;
        case StmtKind::Equ: case StmtKind::Set: PassValue(ps, st); break;
        case StmtKind::Rs: case StmtKind::RsSet: PassRs(ps, st); break;
        case StmtKind::Incbin: PassIncbin(ps, st); break;
        }
        if (imageOverflow_ && emit && !overflowReported) {
            ReportAt(Msg::ImageTooLarge, st.loc, " (code or data beyond address $FFFFFF)");
            overflowReported = true;
        }
    }
    lastSize_ = ps.phys;
    imageOverflow_ = false;
    return ps.changed;
}

}  // namespace tarnwick::assembler::detail
