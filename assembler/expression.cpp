// Expressions: parsed once into postfix nodes, evaluated on every pass.
// Precedence, highest first: ( ); unary + - ~; << >>; & ^ ! | (! is or); * / %; + -;
// comparisons = <> < > <= >= (true is -1). Values are 32-bit.
#include "assembler_internal.h"

#include <cstring>

namespace tarnwick::assembler::detail {

namespace {

// Keeps the low 32 bits and sign-extends: 0xFFFFFFFF becomes -1 and 0x80000000 becomes
// -2147483648.
std::int64_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Binary operators by level, lowest level first.
struct BinOp {
    const char* text;
    int level;
    ExprOp op;
};
// PeekOp takes the first match, so each two-character operator is listed before its one-character
// prefix ("<=" and "<<" before "<", "==" before "="). Higher levels bind tighter.
constexpr BinOp kBinOps[] = {
    {"<=", 1, ExprOp::Le}, {">=", 1, ExprOp::Ge}, {"<>", 1, ExprOp::Ne}, {"!=", 1, ExprOp::Ne},
    {"==", 1, ExprOp::Eq}, {"<<", 5, ExprOp::Shl}, {">>", 5, ExprOp::Shr}, {"=", 1, ExprOp::Eq},
    {"<", 1, ExprOp::Lt},  {">", 1, ExprOp::Gt},   {"+", 2, ExprOp::Add},  {"-", 2, ExprOp::Sub},
    {"*", 3, ExprOp::Mul}, {"/", 3, ExprOp::Div},  {"%", 3, ExprOp::Mod},  {"&", 4, ExprOp::And},
    {"^", 4, ExprOp::Xor}, {"!", 4, ExprOp::Or},   {"|", 4, ExprOp::Or},
};
constexpr int kTopLevel = 1;
// Binary recursion stops at this level and hands over to Unary.
constexpr int kUnaryLevel = 6;

class Parser {
public:
    Parser(Assembler& a, std::string_view text) : a_(a), s_(text) {}

    bool Parse(std::string& error) {
        // The whole text must be consumed; anything left over is reported as unexpected.
        if (!Binary(kTopLevel)) { error = error_; return false; }
        SkipBlanks();
        if (p_ != s_.size()) { error = ": unexpected '" + std::string(s_.substr(p_)) + "'"; return false; }
        return true;
    }

private:
    Assembler& a_;
    std::string_view s_;
    std::size_t p_ = 0;
    int depth_ = 0;  // nesting of parentheses and unary operators, bounded to keep the stack safe
    std::string error_;

    void SkipBlanks() { while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_; }
    // Only the first message is kept, so the innermost failure is the one reported.
    bool Fail(std::string msg) { if (error_.empty()) error_ = std::move(msg); return false; }
    // Numbers reaching the pool are 32-bit already (wrapped, or small counts).
    void Emit(ExprOp op, std::int64_t value = 0) { a_.AddNode(op, static_cast<std::int32_t>(value)); }

    const BinOp* PeekOp() {
        SkipBlanks();
        if (p_ >= s_.size()) return nullptr;
        char c = s_[p_];
        // An identifier character, '$', ')' or ',' cannot start an operator, so the operand chain
        // ends there. Because this runs only after an operand, '%' here is modulo, not a binary
        // prefix.
        if (IsIdentChar(c) || c == '$' || c == ')' || c == ',') return nullptr;  // not an operator
        char d = p_ + 1 < s_.size() ? s_[p_ + 1] : '\0';
        for (const BinOp& b : kBinOps)
            if (b.text[0] == c && (b.text[1] == '\0' || b.text[1] == d)) return &b;
        return nullptr;
    }

    // Parses the next level, then loops while an operator of this level follows, emitting each
    // operator after its right operand. The result is left-associative postfix: 1-2-3 becomes 1 2
    // Sub 3 Sub.
    bool Binary(int level) {
        if (level >= kUnaryLevel) return Unary();
        if (!Binary(level + 1)) return false;
        for (;;) {
            const BinOp* b = PeekOp();
            if (!b || b->level != level) return true;
            p_ += b->text[1] ? 2 : 1;
            if (!Binary(level + 1)) return false;
            Emit(b->op);
        }
    }

    bool Unary() {
        // Parentheses reach Binary again through Primary, inside Unary, so this one counter bounds
        // both kinds of nesting.
        if (++depth_ > 200) return Fail(": nested too deeply");
        bool ok = UnaryInner();
        --depth_;
        return ok;
    }

    bool UnaryInner() {
        SkipBlanks();
        if (p_ < s_.size()) {
            char c = s_[p_];
            if (c == '-' || c == '~') {
                ++p_;
                if (!Unary()) return false;
                // The operand is emitted before the operator, keeping the node list postfix.
                Emit(c == '-' ? ExprOp::Neg : ExprOp::Com);
                return true;
            }
            // Unary plus emits nothing.
            if (c == '+') { ++p_; return Unary(); }
        }
        return Primary();
    }

    // Underscores after the first digit are separators; a digit too large for the base ends the
    // number.
    bool Number(int base) {
        std::size_t start = p_;
        std::uint64_t v = 0;
        bool beyond32 = false;  // values are 32-bit: a longer number is an error, not cut short
        while (p_ < s_.size()) {
            char c = s_[p_];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c == '_' && p_ > start) { ++p_; continue; }
            else break;
            if (d >= base) break;
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            // beyond32 latches once the running value passes 32 bits. The mask keeps v small, so
            // the 64-bit arithmetic itself never overflows.
            beyond32 = beyond32 || v > 0xFFFFFFFFu;
            v &= 0xFFFFFFFFu;
            ++p_;
        }
        if (p_ == start) return Fail(": digits expected");
        // A number running straight into an identifier character, such as 12x or $1g, is an error;
        // a following '.' is left for the caller. The text shown includes the base prefix.
        if (p_ < s_.size() && IsIdentChar(s_[p_]) && s_[p_] != '.')
            return Fail(": bad number '" + std::string(s_.substr(start - (base != 10), p_ + 1 - start + (base != 10))) + "'");
        if (beyond32)
            return Fail(": number beyond 32 bits '" + std::string(s_.substr(start - (base != 10), p_ - start + (base != 10))) + "'");
        Emit(ExprOp::Num, Wrap32(static_cast<std::int64_t>(v & 0xFFFFFFFFu)));
        return true;
    }

    // Reads a string quoted with the opening character; a doubled quote inside stands for one
    // quote, so 'it''s' reads as it's.
    bool String(std::string& out) {
        char q = s_[p_++];
        for (;;) {
            if (p_ >= s_.size()) return Fail(": unterminated string");
            char c = s_[p_++];
            if (c == q) {
                if (p_ < s_.size() && s_[p_] == q) { out += q; ++p_; continue; }
                return true;
            }
            out += c;
        }
    }

    std::string_view Ident() {
        std::size_t start = p_;
        while (p_ < s_.size() && IsIdentChar(s_[p_])) ++p_;
        return s_.substr(start, p_ - start);
    }

    bool SymbolArgument(std::string_view& name) {
        SkipBlanks();
        if (p_ >= s_.size() || s_[p_] != '(') return Fail(": '(' expected");
        ++p_;
        SkipBlanks();
        name = Ident();
        SkipBlanks();
        if (name.empty() || p_ >= s_.size() || s_[p_] != ')') return Fail(": symbol name expected");
        ++p_;
        return true;
    }

    // strlen counts a quoted string (doubled quotes once) or the trimmed raw text up to ')'. def
    // is true when the symbol is not Undefined or a macro has that name, ref when the symbol is
    // marked referenced. Either result is emitted as a constant -1 or 0 at parse time.
    bool Function(std::string_view lower) {
        if (lower == "strlen") {
            SkipBlanks();
            if (p_ >= s_.size() || s_[p_] != '(') return Fail(": '(' expected");
            ++p_;
            SkipBlanks();
            std::string text;
            if (p_ < s_.size() && (s_[p_] == '"' || s_[p_] == '\'')) {
                if (!String(text)) return false;
            } else {
                std::size_t start = p_;
                while (p_ < s_.size() && s_[p_] != ')') ++p_;
                text = std::string(Trim(s_.substr(start, p_ - start)));
            }
            SkipBlanks();
            if (p_ >= s_.size() || s_[p_] != ')') return Fail(": ')' expected");
            ++p_;
            Emit(ExprOp::Num, static_cast<std::int64_t>(text.size()));
            return true;
        }
        std::string_view name;
        if (!SymbolArgument(name)) return false;
        std::int32_t id = a_.FindSymbol(name);
        bool yes = false;
        if (id >= 0) {
            const Symbol& s = a_.SymbolAt(id);
            yes = lower == "def" ? s.kind != SymKind::Undefined : s.referenced;
        }
        if (lower == "def" && !yes && a_.IsMacro(name)) yes = true;
        Emit(ExprOp::Num, yes ? -1 : 0);
        return true;
    }

    bool Primary() {
        SkipBlanks();
        if (p_ >= s_.size()) return Fail(": value expected");
        char c = s_[p_];
        if (c == '(') {
            ++p_;
            if (!Binary(kTopLevel)) return false;
            SkipBlanks();
            if (p_ >= s_.size() || s_[p_] != ')') return Fail(": ')' expected");
            ++p_;
            return true;
        }
        if (c == '$') { ++p_; return Number(16); }
        if (c == '%') { ++p_; return Number(2); }
        if (c >= '0' && c <= '9') return Number(10);
        // In operand position '*' is the current address; after an operand it is multiplication.
        if (c == '*') { ++p_; Emit(ExprOp::Pc); return true; }
        if (c == '\'' || c == '"') {
            std::string text;
            if (!String(text)) return false;
            if (text.size() > 4) return Fail(": more than four characters in a constant");
            std::uint32_t v = 0;
            // Up to four characters are packed big-endian: 'AB' gives 0x4142.
            for (unsigned char ch : text) v = (v << 8) | ch;
            Emit(ExprOp::Num, Wrap32(v));
            return true;
        }
        if (IsIdentStart(c)) {
            std::string_view name = Ident();
            std::string lower;
            ToLower(name, lower);
            // These names are functions only when '(' follows; otherwise the position is restored
            // and they are ordinary symbols.
            if (lower == "def" || lower == "ref" || lower == "strlen") {
                std::size_t save = p_;
                SkipBlanks();
                bool call = p_ < s_.size() && s_[p_] == '(';
                p_ = save;
                if (call) return Function(lower);
            }
            // Outside a macro MacroArgumentCount is -1, so narg is then an ordinary symbol.
            if (lower == "narg" && a_.MacroArgumentCount() >= 0) {
                Emit(ExprOp::Num, a_.MacroArgumentCount());
                return true;
            }
            std::int32_t id = a_.SymbolId(name);
            a_.MarkReferenced(id);
            Emit(ExprOp::Sym, id);
            return true;
        }
        return Fail(std::string(": unexpected '") + c + "'");
    }
};

}  // namespace

// -1 means no macro is being expanded.
int Assembler::MacroArgumentCount() const {
    return macroStack_.empty() ? -1 : static_cast<int>(macroStack_.back()->args.size());
}

// text must not be empty. Only decimal or $hex of at most eight digits, or a single identifier,
// are handled here; false sends the text to the full parser with nothing emitted. Eight digits
// keep hex within 32 bits.
bool Assembler::FastExpression(std::string_view text, Expr& out) {
    char c = text[0];
    std::size_t i = 0;
    std::uint64_t v = 0;
    if ((c >= '0' && c <= '9') || c == '$') {
        unsigned base = c == '$' ? 16 : 10;
        i = c == '$' ? 1 : 0;
        if (i == text.size() || text.size() - i > 8) return false;
        for (; i < text.size(); ++i) {
            char d = text[i];
            unsigned digit;
            if (d >= '0' && d <= '9') digit = static_cast<unsigned>(d - '0');
            else if (base == 16 && d >= 'a' && d <= 'f') digit = static_cast<unsigned>(d - 'a' + 10);
            else if (base == 16 && d >= 'A' && d <= 'F') digit = static_cast<unsigned>(d - 'A' + 10);
            else return false;
            v = v * base + digit;
        }
        const std::int64_t value = Wrap32(static_cast<std::int64_t>(v & 0xFFFFFFFFu));
        if (Expr::FitsNumber(value)) {
            out = Expr::OfNumber(static_cast<std::int32_t>(value));
        } else {
            const std::size_t first = nodes_.size();
            // A number too large for the handle goes into the pool as a count node of 1 followed
            // by the value node.
            nodes_.push_back({ExprOp::Num, 1});
            nodes_.push_back({ExprOp::Num, static_cast<std::int32_t>(value)});
            out = Expr::OfPool(first);
        }
        return true;
    }
    if (!IsIdentStart(c)) return false;
    // Any operator, blank or other character sends the text to the full parser.
    for (i = 1; i < text.size(); ++i)
        if (!IsIdentChar(text[i])) return false;
    // narg is left to the parser, in any letter case, because inside a macro it is the argument
    // count.
    if (text.size() == 4 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'a' && (text[2] | 0x20) == 'r' &&
        (text[3] | 0x20) == 'g')
        return false;
    std::int32_t id = SymbolId(text);
    symbols_[id].referenced = true;
    out = Expr::OfSymbol(id);
    return true;
}

// The nodes from first on (after the count node at first) as an expression; one number or one
// symbol goes back into the handle and leaves the pool as it was.
Expr Assembler::ExpressionFromPool(std::size_t first) {
    // count leaves out the count node itself.
    const std::size_t count = nodes_.size() - first - 1;
    const ExprNode& only = nodes_[first + 1];
    if (count == 1 && ((only.op == ExprOp::Num && Expr::FitsNumber(only.value)) || only.op == ExprOp::Sym)) {
        const Expr e = only.op == ExprOp::Num ? Expr::OfNumber(only.value) : Expr::OfSymbol(only.value);
        // Both the count node and the single node are dropped, leaving the pool as it was before
        // parsing.
        nodes_.resize(first);
        return e;
    }
    nodes_[first].value = static_cast<std::int32_t>(count);
    return Expr::OfPool(first);
}

bool Assembler::ParseExpression(std::string_view text, Expr& out, const SourceLoc& loc) {
    text = Trim(text);
    // Fast paths for the most common operands: a plain number or a plain symbol name.
    if (!text.empty() && FastExpression(text, out)) return true;
    const std::size_t first = nodes_.size();
    // Placeholder for the node count, filled in by ExpressionFromPool.
    nodes_.push_back({ExprOp::Num, 0});  // the count, once known
    Parser parser(*this, text);
    std::string error;
    if (text.empty()) error = ": value expected";
    else if (parser.Parse(error)) {
        out = ExpressionFromPool(first);
        return true;
    }
    // On failure every node added since first is discarded.
    nodes_.resize(first);
    out = Expr{};
    Report(Msg::BadExpression, loc, error);
    return false;
}

// Only a symbol with a value is known. Undefined symbols are reported when asked; a symbol that is
// defined but has no value yet is unknown without a report.
Value Assembler::SymbolValue(std::int32_t id, bool report, std::uint32_t loc) {
    const Symbol& s = symbols_[id];
    if (s.hasValue) return {s.value, true, s.rel};
    if (report && s.kind == SymKind::Undefined) ReportAt(Msg::UndefinedSymbol, loc, symbols_.Name(id));
    return {0, false, 0};
}

Value Assembler::Evaluate(const Expr& e, std::int64_t pc, bool report, std::uint32_t locIndex) {
    switch (e.Which()) {  // most operands are one number or one symbol
    case Expr::kEmpty: return Value{};
    case Expr::kNumber: return {e.Number(), true, 0};
    case Expr::kSymbol: return SymbolValue(static_cast<std::int32_t>(e.Index()), report, locIndex);
    case Expr::kPool: break;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(nodes_[e.Index()].value);
    Value small[64];
    std::vector<Value> large;
    Value* stack = small;
    // Each node pushes at most one value, so count slots always suffice; up to 64 live on the
    // stack.
    if (count > 64) { large.resize(count); stack = large.data(); }
    int sp = 0;
    const ExprNode* n = nodes_.data() + e.Index() + 1;
    const ExprNode* end = n + count;
    for (; n != end; ++n) {
        switch (n->op) {
        case ExprOp::Num: stack[sp++] = {n->value, true, 0}; continue;
        case ExprOp::Pc: stack[sp++] = {pc, true, 1}; continue;
        case ExprOp::Sym: stack[sp++] = SymbolValue(n->value, report, locIndex); continue;
        // Negation and complement give an absolute value, rel 0.
        case ExprOp::Neg: stack[sp - 1].v = Wrap32(-stack[sp - 1].v); stack[sp - 1].rel = 0; continue;
        case ExprOp::Com: stack[sp - 1].v = Wrap32(~stack[sp - 1].v); stack[sp - 1].rel = 0; continue;
        default: break;
        }
        Value b = stack[--sp];
        Value& a = stack[sp - 1];
        // A result is known only when both operands are. Add sums and Sub subtracts the relocation
        // counts, so label-label gives 0 (a distance) and label+4 gives 1; every other operator
        // gives 0.
        bool known = a.known && b.known;
        std::int64_t r = 0;
        std::int8_t rel = 0;
        switch (n->op) {
        case ExprOp::Add: r = a.v + b.v; rel = static_cast<std::int8_t>(a.rel + b.rel); break;
        case ExprOp::Sub: r = a.v - b.v; rel = static_cast<std::int8_t>(a.rel - b.rel); break;
        case ExprOp::Mul: r = a.v * b.v; break;
        case ExprOp::Div:
        case ExprOp::Mod:
            // Division or modulo by zero gives 0 and is reported only when both operands are known
            // and reporting is on.
            if (b.v == 0) {
                if (known && report) ReportAt(Msg::DivisionByZero, locIndex);
                r = 0;
            } else {
                // Operands are held in 64 bits, so -2147483648 / -1 gives 2147483648, which Wrap32
                // then turns back into -2147483648.
                r = n->op == ExprOp::Div ? a.v / b.v : a.v % b.v;
            }
            break;
        // Counts outside 0..31 give 0 for a left shift, and -1 or 0 by the sign for a right shift.
        case ExprOp::Shl: r = (b.v >= 32 || b.v < 0) ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(a.v) << b.v); break;
        case ExprOp::Shr: r = (b.v >= 32 || b.v < 0) ? (a.v < 0 ? -1 : 0) : (a.v >> b.v); break;
        case ExprOp::And: r = a.v & b.v; break;
        case ExprOp::Xor: r = a.v ^ b.v; break;
        case ExprOp::Or: r = a.v | b.v; break;
        case ExprOp::Eq: r = a.v == b.v ? -1 : 0; break;
        case ExprOp::Ne: r = a.v != b.v ? -1 : 0; break;
        case ExprOp::Lt: r = a.v < b.v ? -1 : 0; break;
        case ExprOp::Gt: r = a.v > b.v ? -1 : 0; break;
        case ExprOp::Le: r = a.v <= b.v ? -1 : 0; break;
        case ExprOp::Ge: r = a.v >= b.v ? -1 : 0; break;
        default: break;
        }
        a = {Wrap32(r), known, rel};
    }
    // An empty node list gives an empty Value.
    return sp ? stack[0] : Value{};
}

Value Assembler::EvaluateWhileReading(const Expr& e, std::uint32_t locIndex) {
    // While reading there is no address yet, so a pool expression that uses '*' is treated as
    // unknown; numbers and single symbols cannot contain it.
    if (e.Which() == Expr::kPool) {
        const std::uint32_t first = e.Index() + 1, count = static_cast<std::uint32_t>(nodes_[e.Index()].value);
        for (std::uint32_t i = 0; i < count; ++i)
            if (nodes_[first + i].op == ExprOp::Pc) return {0, false, 0};
    }
    return Evaluate(e, 0, false, locIndex);
}

bool Assembler::EvaluateNow(std::string_view text, std::int64_t& value, const SourceLoc& loc, bool mustBeKnown) {
    Expr e;
    if (!ParseExpression(text, e, loc)) return false;
    const std::uint32_t li = currentLoc_;
    Value v = EvaluateWhileReading(e, li);
    // Evaluated again with reporting on, only when known, so division by zero is reported;
    // undefined symbols cannot occur since every value was known.
    if (v.known) v = Evaluate(e, 0, true, li);  // reports division by zero
    // The one-shot expression's nodes are dropped, taken as the last ones in the pool.
    if (e.Which() == Expr::kPool) nodes_.resize(e.Index());
    if (!v.known) {
        if (mustBeKnown) Report(Msg::ConditionNotKnown, loc);
        return false;
    }
    value = v.v;
    return true;
}

}  // namespace tarnwick::assembler::detail
