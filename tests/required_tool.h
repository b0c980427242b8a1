// Tests that need an outside program (MAME, the GNU m68k binutils, Xvfb, openbox) skip without it
// when run by hand, with the reason printed, and fail when TARNWICK_REQUIRE_TOOLS is set (CI sets
// it): a green CI run always means every test really ran.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace required_tool {

inline bool Required() {
    const char* value = std::getenv("TARNWICK_REQUIRE_TOOLS");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

inline std::string MissingMessage(const std::string& package) {
    return "needs the Debian package " + package + ", which is not installed";
}

// The MAME executable: the one the build configured, else Debian's place for it, else "".
inline std::string FindMame(const std::string& configured) {
    if (!configured.empty() && configured.find("NOTFOUND") == std::string::npos &&
        std::filesystem::exists(configured))
        return configured;
    return std::filesystem::exists("/usr/games/mame") ? "/usr/games/mame" : "";
}

}  // namespace required_tool

// Ends the current test when `available` is false: a failure naming the package when tools are
// required, a skip otherwise.
#define TARNWICK_NEED_TOOL(available, package)                                                  \
    do {                                                                                        \
        if (!(available)) {                                                                     \
            if (required_tool::Required()) GTEST_FAIL() << required_tool::MissingMessage(package); \
            GTEST_SKIP() << required_tool::MissingMessage(package);                             \
        }                                                                                       \
    } while (false)
