// The command's temporary work folder and its removal on exit and on SIGINT, SIGTERM, SIGHUP and
// SIGQUIT. The signal handler uses only async-signal-safe calls: it lists the folder with
// getdents64 on a descriptor opened beforehand, unlinks every entry, removes the folder and then
// lets the signal end the program as it would have.
#include "work_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 4> kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handler needs, prepared before any signal can arrive.
char g_folderPath[4096];
volatile sig_atomic_t g_folderFd = -1;

void RemoveFolderContents(int folderFd) {
    struct Entry {
        std::uint64_t inode;
        std::int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    alignas(8) char buffer[4096];
    // Entries are removed while listing, so list from the start until nothing is left.
    for (int round = 0; round < 64; ++round) {
        lseek(folderFd, 0, SEEK_SET);
        bool removedAny = false;
        long n;
        while ((n = syscall(SYS_getdents64, folderFd, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
                at += entry->length;
                const char* name = entry->name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
                if (unlinkat(folderFd, name, 0) == 0) removedAny = true;
            }
        }
        if (!removedAny) return;
    }
}

void OnEndingSignal(int signalNumber) {
    const int fd = g_folderFd;
    if (fd >= 0) {
        RemoveFolderContents(fd);
        rmdir(g_folderPath);
    }
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
    for (int s : kEndingSignals) {
        struct sigaction previous {};
        sigaction(s, nullptr, &previous);
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (previous.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
    }
}

}  // namespace

fs::path TemporaryBase() {
    const char* variable = std::getenv("TMPDIR");
    if (variable != nullptr && variable[0] == '/') {
        std::error_code error;
        if (fs::is_directory(variable, error) && access(variable, W_OK | X_OK) == 0) return variable;
    }
    return "/tmp";
}

WorkFolder::WorkFolder() {
    std::string pattern = (TemporaryBase() / "tarnwick-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    if (pattern.size() >= sizeof g_folderPath) return;
    std::memcpy(g_folderPath, pattern.c_str(), pattern.size() + 1);
    g_folderFd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    InstallHandlers();
}

WorkFolder::~WorkFolder() {
    if (path_.empty()) return;
    const int fd = g_folderFd;
    g_folderFd = -1;
    if (fd >= 0) close(fd);
    std::error_code error;
    fs::remove_all(path_, error);
}

}  // namespace tarnwick::cli
