// The fixture's environment: everything the IDE writes goes into one temporary folder.
#include "ide_fixture.h"

#include <QFile>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/settings.h>

#include "app/ide_environment.h"
#include "document/document_window.h"

namespace tarnwick::ide::test {

// Every path the IDE uses points into the temporary folder. The splash setting is written before
// MainWindow is built so that start-up reads it. Passing `load` = false lets a test call Load
// itself later.
IdeFixture::IdeFixture(bool seenSplash, const QStringList& commandLine, bool load) {
    env.applicationDirectory = folder.path();
    env.settingsPath = folder.filePath("settings.ini");
    env.workFolder = folder.path();
    env.assemblerPath = QStringLiteral(TARNWICK_BIN_DIR) + "/snasm68k";
    env.dataHome = folder.filePath("data");
    env.programSearchPath = folder.filePath("bin");  // no emulator installed unless a test puts one there
    if (seenSplash) SetSetting("Annoying", "Splash", VersionText());
    // `main` is declared last, so it is destroyed first, while `ui`, `env` and the folder still
    // exist.
    main = std::make_unique<MainWindow>(ui, env);
    if (load) main->Load(commandLine);
}

IdeFixture::~IdeFixture() {
    // Leave nothing to ask about when the window goes.
    for (DocumentWindow* document : main->Documents()) document->Editor()->setModified(false);
    main->close();
}

QString IdeFixture::Setting(const char* section, const char* key) const {
    return QString::fromStdString(ReadSetting(env.settingsPath.toStdString(), section, key));
}

void IdeFixture::SetSetting(const char* section, const char* key, const QString& value) const {
    WriteSetting(env.settingsPath.toStdString(), section, key, value.toStdString());
}

QString IdeFixture::WriteFile(const QString& name, const QByteArray& content) const {
    // An existing file with this name is overwritten; the full path inside the folder is returned.
    QString path = Path(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// The action is found by object name among the main window's children; the result is null when no
// action has that name.
QAction* IdeFixture::Item(const char* name) const { return main->findChild<QAction*>(name); }

// Returns an empty string when no document is active.
QString IdeFixture::ActiveText() const { return Active() ? Active()->Editor()->text() : QString(); }

void IdeFixture::Compile() const {
    Item("mnuCompile")->trigger();
    // Waiting here means the compilation's results are in place when `Compile` returns.
    main->WaitForCompilation();
}

void IdeFixture::Type(const QString& text) const {
    // Keys go to the active editor, so a document must already be open.
    QTest::keyClicks(Active()->Editor(), text);
}

}  // namespace tarnwick::ide::test
