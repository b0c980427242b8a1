// Putting the files a command produced in their places without ever destroying a user's file:
// nothing is placed over an input of the run, and besides the declared output only a file that an
// earlier run of ours wrote (or an empty one) is replaced. Every place is checked before anything
// is written.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::cli {

struct Placement {
    std::filesystem::path from;  // the produced file in the work folder
    std::filesystem::path to;
    bool declaredOutput = false; // the file the user asked for (--output): may replace any non-input
};

// "" when every placement may go ahead, else why not (naming the file).
std::string CheckPlacements(const std::vector<Placement>& placements, const std::vector<std::filesystem::path>& inputs);

// Copies each file through a fresh temporary file beside its target and a rename, so a target is
// either the old file or the whole new one. "" on success, else what went wrong.
std::string PlaceFiles(const std::vector<Placement>& placements);

}  // namespace tarnwick::cli
