// Where the program lives, and small path helpers.
#include "pipeline/paths.h"

#include <system_error>

#include "tarnwick/compiler.h"

namespace tarnwick {

std::filesystem::path ApplicationDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path()) return executable.parent_path();
    // Without /proc the best guess left is where the program was started.
    return std::filesystem::current_path(error);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace tarnwick
