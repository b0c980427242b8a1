// Putting the files a command produced in their places without ever destroying a user's file:
// nothing is placed over an input of the run, and besides the declared output only a file that an
// earlier run of ours wrote is replaced: every other file we place starts with a mark line naming
// tarnwick and the source, and only a file starting with that line counts as ours (an empty file
// is the user's). Every place is checked before anything is written.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::cli {

struct Placement {
    std::filesystem::path from;  // the produced file in the work folder
    std::filesystem::path to;
    bool declaredOutput = false; // the image the user asked for: may replace any non-input, and is not marked
};

// A file the run read, and what it was to the run ("the source file").
struct RunInput {
    std::filesystem::path path;
    std::string what;
};

// How every file we place besides the image starts.
inline constexpr std::string_view kMarkStart = "; Written by tarnwick from ";

// The whole first line for a run of `source` (control bytes in the name shown as '?').
std::string MarkLine(const std::string& source);

// "" when every placement may go ahead, else why not (naming the file).
std::string CheckPlacements(const std::vector<Placement>& placements, const std::vector<RunInput>& inputs);

// Writes each file to its place (see tarnwick/output_file.h), the unmarked ones behind `mark`.
// "" on success, else what went wrong, naming the file.
std::string PlaceFiles(const std::vector<Placement>& placements, const std::string& mark);

}  // namespace tarnwick::cli
