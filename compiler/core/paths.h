// Small path helpers shared by the pipeline.
#pragma once
#include <string>

namespace tarnwick {

// The text up to and including the last "/"; "" when there is none.
std::string FolderOf(const std::string& path);

// The folder of LIBRARY files, ending in "/": "slibrary" beside the running program when it is
// there, else $XDG_DATA_HOME/tarnwick/slibrary (~/.local/share when unset), created when missing.
std::string LibraryFolder();

// A file path as an include line of the generated assembly names it: absolute paths stay as
// they are, a path holding a blank or a tab is put between double quotes.
std::string AssemblerPathText(const std::string& path);

}  // namespace tarnwick
