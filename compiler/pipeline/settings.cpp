// The settings file: an INI text read and written one key at a time.
// Sections and keys match without regard to case; a write replaces the whole file through a
// rename so that a crash or a full disk never leaves half a file behind. Writers hold a lock on
// the file's folder from reading to renaming, so two programs writing at once lose no update.
#include "tarnwick/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "tarnwick/compiler.h"
#include "tarnwick/file_reading.h"

namespace tarnwick {
namespace {

// A value comes back through a 255-character buffer, so at most 254 characters survive.
constexpr std::size_t kMaxValueLength = 254;

struct IniText {
    std::vector<std::string> lines;  // without their line ends
    std::string lineEnd = "\n";      // the file's own line end, kept on rewrite
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Lines may end in LF, CR LF or a lone CR; the first line end found is kept for a rewrite.
// Only a regular file is read (a FIFO or a device reads as an empty file).
IniText LoadIni(const std::filesystem::path& file) {
    IniText ini;
    std::string text;
    if (ReadRegularFile(file, kMaxSettingsBytes, text) != FileReadOutcome::Read) return ini;
    const auto firstEnd = text.find_first_of("\r\n");
    if (firstEnd != std::string::npos && text[firstEnd] == '\r')
        ini.lineEnd = firstEnd + 1 < text.size() && text[firstEnd + 1] == '\n' ? "\r\n" : "\r";
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        ini.lines.push_back(text.substr(start, end - start));
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return ini;
}

// The section name of a "[name]" line.
bool SectionHeader(const std::string& line, std::string& name) {
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') return false;
    const auto close = trimmed.find(']');
    if (close == std::string::npos) return false;
    name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line; false for comments and other lines.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
    const auto equals = trimmed.find('=');
    if (equals == std::string::npos) return false;
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return true;
}

struct KeyPosition {
    long sectionLine = -1;  // the "[section]" line
    long lastLine = -1;     // the last non-empty line of that section
    long keyLine = -1;      // the key's own line
};

// Finds the first section of that name holding the key, else the first section of that name.
// Only the first section of a name grows when a key is added; later duplicates are still read.
KeyPosition Locate(const IniText& ini, const std::string& section, const std::string& key) {
    KeyPosition found;
    bool inSection = false;
    bool inFirst = false;
    for (long i = 0; i < long(ini.lines.size()); ++i) {
        std::string name, k, v;
        if (SectionHeader(ini.lines[i], name)) {
            inSection = SameName(name, section);
            inFirst = inSection && found.sectionLine < 0;
            if (inFirst) found.sectionLine = found.lastLine = i;
            continue;
        }
        if (!inSection) continue;
        if (KeyLine(ini.lines[i], k, v) && SameName(k, key)) {
            found.keyLine = i;
            return found;
        }
        if (inFirst && !Trim(ini.lines[i]).empty()) found.lastLine = i;
    }
    return found;
}

std::string SaveText(const IniText& ini) {
    std::string text;
    for (const auto& line : ini.lines) text += line + ini.lineEnd;
    return text;
}

// The file a path stands for: a symbolic link (also one whose target does not exist yet) is
// followed to its target, so writing there keeps the link.
std::filesystem::path LinkTarget(std::filesystem::path file) {
    constexpr int kMaxLinks = 40;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!std::filesystem::is_symlink(file, error)) return file;
        const auto target = std::filesystem::read_symlink(file, error);
        if (error) return file;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// Holds an exclusive lock on a folder while it lives (flock works on a folder's descriptor, and the
// lock does not depend on the file that a rename replaces).
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// Writes the text beside the file and renames it over the file in one step.
bool ReplaceFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) {
        // Keep the old file's permissions; mkstemp creates 0600.
        const auto status = std::filesystem::status(file, error);
        const auto permissions = error ? std::filesystem::perms(0644) : status.permissions();
        std::filesystem::permissions(pattern, permissions, error);
        ok = std::rename(pattern.c_str(), file.c_str()) == 0;
    }
    if (!ok) unlink(pattern.c_str());
    return ok;
}

// A line break or an "=" would let a value or a name write lines of its own into the file.
bool SafeName(const std::string& name, bool isKey) {
    if (name.find_first_of("\r\n") != std::string::npos) return false;
    if (isKey && name.find('=') != std::string::npos) return false;
    if (!isKey && name.find(']') != std::string::npos) return false;
    return !Trim(name).empty();
}

std::string FirstLine(const std::string& value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

}  // namespace

std::string ReadSetting(const std::filesystem::path& file, const std::string& section, const std::string& key) {
    const IniText ini = LoadIni(file);
    const KeyPosition position = Locate(ini, section, key);
    if (position.keyLine < 0) return "";
    std::string k, value;
    KeyLine(ini.lines[position.keyLine], k, value);
    if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
    return value;
}

std::string ReadSetting(const std::filesystem::path& file, Setting setting) {
    const SettingKey& row = KeyOf(setting);
    const std::string value =
        file.empty() ? std::string() : ReadSetting(file, std::string(row.section), std::string(row.key));
    return value.empty() ? std::string(row.fallback) : value;
}

bool SettingIsOn(const std::filesystem::path& file, Setting setting) { return ReadSetting(file, setting) == kYes; }

bool WriteSetting(const std::filesystem::path& file, Setting setting, const std::string& value) {
    const SettingKey& row = KeyOf(setting);
    return WriteSetting(file, std::string(row.section), std::string(row.key), value);
}

bool WriteSetting(const std::filesystem::path& path, const std::string& section, const std::string& key,
                  const std::string& value) {
    if (!SafeName(section, false) || !SafeName(key, true)) return false;
    const std::filesystem::path file = LinkTarget(path);
    std::error_code error;
    // A file the user made read-only stays as it is; so does anything that is not a plain file.
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status)) {
        // The write bit decides even for root, whom access() would let write anything.
        const bool readOnly = (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
        if (!std::filesystem::is_regular_file(status) || readOnly || access(file.c_str(), W_OK) != 0) return false;
    }
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    FolderLock lock(folder);
    IniText ini = LoadIni(file);
    const std::string line = key + "=" + FirstLine(value);
    const KeyPosition position = Locate(ini, section, key);
    if (position.keyLine >= 0) {
        ini.lines[position.keyLine] = line;
    } else if (position.sectionLine >= 0) {
        ini.lines.insert(ini.lines.begin() + position.lastLine + 1, line);
    } else {
        if (!ini.lines.empty() && !Trim(ini.lines.back()).empty()) ini.lines.push_back("");
        ini.lines.push_back("[" + section + "]");
        ini.lines.push_back(line);
    }
    return ReplaceFile(file, SaveText(ini));
}

std::filesystem::path DefaultSettingsPath() {
    return SettingsPathIn(ApplicationDirectory());
}

bool PortableMode(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "settings.ini", error);
}

std::filesystem::path SettingsPathIn(const std::filesystem::path& folder) {
    if (PortableMode(folder)) return folder / "settings.ini";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".config";
    }
    return base / "tarnwick" / "settings.ini";
}

}  // namespace tarnwick
