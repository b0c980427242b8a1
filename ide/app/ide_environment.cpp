// The running program's folders: application directory, settings file, work folder.
#include "app/ide_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <tarnwick/compiler.h>
#include <tarnwick/emulator.h>
#include <tarnwick/settings.h>

#ifndef TARNWICK_VERSION
#define TARNWICK_VERSION "0.1.0"
#endif

namespace tarnwick::ide {
namespace {

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// An XDG base folder: the variable when it is set to an absolute path, else the fallback under home.
QString XdgFolder(const char* variable, const char* fallback) {
    QString folder = qEnvironmentVariable(variable);
    if (folder.isEmpty() || QDir::isRelativePath(folder)) folder = QDir::homePath() + "/" + fallback;
    return folder;
}

}  // namespace

IdeEnvironment IdeEnvironment::ForRunningProgram() {
    IdeEnvironment env;
    env.applicationDirectory = PathText(ApplicationDirectory());
    env.settingsPath = PathText(DefaultSettingsPath());
    env.dataHome = XdgFolder("XDG_DATA_HOME", ".local/share");
    env.programSearchPath = QString::fromStdString(ProgramSearchPath());
    if (PortableMode(ApplicationDirectory())) {
        env.workFolder = env.applicationDirectory;
    } else {
        env.workFolder = XdgFolder("XDG_CACHE_HOME", ".cache") + "/tarnwick/work";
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
