// Picture conversion speed: a whole screen (320 x 224) converted with a map, from the PNG file
// (decoding included) as an indexed picture, and the same pixels as a true-colour picture (the
// colour rounding and the sharing out of palettes). Prints the median of many runs in ms.
// Run by hand: build/benchmarks/image_bench [picture.png]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "tarnwick/image_convert.h"

namespace {

using namespace tarnwick::image;

constexpr int kRuns = 50;

double MedianMs(const std::function<void()>& convert) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        convert();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The indexed picture's pixels as colours: the true-colour path on the same picture.
Picture AsTrueColour(const Picture& indexed) {
    Picture picture;
    picture.width = indexed.width;
    picture.height = indexed.height;
    for (std::uint8_t index : indexed.indices) {
        Rgba colour = indexed.palette[index];
        if (index % 16 == 0) colour.a = 0;
        picture.pixels.push_back(colour);
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const char* file = argc > 1 ? argv[1] : TARNWICK_SOURCE_DIR "/examples/pictures/meadow.png";
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Picture picture;
    std::string error;
    if (!DecodePng(bytes, picture, error)) {
        std::fprintf(stderr, "%s: %s\n", file, error.c_str());
        return 1;
    }
    ConvertOptions options;
    options.map = true;
    options.foldFlips = true;
    const Conversion once = ConvertPicture(picture, options);
    std::printf("%s: %d x %d, %zu tiles, %zu palettes\n", file, picture.width, picture.height, once.tiles.size(),
                once.palettes.size());
    const double fromFile = MedianMs([&] {
        Picture decoded;
        std::string problem;
        DecodePng(bytes, decoded, problem);
        ConvertPicture(decoded, options);
    });
    const Picture trueColour = AsTrueColour(picture);
    const double fromColours = MedianMs([&] { ConvertPicture(trueColour, options); });
    std::printf("indexed PNG, decoded and converted: %.2f ms (median of %d)\n", fromFile, kRuns);
    std::printf("true-colour pixels converted:       %.2f ms (median of %d)\n", fromColours, kRuns);
    return 0;
}
