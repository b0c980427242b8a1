// The generated text files and the appenders that every generator uses.
#include <cmath>

#include "pipeline/symbols.h"

namespace tarnwick {
namespace {
// Every generated file and the code buffer end their lines with CR LF.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kBlockSize = 1 << 16;
}

bool OutputFile::Open(const std::filesystem::path& path) {
    path_ = path;
    stream_.open(path, std::ios::binary | std::ios::trunc);
    return stream_.is_open();
}

// The stream and the capture are independent: without an open file only the capture gets the text.
// The capture receives each line at once, while the file receives it only at a full block or at
// Close.
void OutputFile::WriteLine(std::string_view text) {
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

void OutputFile::Flush() {
    stream_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

// Lines still pending below the block size reach the file only here.
void OutputFile::Close() {
    if (!stream_.is_open()) return;
    Flush();
    stream_.close();
}

// Code lines collect in memory in CodeBuffer, not in a file.
void EmitLine(CompileState& state, std::string_view text) {
    state.CodeBuffer.append(text);
    state.CodeBuffer.append(kLineEnd);
}

void WriteDataLine(CompileState& state, std::string_view text) { state.DataFile.WriteLine(text); }

void WriteStringLine(CompileState& state, std::string_view text) { state.StringFile.WriteLine(text); }

// NaN or a value outside int32 fails the range test and gives 0. Any other value truncates toward
// zero: 80.9 gives 80 and -1.5 gives -1.
std::int32_t StringSizeBytes(const CompileState& state) {
    const double value = NumericValue(state.StringSize);
    if (!(value >= INT32_MIN && value <= INT32_MAX)) return 0;
    return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace tarnwick
