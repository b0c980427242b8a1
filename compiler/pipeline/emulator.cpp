// The emulator setting: presets, template splitting and the argument vector of the emulator.
#include "tarnwick/emulator.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "tarnwick/settings.h"

namespace tarnwick {
namespace {

// Used by ProgramSearchPath only when PATH is unset. It is returned as it stands, so it already
// lists the games folders that CompleteSearchPath would otherwise add.
constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games";

// Where Debian's emulator packages put their programs; root's login PATH leaves them out.
constexpr std::string_view kGamesFolders[] = {"/usr/local/games", "/usr/games"};

// The folders of a search path in order, an empty entry as "".
std::vector<std::string_view> FoldersOf(std::string_view searchPath) {
    // Empty pieces are kept: "a::b" gives "a", "", "b", and an empty path gives one empty folder.
    // The views point into the caller's text, so that text must outlive the result.
    std::vector<std::string_view> folders;
    while (true) {
        const auto colon = searchPath.find(':');
        folders.push_back(searchPath.substr(0, colon));
        // The last piece has no colon after it. substr(0, npos) has already taken the whole rest.
        if (colon == std::string_view::npos) return folders;
        searchPath.remove_prefix(colon + 1);
    }
}

// Folders compare as exact text, so "/usr/bin/" does not count as "/usr/bin".
bool HasFolder(std::string_view searchPath, std::string_view folder) {
    const std::vector<std::string_view> folders = FoldersOf(searchPath);
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// The error_code overload makes a missing or unreadable path give false instead of throwing. The
// regular-file test keeps out folders, which would also pass X_OK.
bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// replaced again.
std::string ReplaceAll(std::string text, std::string_view what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// Blanks and tabs separate words. A quote groups text up to the same quote and is dropped, and
// there is no escape character. Example: -f "my file" '' gives "-f", "my file" and one empty word,
// because a quote alone starts a word. An unclosed quote takes the rest of the text.
std::vector<std::string> SplitArgumentTemplate(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : text) {
        // Inside a literal only the opening quote character ends it; the other quote character is
        // kept as text.
        if (quote != 0) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The program comes first, then the template's words. Each word holding the placeholder gets the
// image substituted into it. With an empty image, a word that is only the placeholder is dropped,
// while a word like "-cart=" plus the placeholder becomes "-cart=".
std::vector<std::string> EmulatorCommand(const EmulatorSetting& setting, const std::string& image) {
    std::vector<std::string> command{setting.program};
    bool placed = false;
    for (const std::string& word : SplitArgumentTemplate(setting.arguments)) {
        if (word.find(kImagePlaceholder) == std::string::npos) {
            command.push_back(word);
            continue;
        }
        placed = true;
        if (image.empty() && word == kImagePlaceholder) continue;
        command.push_back(ReplaceAll(word, kImagePlaceholder, image));
    }
    // Any placeholder word, even a dropped one, stops the image from also being appended at the
    // end.
    if (!placed && !image.empty()) command.push_back(image);
    return command;
}

// Only a path that already holds /usr/bin gets the missing games folders, appended last so they
// rank lowest. "/usr/bin:/bin" becomes "/usr/bin:/bin:/usr/local/games:/usr/games"; a path without
// /usr/bin comes back unchanged.
std::string CompleteSearchPath(std::string_view path) {
    std::string completed(path);
    if (!HasFolder(path, "/usr/bin")) return completed;
    for (std::string_view folder : kGamesFolders)
        if (!HasFolder(path, folder)) completed.append(":").append(folder);
    return completed;
}

std::string ProgramSearchPath() {
    const char* path = std::getenv("PATH");
    return path ? CompleteSearchPath(path) : std::string(kDefaultSearchPath);
}

// A name with a slash is checked as given, with no search. An empty folder entry means the current
// folder. The first executable match in path order wins, and "" means none was found.
std::string FindProgram(const std::string& name, std::string_view searchPath) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
    for (std::string_view folder : FoldersOf(searchPath)) {
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (IsExecutableFile(candidate)) return candidate.string();
    }
    return "";
}

// The extension is lower-cased with its dot, as path::extension gives it, and compared with each
// target row. An unknown or missing extension counts as a cartridge.
ImageMedium MediumOfImage(const std::filesystem::path& image) {
    std::string extension = image.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const TargetRow& row : kTargets)
        if (row.extension == extension) return row.medium;
    return ImageMedium::Cartridge;
}

// Table order sets the preference: the first preset of the medium whose program is found wins.
const EmulatorPreset* FirstInstalledPreset(std::string_view searchPath, ImageMedium medium) {
    for (const EmulatorPreset& preset : kEmulatorPresets)
        if (preset.medium == medium && !FindProgram(std::string(preset.program), searchPath).empty()) return &preset;
    return nullptr;
}

// The keys are static, so the returned reference stays valid after the call.
const EmulatorKeys& EmulatorKeysOf(ImageMedium medium) {
    static constexpr EmulatorKeys kCartridge{Setting::Emulator, Setting::EmulatorArguments};
    static constexpr EmulatorKeys kDisc{Setting::DiscEmulator, Setting::DiscEmulatorArguments};
    return medium == ImageMedium::Disc ? kDisc : kCartridge;
}

// A program named in the settings is used as written, without a search or install check. Without
// one, the first installed preset supplies the program, resolved to its found path, and its own
// arguments, which replace any stored arguments. No preset gives an empty setting.
EmulatorSetting ReadEmulatorSetting(const std::filesystem::path& settingsFile, std::string_view searchPath,
                                    ImageMedium medium) {
    const EmulatorKeys& keys = EmulatorKeysOf(medium);
    EmulatorSetting setting;
    setting.program = ReadSetting(settingsFile, keys.program);
    setting.arguments = ReadSetting(settingsFile, keys.arguments);
    if (setting.program.empty()) {
        const EmulatorPreset* preset = FirstInstalledPreset(searchPath, medium);
        if (preset == nullptr) return {};
        setting.program = FindProgram(std::string(preset->program), searchPath);
        setting.arguments = preset->arguments;
    }
    return setting;
}

std::string EmulatorInstallHint(ImageMedium medium) {
    if (medium == ImageMedium::Disc)
        return "Sega CD discs play in MAME: install it (Debian package \"mame\"); it needs a Sega CD BIOS.";
    return "Install BlastEm (Debian package \"blastem\") or MAME (Debian package \"mame\").";
}

}  // namespace tarnwick
