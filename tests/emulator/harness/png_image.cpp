// PNG decoding for the screenshot tests: chunks, zlib inflation of the image data and the five
// row filters of the format.
#include "harness/png_image.h"

#include <zlib.h>

#include <cstdlib>

namespace tarnwick::emulator {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads four bytes at `at`, most significant first, the way PNG stores lengths and sizes; the
// caller has made sure the four bytes exist.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24 |
                                      static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 3]));
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bytesPerPixel = 0;
};

// uncompress fills a buffer of known size; success needs Z_OK and exactly expectedSize bytes, so
// data inflating to fewer or to more bytes is refused.
bool Inflate(const std::string& compressed, std::size_t expectedSize, std::vector<unsigned char>& out) {
    out.resize(expectedSize);
    uLongf size = static_cast<uLongf>(expectedSize);
    const int status = uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                                  static_cast<uLong>(compressed.size()));
    return status == Z_OK && size == expectedSize;
}

// Returns whichever neighbour lies closest to left + up - upLeft, ties going to left, then up:
// left 10, up 20, upLeft 15 give estimate 15 and distances 5, 5, 0, so upLeft.
int Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the filter of one row in place; previous is the row above, already unfiltered.
bool Unfilter(int filter, unsigned char* row, const unsigned char* previous, std::size_t length, int bpp) {
    // The row is undone in place from left to right, so row[i - bpp] is already the unfiltered
    // byte of the same channel one pixel back; the first pixel and the first row (previous null)
    // take 0 for what lies outside.
    for (std::size_t i = 0; i < length; ++i) {
        const int left = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
        const int up = previous != nullptr ? previous[i] : 0;
        const int upLeft = previous != nullptr && i >= static_cast<std::size_t>(bpp) ? previous[i - bpp] : 0;
        int predictor = 0;
        switch (filter) {
            case 0: predictor = 0; break;
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            // The average of left and up rounds down.
            case 3: predictor = (left + up) / 2; break;
            case 4: predictor = Paeth(left, up, upLeft); break;
            default: return false;
        }
        // The sum wraps modulo 256 through the cast.
        row[i] = static_cast<unsigned char>(row[i] + predictor);
    }
    return true;
}

}  // namespace

PngImage DecodePng(const std::string& fileBytes, std::string& error) {
    PngImage image;
    if (fileBytes.size() < 8 || fileBytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0) {
        error = "not a PNG file";
        return image;
    }
    Header header;
    std::string compressed;
    // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, hence 12 + length;
    // a chunk running past the end of the file stops the walk.
    for (std::size_t at = 8; at + 12 <= fileBytes.size();) {
        const std::uint32_t length = BigEndian32(fileBytes, at);
        if (at + 12 + length > fileBytes.size()) break;
        const std::string type = fileBytes.substr(at + 4, 4);
        const std::size_t data = at + 8;
        // IHDR holds the width and the height, then the bit depth at offset 8, the colour type at
        // 9 and the interlace method at 12.
        if (type == "IHDR" && length >= 13) {
            header.width = BigEndian32(fileBytes, data);
            header.height = BigEndian32(fileBytes, data + 4);
            const int depth = static_cast<unsigned char>(fileBytes[data + 8]);
            const int colourType = static_cast<unsigned char>(fileBytes[data + 9]);
            const int interlace = static_cast<unsigned char>(fileBytes[data + 12]);
            if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0) {
                error = "only 8-bit RGB or RGBA pictures without interlacing are read";
                return image;
            }
            header.bytesPerPixel = colourType == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks, which make one zlib stream only
            // when joined.
            compressed += fileBytes.substr(data, length);
        }
        at += 12 + length;
    }
    // Without an IHDR bytesPerPixel stays 0, so a file lacking one ends here.
    if (header.bytesPerPixel == 0 || header.width == 0 || header.height == 0 || header.width > 4096 ||
        header.height > 4096) {
        error = "no usable picture header";
        return image;
    }
    // Each row starts with one filter-type byte: 320 RGB pixels give 960 bytes plus 1, and 224
    // rows inflate to 215264 bytes.
    const std::size_t rowLength = header.width * static_cast<std::size_t>(header.bytesPerPixel);
    std::vector<unsigned char> raw;
    if (!Inflate(compressed, (rowLength + 1) * header.height, raw)) {
        error = "the picture data does not inflate to its size";
        return image;
    }
    image.pixels.reserve(static_cast<std::size_t>(header.width) * header.height);
    const unsigned char* previous = nullptr;
    for (std::uint32_t y = 0; y < header.height; ++y) {
        unsigned char* row = raw.data() + y * (rowLength + 1);
        if (!Unfilter(row[0], row + 1, previous, rowLength, header.bytesPerPixel)) {
            error = "unknown row filter";
            // The pixels are cleared so that a failed decode leaves no partial picture, and the
            // width stays 0.
            image.pixels.clear();
            return image;
        }
        for (std::uint32_t x = 0; x < header.width; ++x) {
            const unsigned char* pixel = row + 1 + x * header.bytesPerPixel;
            // Only the first three bytes are kept, so an RGBA picture's alpha is dropped.
            image.pixels.push_back(static_cast<std::uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]));
        }
        // The row just unfiltered in raw serves as the row above for the next one.
        previous = row + 1;
    }
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    return image;
}

}  // namespace tarnwick::emulator
