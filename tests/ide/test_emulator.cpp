// Running the image in an emulator: the setting's program with its argument template, the
// presets, the installed default and what the user is told when none is there.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/emulator.h>

#include "dialogs/options_dialog.h"
#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// A stand-in program that records its arguments, one a line, after their count.
QString WriteRecorder(const QString& path) {
    // Creates the parent folders first, because the recorder may live in a folder that does not
    // exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The script prints its argument count and then each argument, one per line, into "$0.part",
    // then renames that to "$0.args". The .args file therefore appears only once complete, which
    // lets a polling reader never see half a record.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\"\nmv \"$0.part\" \"$0.args\"\n");
    file.close();
    // Owner execute permission lets the script run when it is started as an emulator.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A missing record reads as an empty list, so a polling comparison keeps waiting until the script
// has run.
QStringList RecordedArguments(const QString& recorder) {
    QFile file(recorder + ".args");
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.size() < 2) return {};
    // split yields the count line, the arguments and an empty string after the final newline; mid
    // drops the first and last. For "-rom" and "x" the file holds "2\n-rom\nx\n", which splits
    // into ["2","-rom","x",""] and leaves ["-rom","x"]. With no arguments, "0\n" gives ["0",""]
    // and an empty list.
    return lines.mid(1, lines.size() - 2);
}

// The explicit size is used because a string_view need not end in a NUL byte.
QString Text(const std::string_view& text) { return QString::fromUtf8(text.data(), text.size()); }

}  // namespace

class EmulatorTests : public QObject {
    Q_OBJECT
private slots:
    // Each preset is chosen from the presets of its medium and starts the image of that medium.
    void EveryPresetStartsWithItsArgumentVector() {
        // These are the object names of a medium's preset box and its two text fields in the
        // options dialog, and the settings key its argument template is saved under.
        struct Medium {
            const char* presets;
            const char* program;
            const char* arguments;
            const char* argumentsKey;
            QString image;
        };
        // Rows are indexed by the integer value of a preset's medium, so their order follows that
        // enum.
        const Medium media[] = {
            {"cboEmulatorPresets", "Text1", "TextEmulatorArguments", "EmulatorArguments", "/w/My Game.bin"},
            {"cboDiscEmulatorPresets", "TextDiscEmulator", "TextDiscEmulatorArguments", "DiscEmulatorArguments",
             "/w/My Game.iso"},
        };
        // There is one row per entry of kEmulatorPresets, in its order. A path containing a space
        // must arrive as a single argument.
        const QStringList expected[] = {{"/w/My Game.bin"}, {"genesis", "-cart", "/w/My Game.bin"},
                                        {"segacd", "-cdrom", "/w/My Game.iso"}};
        int placeInMedium[2] = {0, 0};
        for (std::size_t i = 0; i < kEmulatorPresets.size(); ++i) {
            IdeFixture ide;
            const Medium& medium = media[int(kEmulatorPresets[i].medium)];
            // The pre-increment makes the first preset of each medium item 1, the second item 2,
            // and so on. Item 0 of each box is not a preset.
            const int item = ++placeInMedium[int(kEmulatorPresets[i].medium)];
            // The recorder is named after the preset's program and placed on the program search
            // path, so the dialog finds it as installed.
            QString recorder = WriteRecorder(ide.env.programSearchPath + "/" + Text(kEmulatorPresets[i].program));
            // The preset is chosen in the options dialog, which fills in the installed program's path.
            ide.Item("mnuToolsOptions")->trigger();
            OptionsDialog* options = ide.main->Options();
            auto* presets = options->findChild<QComboBox*>(medium.presets);
            QVERIFY(presets->itemText(item).startsWith(Text(kEmulatorPresets[i].name) + ": "));
            // Emitting activated directly behaves as if the user had picked the item.
            presets->activated(item);
            QCOMPARE(options->findChild<QLineEdit*>(medium.program)->text(), recorder);
            QCOMPARE(options->findChild<QLineEdit*>(medium.arguments)->text(), Text(kEmulatorPresets[i].arguments));
            options->findChild<QPushButton*>("Command1")->click();
            // The click on Command1 must have written the template to the settings under the
            // medium's key.
            QCOMPARE(ide.Setting("Paths", medium.argumentsKey), Text(kEmulatorPresets[i].arguments));
            ide.main->EmulateGame(medium.image);
            QTRY_COMPARE(RecordedArguments(recorder), expected[i]);
            QVERIFY(ide.ui.messages.empty());
        }
    }

    void FirstInstalledPresetIsTheDefault() {
        IdeFixture ide;
        QString mame = WriteRecorder(ide.env.programSearchPath + "/mame");
        ide.Item("mnuToolsOptions")->trigger();
        // With only mame installed, the dialog's defaults are its path and its template.
        QCOMPARE(ide.main->Options()->findChild<QLineEdit*>("Text1")->text(), mame);
        QCOMPARE(ide.main->Options()->findChild<QLineEdit*>("TextEmulatorArguments")->text(), QString("genesis -cart %f"));
        ide.main->Options()->hide();
        ide.Item("mnuEmulate")->trigger();  // nothing compiled yet: no image argument
        // With no image, %f yields no argument at all rather than an empty one, so only two
        // arguments are recorded.
        QTRY_COMPARE(RecordedArguments(mame), (QStringList{"genesis", "-cart"}));
        QVERIFY(ide.Setting("Paths", "Emulator").isEmpty());  // a default is not written by using it

        QFile::remove(mame + ".args");
        // Once blastem is present it is picked ahead of mame, even though the options dialog chose
        // mame earlier.
        QString blastem = WriteRecorder(ide.env.programSearchPath + "/blastem");  // preferred when present
        ide.main->EmulateGame("/w/a.bin");
        QTRY_COMPARE(RecordedArguments(blastem), QStringList{"/w/a.bin"});
    }

    void RunEmulatorPassesTheLastImage() {
        IdeFixture ide;
        QString recorder = WriteRecorder(ide.Path("emu/run"));
        // An explicit emulator in the settings is used instead of any installed preset.
        ide.SetSetting("Paths", "Emulator", recorder);
        ide.SetSetting("Paths", "EmulatorArguments", "-rom %f -fullscreen");
        ide.Active()->Editor()->setText("\tCLS\n\tPRINT \"HI\"\n");
        ide.Compile();
        QString image = QString::fromStdString(ide.main->LastCompilation().runTarget.string());
        QVERIFY(QFile::exists(image));
        QCOMPARE(ide.main->LastImage(), image);
        ide.main->ToolbarButton(11)->trigger();
        // %f is replaced in place: the words before and after it keep their order around the image
        // path.
        QTRY_COMPARE(RecordedArguments(recorder), (QStringList{"-rom", image, "-fullscreen"}));
    }

    void NoEmulatorFoundSaysWhatToInstall() {
        IdeFixture ide;
        ide.Item("mnuEmulate")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].title, QString("Emulate..."));
        QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Critical);
        // The message joins three CRLF-separated parts around the shared EmulatorInstallHint text.
        QCOMPARE(ide.ui.messages[0].text, "No emulator was found.\r\n" + QString::fromStdString(EmulatorInstallHint()) +
                                              "\r\nOr choose an emulator in Tools > Options.");
        QVERIFY(ide.ui.messages[0].text.contains("\"blastem\"") && ide.ui.messages[0].text.contains("\"mame\""));
    }

    void EmulatorThatCannotStartSaysWhatToInstall() {
        IdeFixture ide;
        // Nothing is ever written at this path, so the configured emulator cannot start.
        QString missing = ide.Path("emu/gone");
        ide.SetSetting("Paths", "Emulator", missing);
        ide.main->EmulateGame("/w/a.bin");
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text,
                 "Emulator Does Not Exist!\r\n" + missing + "\r\n" + QString::fromStdString(EmulatorInstallHint()));
        QCOMPARE(ide.ui.messages[0].title, QString("Emulate..."));
    }

    void BrowseShowsEveryFile() {
        IdeFixture ide;
        ide.Item("mnuToolsOptions")->trigger();
        // The queued nullopt answers the open dialog as cancelled, so the request can be inspected
        // without changing anything.
        ide.ui.openNames.push_back(std::nullopt);
        ide.main->Options()->findChild<QPushButton*>("Command4")->click();
        // The file filter offers every file and no executable-only pattern.
        QCOMPARE(ide.ui.openRequests.back().filter, QString("All Files (*)|*"));
        QVERIFY(!ide.ui.openRequests.back().filter.contains(".exe"));
    }
};

static RegisterTests<EmulatorTests> registration;

}  // namespace tarnwick::ide::test

#include "test_emulator.moc"
