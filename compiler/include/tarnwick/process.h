// Starting outside programs with an argument vector (never through a shell).
#pragma once
#include <filesystem>
#include <functional>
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

}  // namespace tarnwick
