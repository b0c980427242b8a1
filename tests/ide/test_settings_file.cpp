// The settings file as the IDE uses it: the rows it names, and a file that refuses writes.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/settings_file.h"
#include "dialogs/options_dialog.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// The whole file is hashed, so any changed byte shows up, line endings included.
QByteArray HashOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Joins a row's section and key with a slash, for example Editor/FontSize, using each part's data
// and size.
QString Name(const SettingKey& row) {
    return QString::fromUtf8(row.section.data(), row.section.size()) + "/" +
           QString::fromUtf8(row.key.data(), row.key.size());
}

// A file with CRLF line endings, a font size of 12 and one recent file.
const char kReadOnlyContent[] = "[Editor]\r\nFontSize=12\r\n[PrevioslyOpened]\r\nFile0=/nowhere/old.twk\r\n";

}  // namespace

class SettingsFileTests : public QObject {
    Q_OBJECT
private slots:
    // The IDE names rows by their place in the table: each place holds the key it means.
    void NamedRowsHoldTheirKeys() {
        // Each named SettingKey is compared with the section and key text exactly as the file
        // stores them.
        const std::pair<const SettingKey*, const char*> rows[] = {
            {&setting::kWindowState, "Editor/Window"},       {&setting::kWidth, "Editor/Width"},
            {&setting::kHeight, "Editor/Height"},            {&setting::kStartX, "Editor/StartX"},
            {&setting::kStartY, "Editor/StartY"},            {&setting::kForeground, "Editor/Foreground"},
            {&setting::kBackground, "Editor/Background"},    {&setting::kFontSize, "Editor/FontSize"},
            {&setting::kBasicTabSize, "Editor/BASICTabSize"}, {&setting::kAsmTabSize, "Editor/ASMTabSize"},
            {&setting::kUseBoldFont, "Editor/UseBoldFont"},  {&setting::kEmulator, "Paths/Emulator"},
            {&setting::kTileEditor, "Paths/TileEidtor"},     {&setting::kEmulatorArguments, "Paths/EmulatorArguments"},
            {&setting::kDiscEmulator, "Paths/DiscEmulator"},
            {&setting::kDiscEmulatorArguments, "Paths/DiscEmulatorArguments"},
            {&setting::kSkipLabelChecks, "CompileOps/MessedUpCompilation"},
            {&setting::kOptimizer, "CompileOps/Optimizer"},  {&setting::kAsmOutput, "CompileOps/AsmOutput"},
            {&setting::kImageToProjectFolder, "CompileOps/BinToFolder"},
            {&setting::kIgnoreSegaCd, "CompileOps/IgnoreSCD"}, {&setting::kRunAfterCompile, "CompileOps/CoMpIlEnRuN"},
            {&setting::kOptimizeCode, "CompileOps/OptimizeCode"},
            {&setting::kSuccessBox, "CompileOps/SuccessMessageBox"},
            {&setting::kDestination, "CompileOps/Destination608"}, {&setting::kSplashVersion, "Annoying/Splash"},
        };
        for (auto [row, name] : rows) QCOMPARE(Name(*row), QString(name));
        QStringList checks;
        // kCompileChecks must hold exactly these eight CompileOps rows, in this order.
        for (const SettingKey& row : setting::kCompileChecks) checks << Name(row);
        QCOMPARE(checks, (QStringList{"CompileOps/MessedUpCompilation", "CompileOps/Optimizer", "CompileOps/AsmOutput",
                                      "CompileOps/BinToFolder", "CompileOps/IgnoreSCD", "CompileOps/CoMpIlEnRuN",
                                      "CompileOps/OptimizeCode", "CompileOps/SuccessMessageBox"}));
        // There are ten recent-file rows, File0 to File9, held in index order.
        QCOMPARE(setting::kRecentFiles.size(), size_t(10));
        for (int i = 0; i < 10; ++i) QCOMPARE(Name(setting::kRecentFiles[i]), QString("PrevioslyOpened/File%1").arg(i));
    }

    // A read-only settings file is read, told once by name, and left byte for byte as it was,
    // whether the first refused write comes at start-up (a new version) or later.
    void ReadOnlyFileIsToldOnceAndKept() {
        // In the second round the file carries Splash set to the current VersionText(). Only the
        // first round therefore meets a refused write during Load.
        for (bool seenSplash : {false, true}) {
            IdeFixture ide(true, {}, false);
            // The fixture's own settings file is removed, so the file written next holds only this
            // content.
            QFile::remove(ide.env.settingsPath);
            QByteArray content = kReadOnlyContent;
            if (seenSplash) content += "[Annoying]\r\nSplash=" + VersionText().toUtf8() + "\r\n";
            ide.WriteFile("settings.ini", content);
            // The file is made readable by everyone and writable by no one.
            QFile::setPermissions(ide.env.settingsPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            const QByteArray before = HashOf(ide.env.settingsPath);

            // Load still takes its values from a file it cannot write: the font size of 12 and the
            // recent file.
            ide.main->Load({});
            QCOMPARE(ide.main->Settings().fontSize, 12);
            QCOMPARE(ide.main->RecentFiles(), QStringList{"/nowhere/old.twk"});
            // Without the Splash row the message is already shown at start-up; with it, nothing
            // has been shown yet.
            QCOMPARE(ide.ui.messages.size(), size_t(seenSplash ? 0 : 1));
            // Opening a file, ticking Check3 and pressing Ok, and closing the window each attempt
            // a write, yet none of them adds a second message.
            ide.ui.openNames.push_back(ide.WriteFile("a.twk", "\tCLS\r\n"));
            ide.Item("mnuFileOpen")->trigger();
            ide.Item("mnuToolsOptions")->trigger();
            ide.main->Options()->findChild<QCheckBox*>("Check3")->setChecked(true);
            ide.main->Options()->findChild<QPushButton*>("Command1")->click();
            ide.main->close();

            QCOMPARE(ide.ui.messages.size(), size_t(1));
            const ShownMessage& told = ide.ui.messages.front();
            QCOMPARE(told.title, QString("Settings"));
            QCOMPARE(told.icon, BoxIcon::Exclamation);
            QCOMPARE(told.text, "The settings file cannot be written, so it is left as it is:\r\n" + ide.env.settingsPath +
                                    "\r\nChanges to options, recent files and the window position are not kept.");
            // The file must be byte for byte the same as before the run.
            QCOMPARE(HashOf(ide.env.settingsPath), before);
            // Write permission is given back at the end of each round.
            QFile::setPermissions(ide.env.settingsPath, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    // A writable file takes every write and nothing is said.
    void WritableFileSaysNothing() {
        IdeFixture ide;
        ide.ui.openNames.push_back(ide.WriteFile("a.twk", "\tCLS\r\n"));
        ide.Item("mnuFileOpen")->trigger();
        ide.main->close();
        QVERIFY(ide.ui.messages.empty());
        // Closing the window writes the opened file as File0 and a window width, and no message is
        // shown.
        QCOMPARE(ide.Setting("PrevioslyOpened", "File0"), ide.Path("a.twk"));
        QVERIFY(!ide.Setting("Editor", "Width").isEmpty());
    }
};

// This object adds SettingsFileTests to TestClasses during static initialisation.
static RegisterTests<SettingsFileTests> registration;

}  // namespace tarnwick::ide::test

#include "test_settings_file.moc"
