// Starting outside programs with an argument vector (never through a shell).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

struct CapturedRun {
    bool started = false;   // the program could be started at all
    int exitCode = -1;
    std::string output;     // stdout and stderr together, lines joined with CR LF
    std::vector<std::string> filesRead;  // the bundled assembler run in-process: the files it read
};

// Runs the program in the folder and waits for it, calling poll about every 100 ms.
CapturedRun RunCaptured(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                        const std::function<void()>& poll = {});
// A program's raw output as RunCaptured hands it on: lines joined with CR LF, a CR before an LF
// dropped, and so are empty lines before the first text.
std::string JoinCapturedLines(const std::string& raw);
// Starts the program and leaves it running; false when it cannot be started.
bool StartDetached(const std::vector<std::string>& argv, const std::filesystem::path& folder);

// A program started to run beside the caller (the IDE's emulator), in a session of its own, whose
// end and last words the caller can learn. Its output goes to a file in memory rather than a pipe:
// it never blocks on a full pipe, nor dies of SIGPIPE when the caller ends before it.
class WatchedProgram {
public:
    // Null when the program cannot be started.
    static std::unique_ptr<WatchedProgram> Start(const std::vector<std::string>& argv,
                                                 const std::filesystem::path& folder);
    // The program keeps running; only the caller's hold on its output goes.
    ~WatchedProgram();
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    // nullopt while it runs; once it has ended, its exit code (128 + the signal when a signal
    // ended it). Never waits.
    std::optional<int> ExitCode();
    // Its last lines of output (stdout and stderr together), at most `count`, empty ones left out.
    std::vector<std::string> LastLines(std::size_t count);
    // Ends it and what it started in its session: SIGTERM, then SIGKILL after the grace time; waits.
    void Stop();
    int ProcessId() const { return pid_; }

private:
    WatchedProgram(int pid, int outputFd) : pid_(pid), outputFd_(outputFd) {}
    void KeepTail();

    int pid_;
    int outputFd_;
    std::optional<int> exitCode_;
    std::string keptTail_;  // output read before the file was emptied (a talkative program)
};

}  // namespace tarnwick
