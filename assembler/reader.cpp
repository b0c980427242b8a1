// Reading: source files line by line, with include, conditional assembly, macros and rept expanded
// once, in order. Every line that makes code or data becomes a Statement record for the passes.
#include "assembler_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarnwick::assembler::detail {

namespace {

// Returns everything up to and including the last '/', or an empty string when there is none; for
// "src/main.s" that is "src/", which LoadFile puts straight in front of an included name.
std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

enum class CondWord : std::uint8_t { None, If, Ifeq, Ifne, Ifgt, Ifge, Iflt, Ifle, Ifd, Ifnd, ElseIf, Else, Endif };
struct CondRow {
    const char* name;
    CondWord word;
};
// Each spelling the reader knows for the conditional words; "ifdef" and "ifd", "ifndef" and
// "ifnd", "endc" and "endif" map to the same word. ConditionalWords hands out these names, aliases
// included.
constexpr CondRow kCondWords[] = {
    {"if", CondWord::If},       {"ifeq", CondWord::Ifeq},   {"ifne", CondWord::Ifne},   {"ifgt", CondWord::Ifgt},
    {"ifge", CondWord::Ifge},   {"iflt", CondWord::Iflt},   {"ifle", CondWord::Ifle},   {"ifd", CondWord::Ifd},
    {"ifdef", CondWord::Ifd},   {"ifnd", CondWord::Ifnd},   {"ifndef", CondWord::Ifnd}, {"elseif", CondWord::ElseIf},
    {"else", CondWord::Else},   {"endif", CondWord::Endif}, {"endc", CondWord::Endif},
};

// Expects a lower-cased word. Every name in the table begins with 'i' or 'e', so any other first
// letter is turned away before the table is scanned.
CondWord FindCondWord(std::string_view lower) {
    if (lower.empty() || (lower[0] != 'i' && lower[0] != 'e')) return CondWord::None;
    for (const CondRow& r : kCondWords)
        if (lower == r.name) return r.word;
    return CondWord::None;
}

// Lower-cases a mnemonic into a fixed buffer; longer words cannot be mnemonics.
std::string_view LowerWord(std::string_view w, char (&buf)[24]) {
    // Words of 24 characters or more give an empty view, which names no conditional, instruction,
    // directive or macro; only ASCII 'A' to 'Z' are lowered, other bytes are copied as they are.
    if (w.size() >= sizeof buf) return {};
    for (std::size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        buf[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    return std::string_view(buf, w.size());
}

// Opens a regular file of at most limit bytes without blocking, so a FIFO cannot hold the run;
// devices, FIFOs and folders are refused before a byte is read. The descriptor, or -1 with the reason.
int OpenRegularFile(const std::string& path, std::size_t limit, std::size_t& size, Msg& problem) {
    problem = Msg::FileNotFound;
    // O_NONBLOCK lets open return at once on a FIFO with no writer; fstat below then refuses it as
    // not a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // fstat reads the descriptor already opened, so the file whose type and size are checked is
    // the one that will be read.
    struct stat info {};
    if (fstat(fd, &info) != 0) problem = Msg::FileNotFound;
    else if (!S_ISREG(info.st_mode)) problem = Msg::NotARegularFile;
    else if (static_cast<std::uint64_t>(info.st_size) > limit) problem = Msg::FileTooLarge;
    else {
        size = static_cast<std::size_t>(info.st_size);
        return fd;
    }
    // Every refusal after a successful open closes the descriptor here, so only the success path
    // hands one back.
    close(fd);
    return -1;
}

// Reads up to size bytes; a file that shrank while read ends where it ends.
std::string ReadAll(int fd, std::size_t size) {
    // The string is sized from fstat first; an EINTR read is retried, and end of file or an error
    // stops the loop, leaving the text cut to the bytes actually read.
    std::string text(size, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return text;
}

// A file that says it is empty may be one whose size is only known by reading it (/proc, /sys):
// it is read to its end, never beyond the limit. False when it is larger.
bool ReadToEnd(int fd, std::size_t limit, std::string& text) {
    // Reads 64 KiB at a time; end of file, or an error other than EINTR, ends the loop with true
    // and whatever was read.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        // Checked before appending, so the text never grows past the limit even by part of a
        // chunk.
        if (text.size() + std::size_t(n) > limit) return false;
        text.append(buffer, std::size_t(n));
    }
}

// Text between two file positions is given back a page at a time, after this much has been read.
constexpr std::size_t kLetGoBytes = 256u << 10;

}  // namespace

// A relative path as opened: inside the base folder, which stands for the current directory.
std::string Assembler::InBaseFolder(const std::string& path) const {
    // Empty or absolute paths, or no base folder, come back unchanged; a base "proj" and a path
    // "a.s" give "proj/a.s", the '/' being added only when the base lacks one.
    if (options_.baseFolder.empty() || path.empty() || path[0] == '/') return path;
    std::string opened = options_.baseFolder;
    if (opened.back() != '/') opened += '/';
    return opened + path;
}

std::vector<std::string_view> ConditionalWords() {
    std::vector<std::string_view> words;
    for (const CondRow& row : kCondWords) words.emplace_back(row.name);
    return words;
}

// Finds a file: as named (relative to the current directory), then beside the including file.
// In-memory sources are used in place; other text is kept for the whole run.
bool Assembler::LoadFile(const std::string& path, const std::string& fromDir, std::string& resolved,
                         std::string_view& content, std::size_t limit, Msg& problem) {
    // The default stays FileNotFound unless a place that was tried says otherwise, which is what
    // lets the lookup below go on to the including file's folder.
    problem = Msg::FileNotFound;
    auto tryOne = [&](const std::string& p) {
        // In-memory sources are matched by the name as given, without the base folder; only the
        // callback and the file system see InBaseFolder's path.
        if (auto it = options_.sources.find(p); it != options_.sources.end()) {
            if (it->second.size() > limit) { problem = Msg::FileTooLarge; return false; }
            content = it->second;
            return true;
        }
        if (options_.readFile) {
            auto text = options_.readFile(InBaseFolder(p));
            if (!text) return false;
            if (text->size() > limit) { problem = Msg::FileTooLarge; return false; }
            texts_.push_back(std::move(*text));
            content = texts_.back();
            return true;
        }
        Msg outcome;
        std::size_t size = 0;
        const std::string opened = InBaseFolder(p);
        const int fd = OpenRegularFile(opened, limit, size, outcome);
        if (fd < 0) {
            // Only a reason other than "not found" replaces the default, so a missing file still
            // allows the second place to be tried.
            if (outcome != Msg::FileNotFound) problem = outcome;
            return false;
        }
        filesRead_.push_back(opened);
        // A zero size from fstat is not trusted: the file is read to its end under the same limit.
        if (size == 0) {
            std::string text;
            const bool fits = ReadToEnd(fd, limit, text);
            close(fd);
            if (!fits) { problem = Msg::FileTooLarge; return false; }
            texts_.push_back(std::move(text));
            content = texts_.back();
            return true;
        }
        content = KeepFileText(fd, size, opened);
        close(fd);
        return true;
    };
    // The name is first tried as written; fromDir ends in '/', so "src/" plus "inc.s" gives
    // "src/inc.s" for the second try. Absolute names are never looked for beside the includer.
    resolved = path;
    if (tryOne(path)) return true;
    // A file that exists but cannot be used is reported as it is, not looked for elsewhere.
    if (problem != Msg::FileNotFound) return false;
    if (!fromDir.empty() && path[0] != '/') {
        resolved = fromDir + path;
        if (tryOne(resolved)) return true;
    }
    // On failure the name reported back is the one as written, not the last place tried.
    resolved = path;
    return false;
}

// A small file is read: mapping it would cost more than its copy (a program may include one many times).
std::string_view Assembler::KeepFileText(int fd, std::size_t size, const std::string& path) {
    // Files of at least kLetGoBytes (256 KiB) are mapped; when Map gives nothing the text is read
    // instead, as for a small file.
    if (size >= kLetGoBytes) {
        if (std::unique_ptr<MappedText> mapped = MappedText::Map(fd, size, path)) {
            mappedTexts_.push_back(std::move(mapped));
            return mappedTexts_.back()->Text();
        }
    }
    texts_.push_back(ReadAll(fd, size));
    return texts_.back();
}

const MappedText* Assembler::MappingOf(std::string_view text) const {
    // Matches by the start pointer against the newest mapping only, so it answers for a file just
    // loaded; any other view gives nullptr.
    if (mappedTexts_.empty() || mappedTexts_.back()->Text().data() != text.data()) return nullptr;
    return mappedTexts_.back().get();
}

// What was read of a file cut short or rewritten meanwhile is not the program: the run fails
// rather than build from zeros or from two versions of the file.
void Assembler::ReportShrunkFiles() {
    // A file that shrank is reported as such even if it also changed; both messages carry no
    // source line.
    for (const std::unique_ptr<MappedText>& mapped : mappedTexts_)
        if (mapped->Shrank()) Report(Msg::FileShrank, SourceLoc{}, mapped->Path());
        else if (mapped->Changed()) Report(Msg::FileChanged, SourceLoc{}, mapped->Path());
}

void Assembler::ReportFileProblem(Msg problem, const SourceLoc& loc, const std::string& path, std::size_t limit) {
    if (problem == Msg::FileTooLarge)
        Report(problem, loc, ": '" + path + "' is larger than " + std::to_string(limit) + " bytes");
    else
        Report(problem, loc, path);
}

// Every line read or made by expansion counts; past the caps one error ends the reading.
bool Assembler::WithinExpansionBudget(const SourceLoc& loc, std::size_t bytes) {
    // Once stopped, later calls return false with no further message. The byte total grows on
    // every call, while lineCount_ is counted in ProcessLine.
    if (expansionStopped_) return false;
    expandedBytes_ += bytes;
    if (lineCount_ <= options_.maxExpandedLines && expandedBytes_ <= options_.maxExpandedBytes) return true;
    expansionStopped_ = true;
    // Setting ended_ makes the loops in ReadFile, ReplayRept and ExpandMacro stop at their next
    // check.
    ended_ = true;
    Report(Msg::ExpansionTooLarge, loc,
           lineCount_ > options_.maxExpandedLines ? ": more than " + std::to_string(options_.maxExpandedLines) + " lines"
                                                  : ": more than " + std::to_string(options_.maxExpandedBytes) + " bytes of text");
    return false;
}

void Assembler::ReadFile(const std::string& path, const SourceLoc* from) {
    // An included file's second place to look is the folder of the file that includes it, taken
    // from its resolved name.
    std::string fromDir = from ? DirectoryOf(fileNames_[from->file]) : std::string();
    std::string resolved;
    std::string_view text;
    Msg problem;
    if (!from && options_.sourceText) {  // the main source, held in memory by the caller
        resolved = path;
        text = *options_.sourceText;
        // The in-memory main source is held to the same size cap as a file read from disk.
        if (text.size() > kMaxSourceFileBytes) {
            ReportFileProblem(Msg::FileTooLarge, SourceLoc{}, path, kMaxSourceFileBytes);
            return;
        }
    } else if (!LoadFile(path, fromDir, resolved, text, kMaxSourceFileBytes, problem)) {
        ReportFileProblem(problem, from ? *from : SourceLoc{}, path, kMaxSourceFileBytes);
        return;
    }
    // A UTF-8 byte order mark that some editors put first is no part of the source.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // depth_ is shared by includes, rept replays and macro expansions, so all three count against
    // one maxDepth.
    if (depth_ >= options_.maxDepth) {
        Report(Msg::IncludeTooDeep, from ? *from : SourceLoc{}, std::to_string(options_.maxDepth));
        return;
    }
    ++depth_;
    // The file's index in fileNames_ is what every SourceLoc and line record of this file carries.
    fileNames_.push_back(resolved);
    auto fileIndex = static_cast<std::uint32_t>(fileNames_.size() - 1);
    const MappedText* mapped = MappingOf(text);
    if (!from) ReserveFor(text, mapped);
    std::uint32_t lineNo = 0;
    std::size_t p = 0, kept = 0;
    while (p < text.size() && !ended_ && !TooManyErrors()) {
        std::size_t e = p;
        while (e < text.size() && text[e] != '\n' && text[e] != '\r') ++e;
        ++lineNo;
        // The first line of a file is marked as not following the record before it, since that
        // record belongs to another file or an expansion.
        ProcessLine(text.substr(p, e - p), fileIndex, lineNo, lineNo > 1);
        p = (e + 1 < text.size() && text[e] == '\r' && text[e + 1] == '\n') ? e + 2 : e + 1;
        // After each 256 KiB of consumed text the pages behind the current line are given back,
        // since lines already processed are not read again from here.
        if (mapped && p - kept >= kLetGoBytes) {
            mapped->LetGo(text.substr(kept, p - kept));
            kept = p;
        }
    }
    if (mapped) mapped->LetGo(text);
    --depth_;
}

// Sizes the record tables once for the main file, so they do not grow line by line.
void Assembler::ReserveFor(std::string_view text, const MappedText* mapped) {
    // Counts newlines slice by slice so a mapped file's pages can be let go as soon as they are
    // counted. With 1000 newlines, lines is 1016 and the statement tables reserve 1270 entries.
    std::size_t lines = 16;
    for (std::size_t at = 0; at < text.size(); at += kLetGoBytes) {
        const std::string_view part = text.substr(at, kLetGoBytes);
        lines += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
        if (mapped) mapped->LetGo(part);
    }
    statements_.reserve(lines + lines / 4);
    track_.Reserve(lines + lines / 4);
    operands_.reserve(lines * 2);
    items_.reserve(lines / 4);
    fixed_.Reserve(lines * 3);
    symbols_.Reserve(lines / 4);
}

void Assembler::ProcessLine(std::string_view line, std::uint32_t file, std::uint32_t lineNo, bool followsLast) {
    // Every line is counted and recorded before anything else, including lines inside inactive
    // conditionals or being captured, so the cap covers them too.
    ++lineCount_;
    currentLoc_ = lines_.Add(line, file, lineNo, followsLast);
    SourceLoc loc{file, lineNo, line};
    // Only the line count is checked here; expanded bytes are added by ExpandMacro before it calls
    // in.
    if (lineCount_ > options_.maxExpandedLines && !WithinExpansionBudget(loc, 0)) return;
    // A macro or rept body is stored raw, so its conditionals and labels take effect only when it
    // is expanded.
    if (capture_ != Capture::None) { CaptureLine(line, loc); return; }
    LineFields f = SplitLine(line, blanksInOperands_);
    char buf[24];
    std::string_view lower = LowerWord(f.mnemonic, buf);
    if (lower.size() > 1 && lower[0] == '.' && FindDirective(lower.substr(1))) lower.remove_prefix(1);  // ".even"
    CondWord cw = FindCondWord(lower);
    // Conditional words are handled even inside a false block, so nested if and endif stay
    // balanced there.
    if (cw != CondWord::None) { Conditional(lower, f, loc); return; }
    if (!conds_.empty() && !conds_.back().active) return;
    if (!macroStack_.empty() && macroStack_.back()->exit) return;
    if (f.mnemonic.empty()) {
        if (!f.label.empty()) PlaceLabel(f.label, loc, false);
        return;
    }
    if (int s = SizeFromText(f.size); s < 0) {
        Report(Msg::BadSize, loc, " '." + std::string(f.size) + "'");
        return;
    }
    // An instruction asks for auto-even alignment before its label; directives ask only when they
    // need it and their size is not .b.
    if (const InstrRow* row = FindInstruction(lower)) {
        PlaceLabel(f.label, loc, true);
        Instruction(*row, f, loc);
        return;
    }
    if (const DirectiveRow* d = FindDirective(lower)) {
        bool even = d->needsEven && SizeFromText(f.size) != 1;
        // Directives that own their label, such as equ-like definitions, receive it in args
        // instead of having it placed here.
        if (!d->ownsLabel) PlaceLabel(f.label, loc, even);
        DirectiveArgs args{f.label, f.size, f.operands, loc};
        (this->*(d->handler))(args);
        return;
    }
    // Macros are looked up by the mnemonic as written, not lower-cased, and only after
    // instructions and directives, which win on a shared name.
    if (auto it = macros_.find(f.mnemonic); it != macros_.end()) {
        if (!f.label.empty()) PlaceLabel(f.label, loc, false);
        ExpandMacro(*it->second, f.size, f.operands, loc);
        return;
    }
    Report(Msg::UnknownInstruction, loc, f.mnemonic);
}

void Assembler::Instruction(const InstrRow& row, const LineFields& f, const SourceLoc& loc) {
    Statement st;
    st.kind = StmtKind::Instr;
    st.row = InstructionIndex(row);
    st.size = static_cast<std::uint8_t>(SizeFromText(f.size));
    st.first = static_cast<std::uint32_t>(operands_.size());
    st.opt = opt_;
    bool listAllowed = row.kind == Kind::Movem;
    // Instructions without operands take the rest of the line as a comment.
    if (!f.operands.empty() && row.kind != Kind::Inherent) {
        SplitOperandsInto(f.operands, operandTexts_);
        for (std::string_view text : operandTexts_) {
            Operand op;
            if (!ParseOperand(text, op, loc, listAllowed)) {
                // A bad operand drops any operands already added for this line and the line yields
                // no statement.
                operands_.resize(st.first);
                return;
            }
            operands_.push_back(op);
        }
    }
    st.count = static_cast<std::uint8_t>(std::min<std::size_t>(operands_.size() - st.first, kMoreOperands));
    // Instructions whose bytes are already final become fixed bytes, and their operands are no
    // longer needed.
    if (StandsAlone(row, st) && AddFixedInstruction(st)) {
        operands_.resize(st.first);
        return;
    }
    // One slot per branch statement, in statement order; PassInstruction walks them with its own
    // counter, so both must stay in step.
    if (row.kind == Kind::Branch) branchAddresses_.push_back(0);
    AddStatement(st);
}

// Nothing in the instruction's bytes depends on a symbol, on * or on where it stands.
bool Assembler::StandsAlone(const InstrRow& row, const Statement& st) const {
    // Branches and DBcc encode a distance from their own address, and pc-relative operands do too,
    // so none of these can be encoded once ahead of the passes.
    if (row.kind == Kind::Branch || row.kind == Kind::DBcc) return false;
    for (std::uint32_t i = st.first; i < operands_.size(); ++i) {
        const Operand& op = operands_[i];
        if (op.syntax == Syntax::PcDisp || op.syntax == Syntax::PcIndex) return false;
        if (op.expr.Which() != Expr::kEmpty && op.expr.Which() != Expr::kNumber) return false;
    }
    return true;
}

// Encodes once at address 0 with emit on. If anything is reported, the diagnostics and counts are
// rolled back and the instruction goes through the passes, which report at the proper time.
bool Assembler::AddFixedInstruction(const Statement& st) {
    const std::size_t diagnosticsBefore = diagnostics_.size();
    const int errorsBefore = errorCount_, warningsBefore = warningCount_;
    const bool tooManyBefore = tooManyReported_;
    reported_ = false;
    std::uint8_t buf[32];
    const EncodeContext context{st, currentLoc_, 10, 0};
    const std::uint32_t n = EncodeInstruction(context, 0, true, buf);
    if (reported_) {
        diagnostics_.resize(diagnosticsBefore);
        errorCount_ = errorsBefore;
        warningCount_ = warningsBefore;
        tooManyReported_ = tooManyBefore;
        return false;
    }
    AddFixed(std::span<const std::uint8_t>(buf, n), FixedCheck::Instruction);
    return true;
}

// A dc line of numbers that fit and strings: its bytes, or false when an item needs the passes.
bool Assembler::AddFixedData(const std::vector<DataItem>& items, std::size_t first, int size) {
    std::vector<std::uint8_t>& bytes = fixedScratch_;
    bytes.clear();
    // The line's items are the last ones in items; a value 0x1234 at size 2 gives 12 34, and -1
    // gives FF FF.
    for (std::size_t i = first; i < items.size(); ++i) {
        const DataItem& d = items[i];
        if (d.IsString()) {
            bytes.insert(bytes.end(), strings_.begin() + d.textFirst, strings_.begin() + d.textFirst + d.textSize);
            continue;
        }
        // Any item that is not a literal number, or does not fit its size, sends the whole line to
        // the passes.
        if (d.expr.Which() != Expr::kNumber || !FitsData(d.expr.Number(), size)) return false;
        const auto u = static_cast<std::uint32_t>(d.expr.Number());
        for (int k = size - 1; k >= 0; --k) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
    }
    // A line with no bytes, such as one of empty strings only, is not made fixed.
    if (bytes.empty()) return false;
    AddFixed(bytes, size > 1 ? FixedCheck::WordData : FixedCheck::None);
    return true;
}

// A fixed line joins the run before it when that is the last statement and stays short enough for
// its length to fit the track's byte.
void Assembler::AddFixed(std::span<const std::uint8_t> bytes, FixedCheck check) {
    // Runs are kept to 254 bytes and 255 lines so the length and the line count each stay within
    // one byte.
    constexpr std::size_t kRunBytes = 254;
    const std::size_t last = statements_.size() - 1;
    const bool joins = !statements_.empty() && statements_.back().kind == StmtKind::Fixed &&
                       statements_.back().count < 255 && track_.Length(last) + bytes.size() <= kRunBytes;
    const std::uint32_t offset = joins ? track_.Length(last) : 0;
    // The bit records whether a checked line sits at an odd or even offset in the run. A word line
    // at offset 3 gets kCheckAtOdd; PassFixed reports it when the run starts at an even address,
    // which puts it at an odd one.
    const std::uint8_t bit = check == FixedCheck::None ? 0 : (offset & 1) ? kCheckAtOdd : kCheckAtEven;
    if (joins) {
        Statement& run = statements_.back();
        // The line's mark joins the run's open marks; its bytes go on after the run's bytes.
        fixed_.Append(bytes, check, currentLoc_);
        ++run.count;
        run.row |= bit;
        track_.SetLength(last, offset + static_cast<std::uint32_t>(bytes.size()));
        return;
    }
    Statement st;
    st.kind = StmtKind::Fixed;
    // Start first closes the previous run's marks, so each run's bytes are followed by its own
    // marks in the pool.
    st.first = fixed_.Start(bytes, check, currentLoc_);
    st.count = 1;
    st.row = bit;
    st.opt = opt_;
    statements_.push_back(st);
    track_.Add(currentLoc_, static_cast<std::uint32_t>(bytes.size()));
}

// An instruction starts at the longest 68000 instruction (10 bytes) until the first pass knows
// better, incbin at its length, the rest at nothing.
void Assembler::AddStatement(Statement st) {
    // Any statement that is not fixed ends the open run, so its marks are written out before
    // another run starts.
    fixed_.Close();
    st.opt = opt_;
    statements_.push_back(st);
    std::uint32_t length = 0;
    // An instruction starts at 10 bytes, incbin at its length, the rest at 0, until the first pass
    // sets them.
    if (st.kind == StmtKind::Instr) length = 10;
    else if (st.kind == StmtKind::Incbin) length = static_cast<std::uint32_t>(blobs_[st.first].size());
    track_.Add(currentLoc_, length);
}

// Labels: a name starting with '.' or '@' is local to the last global label.
void Assembler::PlaceLabel(std::string_view label, const SourceLoc& loc, bool needsEven) {
    // The even statement goes in even when there is no label, so an instruction alone is aligned
    // too.
    if (needsEven && opt_.autoEven) {
        Statement even;
        even.kind = StmtKind::Even;
        AddStatement(even);
    }
    if (label.empty()) return;
    std::int32_t id;
    // A global label becomes the scope before it is defined; local names that follow are taken
    // against it.
    if (!IsLocalName(label)) scope_ = std::string(label);
    if (!DefineSymbol(label, SymKind::Label, loc, id)) return;
    Statement st;
    st.kind = StmtKind::Label;
    st.first = static_cast<std::uint32_t>(id);
    AddStatement(st);
}

// ---------------------------------------------------------------- conditional assembly

bool Assembler::Conditional(std::string_view lower, const LineFields& f, const SourceLoc& loc) {
    // Returns true on every path; ProcessLine does not read the result.
    CondWord w = FindCondWord(lower);
    bool outerActive = conds_.empty() || conds_.back().active;
    if (!macroStack_.empty() && macroStack_.back()->exit) outerActive = false;
    auto evaluate = [&](CondWord kind) -> bool {
        if (kind == CondWord::Ifd || kind == CondWord::Ifnd) {
            std::int32_t id = FindSymbol(Trim(f.operands));
            // ifd is true for a defined symbol or for a macro of that name.
            bool def = (id >= 0 && symbols_[id].kind != SymKind::Undefined) || macros_.count(std::string(Trim(f.operands)));
            return kind == CondWord::Ifd ? def : !def;
        }
        std::int64_t v = 0;
        // A condition whose value cannot be worked out now counts as false.
        if (!EvaluateNow(f.operands, v, loc, true)) return false;
        switch (kind) {
        case CondWord::Ifeq: return v == 0;
        case CondWord::Ifgt: return v > 0;
        case CondWord::Ifge: return v >= 0;
        case CondWord::Iflt: return v < 0;
        case CondWord::Ifle: return v <= 0;
        // Plain "if" and "ifne" both land here: true for any nonzero value.
        default: return v != 0;
        }
    };
    switch (w) {
    case CondWord::ElseIf: {
        if (conds_.empty()) { Report(Msg::UnbalancedIf, loc, "elseif"); return true; }
        CondLevel& c = conds_.back();
        // Once a branch has been taken, or the enclosing block is off, later elseif branches stay
        // off.
        if (!c.parentActive || c.taken) { c.active = false; return true; }
        c.active = evaluate(CondWord::If);
        c.taken = c.active;
        return true;
    }
    case CondWord::Else: {
        if (conds_.empty()) { Report(Msg::UnbalancedIf, loc, "else"); return true; }
        CondLevel& c = conds_.back();
        c.active = c.parentActive && !c.taken;
        c.taken = true;
        return true;
    }
    case CondWord::Endif:
        if (conds_.empty()) { Report(Msg::UnbalancedIf, loc, "endif"); return true; }
        conds_.pop_back();
        return true;
    default: {
        bool value = outerActive ? evaluate(w) : false;
        // A level opened inside a false block is marked taken, so its else and elseif can never
        // turn it on.
        conds_.push_back({value, value || !outerActive, outerActive, loc});
        return true;
    }
    }
}

// ---------------------------------------------------------------- macro and rept bodies

void Assembler::CaptureLine(std::string_view line, const SourceLoc& loc) {
    LineFields f = SplitLine(line, blanksInOperands_);
    char buf[24];
    // "endm" and "endr" written in column 1 still end the body
    std::string_view lower = LowerWord(f.mnemonic.empty() ? f.label : f.mnemonic, buf);
    bool isMacro = capture_ == Capture::Macro;
    // Nested macro or rept words of the same kind are counted so their end words are stored rather
    // than ending this body.
    if (lower == (isMacro ? "macro" : "rept")) ++captureNesting_;
    if (lower == (isMacro ? "endm" : "endr")) {
        // The count is compared before it drops: in rept, rept, endr, endr the first endr takes it
        // from 1 to 0 and is stored; the second finds 0 and ends the capture.
        if (captureNesting_-- == 0) {
            FinishCapture();
            return;
        }
    }
    // The body keeps a view of the line and its line number side by side, so the text it points
    // into has to outlive the macro.
    captureMacro_->body.push_back(line);
    captureMacro_->bodyLines.push_back(loc.line);
}

void Assembler::FinishCapture() {
    // Capture state is cleared before a rept is replayed, so replayed lines are processed rather
    // than captured again; m lives until the replay ends.
    std::unique_ptr<Macro> m = std::move(captureMacro_);
    Capture kind = capture_;
    capture_ = Capture::None;
    captureNesting_ = 0;
    if (kind == Capture::Macro) {
        std::string name = m->name;
        // A second definition is reported at its own start and the first one is kept.
        if (macros_.count(name)) Report(Msg::MacroRedefined, captureLoc_, name);
        else macros_[name] = std::move(m);
        return;
    }
    ReplayRept(m->body, m->bodyLines, m->file, reptCount_);
}

void Assembler::ReplayRept(const std::vector<std::string_view>& body, const std::vector<std::uint32_t>& lines,
                           std::uint32_t file, std::int64_t count) {
    if (depth_ >= options_.maxDepth) {
        Report(Msg::IncludeTooDeep, captureLoc_, std::to_string(options_.maxDepth));
        return;
    }
    // An empty body counts as one line, keeping the division below from being by zero.
    const auto bodyLines = static_cast<std::int64_t>(std::max<std::size_t>(body.size(), 1));
    // Division keeps count times lines from overflowing; with a cap of 1,000,000 and a body of 4
    // lines, any count above 250,000 is refused before a line runs.
    if (count > static_cast<std::int64_t>(options_.maxExpandedLines) / bodyLines) {
        Report(Msg::ExpansionTooLarge, captureLoc_,
               ": rept " + std::to_string(count) + " of " + std::to_string(body.size()) + " lines is more than " +
                   std::to_string(options_.maxExpandedLines) + " lines");
        return;
    }
    ++depth_;
    for (std::int64_t i = 0; i < count && !ended_ && !TooManyErrors(); ++i)
        for (std::size_t k = 0; k < body.size() && !ended_; ++k) ProcessLine(body[k], file, lines[k]);
    --depth_;
}

std::string_view TextArena::Keep(std::string_view text) {
    // A new block is taken when the text does not fit; its size is kBlockBytes or the text's size
    // if larger. Old blocks stay, so earlier views remain valid.
    if (blocks_.empty() || text.size() > capacity_ - used_) {
        capacity_ = std::max(kBlockBytes, text.size());
        blocks_.push_back(std::make_unique<char[]>(capacity_));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::copy(text.begin(), text.end(), at);
    used_ += text.size();
    return std::string_view(at, text.size());
}

void Assembler::ExpandMacro(const Macro& m, std::string_view sizeText, std::string_view operands, const SourceLoc& loc) {
    if (depth_ >= options_.maxDepth) {
        Report(Msg::IncludeTooDeep, loc, std::to_string(options_.maxDepth));
        return;
    }
    // Each expansion takes the next counter value for "\@", and remembers how many conditionals
    // were open when it started.
    MacroFrame frame{&m, {}, std::string(sizeText), ++uniqueCounter_, false, conds_.size()};
    for (std::string_view a : SplitOperands(operands)) {
        // An argument in angle brackets is passed without them, so "<a,b>" arrives as "a,b".
        if (a.size() >= 2 && a.front() == '<' && a.back() == '>') a = a.substr(1, a.size() - 2);
        frame.args.emplace_back(a);
    }
    ++depth_;
    macroStack_.push_back(&frame);
    std::string line;
    for (std::size_t k = 0; k < m.body.size() && !frame.exit && !ended_; ++k) {
        std::string_view src = m.body[k];
        // A body line with no backslash is processed as it is; only lines built below add their
        // bytes to the expansion budget.
        if (src.find('\\') == std::string_view::npos) {
            ProcessLine(src, loc.file, loc.line);
            continue;
        }
        line.clear();
        // Building stops once the line passes the cap; the check after the loop then reports it.
        for (std::size_t i = 0; i < src.size() && line.size() <= kMaxExpandedLineBytes; ++i) {
            char c = src[i];
            if (c != '\\' || i + 1 >= src.size()) { line += c; continue; }
            char n = src[i + 1];
            // "\1" to "\9" take an argument by position; a missing argument expands to nothing.
            if (n >= '1' && n <= '9') {
                std::size_t idx = static_cast<std::size_t>(n - '1');
                if (idx < frame.args.size()) line += frame.args[idx];
                ++i;
            } else if (n == '0') {
                line += frame.sizeText;
                ++i;
            } else if (n == '@') {
                line += '_';
                line += std::to_string(frame.unique);
                ++i;
            } else if (IsIdentStart(n)) {
                std::size_t e = i + 1;
                while (e < src.size() && IsIdentChar(src[e]) && src[e] != '.') ++e;
                std::string_view name = src.substr(i + 1, e - i - 1);
                bool found = false;
                for (std::size_t p = 0; p < m.params.size(); ++p)
                    if (m.params[p] == name) {
                        if (p < frame.args.size()) line += frame.args[p];
                        found = true;
                    }
                // An unknown name keeps the backslash, and its letters are copied as ordinary text
                // on the following steps.
                if (found) i = e - 1;
                else line += c;
            } else {
                line += c;
            }
        }
        if (line.size() > kMaxExpandedLineBytes) {
            Report(Msg::ExpansionTooLarge, loc, ": a line longer than " + std::to_string(kMaxExpandedLineBytes) + " characters");
            break;
        }
        if (!WithinExpansionBudget(loc, line.size())) break;
        // The built line is copied into the arena because a capture started by it would store a
        // view of it beyond this loop.
        ProcessLine(expandedLines_.Keep(line), loc.file, loc.line);
    }
    macroStack_.pop_back();
    // Conditionals left open inside the expansion, by an early exit or a missing endif, are
    // dropped so they do not outlast the macro.
    if (conds_.size() > frame.condDepth) conds_.resize(frame.condDepth);
    --depth_;
}

}  // namespace tarnwick::assembler::detail
