// The assembler's entry point: reads the source, runs the passes and collects image, symbols and
// diagnostics. Also the symbol table (case-sensitive unless opt c-; local labels scoped).
#include "assembler_internal.h"

#include <algorithm>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarnwick::assembler {
namespace detail {

Assembler::Assembler(const AssembleOptions& options) : options_(options) {
    statements_.reserve(1024);
    rsSymbol_ = SymbolId("__rs");
    symbols_[rsSymbol_].kind = SymKind::Set;
    symbols_[rsSymbol_].hasValue = true;
}

bool Assembler::IsLocalName(std::string_view name) const {
    return !name.empty() && (name[0] == '.' || name[0] == '@');
}

std::string Assembler::QualifiedName(std::string_view name) const {
    std::string out;
    if (IsLocalName(name)) out = scope_;
    out += name;
    if (!caseSensitive_)
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::size_t SymbolTable::SlotOf(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = StringHash{}(name) & mask;; i = (i + 1) & mask)
        if (slots_[i] < 0 || Name(slots_[i]) == name) return i;
}

void SymbolTable::Rehash(std::size_t slotCount) {
    slots_.assign(slotCount, -1);
    for (std::size_t id = 0; id < symbols_.size(); ++id)
        slots_[SlotOf(Name(static_cast<std::int32_t>(id)))] = static_cast<std::int32_t>(id);
}

void SymbolTable::Reserve(std::size_t count) {
    symbols_.reserve(count);
    names_.reserve(count * kNameBytes);
}

std::int32_t SymbolTable::Find(std::string_view name) const {
    return slots_.empty() ? -1 : slots_[SlotOf(name)];
}

std::int32_t SymbolTable::Add(std::string_view name) {
    if ((symbols_.size() + 1) * 4 > slots_.size() * 3) Rehash(std::max<std::size_t>(64, slots_.size() * 2));
    const auto id = static_cast<std::int32_t>(symbols_.size());
    Symbol s;
    s.nameFirst = static_cast<std::uint32_t>(names_.size());
    names_ += name;
    symbols_.push_back(s);
    slots_[SlotOf(name)] = id;
    return id;
}

std::int32_t Assembler::FindSymbol(std::string_view name) const {
    if (caseSensitive_ && !IsLocalName(name)) return symbols_.Find(name);
    return symbols_.Find(QualifiedName(name));
}

std::int32_t Assembler::SymbolId(std::string_view name) {
    std::string qualified;
    if (!caseSensitive_ || IsLocalName(name)) {
        qualified = QualifiedName(name);
        name = qualified;
    }
    const std::int32_t known = symbols_.Find(name);
    return known >= 0 ? known : symbols_.Add(name);
}

bool Assembler::DefineSymbol(std::string_view name, SymKind kind, const SourceLoc& loc, std::int32_t& id) {
    id = SymbolId(name);
    Symbol& s = symbols_[id];
    if (s.kind == SymKind::Undefined || (kind == SymKind::Set && s.kind == SymKind::Set)) {
        s.kind = kind;
        return true;
    }
    if (kind == SymKind::Set || s.kind == SymKind::Set) Report(Msg::SetLabelConflict, loc, symbols_.Name(id));
    else Report(Msg::SymbolRedefined, loc, symbols_.Name(id));
    return false;
}

static std::string Hex(std::int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    return buf;
}

// The chunks joined from lo to hi, gaps zero-filled. The usual image is one chunk: it moves, not copied.
std::vector<std::uint8_t> Assembler::ImageFromChunks(std::int64_t lo, std::int64_t hi) {
    const auto size = static_cast<std::size_t>(hi - lo);
    for (Chunk& c : chunks_)
        if (c.origin == lo && c.bytes.size() == size) return std::move(c.bytes);
    std::vector<std::uint8_t> image(size, 0);
    for (const Chunk& c : chunks_) std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + (c.origin - lo));
    return image;
}

namespace {
// Frees a container's memory: assigning {} would empty it and keep its capacity.
template <typename Container>
void Free(Container& c) {
    Container().swap(c);
}
}  // namespace

// The statements and what they point to are done with once the passes are: freed before the
// symbol list and the image are made, so those do not add to the run's peak.
void Assembler::ReleasePassRecords() {
    Free(statements_);
    track_.Release();
    Free(branchAddresses_);
    fixed_ = FixedRuns();
    Free(operands_);
    Free(nodes_);
    Free(exprs_);
    Free(items_);
    Free(dcLines_);
    Free(defs_);
    Free(strings_);
    Free(blobs_);
}

// Memory freed in the middle of the heap stays with the process until it is given back; the records
// of a large program are freed before the results are made, so their pages serve nothing else.
void Assembler::GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

AssembleResult Assembler::Run() {
    AssembleResult result;
    for (const Define& d : options_.defines) {
        std::int32_t id = SymbolId(d.name);
        Symbol& s = symbols_[id];
        s.kind = SymKind::Equ;
        s.value = d.value;
        s.hasValue = true;
    }
    if (!options_.initialOptions.empty())
        for (std::string_view o : SplitOperands(options_.initialOptions)) ApplyOption(o, SourceLoc{});
    ReadFile(options_.sourcePath, nullptr);
    if (capture_ != Capture::None)
        Report(capture_ == Capture::Macro ? Msg::MissingEndm : Msg::MissingEndr, captureLoc_);
    if (!conds_.empty()) Report(Msg::MissingEndif, conds_.back().loc);
    if (!TooManyErrors()) RunPasses();
    ReportShrunkFiles();

    result.errors = errorCount_;
    result.warnings = warningCount_;
    result.ok = errorCount_ == 0;
    result.lines = lineCount_;
    result.passes = passes_;
    result.filesRead = std::move(filesRead_);
    result.diagnostics = std::move(diagnostics_);
    ReleasePassRecords();
    GiveBackFreedMemory();
    // Sorted through an index so names are compared but not moved; the run is over, so they move out.
    std::vector<std::int32_t> order;
    order.reserve(symbols_.Size());
    for (std::size_t i = 0; i < symbols_.Size(); ++i) {
        const Symbol& s = symbols_[static_cast<std::int32_t>(i)];
        if ((s.kind == SymKind::Label || s.kind == SymKind::Equ || s.kind == SymKind::Set) && s.hasValue)
            order.push_back(static_cast<std::int32_t>(i));
    }
    std::sort(order.begin(), order.end(),
              [&](std::int32_t a, std::int32_t b) { return symbols_.Name(a) < symbols_.Name(b); });
    result.symbols.reserve(order.size());
    for (std::int32_t i : order) result.symbols.push_back({std::string(symbols_.Name(i)), symbols_[i].value});
    Free(order);
    symbols_ = SymbolTable();
    GiveBackFreedMemory();
    if (!result.ok) return result;

    std::int64_t lo = 0, hi = 0;
    bool any = false;
    for (const Chunk& c : chunks_) {
        if (c.bytes.empty()) continue;
        std::int64_t end = c.origin + static_cast<std::int64_t>(c.bytes.size());
        if (!any || c.origin < lo) lo = c.origin;
        if (!any || end > hi) hi = end;
        any = true;
    }
    if (hi - lo > 0x1000000) {
        Report(Msg::ImageTooLarge, SourceLoc{}, " (origins $" + Hex(lo) + " to $" + Hex(hi) + ")");
        result.errors = errorCount_;
        result.ok = false;
        result.diagnostics.push_back(diagnostics_.back());
        return result;
    }
    result.origin = lo;
    result.image = ImageFromChunks(lo, hi);
    return result;
}

}  // namespace detail

AssembleResult Assemble(const AssembleOptions& options) {
    detail::Assembler assembler(options);
    return assembler.Run();
}

}  // namespace tarnwick::assembler
