// Build and run commands: compile, assemble, memory report, emulator and tile editor started by path.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "docks/output_pane.h"
#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"
#include "tools/assembler_output_window.h"
#include "tools/memory_window.h"

namespace tarnwick::ide::test {
namespace {

// A stand-in program that records its arguments, one a line, after their count.
QString WriteRecorder(const IdeFixture& ide, const QString& name) {
    // The script writes "$#" and then each argument to a file named after itself plus ".args".
    // printf reuses its format for every operand, so one argument "/games/basic.bin" gives
    // "1\n/games/basic.bin\n", and no argument gives "0\n", which is two bytes.
    QString path = ide.WriteFile(name, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n");
    // The owner's execute bit lets the IDE start the script directly by its path.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Returns an empty list while the record is missing or incomplete, so QTRY_COMPARE keeps polling
// until the started process has written everything.
QStringList RecordedArguments(const QString& recorder) {
    QFile file(recorder + ".args");
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The trailing newline leaves an empty last piece, so a complete record with N arguments
    // splits into N + 2 pieces: the count, the N arguments and "".
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Example: "1\n/games/basic.bin\n" splits into 3 pieces, and 1 equals 3 - 2, so the record
    // counts as complete; a record cut after "1\n" has 2 pieces and fails.
    if (lines.size() < 2 || lines.first().toInt() != lines.size() - 2) return {};  // not fully written yet
    // Drops the count in front and the empty piece at the end.
    return lines.mid(1, lines.size() - 2);
}

// Replaces the whole text of the active document, so the fixture must have an active document.
void SetText(IdeFixture& ide, const QString& text) {
    ide.Active()->Editor()->setText(text);
}

}  // namespace

// Each slot builds its own IdeFixture, so settings, files and recorded messages are set up again
// for every test.
class BuildCommandTests : public QObject {
    Q_OBJECT
private slots:
    // An image path passed to EmulateGame becomes the script's only argument; the menu item then
    // starts the emulator with no argument at all.
    void EmulatorStartedWithImagePath() {
        IdeFixture ide;
        QString recorder = WriteRecorder(ide, "emulator.sh");
        ide.SetSetting("Paths", "Emulator", recorder);
        ide.main->EmulateGame("/games/basic.bin");
        QTRY_COMPARE(RecordedArguments(recorder), QStringList{"/games/basic.bin"});
        // Removing the first record lets the check below see only what the second start wrote.
        QFile::remove(recorder + ".args");
        ide.Item("mnuEmulate")->trigger();  // no image: no argument at all
        QTRY_COMPARE(QFile::exists(recorder + ".args"), true);
        // Two bytes is the record "0\n", that is zero arguments.
        QTRY_COMPARE(QFile(recorder + ".args").size(), qint64(2));
        QVERIFY(ide.ui.messages.empty());
    }

    // Without a tile editor path, the message points to the options; with paths to files that do
    // not exist, each command reports its own message naming its tool.
    void MissingToolsAreReported() {
        IdeFixture ide;
        ide.Item("mnuTileEditor")->trigger();  // no tile editor set: the user learns where to set one
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text, QString("No tile editor is set.\r\nChoose one in Tools > Options (Tile Editor Path)."));
        ide.ui.messages.clear();
        // These names are in the fixture folder but are never written, so both tools are missing.
        ide.SetSetting("Paths", "Emulator", ide.Path("no-emulator"));
        ide.SetSetting("Paths", "TileEidtor", ide.Path("no-tile-editor"));
        ide.Item("mnuEmulate")->trigger();
        ide.Item("mnuTileEditor")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(2));
        // Only the start of the text is fixed: it names the emulator path set above and is
        // followed by install advice.
        QVERIFY(ide.ui.messages[0].text.startsWith("Emulator Does Not Exist!\r\n" + ide.Path("no-emulator") + "\r\nInstall "));
        QCOMPARE(ide.ui.messages[0].title, QString("Emulate..."));
        QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Critical);
        QCOMPARE(ide.ui.messages[1].text, QString("Tile Editor Does Not Exist!"));
        QCOMPARE(ide.ui.messages[1].title, QString("Tile Edit..."));
    }

    // The tile editor is started with no argument, so its record is just "0\n".
    void TileEditorStartedWithoutArguments() {
        IdeFixture ide;
        QString recorder = WriteRecorder(ide, "tiles.sh");
        ide.SetSetting("Paths", "TileEidtor", recorder);
        ide.Item("mnuTileEditor")->trigger();
        QTRY_VERIFY(QFile::exists(recorder + ".args"));
        QTRY_COMPARE(QFile(recorder + ".args").size(), qint64(2));
    }

    // "nop" and "rts" are two-byte 68000 instructions, hence the 4 bytes reported in the message
    // and found in out.bin.
    void AssembleGoodProgram() {
        IdeFixture ide;
        SetText(ide, "\tnop\n\trts\n");
        ide.Item("mnuAssemble")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        const ShownMessage& message = ide.ui.messages[0];
        QVERIFY2(message.text.startsWith("Successfully Assembled!\r\nOut.bin - 4 bytes\r\nCompilation Time: "),
                 qPrintable(message.text));
        QVERIFY(message.text.endsWith(" Seconds"));
        QCOMPARE(message.title, QString("Assemble..."));
        QCOMPARE(message.icon, BoxIcon::None);
        QCOMPARE(QFile(ide.Path("out.bin")).size(), qint64(4));
        // The document text is written to basic.s with "\r\n" appended, which is what the
        // assembler reads.
        QFile source(ide.Path("basic.s"));
        source.open(QIODevice::ReadOnly);
        QCOMPARE(source.readAll(), QByteArray("\tnop\n\trts\n\r\n"));
        QVERIFY(ide.main->isEnabled());
    }

    // A failed assembly reports in a critical box, shows the assembler's output window with its
    // text, and leaves the main window enabled again.
    void AssembleBadProgramShowsOutput() {
        IdeFixture ide;
        ide.WriteFile("out.bin", "stale");  // an image of an earlier run must not count
        SetText(ide, "\tnotaninstruction d9\n");
        ide.Item("mnuAssemble")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text, QString("UnSuccessfully Assembled :( !\r\nHave a nice day"));
        QCOMPARE(ide.ui.messages[0].title, QString("Compile..."));
        QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Critical);
        QVERIFY(ide.main->AssemblerOutput()->isVisible());
        QVERIFY(!ide.main->AssemblerOutput()->Text().isEmpty());
        QVERIFY(ide.main->isEnabled());
    }

    void AssembleWithoutAssembler() {
        // The main window is built here by hand so that the changed assemblerPath is in the
        // environment it is constructed with.
        IdeFixture ide(true, {}, false);
        // This file is never written, so the assembler is missing.
        ide.env.assemblerPath = ide.Path("snasm68k");
        MainWindow main(ide.ui, ide.env);
        main.Load({});
        main.Assemble();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QVERIFY(ide.ui.messages[0].text.startsWith(
            "snasm68k.exe needs to be in the application directory\r\nIf you don't have snasm68k, download it at "));
        QCOMPARE(ide.ui.messages[0].title, QString("SNASM68K.EXE?"));
        // No source is written when there is no assembler to read it.
        QVERIFY(!QFile::exists(ide.Path("basic.s")));
        // Closes the hand-built window before the test ends.
        main.close();
    }

    void CompileBadProgramShowsErrorAndPlacesCaret() {
        IdeFixture ide;
        SetText(ide, "\tCLS\n\tPRINT \"A\"\n\tPRINT a$ + 1\n\tCLS\n");
        ide.Compile();
        QVERIFY(!ide.ui.messages.empty());
        const ShownMessage& message = ide.ui.messages.front();
        QCOMPARE(message.title, QString("Compile Error"));
        QCOMPARE(message.icon, BoxIcon::Critical);
        QVERIFY2(message.text.startsWith("ERROR:\r\nLine 3: "), qPrintable(message.text));
        QVERIFY(ide.main->LastCompilation().compileFailed);
        int line = 0, index = 0;
        ide.Active()->Editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(ide.main->PositionBox()->text(), QString("Line: 3, Col: 1"));
        QVERIFY(ide.main->isEnabled());
    }

    void CompileErrorInIncludedFileOpensIt() {
        IdeFixture ide;
        QString included = ide.WriteFile("inc.twk", "\tCLS\r\n\tPRINT a$ + 1\r\n");
        QString path = ide.WriteFile("main.twk", "\tCLS\n\tINCLUDE inc.twk\n");
        // This name is queued as the answer the fixture's user interface gives to the open dialog,
        // so mnuFileOpen opens main.twk with no real dialog.
        ide.ui.openNames.push_back(path);
        ide.Item("mnuFileOpen")->trigger();
        ide.Compile();
        QVERIFY(!ide.ui.messages.empty());
        QVERIFY2(ide.ui.messages[0].text.startsWith("ERROR:\r\nProgram:inc.twk\r\nLine 2: "),
                 qPrintable(ide.ui.messages[0].text));
        QCOMPARE(ide.Active()->fileName, included);
        int line = 0, index = 0;
        ide.Active()->Editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
    }

    void AssemblerErrorPlacesCaretOnBasicLineAndWarningIsShown() {
        IdeFixture ide;
        ide.SetSetting("CompileOps", "MessedUpCompilation", "YESPLEASE");  // the assembler finds the label
        SetText(ide, "CLS\n\tx = 1\n\tGOSUB Sub1\n\tEND\nsub1:\n\tRETURN\n");
        ide.Compile();
        QVERIFY(!ide.ui.messages.empty());
        QCOMPARE(ide.ui.messages.front().title, QString("Compile Error"));
        QCOMPARE(ide.ui.messages.front().text,
                 QString("ERROR:\r\nLine 3: Undefined symbol '__LABEL_Sub1' Did you mean 'sub1'?"));
        int line = 0, index = 0;
        ide.Active()->Editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        const QString pane = ide.main->Output()->Lines().join("\n");
        QVERIFY2(pane.contains(":1: warning: label 'CLS' has the name of a statement"), qPrintable(pane));
    }

    // With CoMpIlEnRuN set, a successful compilation starts the emulator with the image's path as
    // its only argument.
    void CompileGoodProgramAndRun() {
        IdeFixture ide;
        QString recorder = WriteRecorder(ide, "emulator.sh");
        ide.SetSetting("Paths", "Emulator", recorder);
        ide.SetSetting("CompileOps", "CoMpIlEnRuN", "YESPLEASE");
        SetText(ide, "\tCLS\n\tPRINT \"HELLO\"\n");
        ide.Compile();
        // Other messages may appear, but none may be a compile error; its text is printed if one
        // is.
        for (const ShownMessage& message : ide.ui.messages) QVERIFY2(message.title != "Compile Error", qPrintable(message.text));
        const CompileResult& result = ide.main->LastCompilation();
        QVERIFY(result.compileSucceeded);
        QString image = QString::fromStdString(result.runTarget.string());
        QVERIFY(QFile::exists(image));
        // The image is written in the work folder, not beside the program.
        QCOMPARE(QFileInfo(image).absolutePath(), QDir(ide.env.workFolder).absolutePath());
        QTRY_COMPARE(RecordedArguments(recorder), QStringList{image});
    }

    void SuccessMessageNamesTheImagesFullPath() {
        IdeFixture ide;
        ide.SetSetting("CompileOps", "SuccessMessageBox", "YESPLEASE");  // the report's box, as chosen
        SetText(ide, "\tCLS\n");
        ide.Compile();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        // The message names the image by its full path in the work folder, followed by its size.
        QVERIFY2(ide.ui.messages[0].text.startsWith("Successfully Compiled for a Sega Cartridge!\r\n" +
                                                    ide.env.workFolder + "/basic.bin - "),
                 qPrintable(ide.ui.messages[0].text));
    }

    // On a BASIC document Assemble only explains itself: it writes no basic.s and keeps the
    // assembler output window hidden.
    void AssembleOnBasicDocumentSaysWhatItDoes() {
        IdeFixture ide;
        QString path = ide.WriteFile("game.twk", "\tCLS\n\tPRINT \"HI\"\n");
        QVERIFY(ide.main->OpenInDocument(path));
        ide.Item("mnuAssemble")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text, QString("Assemble turns a 68000 assembly source (.asm, .s) into out.bin.\r\n"
                                                  "This document is a BASIC program: use Compile (F5) to build it."));
        QCOMPARE(ide.ui.messages[0].title, QString("Assemble..."));
        QVERIFY(!QFile::exists(ide.Path("basic.s")));
        QVERIFY(!ide.main->AssemblerOutput()->isVisible());
    }

    // The XDG folders are redirected to a temporary home only while ForRunningProgram runs, and
    // are then put back, so later tests see the environment they started with.
    void SettingsAndWorkFolderInTheUsersFolders() {
        QTemporaryDir home;
        struct Saved { const char* name; bool set; QByteArray value; };
        // Whether each variable was set is kept apart from its value, so one that was unset is
        // unset again rather than left empty.
        Saved saved[] = {{"XDG_CONFIG_HOME", qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_HOME")},
                         {"XDG_CACHE_HOME", qEnvironmentVariableIsSet("XDG_CACHE_HOME"), qgetenv("XDG_CACHE_HOME")}};
        qputenv("XDG_CONFIG_HOME", home.filePath("cfg").toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
        IdeEnvironment env = IdeEnvironment::ForRunningProgram();
        for (const Saved& variable : saved) {
            if (variable.set) qputenv(variable.name, variable.value);
            else qunsetenv(variable.name);
        }
        QVERIFY(!QFile::exists(env.applicationDirectory + "/settings.ini"));  // not portable here
        // Settings go under the config home and the work folder under the cache home, each in a
        // "tarnwick" folder, and the work folder must already exist.
        QCOMPARE(env.settingsPath, home.filePath("cfg") + "/tarnwick/settings.ini");
        QCOMPARE(env.workFolder, home.filePath("cache") + "/tarnwick/work");
        QVERIFY(QFileInfo(env.workFolder).isDir());
    }

    // The memory report starts with a header line and then the variables from HEAPSTART on.
    void MemoryReportAfterCheckOnlyCompilation() {
        IdeFixture ide;
        SetText(ide, "\tDIM a AS INTEGER\n\tDIM b& AS LONG\n\ta = 1\n");
        ide.Item("mnuMemory")->trigger();
        MemoryWindow* memory = ide.main->Memory();
        QVERIFY(memory);
        QStringList lines = memory->Lines();
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join('|')));
        QCOMPARE(lines[0], QString("Variable Name                     Address    Size"));
        QVERIFY(lines[1].startsWith("HEAPSTART"));
        QVERIFY(!QFile::exists(ide.Path("basic.bin")));  // a check-only compilation assembles nothing
        // A second report replaces the window.
        ide.Item("mnuMemory")->trigger();
        // The second report must give a different window than the first.
        QVERIFY(ide.main->Memory() != memory || !memory);
    }
};

// A static object's constructor registers BuildCommandTests when the program starts.
static RegisterTests<BuildCommandTests> registration;

}  // namespace tarnwick::ide::test

#include "test_build_commands.moc"
