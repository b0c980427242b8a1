// Checking and placing a command's output files (see output_placement.h).
#include "output_placement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "tarnwick/file_reading.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

// How many leading bytes tell one of our generated files: "\tinclude", "__DATAST", "; Tarnwi"...
constexpr std::size_t kSignatureBytes = 8;

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string Head(const fs::path& file) {
    std::string text;
    char buffer[kSignatureBytes];
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return text;
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (n > 0) text.assign(buffer, std::size_t(n));
    close(fd);
    return text;
}

// An existing file that begins the way the new one does was written by an earlier run of ours.
bool WrittenByUs(const fs::path& existing, const fs::path& replacement) {
    std::error_code error;
    if (!fs::is_regular_file(existing, error)) return false;
    if (fs::file_size(existing, error) == 0) return true;
    const std::string head = Head(existing);
    return !head.empty() && head == Head(replacement);
}

std::string PlaceOne(const Placement& placement) {
    const fs::path folder = placement.to.has_parent_path() ? placement.to.parent_path() : fs::path(".");
    std::string part = (folder / ".tarnwick-XXXXXX").string();
    const int out = mkstemp(part.data());
    if (out < 0) return "cannot write in " + folder.string();
    std::string text;
    bool ok = ReadRegularFile(placement.from, SIZE_MAX, text) == FileReadOutcome::Read;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(out, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    ok = close(out) == 0 && ok;
    // mkstemp makes the file private; the user's umask decides, as for any file they create.
    const mode_t mask = umask(0);
    umask(mask);
    ok = ok && chmod(part.c_str(), 0666 & ~mask) == 0;
    ok = ok && std::rename(part.c_str(), placement.to.c_str()) == 0;
    if (!ok) {
        unlink(part.c_str());
        return "cannot write " + placement.to.string();
    }
    return "";
}

}  // namespace

std::string CheckPlacements(const std::vector<Placement>& placements, const std::vector<fs::path>& inputs) {
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        for (const fs::path& input : inputs)
            if (SameFile(placement.to, input))
                return placement.to.string() + " is the source file " + input.string() + "; nothing was written";
        for (std::size_t j = 0; j < i; ++j)
            if (placements[j].to == placement.to || SameFile(placements[j].to, placement.to))
                return placement.to.string() + " would be written twice; nothing was written";
        std::error_code error;
        if (placement.declaredOutput || !fs::exists(fs::symlink_status(placement.to, error))) continue;
        if (!WrittenByUs(placement.to, placement.from))
            return placement.to.string() + " already exists and was not written by tarnwick; nothing was written";
    }
    return "";
}

std::string PlaceFiles(const std::vector<Placement>& placements) {
    for (const Placement& placement : placements)
        if (std::string problem = PlaceOne(placement); !problem.empty()) return problem;
    return "";
}

}  // namespace tarnwick::cli
