// Mapped source files and the guard that keeps a file cut short from ending the process.
//
// Touching a mapped page that lies past the end of a file (another program truncated it while we
// read) raises SIGBUS. While any mapping lives, a handler looks the address up among the guarded
// mappings, puts a page of zeros in place of the missing one and lets the read go on; the mapping
// is marked so the run ends in an error. A fault anywhere else goes to the handler that was there
// before, or to the default action.
#include "assembler_internal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace tarnwick::assembler::detail {

namespace {

struct GuardedRange {
    std::atomic<std::uintptr_t> begin{0};  // 0: the slot is free
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> shrank{false};
};

// Slots are claimed under the mutex and read by the handler without it (atomics are safe there).
constexpr int kGuardSlots = 64;
GuardedRange guarded[kGuardSlots];
const std::uintptr_t pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
std::mutex guardMutex;
int guardUsers = 0;
struct sigaction previousBusAction {};

void PassOn(int signal, siginfo_t* info, void* context) {
    if ((previousBusAction.sa_flags & SA_SIGINFO) != 0 && previousBusAction.sa_sigaction != nullptr) {
        previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
        return;
    }
    // The default action: restored here, it happens when the faulting access is tried again.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGBUS, &defaults, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code == BUS_ADRERR) {
        for (GuardedRange& range : guarded) {
            const std::uintptr_t begin = range.begin.load();
            if (begin == 0 || address < begin || address >= range.end.load()) continue;
            void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
            if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
            range.shrank.store(true);
            return;
        }
    }
    PassOn(signal, info, context);
}

// A free slot for [begin, end), the handler installed with the first one; -1 when all are taken.
int Guard(std::uintptr_t begin, std::uintptr_t end) {
    std::lock_guard<std::mutex> lock(guardMutex);
    for (int slot = 0; slot < kGuardSlots; ++slot) {
        if (guarded[slot].begin.load() != 0) continue;
        if (guardUsers == 0) {
            struct sigaction action {};
            action.sa_sigaction = OnBusError;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            if (sigaction(SIGBUS, &action, &previousBusAction) != 0) return -1;
        }
        ++guardUsers;
        guarded[slot].shrank.store(false);
        guarded[slot].end.store(end);
        guarded[slot].begin.store(begin);
        return slot;
    }
    return -1;
}

void Unguard(int slot) {
    std::lock_guard<std::mutex> lock(guardMutex);
    guarded[slot].begin.store(0);
    guarded[slot].end.store(0);
    if (--guardUsers == 0) sigaction(SIGBUS, &previousBusAction, nullptr);
}

std::int64_t ModifiedNs(const struct stat& info) {
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

}  // namespace

std::unique_ptr<MappedText> MappedText::Map(int fd, std::size_t size, std::string path) {
    void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    struct stat info {};
    const int kept = fstat(fd, &info) == 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    const int slot = kept < 0 ? -1 : Guard(begin, begin + size);
    if (slot < 0) {
        if (kept >= 0) close(kept);
        munmap(at, size);
        return nullptr;
    }
    return std::unique_ptr<MappedText>(
        new MappedText(static_cast<const char*>(at), size, std::move(path), slot, kept, ModifiedNs(info)));
}

MappedText::~MappedText() {
    munmap(const_cast<char*>(at_), size_);
    Unguard(slot_);
    close(fd_);
}

bool MappedText::Changed() const {
    struct stat info {};
    if (fstat(fd_, &info) != 0) return true;
    return static_cast<std::uint64_t>(info.st_size) != size_ || ModifiedNs(info) != modifiedNs_;
}

void MappedText::LetGo(std::string_view part) const {
    const auto first = (reinterpret_cast<std::uintptr_t>(part.data()) + pageSize - 1) / pageSize * pageSize;
    const auto end = reinterpret_cast<std::uintptr_t>(part.data() + part.size()) / pageSize * pageSize;
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

bool MappedText::Shrank() const { return guarded[slot_].shrank.load(); }

}  // namespace tarnwick::assembler::detail
