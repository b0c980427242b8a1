// The settings file as the IDE uses it: every key and default comes from the one table of keys
// (settings_keys.h); a file that refuses writes is reported once and left as it is.
#pragma once
#include <span>

#include <QObject>
#include <QString>

#include <tarnwick/settings_keys.h>

namespace tarnwick::ide {

// The rows of kSettingKeys the IDE reads and writes, by their place in the table.
namespace setting {
inline constexpr const SettingKey& kWindowState = kSettingKeys[0];
inline constexpr const SettingKey& kWidth = kSettingKeys[1];
inline constexpr const SettingKey& kHeight = kSettingKeys[2];
inline constexpr const SettingKey& kStartX = kSettingKeys[3];
inline constexpr const SettingKey& kStartY = kSettingKeys[4];
inline constexpr const SettingKey& kForeground = kSettingKeys[5];
inline constexpr const SettingKey& kBackground = kSettingKeys[6];
inline constexpr const SettingKey& kFontSize = kSettingKeys[7];
inline constexpr const SettingKey& kBasicTabSize = kSettingKeys[8];
inline constexpr const SettingKey& kAsmTabSize = kSettingKeys[9];
inline constexpr const SettingKey& kUseBoldFont = kSettingKeys[10];
inline constexpr const SettingKey& kEmulator = kSettingKeys[11];
inline constexpr const SettingKey& kTileEditor = kSettingKeys[12];
inline constexpr const SettingKey& kEmulatorArguments = kSettingKeys[13];
inline constexpr const SettingKey& kSkipLabelChecks = kSettingKeys[14];
inline constexpr const SettingKey& kOptimizer = kSettingKeys[15];
inline constexpr const SettingKey& kAsmOutput = kSettingKeys[16];
inline constexpr const SettingKey& kImageToProjectFolder = kSettingKeys[17];
inline constexpr const SettingKey& kIgnoreSegaCd = kSettingKeys[18];
inline constexpr const SettingKey& kRunAfterCompile = kSettingKeys[19];
inline constexpr const SettingKey& kDestination = kSettingKeys[20];
// The compile options the dialog shows as check boxes, in table order (the order Ok writes them).
inline constexpr std::span<const SettingKey> kCompileChecks{kSettingKeys.data() + 14, 6};
// The recent files, newest first.
inline constexpr std::span<const SettingKey> kRecentFiles{kSettingKeys.data() + 22, 10};
inline constexpr const SettingKey& kSplashVersion = kSettingKeys[32];
}  // namespace setting

class SettingsFile : public QObject {
    Q_OBJECT
public:
    explicit SettingsFile(const QString& path, QObject* parent = nullptr);

    const QString& Path() const { return path_; }
    // The stored value; "" when the file, section or key is missing.
    QString Value(const SettingKey& row) const;
    // The stored value, or the table's default when it is missing or empty.
    QString ValueOrDefault(const SettingKey& row) const;
    // False when the file refused the write; the first refusal is signalled.
    bool Store(const SettingKey& row, const QString& value);

signals:
    // The file could not be written (read-only, a folder that cannot be written): it stays as it was.
    void WriteRefused(const QString& path);

private:
    QString path_;
    bool refused_ = false;
};

}  // namespace tarnwick::ide
