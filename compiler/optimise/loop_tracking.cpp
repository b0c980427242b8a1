// Following the innermost FOR loop through the main pass, and what the program's interrupt
// routines use.
#include "optimise/loop_tracking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/symbols.h"
#include "optimise/loop_registers.h"
#include "optimise/statement_text.h"

namespace tarnwick {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Words that keep a loop's variables in memory: control leaves the loop's text and comes back
// (GOSUB, CALL, RETURN), assembly of the user's may read any variable or register, memory is
// read or written through an address that may be a variable's, or the program's text is not
// all in view.
constexpr std::array<std::string_view, 16> kRefusingWords{
    "CALL",     "GOSUB", "RETURN",  "INCASM",  "ASM",     "POKE",   "POKEINT", "POKELONG",
    "PEEK",     "PEEKINT", "PEEKLONG", "VARPTR", "REGMOVE", "INCLUDE", "LIBRARY", "ON"};

// Statements of an interrupt routine that reach memory through an address.
constexpr std::array<std::string_view, 10> kThroughAddressWords{
    "POKE", "POKEINT", "POKELONG", "PEEK", "PEEKINT", "PEEKLONG", "MEMCOPY", "CALL", "VARPTR", "FASTTILECOPY"};

// A loop body longer than this many lines of text is written out as usual.
constexpr std::size_t kLongestHeldText = 4000;

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<std::string> UpperWords(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    for (char c : line) {
        if (IsWordCharacter(c)) {
            current += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

bool HasWord(const std::vector<std::string>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The label a line at column 1 places, upper case ("" when the line starts with a blank).
std::string LineLabelOf(const std::string& line) {
    if (line.empty() || !IsWordCharacter(line[0])) return "";
    std::size_t end = 0;
    while (end < line.size() && IsWordCharacter(line[end])) ++end;
    return ToUpper(line.substr(0, end));
}

struct LoopFollow {
    const CompileState* state = nullptr;
    bool allowed = false;  // the program lets variables live in registers at all
    std::set<std::string> interruptWords;
    std::int32_t seenForCount = 0;
    bool active = false;
    std::int32_t depth = 0;
    std::size_t bytes = 0;  // where the loop's top label begins in CodeBuffer
    std::size_t lines = 0;
    optimise::LoopFacts facts;
};
thread_local LoopFollow follow;

// The words of the code reachable from the labels, until a line that is RETURN alone; false
// when a label is not among the lines.
bool CollectReachableWords(const std::vector<std::string>& source, std::vector<std::string> pending,
                           std::set<std::string>& words) {
    std::map<std::string, std::size_t> labelLines;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::string label = LineLabelOf(source[i]);
        if (!label.empty() && !labelLines.contains(label)) labelLines[label] = i;
    }
    std::set<std::string> done;
    while (!pending.empty()) {
        const std::string label = pending.back();
        pending.pop_back();
        if (!done.insert(label).second) continue;
        const auto found = labelLines.find(label);
        if (found == labelLines.end()) return false;
        for (std::size_t i = found->second; i < source.size(); ++i) {
            const std::vector<std::string> lineWords = UpperWords(source[i]);
            words.insert(lineWords.begin(), lineWords.end());
            for (std::size_t w = 0; w + 1 < lineWords.size(); ++w)
                if (lineWords[w] == "GOTO" || lineWords[w] == "GOSUB") pending.push_back(lineWords[w + 1]);
            if (lineWords.size() == 1 && lineWords[0] == "RETURN") break;
        }
    }
    return true;
}

// The line's statements allow the loop around them to keep variables in registers.
bool LineAllowsRegisters(const CompileState& state) {
    if (!state.line.LineLabel.empty()) return false;
    std::vector<std::string> words;
    for (std::int32_t i = 0; i <= state.line.LastToken && i < kTokenSlots; ++i) {
        const std::vector<std::string> tokenWords = UpperWords(state.line.Tokens[i].text);
        words.insert(words.end(), tokenWords.begin(), tokenWords.end());
    }
    return std::none_of(kRefusingWords.begin(), kRefusingWords.end(),
                        [&](std::string_view word) { return HasWord(words, word); });
}

bool TrackedLoopClosed(const CompileState& state) {
    return state.blocks.ForDepth < follow.depth || state.blocks.ForStack[follow.depth].number != follow.facts.number;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) return {};
        lines.emplace_back(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return lines;
}

void RewriteLoop(CompileState& state) {
    MapCodeBuffer(state, CurrentPosition(state));
    OutputBuffers& output = state.output;
    if (output.CodeBuffer.size() < follow.bytes || output.CodeBufferSources.size() < follow.lines) return;
    std::vector<std::string> lines = SplitLines(std::string_view(output.CodeBuffer).substr(follow.bytes));
    if (lines.size() != output.CodeBufferSources.size() - follow.lines) return;
    std::vector<SourcePosition> from(output.CodeBufferSources.begin() + static_cast<std::ptrdiff_t>(follow.lines),
                                     output.CodeBufferSources.end());
    if (!optimise::KeepLoopVariablesInRegisters(lines, from, follow.facts)) return;
    output.CodeBuffer.resize(follow.bytes);
    for (const std::string& text : lines) {
        output.CodeBuffer += text;
        output.CodeBuffer += kLineEnd;
    }
    output.CodeBufferSources.resize(follow.lines);
    output.CodeBufferSources.insert(output.CodeBufferSources.end(), from.begin(), from.end());
    output.CodeBufferMapped = output.CodeBuffer.size();
}

// Starts following the loop just opened: its top label's place in CodeBuffer.
void StartLoop(CompileState& state) {
    MapCodeBuffer(state, CurrentPosition(state));
    const ForEntry& top = state.blocks.ForStack[state.blocks.ForDepth];
    const std::string label = "__FOR_JUMP_" + std::to_string(top.number);
    const std::string& buffer = state.output.CodeBuffer;
    const std::string needle = std::string(kLineEnd) + label + std::string(kLineEnd);
    std::size_t at = buffer.rfind(needle);
    if (at != std::string::npos) at += kLineEnd.size();
    else if (buffer.starts_with(label + std::string(kLineEnd))) at = 0;
    else return;
    follow.active = true;
    follow.depth = state.blocks.ForDepth;
    follow.bytes = at;
    follow.lines = static_cast<std::size_t>(std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    follow.facts.number = top.number;
    follow.facts.firstIf = state.blocks.IfCount;
    follow.facts.firstWhile = state.blocks.WhileCount;
    follow.facts.firstCondition = state.ConditionCount;
    follow.facts.interruptWords = follow.interruptWords;
}

}  // namespace

void NoteInterruptRoutines(const CompileState& state) {
    follow = LoopFollow{};
    follow.state = &state;
    follow.allowed = true;
    std::vector<std::string> handlers;
    std::set<std::string> addressTaken;
    for (const std::string& line : state.source.SourceLines) {
        const std::vector<std::string> words = UpperWords(line);
        if (HasWord(words, "INCLUDE")) follow.allowed = false;
        for (std::size_t w = 0; w + 1 < words.size(); ++w) {
            if (words[w] == "VARPTR") addressTaken.insert(words[w + 1]);
            if (words[w].ends_with("GOSUB") && HasWord(words, "ON")) handlers.push_back(words[w + 1]);
        }
    }
    if (follow.allowed && !CollectReachableWords(state.source.SourceLines, handlers, follow.interruptWords))
        follow.allowed = false;
    // An interrupt routine that writes or reads through an address may reach any variable.
    if (std::any_of(kThroughAddressWords.begin(), kThroughAddressWords.end(),
                    [](std::string_view word) { return follow.interruptWords.contains(std::string(word)); }))
        follow.allowed = false;
    follow.interruptWords.insert(addressTaken.begin(), addressTaken.end());
}

void FollowLoopText(CompileState& state) {
    if (follow.state != &state) return;
    if (!follow.allowed || !state.Optimize || state.CompileFailed || RegistersOutliveLines(state)) {
        follow.active = false;
        return;
    }
    const bool allows = LineAllowsRegisters(state);
    if (!allows) follow.active = false;
    if (follow.active && TrackedLoopClosed(state)) {
        RewriteLoop(state);
        follow.active = false;
    }
    if (state.blocks.ForCount > follow.seenForCount) {
        follow.seenForCount = state.blocks.ForCount;
        follow.active = false;
        const std::int32_t depth = state.blocks.ForDepth;
        if (allows && depth > 0 && state.blocks.ForStack[depth].number == state.blocks.ForCount - 1) StartLoop(state);
    }
    if (follow.active && state.output.CodeBufferSources.size() > follow.lines + kLongestHeldText) follow.active = false;
}

bool LoopTextHeld(const CompileState& state) { return follow.state == &state && follow.active; }

}  // namespace tarnwick
