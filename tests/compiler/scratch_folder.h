// A fresh folder under /tmp for one test, removed with everything in it when the test ends.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarnwick::testing_support {

class ScratchFolder {
public:
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder, so on
    // success the edited pattern is the real path; when it fails path_ stays empty.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // stays empty when /tmp is unusable
    }
    // Granting owner_all to the top folder first lets remove_all enter it even if a test made it
    // read-only; both calls use the error_code overloads, which report failures into error rather
    // than throwing.
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    // Copying is deleted so that only one object ever removes a given folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Reads the file's bytes unchanged; a file that cannot be opened yields an empty string.
inline std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// trunc drops any earlier content, and binary keeps the text's line endings byte for byte.
inline void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace tarnwick::testing_support
