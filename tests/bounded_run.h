// Running one of our programs on hostile input as a child with a ceiling on memory and CPU time,
// and fingerprinting a folder to show that a run left every file as it was.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_UNDER_ASAN 1
#endif
#endif

namespace bounded {

struct Outcome {
    int exitCode = -1;      // -1 when the child did not exit normally (killed by a limit or a signal)
    std::string output;     // stdout and stderr together
};

// Far above what any of the hostile inputs needs when handled well; a run that hangs or balloons
// is killed by the kernel and shows up as exitCode -1.
constexpr rlim_t kMemoryBytes = rlim_t(2) << 30;
constexpr rlim_t kCpuSeconds = 60;

inline Outcome Run(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                   const std::vector<std::string>& environment = {}) {
    const std::filesystem::path outputFile = folder / ".bounded-output";
    std::vector<char*> pointers;
    std::vector<std::string> arguments = argv;
    for (auto& a : arguments) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    std::vector<std::string> settings = environment;
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit cpu{kCpuSeconds, kCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
#ifndef TARNWICK_UNDER_ASAN
        // AddressSanitizer reserves terabytes of shadow address space, so a sanitized build
        // keeps only the CPU limit (its allocator reports memory exhaustion on its own).
        const rlimit memory{kMemoryBytes, kMemoryBytes};
        setrlimit(RLIMIT_AS, &memory);
#endif
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        for (auto& entry : settings) putenv(entry.data());
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    std::ifstream in(outputFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    outcome.output = text.str();
    std::error_code error;
    std::filesystem::remove(outputFile, error);
    return outcome;
}

// Every regular file under the folder (links not followed) with a hash of its bytes.
inline std::map<std::string, std::size_t> Fingerprint(const std::filesystem::path& folder) {
    std::map<std::string, std::size_t> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        if (it->path().filename() == ".bounded-output") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[std::filesystem::relative(it->path(), folder).string()] = std::hash<std::string>{}(text.str());
    }
    return files;
}

}  // namespace bounded
