// PNG files made by the tests themselves with libpng: indexed ones (indices and a palette with
// alpha) and RGBA ones, in memory or on disk.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "tarnwick/image_convert.h"

namespace tarnwick::testing_support {

using image::Rgba;

inline std::vector<std::uint8_t> WrittenPng(png_image& image, const void* pixels, const void* colourMap) {
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colourMap)) bytes.clear();
    bytes.resize(size);
    png_image_free(&image);
    return bytes;
}

// An indexed PNG: `indexAt(x, y)` gives each pixel's index into `palette` (alpha kept as tRNS).
inline std::vector<std::uint8_t> IndexedPng(int width, int height, const std::vector<Rgba>& palette,
                                            const std::function<int(int, int)>& indexAt) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>(indexAt(x, y)));
    std::vector<std::uint8_t> map;
    for (const Rgba& colour : palette) map.insert(map.end(), {colour.r, colour.g, colour.b, colour.a});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(palette.size());
    return WrittenPng(image, indices.data(), map.data());
}

// A true-colour PNG with alpha: `colourAt(x, y)` gives each pixel.
inline std::vector<std::uint8_t> RgbaPng(int width, int height, const std::function<Rgba(int, int)>& colourAt,
                                         bool alpha = true) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b});
            if (alpha) pixels.push_back(c.a);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return WrittenPng(image, pixels.data(), nullptr);
}

inline void WritePngFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tarnwick::testing_support
