// The one settings file (INI layout, case-insensitive sections and keys).
#pragma once
#include <filesystem>
#include <string>

#include "tarnwick/settings_keys.h"

namespace tarnwick {

// The key's value, at most 254 characters; "" when the file, section or key is missing.
std::string ReadSetting(const std::filesystem::path& file, const std::string& section, const std::string& key);
// A row of the settings table: the stored value, or the row's fallback when the key is missing or
// empty (also when no file is given).
std::string ReadSetting(const std::filesystem::path& file, Setting setting);
// A Boolean row: on only when the value is exactly kYes.
bool SettingIsOn(const std::filesystem::path& file, Setting setting);
// Creates the file, section and key as needed and replaces the value. False when the file could not
// be written: a read-only file (kept as it is), a folder that cannot be written, a name that is not
// allowed. A symbolic link is written through to its target.
bool WriteSetting(const std::filesystem::path& file, const std::string& section, const std::string& key,
                  const std::string& value);
bool WriteSetting(const std::filesystem::path& file, Setting setting, const std::string& value);
// $XDG_CONFIG_HOME/tarnwick/settings.ini, or settings.ini beside the program in portable mode.
std::filesystem::path DefaultSettingsPath();
// The same choice for a given program folder: settings.ini in it when one already stands there
// (portable mode), else $XDG_CONFIG_HOME/tarnwick/settings.ini ($HOME/.config when
// XDG_CONFIG_HOME is unset or empty).
std::filesystem::path SettingsPathIn(const std::filesystem::path& programFolder);
// True when settings.ini stands beside the program: settings and work files stay there.
bool PortableMode(const std::filesystem::path& programFolder);

}  // namespace tarnwick
