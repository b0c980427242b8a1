// The generated text files and the appenders that every generator uses.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/symbols.h"

namespace tarnwick {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kBlockSize = 1 << 16;
}

bool OutputFile::Open(const std::filesystem::path& path, bool holdInMemory) {
    path_ = path;
    problem_.clear();
    bytes_ = 0;
    stream_.open(path, std::ios::binary | std::ios::trunc);
    const bool opened = stream_.is_open();
    if (!opened) NoteFailure();
    holding_ = holdInMemory;
    if (holding_) stream_.close();
    return opened;
}

namespace {
std::size_t LinesIn(std::string_view text) {
    std::size_t count = 1;
    for (char c : text) count += c == '\n';
    return count;
}
}  // namespace

void OutputFile::Append(std::string_view text) {
    bytes_ += text.size() + kLineEnd.size();
    if (holding_) {
        held_.append(text);
        held_.append(kLineEnd);
    }
    if (stream_.is_open()) {
        pending_.append(text);
        pending_.append(kLineEnd);
        if (pending_.size() >= kBlockSize) Flush();
    }
    if (capture != nullptr) {
        capture->append(text);
        capture->append(kLineEnd);
    }
}

void OutputFile::WriteLine(std::string_view text, SourcePosition from) {
    Append(text);
    lineSources_.insert(lineSources_.end(), LinesIn(text), from);
}

void OutputFile::WriteLines(std::string_view text, const std::vector<SourcePosition>& from) {
    Append(text);
    const std::size_t lines = LinesIn(text);
    const std::size_t known = std::min(lines, from.size());
    lineSources_.insert(lineSources_.end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(known));
    lineSources_.insert(lineSources_.end(), lines - known, SourcePosition{});
}

// The first failure is kept (errno tells why); later writes to a failed stream do nothing.
void OutputFile::NoteFailure() {
    if (problem_.empty()) problem_ = "Cannot write " + path_.string() + ": " + std::strerror(errno);
}

void OutputFile::Flush() {
    if (!stream_.write(pending_.data(), static_cast<std::streamsize>(pending_.size())) || !stream_.flush()) NoteFailure();
    pending_.clear();
}

void OutputFile::Close() {
    if (!stream_.is_open()) return;
    Flush();
    stream_.close();
    if (!stream_) NoteFailure();
}

SourcePosition CurrentPosition(const CompileState& state) {
    if (state.source.DeferredFrom.file >= 0) return state.source.DeferredFrom;
    return {state.source.InInclude ? state.source.IncludeFileIndex : 0, state.source.LineNumber};
}

void MapCodeBuffer(CompileState& state, SourcePosition position) {
    const std::string& buffer = state.output.CodeBuffer;
    if (state.output.CodeBufferMapped > buffer.size()) state.output.CodeBufferMapped = 0;  // cleared by a flush
    for (std::size_t at = buffer.find('\n', state.output.CodeBufferMapped); at != std::string::npos;
         at = buffer.find('\n', at + 1))
        state.output.CodeBufferSources.push_back(position);
    state.output.CodeBufferMapped = buffer.size();
}

// Every line is attributed to the statement being compiled when it is written, so generators
// that read further source lines (block statements) map each line to its own source line.
void EmitLine(CompileState& state, std::string_view text) {
    const SourcePosition here = CurrentPosition(state);
    MapCodeBuffer(state, here);  // text a generator appended directly
    state.output.CodeBuffer.append(text);
    state.output.CodeBuffer.append(kLineEnd);
    MapCodeBuffer(state, here);
}

void WriteDataLabel(CompileState& state, std::string label) {
    state.output.PendingDataLabels.emplace_back(std::move(label), CurrentPosition(state));
}

namespace {
constexpr std::string_view kDataLabelPrefix = "__DATA_P";
constexpr std::string_view kEvenSymbolPrefix = "__EVEN_P";

// The label of a "__DATA_P" name ":" line, or "" for another line.
std::string_view LabelOfDataLine(std::string_view line) {
    if (!StartsWith(line, kDataLabelPrefix) || !EndsWith(line, ":")) return {};
    return line.substr(kDataLabelPrefix.size(), line.size() - kDataLabelPrefix.size() - 1);
}

// A label after data that may end on an odd address: aligned only when a word or long reader
// uses it, so byte data read straight through keeps its bytes where no such reader needs them.
void WriteMaybeOddDataLabel(CompileState& state, std::string_view label, SourcePosition position) {
    OutputFile& data = state.output.DataFile;
    data.WriteLine("\tifd\t" + std::string(kEvenSymbolPrefix) + std::string(label), position);
    data.WriteLine("\tEVEN", position);
    data.WriteLine("\tendc", position);
    if (!state.output.MaybeOddDataLabels.Contains(label)) state.output.MaybeOddDataLabels.Add(std::string(label));
}
}  // namespace

// After a conditional EVEN the end is known again only at the next real alignment.
void FlushDataLabels(CompileState& state) {
    const bool maybeOdd = state.output.DataEnd != DataParity::Even;
    for (const auto& [line, position] : state.output.PendingDataLabels) {
        const std::string_view label = LabelOfDataLine(line);
        if (maybeOdd && !label.empty()) {
            WriteMaybeOddDataLabel(state, label, position);
            state.output.DataEnd = DataParity::Unknown;
        }
        state.output.DataFile.WriteLine(line, position);
    }
    state.output.PendingDataLabels.clear();
}

// Word and long data align first: waiting labels go after the alignment, so that RESTORE to
// them never lands on the odd byte before it.
void WriteDataLine(CompileState& state, std::string_view text) {
    const bool alignment = text == "\tEVEN";
    if (alignment) {
        state.output.DataFile.WriteLine(text, CurrentPosition(state));
        state.output.DataEnd = DataParity::Even;
    }
    FlushDataLabels(state);
    if (!alignment) state.output.DataFile.WriteLine(text, CurrentPosition(state));
}

void CountDataBytes(CompileState& state, std::optional<std::size_t> bytes) {
    DataParity& end = state.output.DataEnd;
    if (!bytes || end == DataParity::Unknown) {
        end = DataParity::Unknown;
        return;
    }
    const bool odd = (*bytes % 2 != 0) != (end == DataParity::Odd);
    end = odd ? DataParity::Odd : DataParity::Even;
}

void MarkWordDataLabel(CompileState& state, const std::string& label) {
    if (!state.output.WordDataLabels.Contains(label)) state.output.WordDataLabels.Add(label);
}

std::vector<std::string> WordDataEquates(const CompileState& state) {
    const OutputBuffers& output = state.output;
    std::vector<std::string> equates;
    for (std::size_t i = 1; i < output.MaybeOddDataLabels.size(); ++i) {
        const std::string& label = output.MaybeOddDataLabels[i];
        const bool restoredForWords = output.ReadsWordData && output.RestoredLabels.Contains(label);
        if (output.WordDataLabels.Contains(label) || restoredForWords)
            equates.push_back(std::string(kEvenSymbolPrefix) + label + "\tEQU\t1");
    }
    return equates;
}

void WriteStringLine(CompileState& state, std::string_view text) {
    state.output.StringFile.WriteLine(text, CurrentPosition(state));
}

std::int32_t StringSizeBytes(const CompileState& state) {
    const double value = NumericValue(state.Options.StringSize);
    if (!(value >= INT32_MIN && value <= INT32_MAX)) return 0;
    return static_cast<std::int32_t>(std::trunc(value));
}

// Generated text reaches basic.s in blocks of this many compiled lines.
constexpr int kWriteEveryLines = 20;

void FlushCodeBuffer(CompileState& state, SourcePosition rest) {
    MapCodeBuffer(state, rest);
    state.output.CodeFile.WriteLines(state.output.CodeBuffer, state.output.CodeBufferSources);
    state.output.CodeBuffer.clear();
    state.output.CodeBufferSources.clear();
    state.output.CodeBufferMapped = 0;
}

void ShowProgress(CompileState& state) {
    state.Host->SetStatus((state.CheckOnly ? "Checking Line" : "Compiling Line") + NumberText(state.source.LineNumber));
}

void CountCompiledLine(CompileState& state) {
    if (++state.source.ProgressCount == kWriteEveryLines) {
        FlushCodeBuffer(state, CurrentPosition(state));
        ShowProgress(state);
        state.source.ProgressCount = 0;
    }
}

}  // namespace tarnwick
