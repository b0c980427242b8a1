// From source to running game: the compilation on a worker thread (progress, Cancel, other
// documents usable), the success report in the pane and the status bar, the emulator per medium,
// the emulator's failure in the pane, Compile and Run restarting its emulator, the cartridge's
// size limit, and the label-check default the manual states.
#include <signal.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/compiler.h>
#include <tarnwick/emulator.h>

#include "dialogs/options_dialog.h"
#include "docks/output_pane.h"
#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// A stand-in program: records its arguments (count, then one a line) and its process id, then
// runs the rest of the script.
QString WriteProgram(const IdeFixture& ide, const QString& name, const QByteArray& rest = "") {
    QString path = ide.WriteFile(name, "#!/bin/sh\necho $$ >> \"$0.pids\"\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\"\n"
                                       "mv \"$0.part\" \"$0.args\"\n" + rest);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList RecordedArguments(const QString& program) {
    QFile file(program + ".args");
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.size() < 2) return {};
    return lines.mid(1, lines.size() - 2);
}

QList<int> ProcessIds(const QString& program) {
    QFile file(program + ".pids");
    QList<int> ids;
    if (!file.open(QIODevice::ReadOnly)) return ids;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) ids << line.toInt();
    return ids;
}

bool Running(int pid) { return pid > 0 && kill(pid, 0) == 0; }

// A program of many short lines: long enough that its compilation is seen running.
QString LongProgram(int lines) {
    QString text;
    text.reserve(lines * 12);
    for (int i = 0; i < lines; ++i) text += QString("\ta = a + %1\n").arg(i % 100);
    return text;
}

QString PaneText(const IdeFixture& ide) { return ide.main->Output()->Lines().join('\n'); }

}  // namespace

class CompileAndRunTests : public QObject {
    Q_OBJECT
private slots:
    // The window stays usable while a compilation runs: the position box counts, another document
    // takes typing, and Cancel ends the compilation without an image.
    void CompilationRunsBesideTheWindowAndCanBeCancelled() {
        IdeFixture ide;
        DocumentWindow* program = ide.Active();
        program->Editor()->setText(LongProgram(150000));
        DocumentWindow* other = ide.main->NewDocument();
        ide.main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(program->parentWidget()));
        QCOMPARE(ide.Active(), program);
        ide.Item("mnuCompile")->trigger();
        auto* cancel = ide.main->findChild<QAction*>("actCancelCompile");
        QVERIFY(cancel);
        QVERIFY(cancel->isVisible() && cancel->isEnabled());
        QVERIFY(ide.main->isEnabled());
        QTRY_VERIFY(ide.main->PositionBox()->text().contains(QRegularExpression("^(Label Check|Compiling Line) \\d+$")));
        QTest::keyClicks(other->Editor(), "typed");
        QCOMPARE(other->Editor()->text(), QString("typed"));
        QVERIFY(ide.main->Compiling());
        cancel->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!ide.main->Compiling(), 60000);
        QVERIFY(!cancel->isVisible());
        QVERIFY(ide.main->LastCompilation().cancelled);
        QVERIFY(!ide.main->LastCompilation().compileSucceeded);
        QVERIFY(!QFile::exists(ide.Path("basic.bin")));
        QVERIFY(ide.ui.messages.empty());
        QCOMPARE(ide.main->Output()->Lines().last(), QString("Compile...: Compile cancelled."));
        QCOMPARE(ide.main->statusBar()->currentMessage(), QString("Compile cancelled."));
    }

    // A successful build says so in the pane and the status bar, without a box; the box comes back
    // with its setting (the options dialog's check box).
    void SuccessGoesToThePaneAndTheStatusBar() {
        IdeFixture ide;
        ide.Active()->Editor()->setText("\tCLS\n");
        ide.Compile();
        QVERIFY(ide.ui.messages.empty());
        const QString head = "Successfully Compiled for a Sega Cartridge!";
        const QString image = ide.env.workFolder + "/basic.bin - ";
        QVERIFY2(ide.main->statusBar()->currentMessage().startsWith(head + " " + image),
                 qPrintable(ide.main->statusBar()->currentMessage()));
        QStringList lines = ide.main->Output()->Lines();
        QVERIFY2(lines.contains("Compile...: " + head), qPrintable(lines.join('|')));
        QVERIFY(!lines.filter(QRegularExpression("^" + QRegularExpression::escape(image) + "\\d+ bytes$")).isEmpty());

        ide.Item("mnuToolsOptions")->trigger();
        auto* box = ide.main->Options()->findChild<QCheckBox*>("CheckSuccessBox");
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        ide.main->Options()->findChild<QPushButton*>("Command1")->click();
        QCOMPARE(ide.Setting("CompileOps", "SuccessMessageBox"), QString("YESPLEASE"));
        ide.Compile();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QVERIFY(ide.ui.messages[0].text.startsWith(head + "\r\n" + image));
        QCOMPARE(ide.ui.messages[0].title, QString("Compile..."));
    }

    // A disc image starts in the disc emulator with its own arguments, a cartridge in the other.
    void DiscImagesStartInTheDiscEmulator() {
        IdeFixture ide;
        QString cartridge = WriteProgram(ide, "cart.sh");
        QString disc = WriteProgram(ide, "disc.sh");
        ide.SetSetting("Paths", "Emulator", cartridge);
        ide.SetSetting("Paths", "EmulatorArguments", "genesis -cart %f");
        ide.SetSetting("Paths", "DiscEmulator", disc);
        ide.SetSetting("Paths", "DiscEmulatorArguments", "segacd -cdrom %f");
        ide.main->EmulateGame("/w/jukebox.iso");
        QTRY_COMPARE(RecordedArguments(disc), (QStringList{"segacd", "-cdrom", "/w/jukebox.iso"}));
        ide.main->EmulateGame("/w/game.bin");
        QTRY_COMPARE(RecordedArguments(cartridge), (QStringList{"genesis", "-cart", "/w/game.bin"}));
        QCOMPARE(ProcessIds(cartridge).size(), 1);
        QCOMPARE(ProcessIds(disc).size(), 1);
        QVERIFY(ide.ui.messages.empty());
    }

    // Without a disc emulator set, a disc gets the installed disc preset; a cartridge emulator alone
    // is never used for a disc, and the user learns what plays discs.
    void DiscPresetOrWhatToInstall() {
        IdeFixture ide;
        QDir().mkpath(ide.env.programSearchPath);
        QFile::copy(WriteProgram(ide, "blastem"), ide.env.programSearchPath + "/blastem");
        ide.main->EmulateGame("/w/jukebox.iso");
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text, "No emulator was found.\r\n" +
                                              QString::fromStdString(EmulatorInstallHint(ImageMedium::Disc)) +
                                              "\r\nOr choose an emulator in Tools > Options.");
        QVERIFY(ide.ui.messages[0].text.contains("\"mame\""));

        QString mame = ide.env.programSearchPath + "/mame";
        QFile::copy(WriteProgram(ide, "mame"), mame);
        ide.Item("mnuToolsOptions")->trigger();
        OptionsDialog* options = ide.main->Options();
        QCOMPARE(options->findChild<QLineEdit*>("TextDiscEmulator")->text(), mame);
        QCOMPARE(options->findChild<QLineEdit*>("TextDiscEmulatorArguments")->text(), QString("segacd -cdrom %f"));
        QCOMPARE(options->findChild<QLineEdit*>("Text1")->text(), ide.env.programSearchPath + "/blastem");
        options->hide();
        ide.main->EmulateGame("/w/jukebox.iso");
        QTRY_COMPARE(RecordedArguments(mame), (QStringList{"segacd", "-cdrom", "/w/jukebox.iso"}));
    }

    // The options dialog keeps a program and template per medium, each with its medium's presets.
    void OptionsHoldBothEmulators() {
        IdeFixture ide;
        QDir().mkpath(ide.env.programSearchPath);
        QString mame = ide.env.programSearchPath + "/mame";
        QFile::copy(WriteProgram(ide, "mame"), mame);
        ide.Item("mnuToolsOptions")->trigger();
        OptionsDialog* options = ide.main->Options();
        auto* discPresets = options->findChild<QComboBox*>("cboDiscEmulatorPresets");
        auto* cartridgePresets = options->findChild<QComboBox*>("cboEmulatorPresets");
        QVERIFY(discPresets && cartridgePresets);
        QStringList discItems, cartridgeItems;
        for (int i = 1; i < discPresets->count(); ++i) discItems << discPresets->itemText(i);
        for (int i = 1; i < cartridgePresets->count(); ++i) cartridgeItems << cartridgePresets->itemText(i);
        QCOMPARE(discItems, QStringList{"MAME (Sega CD disc): mame segacd -cdrom %f"});
        QCOMPARE(cartridgeItems, (QStringList{"BlastEm: blastem %f (not installed)", "MAME (cartridge): mame genesis -cart %f"}));
        options->findChild<QLineEdit*>("TextDiscEmulator")->setText("/opt/cd/emu");
        options->findChild<QLineEdit*>("TextDiscEmulatorArguments")->setText("-cd %f");
        discPresets->activated(1);
        QCOMPARE(options->findChild<QLineEdit*>("TextDiscEmulator")->text(), mame);
        QCOMPARE(options->findChild<QLineEdit*>("TextDiscEmulatorArguments")->text(), QString("segacd -cdrom %f"));
        options->findChild<QLineEdit*>("TextDiscEmulatorArguments")->setText("segacd -cdrom %f -window");
        options->findChild<QPushButton*>("Command1")->click();
        QCOMPARE(ide.Setting("Paths", "DiscEmulator"), mame);
        QCOMPARE(ide.Setting("Paths", "DiscEmulatorArguments"), QString("segacd -cdrom %f -window"));
        QCOMPARE(ide.Setting("Paths", "EmulatorArguments"), QString("genesis -cart %f"));
    }

    // An emulator that ends at once with an error leaves its status and last words in the pane.
    void EmulatorFailureIsShownInThePane() {
        IdeFixture ide;
        QString emulator = WriteProgram(ide, "emu.sh",
                                        "echo 'starting up'\necho 'Required files are missing, the machine cannot be run.' >&2\nexit 2\n");
        ide.SetSetting("Paths", "Emulator", emulator);
        ide.main->EmulateGame("/w/game.bin");
        const QString status = "Emulate...: " + emulator + " ended with exit status 2";
        QTRY_VERIFY2(ide.main->Output()->Lines().contains(status), qPrintable(PaneText(ide)));
        const QStringList lines = ide.main->Output()->Lines();
        const int at = int(lines.indexOf(status));
        QCOMPARE(lines.mid(at + 1), (QStringList{"  starting up", "  Required files are missing, the machine cannot be run."}));
        QVERIFY(ide.main->Output()->isVisible());
        QVERIFY(ide.ui.messages.empty());
    }

    // Compile and Run ends the emulator it started before it starts the next one.
    void CompileAndRunRestartsItsEmulator() {
        IdeFixture ide;
        QString emulator = WriteProgram(ide, "emu.sh", "exec sleep 60\n");
        ide.SetSetting("Paths", "Emulator", emulator);
        ide.SetSetting("CompileOps", "CoMpIlEnRuN", "YESPLEASE");
        ide.Active()->Editor()->setText("\tCLS\n");
        ide.Compile();
        QTRY_COMPARE(ProcessIds(emulator).size(), 1);
        const int first = ProcessIds(emulator)[0];
        QTRY_VERIFY(!RecordedArguments(emulator).isEmpty());
        ide.Compile();
        QTRY_COMPARE(ProcessIds(emulator).size(), 2);
        const int second = ProcessIds(emulator)[1];
        QVERIFY(!Running(first));
        QVERIFY(Running(second));
        QTest::qWait(300);  // the watch sees the first one's end, which is no failure
        QVERIFY2(!PaneText(ide).contains("exit status"), qPrintable(PaneText(ide)));
        kill(second, SIGKILL);
    }

    // An image beyond the cartridge space is no success: the pane says so, nothing is started.
    void CartridgeOverFourMegabytesIsAFailure() {
        IdeFixture ide;
        QString emulator = WriteProgram(ide, "emu.sh");
        ide.SetSetting("Paths", "Emulator", emulator);
        ide.SetSetting("CompileOps", "CoMpIlEnRuN", "YESPLEASE");
        ide.Active()->Editor()->setText("\tCLS\n\tASM\n\tdcb.b\t$420000,0\n\tENDASM\n");
        ide.Compile();
        QVERIFY(!ide.main->LastCompilation().compileSucceeded);
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].title, QString("Compile..."));
        QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Critical);
        QVERIFY2(ide.ui.messages[0].text.startsWith(
                     "The image exceeds the cartridge space: a cartridge holds 4 MB (4194304 bytes), and this image takes "),
                 qPrintable(ide.ui.messages[0].text));
        QVERIFY(!PaneText(ide).contains("Successfully Compiled"));
        QVERIFY(!QFile::exists(ide.Path("basic.bin")));
        QVERIFY(ide.main->LastImage().isEmpty());
        QTest::qWait(200);
        QVERIFY(!QFile::exists(emulator + ".args"));
    }

    // The manual's options table names as the default the state the dialog shows for a missing key.
    void ManualStatesTheDialogsLabelCheckDefault() {
        IdeFixture ide;
        ide.Item("mnuToolsOptions")->trigger();
        const bool ticked = ide.main->Options()->findChild<QCheckBox*>("Check1")->isChecked();
        QFile manual(QStringLiteral(TARNWICK_SOURCE_DIR) + "/docs/manual/ide.html");
        QVERIFY(manual.open(QIODevice::ReadOnly));
        QString row;
        for (const QString& line : QString::fromUtf8(manual.readAll()).split('\n'))
            if (line.contains("<code>MessedUpCompilation</code>")) row = line;
        QVERIFY(!row.isEmpty());
        QRegularExpressionMatch match = QRegularExpression("(\\w+) \\(the default\\)").match(row);
        QVERIFY2(match.hasMatch(), qPrintable(row));
        QCOMPARE(match.captured(1), ticked ? QString("ticked") : QString("unticked"));
    }
};

static RegisterTests<CompileAndRunTests> registration;

}  // namespace tarnwick::ide::test

#include "test_compile_and_run.moc"
