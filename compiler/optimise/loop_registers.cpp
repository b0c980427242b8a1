// The loop pass: which variables of an innermost FOR loop live in registers, and the text
// rewritten for them.
#include "optimise/loop_registers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "optimise/asm_line.h"

namespace tarnwick::optimise {
namespace {

// Instructions whose memory operand "(variable)" may name a data register instead, with the
// same effect on the value and the flags.
constexpr std::array<std::string_view, 23> kRenamable{
    "move", "movea", "add", "adda", "addi", "addq", "sub", "suba", "subi", "subq", "and", "andi",
    "or",   "ori",   "eor", "eori", "cmp",  "cmpa", "cmpi", "clr", "tst",  "neg",  "not"};
// Of those, the ones that read a word whatever the text's size (only INTEGER variables).
constexpr std::array<std::string_view, 4> kWordSource{"mulu", "muls", "divu", "divs"};

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The register is named by the line, also inside a register range ("d0-d7/a0-a6").
bool NamesRegister(const AsmLine& line, std::string_view reg) {
    if (LineMentions(line, reg)) return true;
    for (const std::string& operand : line.operands) {
        for (std::size_t dash = operand.find('-'); dash != std::string::npos; dash = operand.find('-', dash + 1)) {
            if (dash < 2 || dash + 2 >= operand.size() + 0 || dash + 3 > operand.size()) continue;
            const char kind = operand[dash - 2];
            const char low = operand[dash - 1];
            const char high = operand[dash + 2];
            if (kind != reg[0] || operand[dash + 1] != kind || !std::isdigit(static_cast<unsigned char>(low)) ||
                !std::isdigit(static_cast<unsigned char>(high)))
                continue;
            if (reg[1] >= low && reg[1] <= high) return true;
        }
    }
    return false;
}

bool SameSource(const SourcePosition& a, const SourcePosition& b) { return a.file == b.file && a.line == b.line; }

// The number after `prefix` up to the end or an underscore, when the label starts so.
std::optional<std::int32_t> NumberAfter(std::string_view label, std::string_view prefix) {
    if (!label.starts_with(prefix)) return std::nullopt;
    std::string_view rest = label.substr(prefix.size());
    rest = rest.substr(0, rest.find('_'));
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return std::stoi(std::string(rest));
}

struct Line {
    AsmLine parsed;
    std::string text;
    SourcePosition from;
    std::size_t group = 0;  // consecutive lines of one BASIC line
};

// A variable that may move to a register: its uses in lines that keep their registers.
struct Candidate {
    std::string label;
    char size = 'w';
    int uses = 0;
    bool written = false;
    bool safe = true;
    std::string reg;
};

class LoopPass {
public:
    LoopPass(std::vector<std::string>& texts, std::vector<SourcePosition>& sources, const LoopFacts& facts)
        : texts_(texts), sources_(sources), facts_(facts) {}

    bool Run() {
        if (!Read() || !BodyIsClosed() || !SyncedLinesStayApart()) return false;
        FindCandidates();
        if (!ChooseRegisters()) return false;
        Rewrite();
        return true;
    }

private:
    std::string Number(std::string_view prefix) const { return std::string(prefix) + std::to_string(facts_.number); }

    bool Read() {
        if (texts_.empty()) return false;
        sources_.resize(texts_.size());
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            Line line{ParseLine(texts_[i]), texts_[i], sources_[i], 0};
            if (i > 0) line.group = lines_.back().group + (SameSource(line.from, lines_.back().from) ? 0 : 1);
            lines_.push_back(std::move(line));
            if (lines_.back().parsed.kind == LineKind::Label && lines_.back().parsed.label == Number("__FOR_JUMP2_")) {
                end_ = i;
                break;
            }
        }
        if (end_ == 0 || lines_[0].parsed.label != Number("__FOR_JUMP_")) return false;
        synced_.assign(lines_.back().group + 1, false);
        for (const Line& line : lines_) {
            if (line.parsed.kind == LineKind::Other) return false;
            if (line.parsed.kind == LineKind::Label) labels_[line.parsed.label] = line.group;
            const std::string& base = line.parsed.base;
            if (base == "rts" || base == "rte" || base == "rtr" || base.starts_with("db")) return false;
            if (base == "jsr" || base == "bsr" || base == "trap") synced_[line.group] = true;
            if (base == "jmp" && (line.parsed.operands.size() != 1 || !IsPlainName(line.parsed.operands[0]))) return false;
        }
        return true;
    }

    static bool IsPlainName(std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), IsNameCharacter);
    }

    // Every label of the text belongs to this loop or to a block opened and closed inside it,
    // so control enters the loop only at its top.
    bool BodyIsClosed() const {
        for (const auto& [label, group] : labels_) {
            if (label == Number("__FOR_JUMP_") || label == Number("__FOR_JUMP2_") || label == Number("__FOR_JUMP3_"))
                continue;
            if (auto n = NumberAfter(label, "__COND_END_")) {
                if (*n < facts_.firstCondition) return false;
            } else if (auto c = NumberAfter(label, "__COND_")) {
                if (*c < facts_.firstCondition) return false;
            } else if (auto i = NumberAfter(label, "IF_JUMP_") ? NumberAfter(label, "IF_JUMP_") : NumberAfter(label, "IF_SKIP_")) {
                if (*i < facts_.firstIf) return false;
            } else if (auto w = WhileNumber(label)) {
                if (*w < facts_.firstWhile || !labels_.contains("__WHILE_JUMP2_" + std::to_string(*w))) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    static std::optional<std::int32_t> WhileNumber(std::string_view label) {
        for (std::string_view prefix : {"__WHILE_JUMP_", "__WHILE_JUMP2_", "__WHILE_JUMP3_"})
            if (auto n = NumberAfter(label, prefix)) return n;
        return std::nullopt;
    }

    // The branch target of a line, "" when it is no branch (calls are not branches).
    static std::string Target(const AsmLine& line) {
        if (line.kind != LineKind::Instruction || line.operands.size() != 1) return "";
        if (line.base == "bra" || line.base == "jmp" || !BranchCondition(line.base).empty()) return line.operands[0];
        return "";
    }

    // A line that calls keeps its literal text, its registers stored before and loaded after:
    // so no branch may join such a line's text with the rest of the loop in the middle.
    bool SyncedLinesStayApart() const {
        for (const Line& line : lines_) {
            const std::string target = Target(line.parsed);
            const auto found = labels_.find(target);
            if (found == labels_.end()) continue;
            if ((synced_[line.group] || synced_[found->second]) && line.group != found->second) return false;
        }
        return true;
    }

    // Each occurrence of `label` in the text as a whole word.
    static int WordCount(std::string_view text, std::string_view label) {
        int count = 0;
        for (std::size_t at = text.find(label); at != std::string_view::npos; at = text.find(label, at + 1)) {
            const bool before = at > 0 && IsNameCharacter(text[at - 1]);
            const std::size_t after = at + label.size();
            if (!before && (after == text.size() || !IsNameCharacter(text[after]))) ++count;
        }
        return count;
    }

    static bool Renamable(const AsmLine& line, char size) {
        const bool word = std::find(kWordSource.begin(), kWordSource.end(), line.base) != kWordSource.end();
        if (word) return size == 'w' && (line.size == 0 || line.size == 'w');
        return line.size == size && std::find(kRenamable.begin(), kRenamable.end(), line.base) != kRenamable.end();
    }

    static bool Writes(const AsmLine& line, std::size_t operand) {
        if (line.operands.size() == 1) return line.base != "tst";
        return operand == 1 && line.base != "cmp" && line.base != "cmpi" && line.base != "cmpa";
    }

    void Study(Candidate& candidate) const {
        const std::string operand = "(" + candidate.label + ")";
        for (const Line& line : lines_) {
            const int mentions = WordCount(line.text, candidate.label);
            if (mentions == 0 || synced_[line.group]) continue;
            int matched = 0;
            if (line.parsed.kind == LineKind::Instruction && Renamable(line.parsed, candidate.size)) {
                for (std::size_t k = 0; k < line.parsed.operands.size(); ++k) {
                    if (line.parsed.operands[k] != operand) continue;
                    ++matched;
                    candidate.written = candidate.written || Writes(line.parsed, k);
                }
            }
            if (matched != mentions) candidate.safe = false;
            candidate.uses += matched;
        }
    }

    void FindCandidates() {
        for (const Line& line : lines_) {
            if (synced_[line.group]) continue;
            for (const std::string& operand : line.parsed.operands) {
                if (!IsWorkRamVariable(operand)) continue;
                const std::string label = operand.substr(1, operand.size() - 2);
                if (std::any_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) { return c.label == label; }))
                    continue;
                const bool isInteger = label.starts_with("__INTEGER_");
                std::string name = label.substr(isInteger ? 10 : 7);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
                // Interrupt routines read and write the variable in memory; save RAM keeps its own.
                if (facts_.interruptWords.contains(name) || name.starts_with("EXT_")) continue;
                Candidate candidate;
                candidate.label = label;
                candidate.size = isInteger ? 'w' : 'l';
                Study(candidate);
                if (candidate.safe) candidates_.push_back(candidate);
            }
        }
    }

    // What a register saves over the loop's text: each renamed operand about 12 cycles, each
    // store or load around a calling line about 16.
    int Gain(const Candidate& candidate) const {
        int syncs = 0;
        for (std::size_t g = 0; g < synced_.size(); ++g)
            if (synced_[g]) syncs += candidate.written ? 2 : 1;
        return 3 * candidate.uses - 4 * syncs;
    }

    bool ChooseRegisters() {
        std::vector<std::string> free;
        for (int r = 7; r >= 0; --r) {
            const std::string reg = "d" + std::to_string(r);
            if (std::none_of(lines_.begin(), lines_.end(), [&](const Line& l) { return NamesRegister(l.parsed, reg); }))
                free.push_back(reg);
        }
        std::erase_if(candidates_, [&](const Candidate& c) { return Gain(c) <= 0; });
        std::stable_sort(candidates_.begin(), candidates_.end(),
                         [&](const Candidate& a, const Candidate& b) { return Gain(a) > Gain(b); });
        if (candidates_.size() > free.size()) candidates_.resize(free.size());
        for (std::size_t k = 0; k < candidates_.size(); ++k) candidates_[k].reg = free[k];
        return !candidates_.empty();
    }

    void Emit(const std::string& text, const SourcePosition& from) {
        outTexts_.push_back(text);
        outSources_.push_back(from);
    }

    void Loads(const SourcePosition& from) {
        for (const Candidate& c : candidates_) Emit(FormatInstruction("move", c.size, {"(" + c.label + ")", c.reg}), from);
    }

    void Stores(const SourcePosition& from) {
        for (const Candidate& c : candidates_)
            if (c.written) Emit(FormatInstruction("move", c.size, {c.reg, "(" + c.label + ")"}), from);
    }

    // The line with the chosen variables' operands as registers (`readsOnly`: only those the
    // line reads and does not write).
    std::string Renamed(const Line& line, bool readsOnly = false) const {
        if (line.parsed.kind != LineKind::Instruction) return line.text;
        std::vector<std::string> operands = line.parsed.operands;
        bool changed = false;
        for (std::size_t k = 0; k < operands.size(); ++k)
            for (const Candidate& c : candidates_) {
                if (operands[k] != "(" + c.label + ")" || !Renamable(line.parsed, c.size)) continue;
                if (readsOnly && (Writes(line.parsed, k) || touched_.contains(c.label))) continue;
                operands[k] = c.reg;
                changed = true;
            }
        return changed ? FormatInstruction(line.parsed.base, line.parsed.size, operands) : line.text;
    }

    // The variables a calling line's text writes, or uses otherwise than by reading it whole:
    // from there on the register no longer holds what the text means by the variable.
    void NoteTouched(const Line& line) {
        for (const Candidate& c : candidates_) {
            const int mentions = WordCount(line.text, c.label);
            if (mentions == 0) continue;
            int reads = 0;
            if (line.parsed.kind == LineKind::Instruction && Renamable(line.parsed, c.size))
                for (std::size_t k = 0; k < line.parsed.operands.size(); ++k)
                    if (line.parsed.operands[k] == "(" + c.label + ")" && !Writes(line.parsed, k)) ++reads;
            if (reads != mentions) touched_.insert(c.label);
        }
    }

    // A calling line's text up to its first call, label or branch: the registers still hold
    // the variables' values (just stored), so what it reads may come from them.
    static bool EndsStraightPart(const AsmLine& line) {
        return line.kind != LineKind::Instruction || line.base == "jsr" || line.base == "bsr" || line.base == "trap" ||
               !Target(line).empty();
    }

    // A branch out of the loop: the registers are stored first; a conditional one branches
    // round the stores, which change the flags.
    void Exit(const Line& line) {
        const std::string_view condition = BranchCondition(line.parsed.base);
        if (condition.empty()) {
            Stores(line.from);
            Emit(line.text, line.from);
            return;
        }
        const std::string skip = "__FOR_KEEP_" + std::to_string(facts_.number) + "_" + std::to_string(skips_++);
        Emit(FormatInstruction("b" + std::string(InverseCondition(condition)), 0, {skip}), line.from);
        Stores(line.from);
        Emit(FormatInstruction("bra", 0, {line.parsed.operands[0]}), line.from);
        Emit(skip + ":", line.from);
    }

    const Candidate* Chosen(const std::string& operand) const {
        for (const Candidate& c : candidates_)
            if (operand == "(" + c.label + ")") return &c;
        return nullptr;
    }

    // NEXT's test and step on a register, "cmpi #end; beq out; addq #step; bra top", become
    // "addq #step; cmpi #end+step; bne top; subq #step": the same test taken modulo the size,
    // one branch a pass instead of two. EXIT FOR still reaches the end label past the subq.
    // Returns the index of the cmpi, or nothing.
    std::optional<std::size_t> RotatableTest() const {
        if (end_ < 4) return std::nullopt;
        const std::size_t k = end_ - 4;
        const AsmLine& test = lines_[k].parsed;
        const AsmLine& exit = lines_[k + 1].parsed;
        const AsmLine& step = lines_[k + 2].parsed;
        const AsmLine& back = lines_[k + 3].parsed;
        if (test.base != "cmpi" || test.operands.size() != 2 || !ImmediateValue(test.operands[0]))
            return std::nullopt;
        const Candidate* c = Chosen(test.operands[1]);
        if (c == nullptr || test.size != c->size) return std::nullopt;
        if (exit.base != "beq" || exit.operands != std::vector<std::string>{Number("__FOR_JUMP2_")})
            return std::nullopt;
        if ((step.base != "addq" && step.base != "subq") || step.size != c->size || step.operands.size() != 2 ||
            step.operands[1] != test.operands[1] || !ImmediateValue(step.operands[0]))
            return std::nullopt;
        if (back.base != "bra" || back.operands != std::vector<std::string>{Number("__FOR_JUMP_")})
            return std::nullopt;
        for (std::size_t j = k; j <= k + 3; ++j)
            if (synced_[lines_[j].group]) return std::nullopt;
        return k;
    }

    void EmitRotatedTest(std::size_t k) {
        const AsmLine& test = lines_[k].parsed;
        const AsmLine& step = lines_[k + 2].parsed;
        const Candidate& c = *Chosen(test.operands[1]);
        const std::int64_t amount = *ImmediateValue(step.operands[0]);
        const std::int64_t end = *ImmediateValue(test.operands[0]) + (step.base == "addq" ? amount : -amount);
        const std::string undo = step.base == "addq" ? "subq" : "addq";
        Emit(FormatInstruction(step.base, c.size, {step.operands[0], c.reg}), lines_[k + 2].from);
        Emit(FormatInstruction("cmpi", c.size, {ImmediateText(end, c.size), c.reg}), lines_[k].from);
        Emit(FormatInstruction("bne", 0, {Number("__FOR_JUMP_")}), lines_[k + 3].from);
        Emit(FormatInstruction(undo, c.size, {step.operands[0], c.reg}), lines_[k + 3].from);
    }

    // An address register the loop sets only by one "lea label,aN" and otherwise only reads as
    // a base: the lea moves before the loop (no calling line, which might change it).
    // The registers, "a0".
    std::vector<std::string> HoistableAddresses() const {
        std::vector<std::string> hoisted;
        if (std::any_of(synced_.begin(), synced_.end(), [](bool b) { return b; })) return hoisted;
        for (int r = 0; r <= 6; ++r) {
            const std::string reg = "a" + std::to_string(r);
            std::string set;
            bool ok = true;
            for (const Line& line : lines_) {
                if (!NamesRegister(line.parsed, reg)) continue;
                const AsmLine& l = line.parsed;
                if (l.base == "lea" && l.operands.size() == 2 && l.operands[1] == reg && IsPlainName(l.operands[0]) &&
                    (set.empty() || set == l.operands[0])) {
                    set = l.operands[0];
                    continue;
                }
                for (const std::string& operand : l.operands) {
                    const bool asBase = operand.find('(') != std::string::npos && !operand.ends_with(")+") &&
                                        !operand.starts_with("-(");
                    if (Mentions(operand, reg) && !asBase) ok = false;
                }
                if (NamesRegister(l, reg) && !LineMentions(l, reg)) ok = false;  // a range
            }
            if (ok && !set.empty()) hoisted.push_back(reg);
        }
        return hoisted;
    }

    std::string LeaLabel(const std::string& reg) const {
        for (const Line& line : lines_)
            if (line.parsed.base == "lea" && line.parsed.operands.size() == 2 && line.parsed.operands[1] == reg)
                return line.parsed.operands[0];
        return "";
    }

    void Rewrite() {
        Loads(lines_[0].from);
        const std::vector<std::string> hoisted = HoistableAddresses();
        for (const std::string& reg : hoisted) Emit(FormatInstruction("lea", 0, {LeaLabel(reg), reg}), lines_[0].from);
        const std::optional<std::size_t> rotated = RotatableTest();
        bool straight = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            if (line.parsed.base == "lea" && line.parsed.operands.size() == 2 &&
                std::find(hoisted.begin(), hoisted.end(), line.parsed.operands[1]) != hoisted.end())
                continue;
            if (rotated && i == *rotated) EmitRotatedTest(i);
            if (rotated && i >= *rotated && i <= *rotated + 3) continue;
            const bool firstOfGroup = i == 0 || lines_[i - 1].group != line.group;
            const bool lastOfGroup = i + 1 == lines_.size() || lines_[i + 1].group != line.group;
            if (synced_[line.group]) {
                if (firstOfGroup) {
                    Stores(line.from);
                    straight = true;
                }
                if (firstOfGroup) touched_.clear();
                straight = straight && !EndsStraightPart(line.parsed);
                Emit(straight ? Renamed(line, true) : line.text, line.from);
                NoteTouched(line);
                if (lastOfGroup) Loads(line.from);
                continue;
            }
            const std::string target = Target(line.parsed);
            if (!target.empty() && !labels_.contains(target)) Exit(line);
            else Emit(Renamed(line), line.from);
        }
        Stores(lines_[end_].from);
        outTexts_.insert(outTexts_.end(), texts_.begin() + static_cast<std::ptrdiff_t>(end_ + 1), texts_.end());
        outSources_.insert(outSources_.end(), sources_.begin() + static_cast<std::ptrdiff_t>(end_ + 1), sources_.end());
        texts_ = std::move(outTexts_);
        sources_ = std::move(outSources_);
    }

    std::vector<std::string>& texts_;
    std::vector<SourcePosition>& sources_;
    const LoopFacts& facts_;
    std::vector<Line> lines_;
    std::size_t end_ = 0;
    std::map<std::string, std::size_t> labels_;  // label -> group
    std::vector<bool> synced_;                   // per group: it calls a routine
    std::vector<Candidate> candidates_;
    std::vector<std::string> outTexts_;
    std::vector<SourcePosition> outSources_;
    int skips_ = 0;
    std::set<std::string> touched_;  // in the calling line being written
};

}  // namespace

bool KeepLoopVariablesInRegisters(std::vector<std::string>& lines, std::vector<SourcePosition>& sources,
                                  const LoopFacts& facts) {
    return LoopPass(lines, sources, facts).Run();
}

}  // namespace tarnwick::optimise
