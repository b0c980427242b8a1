// Reading a whole file safely: regular files only (a FIFO or device never blocks or floods the
// reader), never more than a given size.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace tarnwick {

enum class FileReadOutcome { Read, Missing, NotRegular, TooLarge, Failed };

// Source files and INCLUDE files: far more than any program for the console needs.
inline constexpr std::size_t kMaxSourceBytes = 64u << 20;
// The settings file holds a few hundred short lines.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

FileReadOutcome ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& text);

// A short reason for a failed read, e.g. "is not a regular file".
std::string FileReadProblem(FileReadOutcome outcome, std::size_t limit);

}  // namespace tarnwick
