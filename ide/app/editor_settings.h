// The editor appearance kept in the settings file's "Editor" section, and the number and colour
// forms the settings file uses.
#pragma once
#include <cstdint>

#include <QColor>
#include <QString>

namespace tarnwick::ide {

struct EditorSettings {
    std::uint32_t foreground = 0x00FFFF;  // 0x00BBGGRR: yellow
    std::uint32_t background = 0x7F0000;  // dark blue
    int fontSize = 8;
    int basicTabSize = 4;
    int asmTabSize = 8;
    bool useBoldFont = false;

    // Reads the section; an empty key keeps its default.
    static EditorSettings Load(const QString& settingsPath);
};

// The number at the start of the text: decimal, or "&H" hexadecimal / "&O" octal (up to four digits
// a signed 16-bit value, more a signed 32-bit value); no number gives 0.
double SettingNumber(const QString& text);

// A colour value in the 0x00BBGGRR order as a Qt colour, and the three components.
QColor ColourFromValue(std::uint32_t value);
std::uint32_t ColourValue(int red, int green, int blue);

// "&H00BBGGRR&" with two upper-case hexadecimal digits per component.
QString ColourSettingText(int red, int green, int blue);

// Text in upper-case hexadecimal without padding ("A" for 10).
QString HexText(std::uint32_t value);

// The settings file's booleans.
QString YesNoText(bool on);
bool IsYes(const QString& value);

}  // namespace tarnwick::ide
