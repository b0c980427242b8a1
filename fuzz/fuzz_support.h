// What the fuzz targets share: a host that swallows every message and one private work folder per
// process for the files a compilation writes (removed when the process ends).
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tarnwick/compiler.h"

namespace tarnwick::fuzz {

class QuietHost : public CompileHost {
public:
    void ShowCompileError(const CompileError&) override {}
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& Scratch() {
    static ScratchFolder folder;
    return folder.path();
}

}  // namespace tarnwick::fuzz
