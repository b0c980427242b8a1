// Operand parsing: the written form of each addressing mode into an Operand record.
//   d0 a0 sp            data / address register (equr names too)
//   (a0) (a0)+ -(a0)    indirect, postincrement, predecrement
//   d(a0) (d,a0)        displacement (empty d: indirect)
//   d(a0,d1.w) (d,a0,d1.l) d(d1.w,a0)   index; the index register may come first
//   d(pc) d(pc,d0.w)    program-counter relative
//   expr expr.w expr.l (expr) (expr).w  absolute
//   #expr               immediate
//   sr ccr usp          special registers
//   d0-d3/a0/a2-a4      register list (movem)
#include "assembler_internal.h"

namespace tarnwick::assembler::detail {

// Returns the number stored for a name defined by equr, which callers read on the same 0-15 scale
// as RegisterNumber, or -1 when the name is unknown; an empty table skips the lookup.
int Assembler::RegisterAlias(std::string_view name) const {
    if (registerAliases_.empty()) return -1;
    auto it = registerAliases_.find(name);
    return it == registerAliases_.end() ? -1 : it->second;
}

namespace {

// The second argument must already be lower case: each character of a is folded by setting bit
// 0x20, so "SR" and "Sr" both match "sr".
bool EqualsNoCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != lower[i]) return false;
    return true;
}

// Matching '(' for the ')' that ends text; npos when unbalanced.
std::size_t OpeningParen(std::string_view t) {
    // Scans from the end, counting each ')' up and each '(' down, and stops when the count returns
    // to zero; for "4(a0,d1.w)" it returns 1, and for "(x)(a0)" it returns 3, the group that ends
    // the text.
    int depth = 0;
    for (std::size_t i = t.size(); i-- > 0;) {
        if (t[i] == ')') ++depth;
        else if (t[i] == '(' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

}  // namespace

// A general register by name (0-7 data, 8-15 address), or -1.
static int GeneralRegister(const Assembler& a, std::string_view name) {
    // Built-in register names are tried before equr aliases, so an alias can never hide d0-d7 or
    // a0-a7.
    int r = RegisterNumber(name);
    return r >= 0 ? r : a.RegisterAlias(name);
}

// "d0", "d0.w", "a1.l": index register with its size; false when not one.
static bool IndexRegister(const Assembler& a, std::string_view t, std::uint8_t& reg, bool& isLong) {
    // The size defaults to word; a ".w" or ".l" suffix in either case is stripped first, so "d1.L"
    // gives register 1 long, while "d1.b" is rejected. Address registers are accepted too, as
    // numbers 8-15.
    isLong = false;
    if (t.size() > 2 && t[t.size() - 2] == '.') {
        char s = static_cast<char>(t.back() | 0x20);
        if (s != 'w' && s != 'l') return false;
        isLong = s == 'l';
        t.remove_suffix(2);
    }
    int r = GeneralRegister(a, t);
    if (r < 0) return false;
    reg = static_cast<std::uint8_t>(r);
    return true;
}

// Bit r of the mask stands for register r, so d0 is bit 0 and a0 is bit 8. Parts between slashes
// are single registers or ranges, and a reversed range is swapped: "d3-d0/a0" gives bits 0-3 and
// 8, mask 0x010F. One part that is not a register rejects the whole list.
static bool RegisterList(const Assembler& a, std::string_view t, std::uint16_t& mask) {
    mask = 0;
    std::size_t start = 0;
    while (start <= t.size()) {
        std::size_t slash = t.find('/', start);
        std::string_view part = Trim(t.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        std::size_t dash = part.find('-');
        int lo = GeneralRegister(a, Trim(part.substr(0, dash)));
        int hi = dash == std::string_view::npos ? lo : GeneralRegister(a, Trim(part.substr(dash + 1)));
        if (lo < 0 || hi < 0) return false;
        if (lo > hi) std::swap(lo, hi);
        for (int r = lo; r <= hi; ++r) mask = static_cast<std::uint16_t>(mask | (1u << r));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// The register group "(...)" at the end of an operand; false when the group is not registers.
// An index register into the operand; false (the operand untouched) when t is not one.
static bool IndexInto(const Assembler& a, std::string_view t, Operand& op) {
    // Writes the index fields of op only on success, so a failed try leaves op as it was.
    std::uint8_t reg = 0;
    bool isLong = false;
    if (!IndexRegister(a, t, reg, isLong)) return false;
    op.indexReg = reg;
    op.indexLong = isLong;
    return true;
}

static bool RegisterGroup(const Assembler& a, std::string_view inner, std::string_view& disp, Operand& op, bool& ok) {
    ok = true;
    std::vector<std::string_view> parts = SplitOperands(inner);
    if (parts.empty()) return false;
    auto isBase = [&](std::string_view p, int& base) {
        if (EqualsNoCase(p, "pc")) { base = 16; return true; }
        int r = GeneralRegister(a, p);
        if (r >= 8) { base = r; return true; }
        return false;
    };
    int base = -1;
    std::size_t first = 0;
    // In "(d,a0)" form the first part is neither a base nor an index and the second is a base; a
    // displacement both outside and inside, as in "4(8,a0)", is an error.
    if (parts.size() >= 2 && !isBase(parts[0], base) && !IndexInto(a, parts[0], op) &&
        isBase(parts[1], base)) {
        if (!disp.empty()) { ok = false; return true; }
        disp = parts[0];  // (d,a0) or (d,a0,d1)
        first = 1;
    } else {
        // isBase may have set base while the test failed, so it is cleared here.
        base = -1;
    }
    std::size_t n = parts.size() - first;
    // A single address register or pc gives Ind, Disp or PcDisp. A lone data register such as
    // "(d0)" is an error, and any other text, such as "(label)", is no register group.
    if (n == 1) {
        if (!isBase(parts[first], base)) {
            std::uint8_t r; bool l;
            if (IndexRegister(a, parts[first], r, l)) ok = false;  // (d0)
            return !ok;
        }
        if (base == 16) op.syntax = Syntax::PcDisp;
        else op.syntax = (disp.empty() ? Syntax::Ind : Syntax::Disp);
        // The register field keeps only the low three bits, so a3 (11) gives 3 and pc (16) gives
        // 0.
        op.reg = static_cast<std::uint8_t>(base & 7);
        return true;
    }
    // Three or more parts are an error once a register has been seen; otherwise, as in "(1,2,3)",
    // they are left to expression parsing.
    if (n != 2) {
        if (first == 1 || GeneralRegister(a, parts[0]) >= 0) { ok = false; return true; }
        return false;
    }
    std::string_view b = parts[first], x = parts[first + 1];
    int bb;
    // The index register may be written first: d(d0.w,a0) means d(a0,d0.w).
    bool xFirst = !isBase(b, bb) || (b.size() > 2 && b[b.size() - 2] == '.');
    if (xFirst) std::swap(b, x);
    if (!isBase(b, base)) {
        // Neither part is a base: "(d0,d1)" is an error because it names registers, while "(x,y)"
        // is no register group.
        if (GeneralRegister(a, b) >= 0 || GeneralRegister(a, x) >= 0) { ok = false; return true; }
        return false;
    }
    if (!IndexInto(a, x, op)) { ok = false; return true; }
    op.syntax = base == 16 ? Syntax::PcIndex : Syntax::Index;
    op.reg = static_cast<std::uint8_t>(base & 7);
    return true;
}

// "d0-d3/a0" or a name given by reg.
bool Assembler::RegisterListOf(std::string_view t, std::uint16_t& mask) const {
    // Names defined by reg are looked up first. Other text is parsed as a list only when it holds
    // '/' or '-', so a single register or a plain name is never taken as a list.
    if (auto it = registerLists_.find(t); it != registerLists_.end()) {
        mask = it->second;
        return true;
    }
    return t.find_first_of("/-") != std::string_view::npos && RegisterList(*this, t, mask);
}

// The order of the tests decides ambiguous text: immediate, single register, sr/ccr/usp, list
// (only when listAllowed), predecrement, postincrement, size suffix, parenthesized register group,
// then absolute. "label-4" is tried as a list only when lists are allowed, fails there, and ends
// as an absolute expression.
bool Assembler::ParseOperand(std::string_view text, Operand& op, const SourceLoc& loc, bool listAllowed) {
    std::string_view t = Trim(text);
    // Clears every field so nothing is left over from an earlier operand.
    op = Operand{};
    if (t.empty()) { Report(Msg::BadOperandCount, loc, ": empty operand"); return false; }
    if (t[0] == '#') {
        op.syntax = Syntax::Imm;
        return ParseExpression(t.substr(1), op.expr, loc);
    }
    int r = GeneralRegister(*this, t);
    if (r >= 0) {
        op.syntax = r < 8 ? Syntax::Dn : Syntax::An;
        op.reg = static_cast<std::uint8_t>(r & 7);
        return true;
    }
    if (EqualsNoCase(t, "sr")) { op.syntax = Syntax::SR; return true; }
    if (EqualsNoCase(t, "ccr")) { op.syntax = Syntax::CCR; return true; }
    if (EqualsNoCase(t, "usp")) { op.syntax = Syntax::USP; return true; }
    if (std::uint16_t mask = 0; listAllowed && RegisterListOf(t, mask)) {
        op.syntax = Syntax::List;
        op.expr = Expr::OfNumber(mask);
        return true;
    }
    // Only an address register gives predecrement; "-(x)" falls through to be read as an
    // expression.
    if (t.size() >= 4 && t[0] == '-' && t[1] == '(' && t.back() == ')') {
        int a = GeneralRegister(*this, Trim(t.substr(2, t.size() - 3)));
        if (a >= 8) { op.syntax = Syntax::Pre; op.reg = static_cast<std::uint8_t>(a & 7); return true; }
    }
    if (t.size() >= 4 && t[0] == '(' && t[t.size() - 2] == ')' && t.back() == '+') {
        int a = GeneralRegister(*this, Trim(t.substr(1, t.size() - 3)));
        if (a >= 8) { op.syntax = Syntax::Post; op.reg = static_cast<std::uint8_t>(a & 7); return true; }
        // A data register in "(d0)+" form is an error, not an expression.
        if (a >= 0) { Report(Msg::BadAddressingMode, loc, ": " + std::string(t)); return false; }
    }
    if (t.size() > 2 && t[t.size() - 2] == '.') {
        char s = static_cast<char>(t.back() | 0x20);
        if (s == 'w' || s == 'l') {
            std::string_view rest = t.substr(0, t.size() - 2);
            // "d0.w" standing alone is an index register form, not an operand, so it is reported;
            // "label.w" sets absSize to 2 and drops the suffix.
            if (GeneralRegister(*this, rest) >= 0) { Report(Msg::BadAddressingMode, loc, ": " + std::string(t)); return false; }
            op.absSize = s == 'w' ? 2 : 4;
            t = rest;
        }
    }
    // A size suffix marks an absolute address, so register groups are looked for only without one.
    if (!op.absSize && !t.empty() && t.back() == ')') {
        std::size_t open = OpeningParen(t);
        if (open != std::string_view::npos) {
            std::string_view disp = Trim(t.substr(0, open));
            bool ok = true;
            if (RegisterGroup(*this, t.substr(open + 1, t.size() - open - 2), disp, op, ok)) {
                if (!ok) { Report(Msg::BadAddressingMode, loc, ": " + std::string(t)); return false; }
                if (op.syntax == Syntax::Ind) return true;
                // An empty displacement, as in "(pc)" or "(a0,d0.w)", is taken as 0.
                if (disp.empty()) { op.expr = Expr::OfNumber(0); return true; }
                return ParseExpression(disp, op.expr, loc);
            }
        }
    }
    // Anything not matched above is an absolute address.
    op.syntax = Syntax::Abs;
    return ParseExpression(t, op.expr, loc);
}

}  // namespace tarnwick::assembler::detail
