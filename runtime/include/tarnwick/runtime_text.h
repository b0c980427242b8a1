// The runtime library source text (basicasm.cni), built into the compiler.
#pragma once
#include <string_view>

namespace tarnwick {
std::string_view RuntimeLibraryText();
}
