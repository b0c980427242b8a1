// Checking and placing a command's output files (see output_placement.h).
#include "output_placement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "tarnwick/file_reading.h"
#include "tarnwick/output_file.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

// Returns up to `length` bytes from the start of the file: fewer for a short file, "" if it cannot
// be opened. O_NONBLOCK keeps open from waiting on a FIFO. The read loop retries on EINTR and
// stops at end of file or on any other error.
std::string Head(const std::string& file, std::size_t length) {
    std::string text(length, '\0');
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = read(fd, text.data() + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    close(fd);
    text.resize(done);
    return text;
}

// An existing regular file that starts with our mark line was written by an earlier run of ours.
bool WrittenByUs(const output::Target& target) {
    // Only a target that Resolve marks as Replace and that stat shows as a regular file is read.
    // Its first kMarkStart.size() bytes must equal the mark exactly.
    struct stat info {};
    if (target.way != output::Way::Replace || stat(target.path.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && Head(target.path, kMarkStart.size()) == kMarkStart;
}

// symlink_status counts a dangling symlink as existing. If the status cannot be read, the path
// counts as not existing.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The checks run in a fixed order: the target is not a run input, Resolve does not refuse it, no
// earlier placement writes the same place, and then the existing-file rule. The duplicate test
// compares paths, the file on disk, and resolved paths, and looks only at earlier placements, so
// each clash is reported once, at the later entry.
std::string CheckOne(const std::vector<Placement>& placements, std::size_t i, const std::vector<RunInput>& inputs) {
    const Placement& placement = placements[i];
    const std::string to = placement.to.string();
    for (const RunInput& input : inputs)
        if (output::SameFile(to, input.path.string()))
            return to + " is " + input.what + " " + input.path.string() + "; nothing was written";
    const output::Target target = output::Resolve(to);
    if (target.way == output::Way::Refuse) return to + " " + target.refusal + "; nothing was written";
    for (std::size_t j = 0; j < i; ++j)
        if (placements[j].to == placement.to || output::SameFile(placements[j].to.string(), to) ||
            output::Resolve(placements[j].to.string()).path == target.path)
            return to + " would be written twice; nothing was written";
    // A declared output may replace any existing file. Any other file may be written only if it is
    // new or starts with the mark.
    if (placement.declaredOutput || !Exists(placement.to)) return "";
    if (!WrittenByUs(target)) return to + " already exists and was not written by tarnwick; nothing was written";
    return "";
}

// The mark is put only in front of outputs that are not declared, so WrittenByUs can recognise
// them on a later run. The whole source file is read with no size limit.
std::string PlaceOne(const Placement& placement, const std::string& mark) {
    std::string text = placement.declaredOutput ? std::string() : mark;
    std::string body;
    if (ReadRegularFile(placement.from, SIZE_MAX, body) != FileReadOutcome::Read)
        return "cannot read " + placement.from.string();
    text += body;
    const std::string to = placement.to.string();
    if (std::string problem = output::Write(output::Resolve(to), text, "tarnwick"); !problem.empty())
        return "cannot write " + to + ": " + problem;
    return "";
}

}  // namespace

// Control bytes and 0x7f become '?', so a source name holding a line break cannot split the mark
// line: "a\tb.bas" gives kMarkStart + "a?b.bas\r\n".
std::string MarkLine(const std::string& source) {
    std::string line(kMarkStart);
    for (char c : source) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return line + "\r\n";
}

// Returns the first problem found. Callers run it before PlaceFiles, so a refusal leaves every
// target untouched.
std::string CheckPlacements(const std::vector<Placement>& placements, const std::vector<RunInput>& inputs) {
    for (std::size_t i = 0; i < placements.size(); ++i)
        if (std::string problem = CheckOne(placements, i, inputs); !problem.empty()) return problem;
    return "";
}

// Stops at the first file that fails; files placed before it stay written.
std::string PlaceFiles(const std::vector<Placement>& placements, const std::string& mark) {
    for (const Placement& placement : placements)
        if (std::string problem = PlaceOne(placement, mark); !problem.empty()) return problem;
    return "";
}

}  // namespace tarnwick::cli
