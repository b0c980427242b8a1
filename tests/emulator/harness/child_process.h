// Starting a helper program (MAME, the assembler) with an argument vector, its output going to a
// file, and killing it when it runs past its time.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarnwick::emulator {

struct ChildRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// Runs argv in folder with the given environment variables added or replaced; kills the program
// after timeoutSeconds.
ChildRun RunChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                  const std::map<std::string, std::string>& environment, int timeoutSeconds);

// A fresh private folder under the system's temporary folder; removed by the destructor unless
// TARNWICK_KEEP_TEST_FILES is set in the environment (then its path is printed).
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadFileText(const std::filesystem::path& path);
void WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace tarnwick::emulator
