// The settings file as the IDE uses it: every key and default comes from the one table of keys
// (settings_keys.h); a file that refuses writes is reported once and left as it is.
#pragma once
#include <span>

#include <QObject>
#include <QString>

#include <tarnwick/settings_keys.h>

namespace tarnwick::ide {

// The rows of kSettingKeys the IDE reads and writes.
namespace setting {
inline constexpr const SettingKey& kWindowState = KeyOf(Setting::EditorWindow);
inline constexpr const SettingKey& kWidth = KeyOf(Setting::EditorWidth);
inline constexpr const SettingKey& kHeight = KeyOf(Setting::EditorHeight);
inline constexpr const SettingKey& kStartX = KeyOf(Setting::EditorStartX);
inline constexpr const SettingKey& kStartY = KeyOf(Setting::EditorStartY);
inline constexpr const SettingKey& kForeground = KeyOf(Setting::EditorForeground);
inline constexpr const SettingKey& kBackground = KeyOf(Setting::EditorBackground);
inline constexpr const SettingKey& kFontSize = KeyOf(Setting::EditorFontSize);
inline constexpr const SettingKey& kBasicTabSize = KeyOf(Setting::EditorBasicTabSize);
inline constexpr const SettingKey& kAsmTabSize = KeyOf(Setting::EditorAsmTabSize);
inline constexpr const SettingKey& kUseBoldFont = KeyOf(Setting::EditorUseBoldFont);
inline constexpr const SettingKey& kEmulator = KeyOf(Setting::Emulator);
inline constexpr const SettingKey& kTileEditor = KeyOf(Setting::TileEditor);
inline constexpr const SettingKey& kEmulatorArguments = KeyOf(Setting::EmulatorArguments);
inline constexpr const SettingKey& kDiscEmulator = KeyOf(Setting::DiscEmulator);
inline constexpr const SettingKey& kDiscEmulatorArguments = KeyOf(Setting::DiscEmulatorArguments);
inline constexpr const SettingKey& kSkipLabelChecks = KeyOf(Setting::SkipLabelCheck);
inline constexpr const SettingKey& kOptimizer = KeyOf(Setting::Optimizer);
inline constexpr const SettingKey& kAsmOutput = KeyOf(Setting::KeepAsm);
inline constexpr const SettingKey& kImageToProjectFolder = KeyOf(Setting::ImageToSourceFolder);
inline constexpr const SettingKey& kIgnoreSegaCd = KeyOf(Setting::IgnoreScd);
inline constexpr const SettingKey& kRunAfterCompile = KeyOf(Setting::RunAfterCompile);
inline constexpr const SettingKey& kOptimizeCode = KeyOf(Setting::OptimizeCode);
inline constexpr const SettingKey& kSuccessBox = KeyOf(Setting::SuccessBox);
inline constexpr const SettingKey& kDestination = KeyOf(Setting::Destination);
// The compile options the dialog shows as check boxes, in table order (the order Ok writes them).
inline constexpr std::span<const SettingKey> kCompileChecks{&KeyOf(Setting::SkipLabelCheck), 8};
// The recent files, newest first.
inline constexpr std::span<const SettingKey> kRecentFiles{&KeyOf(Setting::RecentFile0), 10};
inline constexpr const SettingKey& kSplashVersion = KeyOf(Setting::Splash);
inline constexpr const SettingKey& kSecurityCode = KeyOf(Setting::SecurityCode);
inline constexpr const SettingKey& kLastFolder = KeyOf(Setting::LastFolder);
inline constexpr const SettingKey& kTabbedDocuments = KeyOf(Setting::TabbedDocuments);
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
