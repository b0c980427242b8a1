// Starting outside programs from an argument vector: captured (the assembler) or detached
// (emulator, tile editor). No shell takes part, so no character of an argument is special.
#include "tarnwick/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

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

}  // namespace tarnwick
