// Reading and writing one row of the settings table; a refused write is told once.
#include "app/settings_file.h"

#include <string>

#include <tarnwick/settings.h>

namespace tarnwick::ide {
namespace {

// Copies the view into an owned string for the ReadSetting and WriteSetting calls, which take
// std::string.
std::string Text(std::string_view view) { return std::string(view); }

}  // namespace

SettingsFile::SettingsFile(const QString& path, QObject* parent) : QObject(parent), path_(path) {}

QString SettingsFile::Value(const SettingKey& row) const {
    return QString::fromStdString(ReadSetting(path_.toStdString(), Text(row.section), Text(row.key)));
}

QString SettingsFile::ValueOrDefault(const SettingKey& row) const {
    QString value = Value(row);
    // The fallback is a string_view and may lack a terminating zero, so its size is passed. An
    // empty stored value also yields the fallback, so "" can never be read back through this call.
    return value.isEmpty() ? QString::fromUtf8(row.fallback.data(), qsizetype(row.fallback.size())) : value;
}

bool SettingsFile::Store(const SettingKey& row, const QString& value) {
    if (WriteSetting(path_.toStdString(), Text(row.section), Text(row.key), value.toStdString())) return true;
    // refused_ latches and is never cleared, so only the first failed Store emits WriteRefused;
    // later failures just return false.
    if (!refused_) {
        refused_ = true;
        emit WriteRefused(path_);
    }
    return false;
}

}  // namespace tarnwick::ide
