// Reading whole files: opened without blocking, checked to be regular and small enough, then read.
#include "tarnwick/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick {

FileReadOutcome ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileReadOutcome::Missing : FileReadOutcome::Failed;
    struct stat info {};
    FileReadOutcome outcome = FileReadOutcome::Read;
    if (fstat(fd, &info) != 0) outcome = FileReadOutcome::Failed;
    else if (!S_ISREG(info.st_mode)) outcome = FileReadOutcome::NotRegular;
    else if (static_cast<std::uint64_t>(info.st_size) > limit) outcome = FileReadOutcome::TooLarge;
    if (outcome == FileReadOutcome::Read) {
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
