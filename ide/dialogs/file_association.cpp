// File association: a MIME type and a desktop entry for the user on Linux, registry keys on Windows.
#include "dialogs/file_association.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <tarnwick/process.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarnwick::ide {
namespace {

const char kCreateFailed[] = "Error: Creating Key!";
const char kSetFailed[] = "Error Setting String Value!";

#ifdef _WIN32

// One key under the class root with its default value; an empty value only creates the key.
bool SetClassKey(const QString& key, const QString& value, QStringList& failures) {
    HKEY handle = nullptr;
    DWORD disposition = 0;
    QByteArray name = key.toLocal8Bit();
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, name.constData(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &handle, &disposition) != ERROR_SUCCESS) {
        failures << kCreateFailed;
        return true;  // a key that cannot be created does not stop the sequence
    }
    bool ok = true;
    if (!value.isNull()) {
        QByteArray data = value.toLocal8Bit();
        if (RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.constData()),
                           static_cast<DWORD>(data.size() + 1)) != ERROR_SUCCESS) {
            failures << kSetFailed;
            ok = false;
        }
    }
    RegCloseKey(handle);
    return ok;
}

QStringList Register(const AssociationRequest& r) {
    QStringList failures;
    QString program = QDir::toNativeSeparators(r.programPath);
    QString icon = r.iconReference.isEmpty() ? program + ",0" : QDir::toNativeSeparators(r.iconReference) + ",0";
    if (!SetClassKey(r.extension, r.documentType, failures)) return failures;
    if (!SetClassKey(r.documentType, r.description, failures)) return failures;
    if (!SetClassKey(r.documentType + "\\DefaultIcon", icon, failures)) return failures;
    SetClassKey(r.documentType + "\\shell", QString(), failures);
    SetClassKey(r.documentType + "\\shell\\open", QString(), failures);
    // Both the program path and the file are quoted, so paths with blanks open the right file.
    SetClassKey(r.documentType + "\\shell\\open\\command", "\"" + program + "\" \"%1\"", failures);
    return failures;
}

#else

QString MimePackage(const AssociationRequest& r) {
    return QString(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>%2</comment>\n"
               "    <sub-class-of type=\"text/plain\"/>\n"
               "    <glob pattern=\"*%3\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(kTwkMimeType, r.description.toHtmlEscaped(), r.extension.toHtmlEscaped());
}

QString DesktopEntry(const AssociationRequest& r) {
    QString entry = QString(
                        "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Tarnwick IDE\n"
                        "Comment=%1\n"
                        "Exec=%2\n"
                        "MimeType=%3;\n"
                        "Terminal=false\n"
                        "Categories=Development;IDE;\n")
                        .arg(r.description, DesktopExecLine(r.programPath), kTwkMimeType);
    if (!r.iconReference.isEmpty()) entry += "Icon=" + r.iconReference + "\n";
    return entry;
}

// Writes one registration file; a folder that cannot be made or a file that cannot be written is reported.
bool WriteRegistration(const QString& path, const QString& text, QStringList& failures) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        failures << kCreateFailed;
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        failures << kCreateFailed;
        return true;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        failures << kSetFailed;
        return false;
    }
    return true;
}

// The desktop's caches are refreshed when their tools are installed.
void RefreshDesktopDatabase(const char* tool, const QString& folder) {
    QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty()) RunCaptured({program.toStdString(), folder.toStdString()}, folder.toStdString());
}

QStringList Register(const AssociationRequest& r) {
    QStringList failures;
    QString mimeFolder = r.dataHome + "/mime";
    QString applications = r.dataHome + "/applications";
    if (!WriteRegistration(mimeFolder + "/packages/tarnwick-" + r.documentType + ".xml", MimePackage(r), failures))
        return failures;
    if (!WriteRegistration(applications + "/tarnwick-ide.desktop", DesktopEntry(r), failures)) return failures;
    RefreshDesktopDatabase("update-mime-database", mimeFolder);
    RefreshDesktopDatabase("update-desktop-database", applications);
    return failures;
}

#endif

}  // namespace

QString DesktopExecLine(const QString& programPath) {
    QString quoted;
    for (QChar c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted.replace("%", "%%");
    quoted.replace("\\", "\\\\");  // the desktop file's own string escaping comes on top
    return "\"" + quoted + "\" %F";
}

QStringList CreateFileAssociation(const AssociationRequest& request) { return Register(request); }

}  // namespace tarnwick::ide
