// Reading the editor appearance and the value forms of the settings file.
#include "app/editor_settings.h"

#include <cmath>

#include <tarnwick/settings.h>

#include "app/settings_file.h"

namespace tarnwick::ide {
namespace {

// Returns -1 for a character that is not a digit in the base; letters A to F count in either case,
// and '8' in base 8 gives -1 because 8 is not below the base.
int DigitValue(QChar c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c.unicode() - '0';
    else if (c.toUpper() >= 'A' && c.toUpper() <= 'F') value = c.toUpper().unicode() - 'A' + 10;
    return value < base ? value : -1;
}

// "&H" and "&O" numbers: up to four digits are a signed 16-bit value, more a signed 32-bit one.
double RadixNumber(const QString& digits, int base) {
    std::uint32_t value = 0;
    int count = 0;
    for (QChar c : digits) {
        int digit = DigitValue(c, base);
        // Digits are read up to the first non-digit, so "&H1F&" reads only "1F".
        if (digit < 0) break;
        value = value * base + digit;
        ++count;
    }
    if (count == 0) return 0;
    // Only hexadecimal is narrowed to 16 bits: "&HFFFF" gives -1 while "&HFFFFF" gives 1048575,
    // and octal digits always go through the 32-bit cast.
    if (count <= 4 && base == 16) return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
}

double DecimalNumber(const QString& text) {
    int end = 0;
    auto digitsFrom = [&](int i) { while (i < text.size() && text[i].isDigit()) ++i; return i; };
    // Marks the longest leading run of the form sign, digits, point, digits, exponent; the
    // exponent counts only when digits follow it, so "12.5e" reads as 12.5.
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    end = digitsFrom(end);
    if (end < text.size() && text[end] == '.') end = digitsFrom(end + 1);
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        int exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        int after = digitsFrom(exponent);
        if (after > exponent) end = after;
    }
    bool ok = false;
    double value = text.left(end).toDouble(&ok);
    // Text with no number, such as "abc" or a lone "-", fails the conversion and gives 0.
    return ok ? value : 0;
}

}  // namespace

double SettingNumber(const QString& input) {
    QString text = input.trimmed();
    if (text.startsWith("&H", Qt::CaseInsensitive)) return RadixNumber(text.mid(2), 16);
    if (text.startsWith("&O", Qt::CaseInsensitive)) return RadixNumber(text.mid(2), 8);
    return DecimalNumber(text);
}

std::uint32_t SettingColour(const QString& text) {
    // Goes through a signed 64-bit value so that negative numbers wrap into the 32-bit pattern:
    // "&HFFFF" is -1 and becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(SettingNumber(text)));
}

// The section's values through one reader of a row's text.
template <typename Reader>
EditorSettings ReadEditorSettings(Reader value) {
    // Numbers are cut to int, so a fractional font size such as "10.5" becomes 10.
    auto number = [&value](const SettingKey& row) { return static_cast<int>(SettingNumber(value(row))); };
    EditorSettings settings;
    settings.foreground = SettingColour(value(setting::kForeground));
    settings.background = SettingColour(value(setting::kBackground));
    settings.fontSize = number(setting::kFontSize);
    settings.basicTabSize = number(setting::kBasicTabSize);
    settings.asmTabSize = number(setting::kAsmTabSize);
    settings.useBoldFont = IsYes(value(setting::kUseBoldFont));
    return settings;
}

EditorSettings EditorSettings::Load(const SettingsFile& file) {
    return ReadEditorSettings([&file](const SettingKey& row) { return file.ValueOrDefault(row); });
}

EditorSettings EditorSettings::Defaults() {
    return ReadEditorSettings(
        [](const SettingKey& row) { return QString::fromUtf8(row.fallback.data(), qsizetype(row.fallback.size())); });
}

QColor ColourFromValue(std::uint32_t value) {
    // The lowest byte is red: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::uint32_t ColourValue(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) + static_cast<std::uint32_t>(green) * 256u +
           static_cast<std::uint32_t>(blue) * 65536u;
}

QString HexText(std::uint32_t value) { return QString::number(value, 16).toUpper(); }

QString ColourSettingText(int red, int green, int blue) {
    auto two = [](int v) { return HexText(static_cast<std::uint32_t>(v)).rightJustified(2, '0'); };
    // Writes blue first to match the file's BBGGRR order: (0x40, 0x80, 0xFF) gives "&H00FF8040&",
    // which SettingColour reads back as 0x00FF8040.
    return "&H00" + two(blue) + two(green) + two(red) + "&";
}

QString YesNoText(bool on) { return on ? kYes : kNo; }
bool IsYes(const QString& value) { return value == kYes; }

}  // namespace tarnwick::ide
