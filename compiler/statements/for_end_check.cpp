// The FOR loop whose constant steps pass over its end value. NEXT compares the variable with
// the end value in the variable's width (16 or 32 bits) and adds the step in that width, so the
// arithmetic here is modulo that width: a loop lands when the distance from the start to the
// end, counted in the step's direction, is a whole number of steps.
#include "statements/for_end_check.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/symbols.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

// The values a variable of one width holds, and the range a message shows them in.
struct Width {
    std::int64_t modulus;
    std::int64_t lowest;
    std::int64_t highest;
};
constexpr Width kIntegerWidth{65536, -32768, 65535};
constexpr Width kLongWidth{4294967296, -2147483648LL, 4294967295LL};

bool IsDigitOf(char c, int base) {
    if (base == 8) return c >= '0' && c <= '7';
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// "&H1B", "&o17": the whole text is the number.
bool IsRadixNumber(std::string_view text) {
    if (text.size() < 3 || text[0] != '&') return false;
    const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    if (radix != 'H' && radix != 'O') return false;
    for (char c : text.substr(2))
        if (!IsDigitOf(c, radix == 'H' ? 16 : 8)) return false;
    return true;
}

// "27", "-4", "+2": a sign and digits only.
bool IsWholeDecimal(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A whole number written as a number or as a constant defined with CONST.
std::optional<std::int64_t> ConstantValue(const CompileState& state, const std::string& text) {
    double value = 0;
    if (StartsWith(text, "#")) {
        const std::size_t found = FindConstant(state, ToUpper(std::string_view(text).substr(1)));
        if (found == 0) return std::nullopt;
        value = state.symbols.ConstantValues[found];
    } else if (IsRadixNumber(text) || IsWholeDecimal(text)) {
        value = NumericValue(text);
    } else {
        return std::nullopt;
    }
    if (value != std::floor(value) || !FitsLongValue(value)) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::int64_t Wrap(std::int64_t value, const Width& width) {
    return ((value % width.modulus) + width.modulus) % width.modulus;
}

// The step as the variable's width adds it: STEP 65535 on an INTEGER counts down by 1.
std::int64_t SignedStep(std::int64_t step, const Width& width) {
    const std::int64_t wrapped = Wrap(step, width);
    return wrapped >= width.modulus / 2 ? wrapped - width.modulus : wrapped;
}

// A value the variable takes, written within the range the dialect writes for its width.
std::string Shown(std::int64_t value, const Width& width) {
    if (value > width.highest || value < width.lowest) value = Wrap(value, width);
    if (value > width.highest) value -= width.modulus;
    return std::to_string(value);
}

struct Progression {
    std::int64_t start;
    std::int64_t step;
    const Width& width;
    std::string At(std::int64_t k) const { return Shown(start + k * step, width); }
};

// "0, 4, 8, ..., 24, 28, ...": the first values and the two around the end value, the last
// of them `past` steps from the start.
std::string ValuesUpTo(const Progression& values, std::int64_t past) {
    std::string text;
    if (past <= 4) {
        for (std::int64_t k = 0; k <= past; ++k) text += values.At(k) + ", ";
        return text + "...";
    }
    return values.At(0) + ", " + values.At(1) + ", " + values.At(2) + ", ..., " + values.At(past - 1) + ", " +
           values.At(past) + ", ...";
}

}  // namespace

std::string ForMissesEndWarning(const CompileState& state, const ForLoopText& loop) {
    const auto start = ConstantValue(state, loop.start);
    const auto end = ConstantValue(state, loop.end);
    const auto step = ConstantValue(state, loop.step);
    if (!start || !end || !step) return "";
    const Width& width = loop.isInteger ? kIntegerWidth : kLongWidth;
    const std::int64_t stride = SignedStep(*step, width);
    const std::string endValue = std::to_string(*end);
    if (stride == 0) {
        if (Wrap(*end - *start, width) == 0) return "";
        const std::string first = Shown(*start, width);
        return FormatMessage(Message::ForStepZeroMissesEndValue, endValue, loop.variable, first, loop.variable, first);
    }
    const std::int64_t forward = stride > 0 ? *end - *start : *start - *end;
    const std::int64_t distance = Wrap(forward, width);
    const std::int64_t missedBy = distance % std::llabs(stride);
    if (missedBy == 0) return "";
    const std::int64_t before = *end - (stride > 0 ? missedBy : -missedBy);
    const Progression values{*start, stride, width};
    // Counting away from the end value, the variable meets the values around it only after wrapping.
    const std::string taken =
        forward == distance
            ? ValuesUpTo(values, (distance - missedBy) / std::llabs(stride) + 1)
            : values.At(0) + ", " + values.At(1) + ", " + values.At(2) + ", ..., wraps around, ..., " +
                  Shown(before, width) + ", " + Shown(before + stride, width) + ", ...";
    return FormatMessage(Message::ForMissesEndValue, endValue, loop.variable, taken, loop.variable, Shown(before, width),
                         Shown(before + stride, width));
}

void WarnWhenForMissesEnd(CompileState& state, const ForLoopText& loop) {
    const std::string warning = ForMissesEndWarning(state, loop);
    if (!warning.empty()) ShowDiagnostic(state, DiagnosticKind::Warning, warning, CurrentPosition(state));
}

}  // namespace tarnwick
