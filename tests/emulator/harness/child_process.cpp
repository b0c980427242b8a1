// Child processes and temporary folders for the emulator harness (POSIX).
#include "harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tarnwick::emulator {
namespace {

// Inherited variables come first, minus any whose name is in extra. Each extra pair is then
// appended as "NAME=value", so a name in extra replaces the inherited value instead of appearing
// twice. Entries without '=' are kept as they are.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos && extra.count(text.substr(0, equals)) != 0) continue;
        result.push_back(text);
    }
    for (const auto& [name, value] : extra) result.push_back(name + "=" + value);
    return result;
}

// Builds the null-terminated pointer array that posix_spawn expects. The pointers point into
// texts, so texts must stay alive and unchanged until the spawn call returns.
std::vector<char*> PointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                  const std::map<std::string, std::string>& environment, int timeoutSeconds) {
    ChildRun run;
    const std::filesystem::path logPath = folder / "child-output.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts in folder with stdin reading /dev/null and stdout truncated into
    // child-output.log. The dup2 then sends stderr to the same file, so output holds both streams
    // in the order they were written.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = MergedEnvironment(environment);
    auto argumentPointers = PointersOf(arguments);
    auto variablePointers = PointersOf(variables);
    pid_t pid = 0;
    // argv[0] is used as the program's path and is not looked up in PATH. posix_spawn returns an
    // error number directly instead of setting errno, hence strerror(failed).
    const int failed = posix_spawn(&pid, argumentPointers[0], &actions, nullptr,
                                   argumentPointers.data(), variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        run.output = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return run;
    }
    run.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // Polls every 10 ms without blocking. Past the deadline the child gets SIGKILL, and a blocking
    // waitpid reaps it so no zombie remains.
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // exitCode stays -1 after a timeout or when a signal ended the child. The log is read only
    // after the child is gone, so it is complete.
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.output = ReadFileText(logPath);
    return run;
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the trailing XXXXXX inside the buffer, which is why the edited pattern
    // becomes the path. An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (std::getenv("TARNWICK_KEEP_TEST_FILES") != nullptr) {
        std::fprintf(stderr, "kept %s\n", path_.c_str());
        return;
    }
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace tarnwick::emulator
