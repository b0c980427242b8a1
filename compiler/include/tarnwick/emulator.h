// The emulator setting shared by the IDE and `tarnwick run`: a program plus an argument template
// in which %f stands for the image, the presets for the emulators Linux users have, and the
// argument vector built from them (split by us, never by a shell).
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/settings_keys.h"
#include "tarnwick/targets.h"

namespace tarnwick {

struct EmulatorPreset {
    std::string_view name;       // shown in the options dialog
    std::string_view program;    // looked up on the search path
    std::string_view arguments;  // the argument template
    std::string_view package;    // the Debian package that installs it
    ImageMedium medium;          // the images this form plays
};

// In the order of preference: the first one installed that plays the image is the default.
inline constexpr std::array<EmulatorPreset, 3> kEmulatorPresets{{
    {"BlastEm", "blastem", "%f", "blastem", ImageMedium::Cartridge},
    {"MAME (cartridge)", "mame", "genesis -cart %f", "mame", ImageMedium::Cartridge},
    {"MAME (Sega CD disc)", "mame", "segacd -cdrom %f", "mame", ImageMedium::Disc},
}};

// The medium of the target whose extension the image has (any letter case); a cartridge otherwise.
ImageMedium MediumOfImage(const std::filesystem::path& image);

// The image placeholder of an argument template.
inline constexpr std::string_view kImagePlaceholder = "%f";

// What the settings file says (the settings Emulator and EmulatorArguments).
struct EmulatorSetting {
    std::string program;    // "" when no emulator is configured and none is installed
    std::string arguments;  // the template
};

// The words of a template, split at blanks and tabs; a part in "double" or 'single' quotes keeps
// its blanks inside one word. Nothing else is special: no variables, no globbing, no escapes.
std::vector<std::string> SplitArgumentTemplate(std::string_view text);

// The argument vector: the program, then the template's words with every "%f" replaced by the
// image. Without an image a word that is "%f" alone is left out; a template without "%f" gets
// the image appended as the last word, so a bare program path still receives it.
std::vector<std::string> EmulatorCommand(const EmulatorSetting& setting, const std::string& image);

// $PATH completed by CompleteSearchPath, or the usual Debian search path when PATH is not set
// (it includes /usr/games, where the emulators' packages put them).
std::string ProgramSearchPath();

// A system search path (one that holds /usr/bin) with the games folders it lacks appended, in
// their usual order: Debian gives root such a PATH, and a MAME installed for root must still be
// found. A PATH without /usr/bin was set on purpose and is taken as it is.
std::string CompleteSearchPath(std::string_view path);

// The full path of an executable program: a name with "/" as it is, a bare name found on the
// search path (folders separated by ":"); "" when there is none.
std::string FindProgram(const std::string& name, std::string_view searchPath);

// The first installed preset that plays the medium, or nullptr: a cartridge emulator would start
// a disc image as a cartridge.
const EmulatorPreset* FirstInstalledPreset(std::string_view searchPath,
                                           ImageMedium medium = ImageMedium::Cartridge);

// The settings keys of a medium's emulator: Emulator and EmulatorArguments for cartridges,
// DiscEmulator and DiscEmulatorArguments for discs.
struct EmulatorKeys {
    Setting program;
    Setting arguments;
};
const EmulatorKeys& EmulatorKeysOf(ImageMedium medium);

// The medium's setting as the settings file holds it; a missing or empty program reads as the
// first installed preset for the medium (its full path and its template), a missing template as "%f".
EmulatorSetting ReadEmulatorSetting(const std::filesystem::path& settingsFile, std::string_view searchPath,
                                    ImageMedium medium = ImageMedium::Cartridge);

// Which programs to install when no emulator is found for the medium or it cannot be started.
std::string EmulatorInstallHint(ImageMedium medium = ImageMedium::Cartridge);

}  // namespace tarnwick
