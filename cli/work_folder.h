// The private temporary work folder of one command: under $TMPDIR when that is a usable folder,
// else /tmp; removed when the command ends, and also when it is ended by a signal.
#pragma once
#include <filesystem>

namespace tarnwick::cli {

class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folder temporary work folders go in: $TMPDIR when it names a writable folder, else /tmp.
std::filesystem::path TemporaryBase();

}  // namespace tarnwick::cli
