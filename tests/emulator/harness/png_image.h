// Decoding the PNG files that MAME writes for a frame (8-bit RGB or RGBA, not interlaced), so
// that a screenshot can be compared pixel by pixel with a reference picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::emulator {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The decoded picture, or an image of width 0 with the reason in error.
PngImage DecodePng(const std::string& fileBytes, std::string& error);

}  // namespace tarnwick::emulator
