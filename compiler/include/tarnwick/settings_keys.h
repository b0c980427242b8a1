// Every key of the settings file with its section, the kind of value it holds and the value a
// reader assumes when the key is missing or empty ("" where the reader keeps its design state).
// This table is the one place a key's name or default is written: readers name a row by its
// Setting and read through ReadSetting(file, Setting) (settings.h).
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "tarnwick/targets.h"

namespace tarnwick {

// The two words of a Boolean setting; on only when exactly kYes.
inline constexpr const char* kYes = "YESPLEASE";
inline constexpr const char* kNo = "HELLNO";

enum class SettingKind {
    Number,   // decimal text
    Colour,   // "&H00" + blue + green + red in hexadecimal + "&"
    Boolean,  // kYes / kNo; on only when exactly kYes
    Path,     // a program's full path
    Choice,   // one word out of a fixed list
    Text,     // free text
};

// The rows of kSettingKeys, in table order.
enum class Setting {
    EditorWindow, EditorWidth, EditorHeight, EditorStartX, EditorStartY, EditorForeground, EditorBackground,
    EditorFontSize, EditorBasicTabSize, EditorAsmTabSize, EditorUseBoldFont,
    Emulator, TileEditor, EmulatorArguments, DiscEmulator, DiscEmulatorArguments,
    SkipLabelCheck, Optimizer, KeepAsm, ImageToSourceFolder, IgnoreScd, RunAfterCompile, OptimizeCode, SuccessBox,
    Destination,
    SecurityCode,
    RecentFile0, RecentFile1, RecentFile2, RecentFile3, RecentFile4, RecentFile5, RecentFile6, RecentFile7,
    RecentFile8, RecentFile9,
    Splash,
    LastFolder, TabbedDocuments,
};

struct SettingKey {
    Setting id;
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    std::string_view fallback;  // the meaning of a missing or empty value, in stored form
};

// Names spelled as the file has them ("TileEidtor", "PrevioslyOpened", "CoMpIlEnRuN").
inline constexpr std::array<SettingKey, 39> kSettingKeys{{
    {Setting::EditorWindow, "Editor", "Window", SettingKind::Number, ""},
    {Setting::EditorWidth, "Editor", "Width", SettingKind::Number, ""},
    {Setting::EditorHeight, "Editor", "Height", SettingKind::Number, ""},
    {Setting::EditorStartX, "Editor", "StartX", SettingKind::Number, ""},
    {Setting::EditorStartY, "Editor", "StartY", SettingKind::Number, ""},
    {Setting::EditorForeground, "Editor", "Foreground", SettingKind::Colour, "&H0000FFFF&"},
    {Setting::EditorBackground, "Editor", "Background", SettingKind::Colour, "&H007F0000&"},
    {Setting::EditorFontSize, "Editor", "FontSize", SettingKind::Number, "8"},
    {Setting::EditorBasicTabSize, "Editor", "BASICTabSize", SettingKind::Number, "4"},
    {Setting::EditorAsmTabSize, "Editor", "ASMTabSize", SettingKind::Number, "8"},
    {Setting::EditorUseBoldFont, "Editor", "UseBoldFont", SettingKind::Boolean, kNo},
    {Setting::Emulator, "Paths", "Emulator", SettingKind::Path, ""},
    {Setting::TileEditor, "Paths", "TileEidtor", SettingKind::Path, ""},
    // The emulator's argument template; "%f" stands for the image.
    {Setting::EmulatorArguments, "Paths", "EmulatorArguments", SettingKind::Text, "%f"},
    // The same pair for Sega CD disc images (.iso); the two above serve cartridges.
    {Setting::DiscEmulator, "Paths", "DiscEmulator", SettingKind::Path, ""},
    {Setting::DiscEmulatorArguments, "Paths", "DiscEmulatorArguments", SettingKind::Text, "%f"},
    // Missing means what the options dialog shows unticked: checks on, the label pre-pass runs.
    {Setting::SkipLabelCheck, "CompileOps", "MessedUpCompilation", SettingKind::Boolean, kNo},
    {Setting::Optimizer, "CompileOps", "Optimizer", SettingKind::Boolean, kNo},
    {Setting::KeepAsm, "CompileOps", "AsmOutput", SettingKind::Boolean, kNo},
    {Setting::ImageToSourceFolder, "CompileOps", "BinToFolder", SettingKind::Boolean, kNo},
    {Setting::IgnoreScd, "CompileOps", "IgnoreSCD", SettingKind::Boolean, kNo},
    {Setting::RunAfterCompile, "CompileOps", "CoMpIlEnRuN", SettingKind::Boolean, kNo},
    // The compiler's own optimiser of the generated code (on unless the file says otherwise).
    {Setting::OptimizeCode, "CompileOps", "OptimizeCode", SettingKind::Boolean, kYes},
    // The IDE shows a successful build's report in a message box too, not only in the output pane.
    {Setting::SuccessBox, "CompileOps", "SuccessMessageBox", SettingKind::Boolean, kNo},
    {Setting::Destination, "CompileOps", "Destination608", SettingKind::Choice, kTargets[0].settingWord},
    // The user's own Sega CD security-code file, copied into a boot disc's security-code slot.
    {Setting::SecurityCode, "CompileOps", "SecurityCode", SettingKind::Path, ""},
    // The recent files, newest first.
    {Setting::RecentFile0, "PrevioslyOpened", "File0", SettingKind::Path, ""},
    {Setting::RecentFile1, "PrevioslyOpened", "File1", SettingKind::Path, ""},
    {Setting::RecentFile2, "PrevioslyOpened", "File2", SettingKind::Path, ""},
    {Setting::RecentFile3, "PrevioslyOpened", "File3", SettingKind::Path, ""},
    {Setting::RecentFile4, "PrevioslyOpened", "File4", SettingKind::Path, ""},
    {Setting::RecentFile5, "PrevioslyOpened", "File5", SettingKind::Path, ""},
    {Setting::RecentFile6, "PrevioslyOpened", "File6", SettingKind::Path, ""},
    {Setting::RecentFile7, "PrevioslyOpened", "File7", SettingKind::Path, ""},
    {Setting::RecentFile8, "PrevioslyOpened", "File8", SettingKind::Path, ""},
    {Setting::RecentFile9, "PrevioslyOpened", "File9", SettingKind::Path, ""},
    {Setting::Splash, "Annoying", "Splash", SettingKind::Text, ""},
    // The folder the open and save dialogs start in: the last one a file was chosen in.
    {Setting::LastFolder, "Paths", "LastFolder", SettingKind::Path, ""},
    // The documents as tabs instead of windows.
    {Setting::TabbedDocuments, "Editor", "TabbedDocuments", SettingKind::Boolean, kNo},
}};

static_assert(RowsInEnumOrder(kSettingKeys, &SettingKey::id), "kSettingKeys rows must follow the order of enum Setting");

constexpr const SettingKey& KeyOf(Setting id) { return kSettingKeys[static_cast<std::size_t>(id)]; }

// The words "Destination608" may hold, in the order of the options dialog's buttons.
inline constexpr std::array<std::string_view, 3> kDestinationChoices{
    kTargets[0].settingWord, kTargets[1].settingWord, kTargets[2].settingWord};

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
