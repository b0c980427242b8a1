// Starting outside programs from an argument vector: captured (the assembler) or detached
// (emulator, tile editor). No shell takes part, so no character of an argument is special.
#include "tarnwick/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace tarnwick {
namespace {

constexpr int kPollMilliseconds = 100;

// Everything the child needs, prepared before fork: after fork only async-signal-safe calls run.
struct ChildPlan {
    std::string program;                 // resolved path of the executable
    std::vector<std::string> arguments;
    std::vector<char*> argv;             // points into arguments
    std::string folder;                  // "" keeps the current directory
    int outputFd = -1;                   // stdout and stderr; -1 inherits them
    bool newSession = false;

    void Seal() {
        argv.clear();
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
    }
};

bool IsExecutableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// A name with a "/" is a path (made absolute, since the child changes folder before exec);
// a bare name is looked up on PATH. "" when nothing executable is found.
std::string ResolveProgram(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) {
        std::error_code error;
        const std::string path = std::filesystem::absolute(name, error).string();
        return IsExecutableFile(path) ? path : "";
    }
    const char* pathVariable = std::getenv("PATH");
    std::string_view search = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = search.find(':');
        const std::string_view folder = search.substr(0, colon);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (IsExecutableFile(candidate)) return std::filesystem::absolute(candidate).string();
        if (colon == std::string_view::npos) return "";
        search.remove_prefix(colon + 1);
    }
}

bool PreparePlan(ChildPlan& plan, const std::vector<std::string>& argv, const std::filesystem::path& folder) {
    if (argv.empty()) return false;
    plan.program = ResolveProgram(argv[0]);
    if (plan.program.empty()) return false;
    plan.arguments = argv;
    plan.folder = folder.string();
    plan.Seal();
    return true;
}

void WriteErrno(int fd, int error) {
    while (write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

// Runs in the forked child: set up the descriptors and folder, then exec. Any failure goes back
// to the parent through errorFd (close-on-exec, so a successful exec closes it silently).
[[noreturn]] void ExecChild(const ChildPlan& plan, int errorFd) {
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (plan.newSession) setsid();
    if (!plan.folder.empty() && chdir(plan.folder.c_str()) != 0) {
        WriteErrno(errorFd, errno);
        _exit(127);
    }
    const int nullFd = open("/dev/null", O_RDWR);
    if (nullFd >= 0) dup2(nullFd, STDIN_FILENO);
    if (plan.outputFd >= 0) {
        dup2(plan.outputFd, STDOUT_FILENO);
        dup2(plan.outputFd, STDERR_FILENO);
    }
    // Descriptors the caller opened without close-on-exec stay out of the child.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(plan.program.c_str(), plan.argv.data());
    WriteErrno(errorFd, errno);
    _exit(127);
}

// True when the exec went through; reads until the child's copy of the pipe closes.
bool ExecSucceeded(int errorRead) {
    int childErrno = 0;
    ssize_t n;
    while ((n = read(errorRead, &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    close(errorRead);
    return n == 0;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Collects the child's output until it has exited and the pipe is drained, calling poll about
// every 100 ms. A grandchild that keeps the pipe open does not hold us once the child is gone.
int CollectOutput(pid_t pid, int outputRead, std::string& raw, const std::function<void()>& pollCallback) {
    using Clock = std::chrono::steady_clock;
    auto lastPoll = Clock::now();
    bool pipeOpen = true;
    bool exited = false;
    int status = 0;
    char buffer[4096];
    while (pipeOpen || !exited) {
        pollfd watch{outputRead, POLLIN, 0};
        const int ready = poll(pipeOpen ? &watch : nullptr, pipeOpen ? 1 : 0, kPollMilliseconds);
        if (ready > 0) {
            const ssize_t n = read(outputRead, buffer, sizeof buffer);
            if (n > 0) raw.append(buffer, std::size_t(n));
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) pipeOpen = false;
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            fcntl(outputRead, F_SETFL, fcntl(outputRead, F_GETFL) | O_NONBLOCK);
        }
        if (exited && pipeOpen && ready <= 0) pipeOpen = false;  // nothing more is coming from the child
        if (pollCallback && Clock::now() - lastPoll >= std::chrono::milliseconds(kPollMilliseconds)) {
            pollCallback();
            lastPoll = Clock::now();
        }
    }
    close(outputRead);
    return status;
}

}  // namespace

// Lines joined with CR LF; a CR before the LF is dropped, so are empty lines before the first text.
std::string JoinCapturedLines(const std::string& raw) {
    std::string joined;
    bool any = false;
    std::size_t start = 0;
    while (start < raw.size()) {
        auto end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        std::string line = raw.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (!any && line.empty()) continue;
        if (any) joined += "\r\n";
        joined += line;
        any = true;
    }
    return joined;
}

CapturedRun RunCaptured(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                        const std::function<void()>& poll) {
    CapturedRun run;
    ChildPlan plan;
    if (!PreparePlan(plan, argv, folder)) return run;
    int output[2];
    int errors[2];
    if (pipe2(output, O_CLOEXEC) != 0) return run;
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return run;
    }
    plan.outputFd = output[1];
    const pid_t pid = fork();
    if (pid == 0) ExecChild(plan, errors[1]);
    close(output[1]);
    close(errors[1]);
    if (pid < 0) {
        close(output[0]);
        close(errors[0]);
        return run;
    }
    if (!ExecSucceeded(errors[0])) {
        close(output[0]);
        WaitFor(pid);
        return run;
    }
    run.started = true;
    std::string raw;
    run.exitCode = ExitCodeOf(CollectOutput(pid, output[0], raw, poll));
    run.output = JoinCapturedLines(raw);
    return run;
}

// The program runs as a grandchild in a session of its own; the middle process exits at once
// and is reaped here, so nothing is left as a zombie when the program ends.
bool StartDetached(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
    ChildPlan plan;
    if (!PreparePlan(plan, argv, folder)) return false;
    plan.newSession = true;
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) return false;
    const pid_t middle = fork();
    if (middle == 0) {
        const pid_t program = fork();
        if (program == 0) ExecChild(plan, errors[1]);
        if (program < 0) WriteErrno(errors[1], errno);
        _exit(0);
    }
    close(errors[1]);
    if (middle < 0) {
        close(errors[0]);
        return false;
    }
    WaitFor(middle);
    return ExecSucceeded(errors[0]);
}

namespace {

// A program's output beyond this is cut to its tail, so a long session cannot fill memory.
constexpr off_t kWatchedOutputLimit = 256 * 1024;
constexpr std::size_t kTailBytes = 8192;
constexpr auto kStopGrace = std::chrono::milliseconds(2000);

// The last bytes of the file (at most kTailBytes).
std::string ReadTail(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0) return "";
    const off_t start = info.st_size > off_t(kTailBytes) ? info.st_size - off_t(kTailBytes) : 0;
    std::string tail(std::size_t(info.st_size - start), '\0');
    const ssize_t n = pread(fd, tail.data(), tail.size(), start);
    tail.resize(n > 0 ? std::size_t(n) : 0);
    return tail;
}

}  // namespace

std::unique_ptr<WatchedProgram> WatchedProgram::Start(const std::vector<std::string>& argv,
                                                      const std::filesystem::path& folder) {
    ChildPlan plan;
    if (!PreparePlan(plan, argv, folder)) return nullptr;
    plan.newSession = true;
    const int outputFd = memfd_create("tarnwick-program-output", MFD_CLOEXEC);
    if (outputFd < 0) return nullptr;
    // Appending: the program's writes land at the end even after KeepTail empties the file.
    fcntl(outputFd, F_SETFL, fcntl(outputFd, F_GETFL) | O_APPEND);
    plan.outputFd = outputFd;
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(outputFd);
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid == 0) ExecChild(plan, errors[1]);
    close(errors[1]);
    if (pid < 0 || !ExecSucceeded(errors[0])) {
        if (pid < 0) close(errors[0]);
        else WaitFor(pid);
        close(outputFd);
        return nullptr;
    }
    return std::unique_ptr<WatchedProgram>(new WatchedProgram(pid, outputFd));
}

WatchedProgram::~WatchedProgram() {
    ExitCode();  // an ended program is reaped; a running one is left to run
    close(outputFd_);
}

std::optional<int> WatchedProgram::ExitCode() {
    if (exitCode_) return exitCode_;
    int status = 0;
    pid_t done;
    while ((done = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == pid_) exitCode_ = ExitCodeOf(status);
    else KeepTail();
    return exitCode_;
}

// A talkative program: its output so far is cut to the tail.
void WatchedProgram::KeepTail() {
    struct stat info {};
    if (fstat(outputFd_, &info) != 0 || info.st_size < kWatchedOutputLimit) return;
    keptTail_ = ReadTail(outputFd_);
    if (ftruncate(outputFd_, 0) != 0) keptTail_.clear();
}

std::vector<std::string> WatchedProgram::LastLines(std::size_t count) {
    const std::string text = keptTail_ + ReadTail(outputFd_);
    std::vector<std::string> lines;
    std::size_t end = text.size();
    while (end > 0 && lines.size() < count) {
        const std::size_t start = text.rfind('\n', end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) lines.insert(lines.begin(), line);
        if (start == std::string::npos) break;
        end = start;
    }
    return lines;
}

void WatchedProgram::Stop() {
    if (ExitCode()) return;
    kill(-pid_, SIGTERM);  // the session's group: a wrapper script's own child ends too
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!ExitCode() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (exitCode_) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    exitCode_ = ExitCodeOf(WaitFor(pid_));
}

}  // namespace tarnwick
