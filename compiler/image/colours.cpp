// Console colours: three bits a channel in a word $0BGR (each channel's bits at 1 to 3), and the
// converter's list of findings.
#include <cstdio>

#include "image/image_internal.h"

namespace tarnwick::image {
namespace {

// 8-bit channel to a level 0..7, to the nearest level.
int Level(std::uint8_t value) { return (value * 7 + 127) / 255; }

// A level back to 8 bits, its three bits repeated (0, 36, 73, ... 255).
std::uint8_t Expanded(int level) { return static_cast<std::uint8_t>((level << 5) | (level << 2) | (level >> 1)); }

constexpr int kMostShown = 30;

}  // namespace

std::uint16_t ColourWord(Rgba colour) {
    return static_cast<std::uint16_t>((Level(colour.b) << 9) | (Level(colour.g) << 5) | (Level(colour.r) << 1));
}

Rgba ShownColour(std::uint16_t word) {
    return {Expanded((word >> 1) & 7), Expanded((word >> 5) & 7), Expanded((word >> 9) & 7), 255};
}

bool IsExactColour(Rgba colour) {
    const Rgba shown = ShownColour(ColourWord(colour));
    return shown.r == colour.r && shown.g == colour.g && shown.b == colour.b;
}

std::string HexColour(Rgba colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

std::string WordText(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", word);
    return text;
}

void Findings::Add(Severity severity, int x, int y, std::string message) {
    if (shown_ == kMostShown) {
        ++leftOut_;
        return;
    }
    ++shown_;
    out_.push_back({severity, x, y, std::move(message)});
}

void Findings::Error(int x, int y, std::string message) {
    ++errors_;
    Add(Severity::Error, x, y, std::move(message));
}

void Findings::Warning(int x, int y, std::string message) { Add(Severity::Warning, x, y, std::move(message)); }

void Findings::Finish() {
    if (leftOut_ == 0) return;
    out_.push_back({errors_ > 0 ? Severity::Error : Severity::Warning, -1, -1,
                    std::to_string(leftOut_) + " more problems not shown"});
}

}  // namespace tarnwick::image
