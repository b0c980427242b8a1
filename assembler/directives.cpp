// Directives as rows {name, owns label, needs even, handler}. Handlers run once while reading;
// those that make data or move the location counter leave a Statement for the passes.
#include "assembler_internal.h"

namespace tarnwick::assembler::detail {

namespace {

using A = Assembler;
// Names are lowercase and matched through FindDirective. "=" and "set" share one handler, and list
// and nolist are accepted with no effect. Rows whose second column is true are the directives
// whose handlers take the line's label as the name they define.
constexpr DirectiveRow kDirectives[] = {
    {"include", false, false, &A::DoInclude},
    {"incbin", false, false, &A::DoIncbin},
    {"equ", true, false, &A::DoEqu},
    {"=", true, false, &A::DoSet},
    {"set", true, false, &A::DoSet},
    {"equr", true, false, &A::DoEqur},
    {"reg", true, false, &A::DoReg},
    {"rs", true, false, &A::DoRs},
    {"rsset", false, false, &A::DoRsSet},
    {"rsreset", false, false, &A::DoRsReset},
    {"dc", false, true, &A::DoDc},
    {"dcb", false, true, &A::DoDcb},
    {"ds", false, true, &A::DoDs},
    {"even", false, false, &A::DoEven},
    {"cnop", false, false, &A::DoCnop},
    {"align", false, false, &A::DoAlign},
    {"org", false, false, &A::DoOrg},
    {"obj", false, false, &A::DoObj},
    {"objend", false, false, &A::DoObjend},
    {"end", false, false, &A::DoEnd},
    {"opt", false, false, &A::DoOpt},
    {"rept", false, false, &A::DoRept},
    {"endr", false, false, &A::DoEndr},
    {"macro", true, false, &A::DoMacro},
    {"endm", false, false, &A::DoEndm},
    {"mexit", false, false, &A::DoMexit},
    {"shift", false, false, &A::DoShift},
    {"inform", false, false, &A::DoInform},
    {"fail", false, false, &A::DoFail},
    {"list", false, false, &A::DoNothing},
    {"nolist", false, false, &A::DoNothing},
};

// A file name, optionally in quotes; backslashes become slashes.
std::string FileName(std::string_view text) {
    // Quotes are removed only when the same quote character opens and closes the text. For
    // example, "inc\defs.s" in double quotes becomes inc/defs.s, while an unmatched quote stays
    // part of the name.
    text = Trim(text);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    std::string name(text);
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// The contents of a quoted item ('AB' or "AB", a doubled quote standing for itself), or false when
// the item is not exactly one string.
bool QuotedString(std::string_view item, std::string& out) {
    // Fewer than two characters, or no opening quote, means the item is not a string.
    if (item.size() < 2 || (item[0] != '\'' && item[0] != '"')) return false;
    char q = item[0];
    out.clear();
    for (std::size_t i = 1; i < item.size(); ++i) {
        if (item[i] == q) {
            // A doubled quote adds one quote character. For example, 'It''s' yields It's.
            if (i + 1 < item.size() && item[i + 1] == q) { out += q; ++i; continue; }
            // The first single closing quote must be the item's last character. 'AB'C therefore
            // gives false, as does an item with no closing quote.
            return i + 1 == item.size();
        }
        out += item[i];
    }
    return false;
}

}  // namespace

std::span<const DirectiveRow> DirectiveRows() { return kDirectives; }

const DirectiveRow* FindDirective(std::string_view lowerName) {
    // The index is built once, on the first call, and lookups expect an already lowercased name.
    static const NameMap<const DirectiveRow*> index = IndexByName(DirectiveRows());
    return FindByName(index, lowerName);
}

int Assembler::DataSize(const DirectiveArgs& a, int defaultSize) {
    // A size result of zero or less is treated as no size, and defaultSize is used instead (2 for
    // most callers here).
    int s = SizeFromText(a.size);
    return s > 0 ? s : defaultSize;
}

void Assembler::DoNothing(const DirectiveArgs&) {}

void Assembler::DoInclude(const DirectiveArgs& a) {
    std::string name = FileName(a.operands);
    // An empty name, including a pair of empty quotes, reports BadFileName and reads nothing.
    if (name.empty()) { Report(Msg::BadFileName, a.loc); return; }
    ReadFile(name, &a.loc);
}

void Assembler::DoIncbin(const DirectiveArgs& a) {
    std::vector<std::string_view> parts = SplitOperands(a.operands);
    std::string name = parts.empty() ? std::string() : FileName(parts[0]);
    if (name.empty()) { Report(Msg::BadFileName, a.loc); return; }
    std::string resolved;
    std::string_view content;
    std::string fromDir = fileNames_[a.loc.file];
    // Keeps the including file's directory with its trailing slash, or nothing when the name has
    // no '/'. For example, "src/main.s" gives "src/".
    fromDir = fromDir.substr(0, fromDir.find_last_of('/') == std::string::npos ? 0 : fromDir.find_last_of('/') + 1);
    Msg problem;
    if (!LoadFile(name, fromDir, resolved, content, kMaxIncbinBytes, problem)) {
        ReportFileProblem(problem, a.loc, name, kMaxIncbinBytes);
        return;
    }
    std::int64_t offset = 0, length = static_cast<std::int64_t>(content.size());
    if (parts.size() > 1 && !EvaluateNow(parts[1], offset, a.loc, true)) return;
    // The offset may equal the file size, which leaves zero bytes. With a 100-byte file, offset 40
    // and no length, 60 bytes are taken; adding length 70 reports ValueOutOfRange.
    if (offset < 0 || offset > static_cast<std::int64_t>(content.size())) {
        Report(Msg::ValueOutOfRange, a.loc, ": offset " + std::to_string(offset));
        return;
    }
    length -= offset;
    if (parts.size() > 2) {
        std::int64_t want = 0;
        if (!EvaluateNow(parts[2], want, a.loc, true)) return;
        if (want < 0 || want > length) { Report(Msg::ValueOutOfRange, a.loc, ": length " + std::to_string(want)); return; }
        length = want;
    }
    // Together the binaries cannot be more than the image can hold.
    incbinBytes_ += static_cast<std::size_t>(length);
    if (incbinBytes_ > kMaxIncbinBytes) {
        Report(Msg::FileTooLarge, a.loc, ": the included binaries come to more than " + std::to_string(kMaxIncbinBytes) + " bytes");
        return;
    }
    // The chosen slice is copied into blobs_ before the mapping is released, so content is not
    // used after LetGo.
    blobs_.emplace_back(content.begin() + offset, content.begin() + offset + length);
    if (const MappedText* mapped = MappingOf(content)) mapped->LetGo(content);
    Statement st;
    st.kind = StmtKind::Incbin;
    // The statement refers to the blob by its index in blobs_.
    st.first = static_cast<std::uint32_t>(blobs_.size() - 1);
    AddStatement(st);
}

// Returns the new definition's index; a label of -1 is stored as given by DoRs for an unlabelled
// rs.
std::uint32_t Assembler::AddDefinition(std::int32_t label, const Expr& value) {
    defs_.push_back({label, value});
    return static_cast<std::uint32_t>(defs_.size() - 1);
}

// equ, set and =: the statement re-evaluates on every pass; a value known now is kept at once so
// that conditions and rept counts on later lines can use it.
void Assembler::DefineValue(const DirectiveArgs& a, StmtKind kind, SymKind symKind) {
    // A missing label reports "equ" for equ and "set" for both set and "=".
    if (a.label.empty()) { Report(Msg::MissingLabel, a.loc, kind == StmtKind::Equ ? "equ" : "set"); return; }
    Expr e;
    if (!ParseExpression(a.operands, e, a.loc)) return;
    std::int32_t id;
    // The expression is parsed before the symbol is defined, so a bad expression leaves the label
    // undefined.
    if (!DefineSymbol(a.label, symKind, a.loc, id)) return;
    Statement st;
    st.kind = kind;
    st.first = AddDefinition(id, e);
    AddStatement(st);
    Value v = EvaluateWhileReading(e, currentLoc_);
    // An unknown value leaves hasValue unchanged, and the passes fill it in by re-evaluating the
    // definition.
    if (v.known) {
        Symbol& s = symbols_[id];
        s.value = v.v;
        s.rel = v.rel;
        s.hasValue = true;
    }
}

void Assembler::DoEqu(const DirectiveArgs& a) { DefineValue(a, StmtKind::Equ, SymKind::Equ); }
void Assembler::DoSet(const DirectiveArgs& a) { DefineValue(a, StmtKind::Set, SymKind::Set); }

// The operand may be a register name or an alias already made by equr. The number is stored under
// the label exactly as written.
void Assembler::DoEqur(const DirectiveArgs& a) {
    if (a.label.empty()) { Report(Msg::MissingLabel, a.loc, "equr"); return; }
    std::string_view r = Trim(a.operands);
    int n = RegisterNumber(r);
    if (n < 0) n = RegisterAlias(r);
    if (n < 0) { Report(Msg::BadRegister, a.loc, ": " + std::string(r)); return; }
    std::int32_t id;
    if (!DefineSymbol(a.label, SymKind::Register, a.loc, id)) return;
    registerAliases_[std::string(a.label)] = n;
}

// reg: a name for a movem register list.
void Assembler::DoReg(const DirectiveArgs& a) {
    if (a.label.empty()) { Report(Msg::MissingLabel, a.loc, "reg"); return; }
    std::string_view t = Trim(a.operands);
    std::uint16_t mask = 0;
    // A single register gives a one-bit mask, so register number 3 gives 0x0008. Anything else
    // must parse as a register list.
    int single = RegisterNumber(t) >= 0 ? RegisterNumber(t) : RegisterAlias(t);
    if (single >= 0) mask = static_cast<std::uint16_t>(1u << single);
    else if (!RegisterListOf(t, mask)) { Report(Msg::BadRegisterList, a.loc); return; }
    std::int32_t id;
    if (!DefineSymbol(a.label, SymKind::Register, a.loc, id)) return;
    registerLists_[std::string(a.label)] = mask;
}

// rs: the label takes the value of __rs, which then grows by count elements of the size.
void Assembler::DoRs(const DirectiveArgs& a) {
    // For example, with __rs at 8, "x rs.l 3" gives x the value 8 and moves __rs to 20. An
    // unlabelled rs only moves __rs.
    Expr e;
    if (!ParseExpression(a.operands, e, a.loc)) return;
    std::int32_t id = -1;
    if (!a.label.empty() && !DefineSymbol(a.label, SymKind::Equ, a.loc, id)) return;
    Statement st;
    st.kind = StmtKind::Rs;
    st.size = static_cast<std::uint8_t>(DataSize(a, 2));
    st.first = AddDefinition(id, e);
    AddStatement(st);
    Symbol& rs = symbols_[rsSymbol_];
    Value v = EvaluateWhileReading(e, currentLoc_);
    // The label takes __rs before the advance, and only when __rs already has a value while
    // reading.
    if (id >= 0 && rs.hasValue) {
        symbols_[id].value = rs.value;
        symbols_[id].hasValue = true;
    }
    // With an unknown count, __rs is not moved while reading; only the stored statement carries it
    // into the passes.
    if (v.known) rs.value += v.v * st.size;
}

void Assembler::DoRsSet(const DirectiveArgs& a) {
    Expr e;
    if (!ParseExpression(a.operands, e, a.loc)) return;
    // Unlike rs, the expression goes to exprs_, and the statement points at it by index.
    exprs_.push_back(e);
    Statement st;
    st.kind = StmtKind::RsSet;
    st.first = static_cast<std::uint32_t>(exprs_.size() - 1);
    AddStatement(st);
    Value v = EvaluateWhileReading(e, currentLoc_);
    if (v.known) symbols_[rsSymbol_].value = v.v;
}

void Assembler::DoRsReset(const DirectiveArgs& a) {
    // rsreset is handled as rsset with the operand "0".
    DirectiveArgs zero{a.label, a.size, "0", a.loc};
    DoRsSet(zero);
}

// dc: numbers and, in dc.b, strings.
void Assembler::DoDc(const DirectiveArgs& a) {
    int size = DataSize(a, 2);
    // The line's items start at items_.size(), and the count is filled in once every item is
    // parsed.
    DcLine line{static_cast<std::uint32_t>(items_.size()), 0};
    const std::size_t stringsBefore = strings_.size();
    std::string text;
    for (std::string_view item : SplitOperands(a.operands)) {
        DataItem d;
        // Only dc.b takes quoted strings as text. In other sizes, a quoted item is parsed as an
        // expression.
        if (size == 1 && QuotedString(item, text)) {
            d.textFirst = static_cast<std::uint32_t>(strings_.size());
            d.textSize = static_cast<std::uint32_t>(text.size());
            strings_ += text;
        } else if (!ParseExpression(item, d.expr, a.loc)) {
            // A bad item removes the items this line already added and adds no statement.
            items_.resize(line.first);
            return;
        }
        items_.push_back(d);
    }
    // When AddFixedData returns true, both this line's items and its string bytes are removed, and
    // no Dc statement is added.
    if (AddFixedData(items_, line.first, size)) {
        items_.resize(line.first);
        strings_.resize(stringsBefore);
        return;
    }
    line.count = static_cast<std::uint32_t>(items_.size() - line.first);
    dcLines_.push_back(line);
    Statement st;
    st.kind = StmtKind::Dc;
    st.size = static_cast<std::uint8_t>(size);
    st.first = static_cast<std::uint32_t>(dcLines_.size() - 1);
    AddStatement(st);
}

void Assembler::ExpressionStatement(const DirectiveArgs& a, StmtKind kind, std::uint8_t size, std::size_t minCount,
                                    std::size_t maxCount) {
    std::vector<std::string_view> parts = SplitOperands(a.operands);
    // The count check comes first, so a wrong count reports BadOperandCount and parses nothing.
    // dcb accepts 1 or 2 operands, and cnop exactly 2.
    if (parts.size() < minCount || parts.size() > maxCount) {
        Report(Msg::BadOperandCount, a.loc);
        return;
    }
    Statement st;
    st.kind = kind;
    st.size = size;
    st.first = static_cast<std::uint32_t>(exprs_.size());
    for (std::string_view p : parts) {
        Expr e;
        if (!ParseExpression(p, e, a.loc)) {
            // Expressions for one statement sit side by side from st.first, so a failure removes
            // just this line's ones.
            exprs_.resize(st.first);
            return;
        }
        exprs_.push_back(e);
    }
    // The count fits the uint8_t because every caller here allows at most two operands.
    st.count = static_cast<std::uint8_t>(parts.size());
    AddStatement(st);
}

void Assembler::DoDcb(const DirectiveArgs& a) { ExpressionStatement(a, StmtKind::Dcb, DataSize(a, 2), 1, 2); }
void Assembler::DoDs(const DirectiveArgs& a) { ExpressionStatement(a, StmtKind::Ds, DataSize(a, 2), 1, 1); }
void Assembler::DoCnop(const DirectiveArgs& a) { ExpressionStatement(a, StmtKind::Cnop, 0, 2, 2); }
void Assembler::DoAlign(const DirectiveArgs& a) { ExpressionStatement(a, StmtKind::Align, 0, 1, 1); }
void Assembler::DoOrg(const DirectiveArgs& a) { ExpressionStatement(a, StmtKind::Org, 0, 1, 1); }
void Assembler::DoObj(const DirectiveArgs& a) { ExpressionStatement(a, StmtKind::Obj, 0, 1, 1); }
// even and objend take no operands: anything written after them is ignored.
void Assembler::DoEven(const DirectiveArgs&) { AddStatement(StatementOf(StmtKind::Even)); }
// objend takes no operands and adds only its statement.
void Assembler::DoObjend(const DirectiveArgs&) { AddStatement(StatementOf(StmtKind::Objend)); }

// Only the flag is set here, and nothing is added to the statements.
void Assembler::DoEnd(const DirectiveArgs&) { ended_ = true; }

void Assembler::DoOpt(const DirectiveArgs& a) {
    // Each operand is applied on its own, so one unknown option does not stop the others.
    for (std::string_view o : SplitOperands(a.operands)) ApplyOption(o, a.loc);
}

// Options: o-flags for optimisations, c (case of symbols), ws (blanks in operands), ae (auto-even),
// l (local label character; both '.' and '@' are always accepted).
bool Assembler::ApplyOption(std::string_view option, const SourceLoc& loc) {
    std::string o;
    ToLower(Trim(option), o);
    // "l." and "l@" are accepted and change nothing, because both characters are always
    // local-label characters.
    if (o.size() >= 2 && o[0] == 'l' && (o[1] == '.' || o[1] == '@') && o.size() == 2) return true;
    // Every other option must end in '+' (on) or '-' (off). For example, "ow+" turns on
    // opt_.absWord.
    if (o.size() < 2 || (o.back() != '+' && o.back() != '-')) {
        Report(Msg::UnknownOption, loc, std::string(option));
        return false;
    }
    bool on = o.back() == '+';
    std::string name = o.substr(0, o.size() - 1);
    // The position in kFlags selects the case below, so the two must stay in the same order. Index
    // 7, "ae", is reached through default.
    static constexpr const char* kFlags[] = {"op", "os", "ow", "oz", "oaq", "osq", "omq", "ae"};
    auto set = [&](int i) {
        switch (i) {
        case 0: opt_.pcRelative = on; break;
        case 1: opt_.shortBranch = on; break;
        case 2: opt_.absWord = on; break;
        case 3: opt_.zeroDisp = on; break;
        case 4: opt_.addQuick = on; break;
        case 5: opt_.subQuick = on; break;
        case 6: opt_.moveQuick = on; break;
        default: opt_.autoEven = on; break;
        }
    };
    for (int i = 0; i < 8; ++i)
        if (name == kFlags[i]) { set(i); return true; }
    if (name == "o") {  // every optimisation at once
        // Only indexes 0 to 6 are set, so "o+" leaves auto-even untouched.
        for (int i = 0; i < 7; ++i) set(i);
        return true;
    }
    if (name == "c") { caseSensitive_ = on; return true; }
    if (name == "ws") { blanksInOperands_ = on; return true; }
    // An unknown name gives a warning, not an error, and returns false.
    Report(Msg::UnknownOption, loc, std::string(option));
    return false;
}

void Assembler::DoRept(const DirectiveArgs& a) {
    std::int64_t count = 0;
    // A count that cannot be evaluated now becomes 0. A negative count is reported and also
    // becomes 0.
    if (!EvaluateNow(a.operands, count, a.loc, true)) count = 0;
    if (count < 0) { Report(Msg::CountNegative, a.loc); count = 0; }
    // Capture is switched to Rept with an empty Macro to gather the body, and the count and the
    // rept line are kept for it.
    capture_ = Capture::Rept;
    captureMacro_ = std::make_unique<Macro>();
    captureMacro_->file = a.loc.file;
    reptCount_ = count;
    captureLoc_ = a.loc;
}

// Each of these handlers reports its "without" message whenever it runs.
void Assembler::DoEndr(const DirectiveArgs& a) { Report(Msg::UnbalancedRept, a.loc); }
void Assembler::DoEndm(const DirectiveArgs& a) { Report(Msg::UnbalancedMacro, a.loc); }

void Assembler::DoMacro(const DirectiveArgs& a) {
    if (a.label.empty()) { Report(Msg::MissingLabel, a.loc, "macro"); return; }
    // The label becomes the macro's name, and each split operand is kept as one parameter text.
    captureMacro_ = std::make_unique<Macro>();
    captureMacro_->name = std::string(a.label);
    captureMacro_->file = a.loc.file;
    for (std::string_view p : SplitOperands(a.operands)) captureMacro_->params.emplace_back(p);
    capture_ = Capture::Macro;
    captureLoc_ = a.loc;
}

void Assembler::DoMexit(const DirectiveArgs& a) {
    if (macroStack_.empty()) { Report(Msg::ShiftOutsideMacro, a.loc, "mexit"); return; }
    // Only the innermost running macro is flagged.
    macroStack_.back()->exit = true;
}

void Assembler::DoShift(const DirectiveArgs& a) {
    if (macroStack_.empty()) { Report(Msg::ShiftOutsideMacro, a.loc, "shift"); return; }
    auto& args = macroStack_.back()->args;
    // Drops the first argument of the innermost macro, and does nothing when no arguments are
    // left.
    if (!args.empty()) args.erase(args.begin());
}

// inform severity,"text"[,values]: 0 a message, 1 a warning, 2 an error, 3 an error that stops.
// %d in the text takes the next value in decimal, %h in hexadecimal.
void Assembler::DoInform(const DirectiveArgs& a) {
    std::vector<std::string_view> parts = SplitOperands(a.operands);
    // At least a severity and a text are required.
    if (parts.size() < 2) { Report(Msg::BadOperandCount, a.loc); return; }
    std::int64_t severity = 0;
    if (!EvaluateNow(parts[0], severity, a.loc, true)) return;
    std::string text;
    // Text that is not exactly one quoted string is used as written.
    if (!QuotedString(parts[1], text)) text = std::string(parts[1]);
    std::string out;
    std::size_t next = 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A %d or %h is replaced only while values remain; otherwise it is copied as is. For
        // example, inform 0,"at %h",255 gives "at FF".
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 'h') && next < parts.size()) {
            std::int64_t v = 0;
            EvaluateNow(parts[next++], v, a.loc, true);
            if (text[i + 1] == 'd') out += std::to_string(v);
            else {
                char buf[16];
                // Hex output shows the low 32 bits in uppercase.
                std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
                out += buf;
            }
            ++i;
            continue;
        }
        out += text[i];
    }
    // Severity 0 or below is a message, 1 a warning, and 2 or more an error; 3 or more also sets
    // ended_.
    Msg id = severity <= 0 ? Msg::UserMessage : severity == 1 ? Msg::UserWarning : Msg::UserError;
    Report(id, a.loc, out);
    if (severity >= 3) ended_ = true;
}

void Assembler::DoFail(const DirectiveArgs& a) {
    std::string text;
    std::string_view t = Trim(a.operands);
    // For example, fail "bad size" gives "Assembly failed: bad size", and fail with no operand
    // gives just "Assembly failed".
    if (!t.empty()) text = ": " + (QuotedString(t, text) ? text : std::string(t));
    Report(Msg::UserFail, a.loc, text);
}

}  // namespace tarnwick::assembler::detail
