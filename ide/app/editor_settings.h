// The editor appearance kept in the settings file's "Editor" section, and the number and colour
// forms the settings file uses.
#pragma once
#include <cstdint>

#include <QColor>
#include <QString>

namespace tarnwick::ide {

class SettingsFile;

struct EditorSettings {
    std::uint32_t foreground = 0;  // 0x00BBGGRR
    std::uint32_t background = 0;
    int fontSize = 0;
    int basicTabSize = 0;
    int asmTabSize = 0;
    bool useBoldFont = false;

    // Reads the section; a missing or empty key reads as the table's default.
    static EditorSettings Load(const SettingsFile& file);
    // The table's defaults, as a missing settings file gives them.
    static EditorSettings Defaults();
};

// The number at the start of the text: decimal, or "&H" hexadecimal / "&O" octal (up to four digits
// a signed 16-bit value, more a signed 32-bit value); no number gives 0.
double SettingNumber(const QString& text);
// A colour value of the settings file ("&H00BBGGRR&") as 0x00BBGGRR.
std::uint32_t SettingColour(const QString& text);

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
