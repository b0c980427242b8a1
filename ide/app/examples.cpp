// Finding the examples and copying installed ones where the user may change them.
#include "app/examples.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tarnwick::ide {
namespace {

QString InstalledFolder(const IdeEnvironment& env) {
    // The installed examples sit under share/ beside the application's bin folder, reached through
    // the parent of the application directory.
    return QDir::cleanPath(env.applicationDirectory + "/../share/tarnwick/examples");
}

// The first comment line, without its quote mark.
QString DescriptionOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString line = QString::fromUtf8(file.readLine(400)).trimmed();
    // Examples begin with a comment line marked by a single quote; a file that cannot be read or
    // starts otherwise has no description.
    if (!line.startsWith('\'')) return {};
    return line.mid(1).trimmed();
}

bool IsInside(const QString& path, const QString& folder) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // Canonical paths resolve links and ".."; the added slash keeps a sibling such as "examples2"
    // from counting as inside, and a missing folder gives false.
    return !canonicalFolder.isEmpty() && QFileInfo(path).canonicalFilePath().startsWith(canonicalFolder + "/");
}

// Copies every file of the folder tree that the copy lacks; false when one cannot be written.
bool CopyMissingFiles(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    bool complete = true;
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (QFileInfo::exists(target)) continue;
        // complete is tested last so that every remaining file is still attempted after one fails.
        complete = QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target) && complete;
        // Owner read and write are added so the user can edit a copy of a file that was installed
        // read-only.
        if (QFileInfo::exists(target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return complete;
}

}  // namespace

QString ExamplesFolder(const IdeEnvironment& env) {
    QStringList folders{InstalledFolder(env)};
    if (!env.sourceTreeFolder.isEmpty()) folders << env.sourceTreeFolder + "/examples";
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir()) return QFileInfo(folder).canonicalFilePath();
    return {};
}

std::vector<Example> FindExamples(const QString& folder) {
    std::vector<Example> examples;
    if (folder.isEmpty()) return examples;
    QStringList names;
    QDirIterator files(folder, {"*.twk"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) names << QDir(folder).relativeFilePath(files.next());
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const bool aTop = !a.contains('/'), bTop = !b.contains('/');
        // Names without a slash, in the folder itself, come before those in subfolders; within
        // each group the order is QString's, which is case-sensitive.
        return aTop != bTop ? aTop : a < b;
    });
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        examples.push_back({path, name, DescriptionOf(path)});
    }
    return examples;
}

QString ExampleToOpen(const IdeEnvironment& env, const QString& examplePath) {
    const QString installed = InstalledFolder(env);
    if (!IsInside(examplePath, installed)) return examplePath;
    const QString copy = env.dataHome + "/tarnwick/examples";
    // Its result is not used; whether the wanted file exists in the copy decides what is returned
    // below.
    CopyMissingFiles(installed, copy);
    const QString target = copy + "/" + QDir(QFileInfo(installed).canonicalFilePath()).relativeFilePath(QFileInfo(examplePath).canonicalFilePath());
    return QFileInfo(target).isFile() ? target : QString();
}

}  // namespace tarnwick::ide
