// gzip-compressed files (VGZ songs), unpacked in memory with zlib.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarnwick::music {

bool IsGzip(std::span<const std::uint8_t> file);

// Unpacks `file` into `plain`, at most `limit` bytes; "" on success, else why it failed.
std::string Gunzip(std::span<const std::uint8_t> file, std::size_t limit, std::vector<std::uint8_t>& plain);

}  // namespace tarnwick::music
