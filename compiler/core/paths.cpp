// Where the program lives, where its LIBRARY files are, and small path helpers.
#include "core/paths.h"

#include <cstdlib>
#include <system_error>

#include "tarnwick/compiler.h"

namespace tarnwick {

namespace fs = std::filesystem;

std::filesystem::path ApplicationDirectory() {
    std::error_code error;
    const auto executable = fs::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path()) return executable.parent_path();
    // Without /proc the best guess left is where the program was started.
    return fs::current_path(error);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

fs::path UserDataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/') return data;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".local" / "share";
}

}  // namespace

std::string LibraryFolder() {
    std::error_code error;
    fs::path folder = ApplicationDirectory() / "slibrary";
    if (!fs::is_directory(folder, error)) {
        folder = UserDataHome() / "tarnwick" / "slibrary";
        fs::create_directories(folder, error);  // a failure shows as "Library File not Found"
    }
    return folder.lexically_normal().string() + "/";
}

std::string AssemblerPathText(const std::string& path) {
    if (path.find_first_of(" \t") == std::string::npos) return path;
    return "\"" + path + "\"";
}

}  // namespace tarnwick
