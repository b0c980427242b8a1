// The one number reader and the number writers of messages and generated code.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/symbols.h"

namespace tarnwick {
namespace {

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// "&H" / "&O" numbers: up to four hex digits (or an octal value up to $FFFF) are a signed
// 16-bit value, longer ones a signed 32-bit value.
double RadixValue(std::string_view digits, int base) {
    std::uint64_t value = 0;
    std::size_t count = 0;
    for (char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) break;
        value = (value * base + digit) & 0xFFFFFFFFull;
        ++count;
    }
    const bool shortForm = base == 16 ? count <= 4 : value <= 0xFFFF;
    if (shortForm) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Length of the decimal number at the start of the text (sign, digits, point, exponent).
std::size_t DecimalLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentStart = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j > exponentStart) i = j;
    }
    return i;
}

// Shortest text of at most 15 significant digits, without a zero before the point.
std::string PlainDigits(double number) {
    if (number == std::floor(number) && std::fabs(number) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        std::string text = buffer;
        return text == "-0" ? "0" : text;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", number);
    std::string text = buffer;
    if (StartsWith(text, "0.")) text.erase(0, 1);
    else if (StartsWith(text, "-0.")) text.erase(1, 1);
    return text;
}

}  // namespace

double NumericValue(std::string_view text) {
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'h' || text[1] == 'H') return RadixValue(text.substr(2), 16);
        if (text[1] == 'o' || text[1] == 'O') return RadixValue(text.substr(2), 8);
        return 0;
    }
    const std::size_t length = DecimalLength(text);
    if (length == 0) return 0;
    const std::string number(text.substr(0, length));
    // A number too big for a double reads as infinity: far outside every range, never 0.
    return std::strtod(number.c_str(), nullptr);
}

bool FitsLongValue(double value) { return value >= -2147483648.0 && value <= 4294967295.0; }

bool FitsAddress(double value) { return value >= 0 && value <= 16777215.0; }

std::string NumberText(double number) {
    std::string digits = PlainDigits(number);
    return digits[0] == '-' ? digits : " " + digits;
}

std::string DecimalText(double number) { return PlainDigits(number); }

std::string HexText(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

}  // namespace tarnwick
