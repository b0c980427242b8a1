// Small path helpers shared by the pipeline.
#pragma once
#include <string>

namespace tarnwick {

// The text up to and including the last "/"; "" when there is none.
std::string FolderOf(const std::string& path);

}  // namespace tarnwick
