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

void StatementTrack::Add(std::uint32_t loc, std::uint32_t length) {
    const std::uint32_t step = loc - lastLoc_;
    if (step < kFar) {
        locSteps_.push_back(static_cast<std::uint8_t>(step));
    } else {
        locSteps_.push_back(kFar);
        farLocs_.push_back(loc);
    }
    lastLoc_ = loc;
    lengths_.push_back(0);
    SetLength(lengths_.size() - 1, length);
}

std::uint32_t StatementTrack::NextLoc(std::size_t i, Walk& walk) const {
    const std::uint8_t step = locSteps_[i];
    walk.loc = step == kFar ? farLocs_[walk.farIndex++] : walk.loc + step;
    return walk.loc;
}

std::uint32_t StatementTrack::Length(std::size_t i) const {
    const std::uint8_t n = lengths_[i];
    return n == kFar ? longLengths_.at(static_cast<std::uint32_t>(i)) : n;
}

bool StatementTrack::SetLength(std::size_t i, std::uint32_t n) {
    if (Length(i) == n) return false;
    if (n < kFar) {
        if (lengths_[i] == kFar) longLengths_.erase(static_cast<std::uint32_t>(i));
        lengths_[i] = static_cast<std::uint8_t>(n);
    } else {
        lengths_[i] = kFar;
        longLengths_[static_cast<std::uint32_t>(i)] = n;
    }
    return true;
}

void StatementTrack::Reserve(std::size_t n) {
    locSteps_.reserve(n);
    lengths_.reserve(n);
}

void StatementTrack::Release() {
    *this = StatementTrack();
}

// A line's mark: its length, its check and whether it is the line after the one before (the usual
// case), in one byte for a line of up to 15 bytes; otherwise the step between their locs follows.
// Numbers are written seven bits a byte, low bits first, the top bit saying more follow.
namespace {
void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}
constexpr std::uint32_t kFarStep = 1;
}  // namespace

std::uint32_t FixedRuns::ReadMark(std::uint32_t& at) const {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = pool_[at++];
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return value;
    }
}

std::uint32_t FixedRuns::Start(std::span<const std::uint8_t> bytes, FixedCheck check, std::uint32_t loc) {
    Close();
    const auto run = static_cast<std::uint32_t>(pool_.size());
    lastLoc_ = loc - 1;
    Append(bytes, check, loc);
    return run;
}

void FixedRuns::Append(std::span<const std::uint8_t> bytes, FixedCheck check, std::uint32_t loc) {
    const std::uint32_t step = loc - lastLoc_;
    PutNumber(open_, static_cast<std::uint32_t>(bytes.size()) << 3 | static_cast<std::uint32_t>(check) << 1 |
                         (step == 1 ? 0 : kFarStep));
    if (step != 1) PutNumber(open_, step);
    lastLoc_ = loc;
    pool_.insert(pool_.end(), bytes.begin(), bytes.end());
}

void FixedRuns::Close() {
    pool_.insert(pool_.end(), open_.begin(), open_.end());
    open_.clear();
}

FixedRuns::Line FixedRuns::Next(Walk& walk) const {
    const std::uint32_t mark = ReadMark(walk.at);
    walk.loc += (mark & kFarStep) ? ReadMark(walk.at) : 1;
    return {walk.loc, mark >> 3, static_cast<FixedCheck>(mark >> 1 & 3)};
}

// From the second pass on, every pass writes bytes and reports errors as if it were the last; when
// nothing moved it was the last, otherwise its bytes and messages are dropped.
bool Assembler::RunPasses() {
    fixed_.Close();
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

bool FitsData(std::int64_t v, int size) {
    return size == 1 ? (v >= -128 && v <= 255) : size == 2 ? (v >= -32768 && v <= 65535) : true;
}

namespace {

std::string HexText(std::int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    return buf;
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
    std::size_t index = 0;        // of the statement at hand
    std::uint32_t loc = 0;        // its loc
    std::size_t branch = 0;       // branches met so far, into branchAddresses_
    bool overflowReported = false;

    void Advance(std::int64_t n) { pc += n; phys += n; }
};

void Assembler::SetLength(PassState& ps, std::int64_t n) {
    if (track_.SetLength(ps.index, static_cast<std::uint32_t>(n))) ps.changed = true;
}

void Assembler::Pad(PassState& ps, std::int64_t n) {
    SetLength(ps, n);
    if (ps.emit) OutputZeros(static_cast<std::size_t>(n), ps.phys);
    ps.Advance(n);
}

bool Assembler::Known(PassState& ps, std::uint32_t exprIndex, std::int64_t& out) {
    Value v = Evaluate(exprs_[exprIndex], ps.pc, ps.emit, ps.loc);
    out = v.v;
    return v.known;
}

void Assembler::CheckEven(PassState& ps, const char* what) {
    if (ps.emit && (ps.pc & 1)) ReportAt(Msg::OddAddress, ps.loc, what);
}

void Assembler::PassLabel(PassState& ps, Statement& st) {
    Symbol& s = symbols_[st.first];
    if (!s.hasValue || s.value != ps.pc || s.rel != 1) ps.changed = true;
    s.value = ps.pc;
    s.rel = 1;
    s.hasValue = true;
}

void Assembler::PassInstruction(PassState& ps, Statement& st) {
    CheckEven(ps, "Instruction");
    std::uint8_t buf[32];
    EncodeContext context{st, ps.loc, track_.Length(ps.index), ps.pc};
    if (InstructionAt(st.row).kind == Kind::Branch) {
        std::int32_t& address = branchAddresses_[ps.branch++];
        context.lastAddress = address;
        address = static_cast<std::int32_t>(ps.pc);
    }
    std::uint32_t n = EncodeInstruction(context, ps.pc, ps.emit, buf);
    SetLength(ps, n);
    if (ps.emit) Output(buf, n, ps.phys);
    ps.Advance(n);
}

// dc: each item at its size; strings (dc.b) byte by byte. * is the address of the line.
void Assembler::PassDc(PassState& ps, Statement& st) {
    if (st.size > 1) CheckEven(ps, "Word or long data");
    std::int64_t start = ps.pc;
    const DcLine& line = dcLines_[st.first];
    for (std::uint32_t i = 0; i < line.count; ++i) {
        const DataItem& d = items_[line.first + i];
        if (d.IsString()) {
            if (ps.emit) Output(reinterpret_cast<const std::uint8_t*>(strings_.data() + d.textFirst), d.textSize, ps.phys);
            ps.Advance(static_cast<std::int64_t>(d.textSize));
            continue;
        }
        if (ps.emit) {
            Value v = Evaluate(d.expr, start, true, ps.loc);
            if (v.known && !FitsData(v.v, st.size)) ReportAt(Msg::ValueOutOfRange, ps.loc, ": " + std::to_string(v.v));
            std::uint8_t b[4];
            BigEndian(static_cast<std::uint32_t>(v.v), b);
            Output(b + 4 - st.size, st.size, ps.phys);
        }
        ps.Advance(st.size);
    }
    SetLength(ps, ps.pc - start);
}

// A repeat count for dcb and ds: unknown counts as 0 until known; negative or huge is an error.
std::int64_t Assembler::RepeatCount(PassState& ps, const Statement& st) {
    std::int64_t count = 0;
    if (!Known(ps, st.first, count)) return 0;
    if (count < 0) {
        if (ps.emit) ReportAt(Msg::CountNegative, ps.loc);
        return 0;
    }
    if (count * st.size > kAddressSpace) {
        if (ps.emit) ReportAt(Msg::ImageTooLarge, ps.loc);
        return 0;
    }
    return count;
}

void Assembler::PassDcb(PassState& ps, Statement& st) {
    if (st.size > 1) CheckEven(ps, "Word or long data");
    std::int64_t count = RepeatCount(ps, st), value = 0;
    if (st.count > 1) Known(ps, st.first + 1, value);
    if (ps.emit) {
        if (!FitsData(value, st.size)) ReportAt(Msg::ValueOutOfRange, ps.loc, ": " + std::to_string(value));
        std::uint8_t b[4];
        BigEndian(static_cast<std::uint32_t>(value), b);
        for (std::int64_t i = 0; i < count; ++i) Output(b + 4 - st.size, st.size, ps.phys + i * st.size);
    }
    SetLength(ps, count * st.size);
    ps.Advance(count * st.size);
}

void Assembler::PassDs(PassState& ps, Statement& st) {
    if (st.size > 1) CheckEven(ps, "Word or long data");
    Pad(ps, RepeatCount(ps, st) * st.size);
}

// even, cnop offset,align and align n: zeros up to the next boundary.
void Assembler::PassAlign(PassState& ps, Statement& st) {
    std::int64_t offset = 0, align = 2;
    if (st.kind == StmtKind::Cnop) {
        Known(ps, st.first, offset);
        Known(ps, st.first + 1, align);
    } else if (st.kind == StmtKind::Align) {
        Known(ps, st.first, align);
    }
    std::int64_t n = 0;
    if (align > 0) {
        n = ((offset - ps.pc) % align + align) % align;
    }
    Pad(ps, n);
}

void Assembler::PassOrigin(PassState& ps, Statement& st) {
    std::int64_t v = 0;
    const auto address = [&] {
        if (v >= 0 && v < kAddressSpace) return v;
        if (ps.emit) ReportAt(Msg::AddressBeyond24Bits, ps.loc, ": $" + HexText(v & 0xFFFFFFFF));
        return std::int64_t{0};
    };
    switch (st.kind) {
    case StmtKind::Org:
        if (!Known(ps, st.first, v) && ps.emit) ReportAt(Msg::ConditionNotKnown, ps.loc, " (org)");
        ps.pc = ps.phys = address();
        ps.inObj = false;
        break;
    case StmtKind::Obj:
        Known(ps, st.first, v);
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
    const Definition& d = defs_[st.first];
    Value v = Evaluate(d.value, ps.pc, ps.emit, ps.loc);
    Symbol& s = symbols_[d.label];
    if (!v.known) {
        if (ps.emit && s.kind == SymKind::Equ && !s.hasValue) ReportAt(Msg::UndefinedSymbol, ps.loc, symbols_.Name(d.label));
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
    if (st.kind == StmtKind::RsSet) {
        std::int64_t v = 0;
        Known(ps, st.first, v);
        rs.value = v;
        return;
    }
    const Definition& d = defs_[st.first];
    const std::int64_t v = Evaluate(d.value, ps.pc, ps.emit, ps.loc).v;
    if (d.label >= 0) {
        Symbol& s = symbols_[d.label];
        if (!s.hasValue || s.value != rs.value) ps.changed = true;
        s.value = rs.value;
        s.hasValue = true;
    }
    rs.value += v * st.size;
}

// A run of fixed lines is copied whole; only where a line of it would be reported (an odd address,
// the end of the address space) are its lines walked one by one, each reported at its own loc.
void Assembler::PassFixed(PassState& ps, Statement& st) {
    const std::uint32_t total = track_.Length(ps.index);
    const bool oddStart = (ps.pc & 1) != 0;
    const bool checkFails = st.row & (oddStart ? kCheckAtEven : kCheckAtOdd);
    if (!ps.emit || (!checkFails && ps.phys + total <= kAddressSpace)) {
        if (ps.emit) Output(fixed_.Bytes(st.first), total, ps.phys);
        ps.Advance(total);
        return;
    }
    static constexpr const char* kWhat[] = {"", "Instruction", "Word or long data"};
    const std::uint8_t* bytes = fixed_.Bytes(st.first);
    FixedRuns::Walk walk = fixed_.Lines(st.first, total, ps.loc);
    for (std::uint8_t k = 0; k < st.count; ++k) {
        const FixedRuns::Line line = fixed_.Next(walk);
        if (line.check != FixedCheck::None && (ps.pc & 1)) ReportAt(Msg::OddAddress, line.loc, kWhat[static_cast<int>(line.check)]);
        Output(bytes, line.length, ps.phys);
        bytes += line.length;
        ps.Advance(line.length);
        NoteOverflow(ps, line.loc);
    }
}

// Bytes beyond the address space are reported once a pass, at the first line that puts them there.
void Assembler::NoteOverflow(PassState& ps, std::uint32_t loc) {
    if (!imageOverflow_ || !ps.emit || ps.overflowReported) return;
    ReportAt(Msg::ImageTooLarge, loc, " (code or data beyond address $FFFFFF)");
    ps.overflowReported = true;
}

void Assembler::PassIncbin(PassState& ps, Statement& st) {
    const auto& blob = blobs_[st.first];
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
    StatementTrack::Walk locs;
    for (; ps.index < statements_.size(); ++ps.index) {
        Statement& st = statements_[ps.index];
        ps.loc = track_.NextLoc(ps.index, locs);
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
        case StmtKind::Fixed: PassFixed(ps, st); break;
        }
        NoteOverflow(ps, ps.loc);
    }
    lastSize_ = ps.phys;
    imageOverflow_ = false;
    return ps.changed;
}

}  // namespace tarnwick::assembler::detail
