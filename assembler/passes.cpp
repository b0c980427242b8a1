// The passes: walk the statements assigning addresses and sizes until no label moves and no size
// changes (forward references and branch sizes settle), then one more pass that reports errors and
// writes the bytes.
#include "assembler_internal.h"

#include <algorithm>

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

void Assembler::Output(const std::uint8_t* bytes, std::size_t n, std::int64_t phys) {
    if (chunks_.empty() || chunks_.back().origin + static_cast<std::int64_t>(chunks_.back().bytes.size()) != phys)
        chunks_.push_back({phys, {}});
    auto& b = chunks_.back().bytes;
    b.insert(b.end(), bytes, bytes + n);
}

void Assembler::OutputZeros(std::size_t n, std::int64_t phys) {
    if (n == 0) return;
    if (chunks_.empty() || chunks_.back().origin + static_cast<std::int64_t>(chunks_.back().bytes.size()) != phys)
        chunks_.push_back({phys, {}});
    auto& b = chunks_.back().bytes;
    b.resize(b.size() + n, 0);
}

// One pass over all statements; true when any address or size differs from the last pass.
bool Assembler::Pass(bool emit) {
    emitting_ = emit;
    bool changed = false;
    std::int64_t pc = 0;     // the address code is assembled for
    std::int64_t phys = 0;   // where the bytes go in the image (differs inside obj/objend)
    bool inObj = false;
    std::uint8_t buf[32];
    if (emit) {
        chunks_.clear();
        chunks_.push_back({0, {}});
        if (lastSize_ > 0 && lastSize_ <= kAddressSpace) chunks_.back().bytes.reserve(static_cast<std::size_t>(lastSize_));
    }
    std::int64_t startPc = 0;
    Symbol& rs = symbols_[rsSymbol_];
    rs.value = 0;
    rs.hasValue = true;

    auto advance = [&](std::int64_t n) { pc += n; phys += n; };
    auto setLength = [&](Statement& st, std::uint32_t n) {
        if (st.length != n) {
            changed = true; st.length = n; }
    };
    auto pad = [&](Statement& st, std::int64_t n) {
        setLength(st, static_cast<std::uint32_t>(n));
        if (emit) OutputZeros(static_cast<std::size_t>(n), phys);
        advance(n);
    };
    auto known = [&](const Statement& st, std::uint32_t exprIndex, std::int64_t& out) {
        Value v = Evaluate(exprs_[exprIndex], pc, emit, st.loc);
        out = v.v;
        return v.known;
    };

    for (Statement& st : statements_) {
        switch (st.kind) {
        case StmtKind::Label: {
            Symbol& s = symbols_[st.label];
            if (!s.hasValue || s.value != pc || s.rel != 1) changed = true;
            s.value = pc;
            s.rel = 1;
            s.hasValue = true;
            break;
        }
        case StmtKind::Instr: {
            if (emit && (pc & 1)) ReportAt(Msg::OddAddress, st.loc, "Instruction");
            passShift_ = pc - st.address;
            st.address = pc;
            std::uint32_t n = EncodeInstruction(st, pc, emit, buf);
            setLength(st, n);
            if (emit) Output(buf, n, phys);
            advance(n);
            break;
        }
        case StmtKind::Dc: {
            if (emit && st.size > 1 && (pc & 1)) ReportAt(Msg::OddAddress, st.loc, "Word or long data");
            std::int64_t start = pc;
            for (std::uint32_t i = 0; i < st.operandCount; ++i) {
                const DataItem& d = items_[st.operandFirst + i];
                if (d.isString) {
                    if (emit) Output(reinterpret_cast<const std::uint8_t*>(d.text.data()), d.text.size(), phys);
                    advance(static_cast<std::int64_t>(d.text.size()));
                    continue;
                }
                Value v = Evaluate(d.expr, start, emit, st.loc);
                if (emit && v.known) {
                    bool ok = st.size == 1 ? (v.v >= -128 && v.v <= 255) : st.size == 2 ? (v.v >= -32768 && v.v <= 65535) : true;
                    if (!ok) ReportAt(Msg::ValueOutOfRange, st.loc, ": " + std::to_string(v.v));
                }
                if (emit) {
                    auto u = static_cast<std::uint32_t>(v.v);
                    std::uint8_t b[4] = {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                                         static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
                    Output(b + 4 - st.size, st.size, phys);
                }
                advance(st.size);
            }
            setLength(st, static_cast<std::uint32_t>(pc - start));
            break;
        }
        case StmtKind::Dcb: {
            if (emit && st.size > 1 && (pc & 1)) ReportAt(Msg::OddAddress, st.loc, "Word or long data");
            std::int64_t count = 0, value = 0;
            if (!known(st, st.operandFirst, count)) count = 0;
            if (count < 0) { if (emit) ReportAt(Msg::CountNegative, st.loc); count = 0; }
            if (count * st.size > kAddressSpace) { if (emit) ReportAt(Msg::ImageTooLarge, st.loc); count = 0; }
            if (st.operandCount > 1) known(st, st.operandFirst + 1, value);
            if (emit) {
                bool ok = st.size == 1 ? (value >= -128 && value <= 255) : st.size == 2 ? (value >= -32768 && value <= 65535) : true;
                if (!ok) ReportAt(Msg::ValueOutOfRange, st.loc, ": " + std::to_string(value));
                auto u = static_cast<std::uint32_t>(value);
                std::uint8_t b[4] = {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                                     static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
                for (std::int64_t i = 0; i < count; ++i) Output(b + 4 - st.size, st.size, phys + i * st.size);
            }
            setLength(st, static_cast<std::uint32_t>(count * st.size));
            advance(count * st.size);
            break;
        }
        case StmtKind::Ds: {
            if (emit && st.size > 1 && (pc & 1)) ReportAt(Msg::OddAddress, st.loc, "Word or long data");
            std::int64_t count = 0;
            if (!known(st, st.operandFirst, count)) count = 0;
            if (count < 0) { if (emit) ReportAt(Msg::CountNegative, st.loc); count = 0; }
            if (count * st.size > kAddressSpace) { if (emit) ReportAt(Msg::ImageTooLarge, st.loc); count = 0; }
            pad(st, count * st.size);
            break;
        }
        case StmtKind::Even: pad(st, pc & 1); break;
        case StmtKind::Cnop: {
            std::int64_t offset = 0, align = 0;
            known(st, st.operandFirst, offset);
            known(st, st.operandFirst + 1, align);
            std::int64_t n = 0;
            if (align > 0) {
                std::int64_t target = (pc - offset + align - 1) / align * align + offset;
                if (target < pc) target += align;
                n = target - pc;
            }
            pad(st, n);
            break;
        }
        case StmtKind::Align: {
            std::int64_t align = 0;
            known(st, st.operandFirst, align);
            pad(st, align > 0 ? (align - pc % align) % align : 0);
            break;
        }
        case StmtKind::Org: {
            std::int64_t v = 0;
            if (!known(st, st.operandFirst, v) && emit) ReportAt(Msg::ConditionNotKnown, st.loc, " (org)");
            pc = phys = static_cast<std::int32_t>(v);
            inObj = false;
            break;
        }
        case StmtKind::Obj: {
            std::int64_t v = 0;
            known(st, st.operandFirst, v);
            pc = static_cast<std::int32_t>(v);
            inObj = true;
            break;
        }
        case StmtKind::Objend:
            if (inObj) pc = phys;
            inObj = false;
            break;
        case StmtKind::Equ:
        case StmtKind::Set: {
            Value v = Evaluate(exprs_[st.operandFirst], pc, emit, st.loc);
            Symbol& s = symbols_[st.label];
            if (!v.known) {
                if (emit && s.kind == SymKind::Equ && !s.hasValue) ReportAt(Msg::UndefinedSymbol, st.loc, s.name);
                break;
            }
            if (st.kind == StmtKind::Equ && (!s.hasValue || s.value != v.v)) changed = true;
            s.value = v.v;
            s.rel = v.rel;
            s.hasValue = true;
            break;
        }
        case StmtKind::Rs: {
            std::int64_t count = 0;
            known(st, st.operandFirst, count);
            if (st.label >= 0) {
                Symbol& s = symbols_[st.label];
                if (!s.hasValue || s.value != rs.value) changed = true;
                s.value = rs.value;
                s.hasValue = true;
            }
            rs.value += count * st.size;
            break;
        }
        case StmtKind::RsSet: {
            std::int64_t v = 0;
            known(st, st.operandFirst, v);
            rs.value = v;
            break;
        }
        case StmtKind::Incbin: {
            const auto& blob = blobs_[st.operandFirst];
            if (emit) Output(blob.data(), blob.size(), phys);
            advance(static_cast<std::int64_t>(blob.size()));
            break;
        }
        }
    }
    lastSize_ = pc - startPc;
    return changed;
}

}  // namespace tarnwick::assembler::detail
