// Every key of the settings file with its section, the kind of value it holds and the value a
// reader assumes when the key is missing or empty ("" where the reader keeps its design state).
#pragma once
#include <array>
#include <string_view>

namespace tarnwick {

enum class SettingKind {
    Number,   // decimal text
    Colour,   // "&H00" + blue + green + red in hexadecimal + "&"
    Boolean,  // "YESPLEASE" / "HELLNO"; on only when exactly "YESPLEASE"
    Path,     // a program's full path
    Choice,   // one word out of a fixed list
    Text,     // free text
};

struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    std::string_view fallback;  // the meaning of a missing or empty value, in stored form
};

// Names spelled as the file has them ("TileEidtor", "PrevioslyOpened", "CoMpIlEnRuN").
inline constexpr std::array<SettingKey, 33> kSettingKeys{{
    {"Editor", "Window", SettingKind::Number, ""},
    {"Editor", "Width", SettingKind::Number, ""},
    {"Editor", "Height", SettingKind::Number, ""},
    {"Editor", "StartX", SettingKind::Number, ""},
    {"Editor", "StartY", SettingKind::Number, ""},
    {"Editor", "Foreground", SettingKind::Colour, "&H0000FFFF&"},
    {"Editor", "Background", SettingKind::Colour, "&H007F0000&"},
    {"Editor", "FontSize", SettingKind::Number, "8"},
    {"Editor", "BASICTabSize", SettingKind::Number, "4"},
    {"Editor", "ASMTabSize", SettingKind::Number, "8"},
    {"Editor", "UseBoldFont", SettingKind::Boolean, "HELLNO"},
    {"Paths", "Emulator", SettingKind::Path, ""},
    {"Paths", "TileEidtor", SettingKind::Path, ""},
    // The emulator's argument template; "%f" stands for the image.
    {"Paths", "EmulatorArguments", SettingKind::Text, "%f"},
    // Missing means what the options dialog shows unticked: checks on, the label pre-pass runs.
    {"CompileOps", "MessedUpCompilation", SettingKind::Boolean, "HELLNO"},
    {"CompileOps", "Optimizer", SettingKind::Boolean, "HELLNO"},
    {"CompileOps", "AsmOutput", SettingKind::Boolean, "HELLNO"},
    {"CompileOps", "BinToFolder", SettingKind::Boolean, "HELLNO"},
    {"CompileOps", "IgnoreSCD", SettingKind::Boolean, "HELLNO"},
    {"CompileOps", "CoMpIlEnRuN", SettingKind::Boolean, "HELLNO"},
    {"CompileOps", "Destination608", SettingKind::Choice, "MGDCARTRIDGE"},
    // The user's own Sega CD security-code file, copied into a boot disc's security-code slot.
    {"CompileOps", "SecurityCode", SettingKind::Path, ""},
    // The recent files, newest first.
    {"PrevioslyOpened", "File0", SettingKind::Path, ""},
    {"PrevioslyOpened", "File1", SettingKind::Path, ""},
    {"PrevioslyOpened", "File2", SettingKind::Path, ""},
    {"PrevioslyOpened", "File3", SettingKind::Path, ""},
    {"PrevioslyOpened", "File4", SettingKind::Path, ""},
    {"PrevioslyOpened", "File5", SettingKind::Path, ""},
    {"PrevioslyOpened", "File6", SettingKind::Path, ""},
    {"PrevioslyOpened", "File7", SettingKind::Path, ""},
    {"PrevioslyOpened", "File8", SettingKind::Path, ""},
    {"PrevioslyOpened", "File9", SettingKind::Path, ""},
    {"Annoying", "Splash", SettingKind::Text, ""},
}};

// The words "Destination608" may hold, in the order of the options dialog's buttons.
inline constexpr std::array<std::string_view, 3> kDestinationChoices{"MGDCARTRIDGE", "SEGACDBOOTISO",
                                                                     "TRANSFERSUITE"};

// The row of a key, or nullptr; names compared without regard to case like the file does.
constexpr const SettingKey* FindSettingKey(std::string_view section, std::string_view key) {
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] + 32) : a[i];
            const char y = (b[i] >= 'A' && b[i] <= 'Z') ? char(b[i] + 32) : b[i];
            if (x != y) return false;
        }
        return true;
    };
    for (const auto& row : kSettingKeys)
        if (same(row.section, section) && same(row.key, key)) return &row;
    return nullptr;
}

}  // namespace tarnwick
