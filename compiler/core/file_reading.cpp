// Reading whole files: opened without blocking, checked to be regular and small enough, then read.
#include "tarnwick/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick {
namespace {

// A file that says it is empty may be one whose size is only known by reading it (/proc, /sys):
// read until its end, never beyond the limit.
FileReadOutcome ReadToEnd(int fd, std::size_t limit, std::string& text) {
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileReadOutcome::Failed;
        if (n == 0) return FileReadOutcome::Read;
        if (text.size() + std::size_t(n) > limit) return FileReadOutcome::TooLarge;
        text.append(buffer, std::size_t(n));
    }
}

}  // namespace

FileReadOutcome ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileReadOutcome::Missing : FileReadOutcome::Failed;
    struct stat info {};
    FileReadOutcome outcome = FileReadOutcome::Read;
    if (fstat(fd, &info) != 0) outcome = FileReadOutcome::Failed;
    else if (!S_ISREG(info.st_mode)) outcome = FileReadOutcome::NotRegular;
    else if (static_cast<std::uint64_t>(info.st_size) > limit) outcome = FileReadOutcome::TooLarge;
    else if (info.st_size == 0) outcome = ReadToEnd(fd, limit, text);
    else {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) outcome = FileReadOutcome::Failed;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);  // a file that shrank while being read ends where it ended
    }
    close(fd);
    return outcome;
}

std::string FileReadProblem(FileReadOutcome outcome, std::size_t limit) {
    switch (outcome) {
        case FileReadOutcome::Read: return "";
        case FileReadOutcome::Missing: return "does not exist";
        case FileReadOutcome::NotRegular: return "is not a regular file";
        case FileReadOutcome::TooLarge: return "is larger than " + std::to_string(limit) + " bytes";
        case FileReadOutcome::Failed: break;
    }
    return "cannot be read";
}

}  // namespace tarnwick
