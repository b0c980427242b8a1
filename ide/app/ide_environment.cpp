// The running program's folders: application directory, settings file, work folder.
#include "app/ide_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <tarnwick/compiler.h>
#include <tarnwick/settings.h>

#ifndef TARNWICK_VERSION
#define TARNWICK_VERSION "0.1.0"
#endif

namespace tarnwick::ide {
namespace {

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

bool FolderIsWritable(const QString& folder) {
    QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString UserDataHome() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + "/.local/share";
    return home;
}

}  // namespace

IdeEnvironment IdeEnvironment::ForRunningProgram() {
    IdeEnvironment env;
    env.applicationDirectory = PathText(ApplicationDirectory());
    env.settingsPath = PathText(DefaultSettingsPath());
    env.dataHome = UserDataHome();
    if (FolderIsWritable(env.applicationDirectory)) {
        env.workFolder = env.applicationDirectory;
    } else {
        env.workFolder = env.dataHome + "/tarnwick";
        QDir().mkpath(env.workFolder);
    }
#ifdef _WIN32
    env.assemblerPath = env.applicationDirectory + "/snasm68k.exe";
#else
    env.assemblerPath = env.applicationDirectory + "/snasm68k";
#endif
    if (QDir(QStringLiteral(TARNWICK_SOURCE_DIR)).exists()) env.sourceTreeFolder = QStringLiteral(TARNWICK_SOURCE_DIR);
    return env;
}

QString VersionText() { return QStringLiteral(TARNWICK_VERSION); }

}  // namespace tarnwick::ide
