// Rebuilding a fast-path call's argument text: each argument straight into its register, or
// through the stack when a later argument's code may change that register.
#include "optimise/register_arguments.h"

#include <array>

#include "optimise/asm_line.h"
#include "optimise/data_flow.h"

namespace tarnwick::optimise {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::array<std::string_view, 16> kRegisters{"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7",
                                                      "a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"};

// Lines after which no register can be trusted: calls, and register lists, which name ranges.
constexpr std::array<std::string_view, 6> kOpaqueInstructions{"jsr", "bsr", "jmp", "trap", "movem", "rts"};

bool IsOpaque(const AsmLine& line) {
    if (line.kind == LineKind::Other) return true;
    for (std::string_view base : kOpaqueInstructions)
        if (line.base == base) return true;
    return false;
}

// One line of an argument's text: as written and as read.
struct ArgumentLine {
    std::string text;
    AsmLine line;
};
using ArgumentText = std::vector<ArgumentLine>;

ArgumentText Parse(const std::vector<std::string>& texts) {
    ArgumentText lines;
    for (const std::string& text : texts) lines.push_back({text, ParseLine(text)});
    return lines;
}

// The line may change the register (or anything at all).
bool Touches(const AsmLine& line, std::string_view reg) {
    return line.kind != LineKind::Label && (IsOpaque(line) || LineMentions(line, reg));
}

bool AnyLaterTouches(const std::vector<ArgumentText>& arguments, std::size_t after, std::string_view reg) {
    for (std::size_t i = after + 1; i < arguments.size(); ++i)
        for (const ArgumentLine& line : arguments[i])
            if (Touches(line.line, reg)) return true;
    return false;
}

// Straight-line instructions that name no register but d0: the same text can load any register.
bool UsesOnlyD0(const ArgumentText& lines) {
    for (const ArgumentLine& each : lines) {
        const AsmLine& line = each.line;
        if (line.kind != LineKind::Instruction || IsOpaque(line)) return false;
        if (line.base == "bra" || line.base == "dbra" || !BranchCondition(line.base).empty()) return false;
        for (std::string_view reg : kRegisters)
            if (reg != "d0" && LineMentions(line, reg)) return false;
    }
    return true;
}

bool IsMoveTo(const AsmLine& line, char size, std::string_view reg) {
    return line.kind == LineKind::Instruction && line.base == "move" && line.size == size &&
           line.operands.size() == 2 && line.operands[1] == reg;
}

// "move.l dN,-(a7)" ... "move.l (a7)+,dN" around code that leaves dN and the stack alone: the
// save around a function's argument code, which a register call does not need.
ArgumentText WithoutNeedlessSave(const ArgumentText& lines) {
    if (lines.size() < 3) return lines;
    const AsmLine& save = lines.front().line;
    const AsmLine& restore = lines.back().line;
    if (!IsMoveTo(save, 'l', "-(a7)") || !IsDataRegister(save.operands[0]) ||
        !IsMoveTo(restore, 'l', save.operands[0]) || restore.operands[0] != "(a7)+")
        return lines;
    const ArgumentText inner(lines.begin() + 1, lines.end() - 1);
    for (const ArgumentLine& line : inner)
        if (Touches(line.line, save.operands[0]) || LineMentions(line.line, "a7")) return lines;
    return inner;
}

std::vector<std::string> Texts(const ArgumentText& lines) {
    std::vector<std::string> texts;
    for (const ArgumentLine& line : lines) texts.push_back(line.text);
    return texts;
}

bool IsClear(const AsmLine& line, std::string_view reg) {
    const std::optional<ConstantLoad> constant = AsConstantLoad(line);
    return (constant && constant->reg == reg && constant->value == 0) ||
           (line.base == "clr" && line.size == 'l' && line.operands.size() == 1 && line.operands[0] == reg);
}

// The routine reads only the low word of `reg`: a clear before a word load whose upper word
// nothing reads goes, a long constant becomes a word one.
std::vector<std::string> WordLoad(std::vector<std::string> texts, std::string_view reg) {
    std::vector<AsmLine> lines;
    for (const std::string& text : texts) lines.push_back(ParseLine(text));
    if (lines.size() == 1)
        if (const std::optional<ConstantLoad> constant = AsConstantLoad(lines[0]); constant && constant->reg == reg) {
            const std::int64_t value = CutToSize(constant->value, 'w');
            if (value >= -128 && value <= 127) return {"\tmoveq\t#" + std::to_string(value) + "," + std::string(reg)};
            return {FormatInstruction("move", 'w', {ImmediateText(value, 'w'), std::string(reg)})};
        }
    if (lines.size() >= 2 && IsClear(lines[0], reg) && IsMoveTo(lines[1], 'w', reg) &&
        !Mentions(lines[1].operands[0], reg) && UpperWordDeadAfter(CodeView{lines, false}, 1, reg))
        texts.erase(texts.begin());
    return texts;
}

// The argument's value ends in `target` rather than d0: the same code on that register when it
// names no other, else the code and a move. `d0Dead`: nothing after reads d0 before setting it,
// so a final copy from the target into d0 may go.
std::vector<std::string> LoadInto(const ArgumentText& lines, const RegisterArgument& target, bool d0Dead) {
    std::vector<std::string> texts = Texts(lines);
    if (UsesOnlyD0(lines)) {
        if (target.reg != "d0")
            for (std::size_t i = 0; i < lines.size(); ++i) texts[i] = WithRegisterRenamed(lines[i].line, "d0", target.reg);
        return target.size == 'w' ? WordLoad(texts, target.reg) : texts;
    }
    if (target.size == 'w') texts = WordLoad(texts, "d0");
    if (target.reg == "d0") return texts;
    const AsmLine last = ParseLine(texts.back());
    const bool copiesTarget = last.base == "move" && (last.size == 'l' || last.size == target.size) &&
                              last.operands == std::vector<std::string>{std::string(target.reg), "d0"};
    if (d0Dead && copiesTarget) {
        texts.pop_back();
        if (!texts.empty() && IsClear(ParseLine(texts.back()), "d0")) texts.pop_back();
        return texts;
    }
    texts.push_back(FormatInstruction("move", target.size, {"d0", std::string(target.reg)}));
    return texts;
}

// Nothing in the arguments after `after` reads d0 before setting all of it.
bool D0DeadAfter(const std::vector<ArgumentText>& arguments, std::size_t after) {
    std::vector<AsmLine> lines{ParseLine("\tnop")};
    for (std::size_t i = after + 1; i < arguments.size(); ++i)
        for (const ArgumentLine& line : arguments[i]) lines.push_back(line.line);
    return lines.size() > 1 && RegisterDeadAfter(CodeView{lines, true}, 0, "d0");
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) return {};
        lines.emplace_back(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return lines;
}

}  // namespace

ArgumentMarks::ArgumentMarks(CompileState& state, bool wanted)
    : state_(state), active_(wanted && state.Optimize && !RegistersOutliveLines(state)) {
    if (active_) start_ = MarkCode(state_);
}

void ArgumentMarks::Begin() {
    if (active_) marks_.push_back(MarkCode(state_));
}

void ArgumentMarks::End() {
    if (active_) marks_.push_back(MarkCode(state_));
}

std::vector<std::string> RegisterArgumentLines(const std::vector<std::vector<std::string>>& arguments,
                                               std::span<const RegisterArgument> registers) {
    std::vector<ArgumentText> parsed;
    // Each argument's text through the peephole rules first (its value in d0 read afterwards),
    // so that what it leaves untouched, such as a register the literal code saved, shows.
    for (const std::vector<std::string>& texts : arguments)
        parsed.push_back(WithoutNeedlessSave(Parse(texts.empty() ? texts : OptimiseLines(texts, true))));
    std::vector<std::string> out;
    std::vector<RegisterArgument> stacked;
    for (std::size_t i = 0; i < parsed.size() && i < registers.size(); ++i) {
        const RegisterArgument& target = registers[i];
        if (!AnyLaterTouches(parsed, i, target.reg)) {
            const std::vector<std::string> load = LoadInto(parsed[i], target, D0DeadAfter(parsed, i));
            out.insert(out.end(), load.begin(), load.end());
            continue;
        }
        const std::vector<std::string> code = target.size == 'w' ? WordLoad(Texts(parsed[i]), "d0") : Texts(parsed[i]);
        out.insert(out.end(), code.begin(), code.end());
        out.push_back(FormatInstruction("move", target.size, {"d0", "-(a7)"}));
        stacked.push_back(target);
    }
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        out.push_back(FormatInstruction("move", it->size, {"(a7)+", std::string(it->reg)}));
    return out;
}

void EmitRegisterCall(CompileState& state, const ArgumentMarks& marks, std::span<const RegisterArgument> registers,
                      const std::vector<std::string>& tail) {
    if (!marks.Active() || state.CompileFailed || marks.Marks().size() != 2 * registers.size()) return;
    MarkCode(state);  // every line mapped to its source position
    const std::string& buffer = state.output.CodeBuffer;
    if (buffer.size() < marks.Start().bytes) return;
    std::vector<std::vector<std::string>> arguments;
    for (std::size_t i = 0; i + 1 < marks.Marks().size(); i += 2) {
        const CodeMark& begin = marks.Marks()[i];
        const CodeMark& end = marks.Marks()[i + 1];
        if (begin.bytes < marks.Start().bytes || end.bytes < begin.bytes || end.bytes > buffer.size()) return;
        arguments.push_back(SplitLines(std::string_view(buffer).substr(begin.bytes, end.bytes - begin.bytes)));
    }
    std::vector<std::string> lines = RegisterArgumentLines(arguments, registers);
    lines.insert(lines.end(), tail.begin(), tail.end());
    DropCodeSince(state, marks.Start());
    for (const std::string& line : lines) EmitLine(state, line);
}

}  // namespace tarnwick::optimise
