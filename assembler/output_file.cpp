// Writing output files by what stands at their path (see tarnwick/output_file.h).
#include "tarnwick/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarnwick::output {
namespace {

// More links in a chain than the kernel follows is a loop.
constexpr int kMaxLinks = 40;

// Keeps the trailing slash so the result can be prefixed directly to a name: "out/game.bin" gives
// "out/", and a bare name gives "", which is the current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

Target Refused(std::string path, std::string why) { return {std::move(path), Way::Refuse, std::move(why)}; }

// Called only for types that Resolve does not write to.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISBLK(mode)) return "is a block device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file, character device or FIFO";
}

// A new name is written into its folder, which must be one.
Target NewName(const std::string& path) {
    // An empty folder is the current one and is not checked; "missing/x.bin" is refused when
    // "missing/" is not a folder.
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (!folder.empty() && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
        return Refused(path, "is in a folder that does not exist");
    return {path, Way::Replace, ""};
}

std::string ErrorText(int error) { return std::strerror(error); }

// Partial writes are continued and EINTR retried; a write of zero bytes is reported as ENOSPC so
// the loop cannot spin.
std::string WriteAll(int fd, std::string_view data) {
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrorText(errno);
        if (n == 0) return ErrorText(ENOSPC);
        done += std::size_t(n);
    }
    return "";
}

std::string WriteInPlace(const Target& target, std::string_view data) {
    // Without O_CREAT or O_TRUNC only an existing device or FIFO is opened; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ErrorText(errno);
    struct stat info {};
    // Checked again on the open file: the name may have been replaced since it was resolved.
    if (fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        close(fd);
        return "it is no longer a device or FIFO";
    }
    std::string problem = WriteAll(fd, data);
    if (close(fd) != 0 && problem.empty()) problem = ErrorText(errno);
    return problem;
}

// The signals that end a program are held while a temporary file exists, so it is always either
// renamed or removed before the program ends.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
        // Blocks only for the calling thread; signals that arrive meanwhile stay pending and are
        // delivered when the destructor restores the previous mask.
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

std::string WriteReplacing(const Target& target, std::string_view data, std::string_view prefix) {
    EndingSignalsHeld held;
    // The temporary file sits in the target's folder so the rename stays on one file system and
    // swaps the name in one step, e.g. "out/.snasm68k-XXXXXX".
    std::string part = FolderOf(target.path) + "." + std::string(prefix) + "-XXXXXX";
    const int fd = mkstemp(part.data());
    if (fd < 0) return ErrorText(errno);
    std::string problem = WriteAll(fd, data);
    if (close(fd) != 0 && problem.empty()) problem = ErrorText(errno);
    // mkstemp makes the file private; the user's umask decides, as for any file they create.
    const mode_t mask = umask(0);
    umask(mask);
    if (problem.empty() && chmod(part.c_str(), 0666 & ~mask) != 0) problem = ErrorText(errno);
    if (problem.empty() && std::rename(part.c_str(), target.path.c_str()) != 0) problem = ErrorText(errno);
    // On any failure the temporary file is removed and the target is left as it was.
    if (!problem.empty()) unlink(part.c_str());
    return problem;
}

}  // namespace

// Follows symbolic links itself with lstat and readlink, reading a relative link against the
// folder of the link. The returned path is the final target, so a replacing write replaces the
// file the link points to rather than the link. A chain longer than kMaxLinks is refused as a
// loop.
Target Resolve(const std::string& path) {
    std::string at = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (lstat(at.c_str(), &info) != 0) {
            if (errno == ENOENT) return NewName(at);
            return Refused(at, "cannot be examined: " + ErrorText(errno));
        }
        if (S_ISREG(info.st_mode)) return {at, Way::Replace, ""};
        if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return {at, Way::InPlace, ""};
        if (!S_ISLNK(info.st_mode)) return Refused(at, KindOf(info.st_mode));
        char link[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), link, sizeof link - 1);
        if (n <= 0) return Refused(at, "cannot be examined: " + ErrorText(n < 0 ? errno : ENOENT));
        const std::string pointed(link, std::size_t(n));
        at = pointed[0] == '/' ? pointed : FolderOf(at) + pointed;
    }
    return Refused(path, "is a loop of symbolic links");
}

std::string Write(const Target& target, std::string_view data, std::string_view prefix) {
    switch (target.way) {
        case Way::Replace: return WriteReplacing(target, data, prefix);
        case Way::InPlace: return WriteInPlace(target, data);
        case Way::Refuse: break;
    }
    // A refused target returns its refusal text, which callers report as the write problem.
    return target.refusal;
}

// Compares device and inode, so two paths through a hard or symbolic link match; a path that
// cannot be stat'ed, such as an output not yet created, never matches.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace tarnwick::output
