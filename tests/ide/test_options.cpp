// The options dialog: defaults, the exact strings it writes, discarding, the file association.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "dialogs/file_association.h"
#include "dialogs/options_dialog.h"
#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// Looks a child widget up by object name and type. A missing or differently typed control stops
// the whole run through qFatal, with the name in the message, instead of failing later on a null
// pointer.
template <typename T>
T* Control(QWidget* dialog, const QString& name) {
    T* control = dialog->findChild<T*>(name);
    if (!control) qFatal("no control %s", qPrintable(name));
    return control;
}

// Opens the dialog the way a user does, by triggering the Tools Options menu action, then returns
// the dialog instance the main window holds.
OptionsDialog* OpenOptions(IdeFixture& ide) {
    ide.Item("mnuToolsOptions")->trigger();
    return ide.main->Options();
}

// An unopened file reads as an empty string, so a missing file makes the contains() checks below
// come out false rather than stopping here.
QString ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

class OptionsTests : public QObject {
    Q_OBJECT
private slots:
    // With no settings file, every field shows its built-in default: an empty emulator path, %f as
    // the emulator arguments, and the cartridge ROM choice.
    void DefaultsWithoutSettingsFile() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        QVERIFY(options->isVisible());
        QCOMPARE(options->windowTitle(), QString("Options..."));
        // No emulator installed on the fixture's search path, and no Windows program names.
        QCOMPARE(Control<QLineEdit>(options, "Text1")->text(), QString());
        QCOMPARE(Control<QLineEdit>(options, "TextEmulatorArguments")->text(), QString("%f"));
        QCOMPARE(Control<QLineEdit>(options, "Text3")->text(), QString());
        QVERIFY(Control<QRadioButton>(options, "Option1")->isChecked());
        for (int i = 1; i <= 7; ++i) QVERIFY(!Control<QCheckBox>(options, QString("Check%1").arg(i))->isChecked());
        // Default bar values, three per colour column: the foreground column is 255, 255, 0 and
        // the background column is 0, 0, 127.
        const std::pair<const char*, int> bars[] = {{"HScroll1_0", 255}, {"HScroll2_0", 255}, {"HScroll3_0", 0},
                                                    {"HScroll1_1", 0},   {"HScroll2_1", 0},   {"HScroll3_1", 127}};
        for (auto [name, value] : bars) QCOMPARE(Control<QScrollBar>(options, name)->value(), value);
        // Value labels show a bar's value in hexadecimal without padding, so 255 shows as FF, 0 as
        // 0 and 127 as 7F.
        QCOMPARE(Control<QLabel>(options, "Label2_1")->text(), QString("FF"));
        QCOMPARE(Control<QLabel>(options, "Label5_1")->text(), QString("0"));
        QCOMPARE(Control<QLabel>(options, "Label5_2")->text(), QString("7F"));
        // Text4 holds the font size, Text5 the BASIC tab width and Text6 the ASM tab width. Ok
        // writes them to FontSize, BASICTabSize and ASMTabSize as 8, 4 and 8.
        QCOMPARE(Control<QLineEdit>(options, "Text4")->text(), QString("8"));
        QCOMPARE(Control<QLineEdit>(options, "Text5")->text(), QString("4"));
        QCOMPARE(Control<QLineEdit>(options, "Text6")->text(), QString("8"));
        QCOMPARE(Control<QCheckBox>(options, "Check1")->text(), QString("Disable Begining Line Number/Label Checks"));
        QCOMPARE(Control<QPushButton>(options, "Command3")->text(), QString("Associate .TWK Files"));
    }

    // Every button caption, frame title and label text is compared as exact text.
    void EveryControlCaption() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        const std::pair<const char*, const char*> buttons[] = {
            {"Command1", "Ok"}, {"Command2", "Cancel"}, {"Command3", "Associate .TWK Files"},
            {"Command4", "Emulator Path"}, {"Command5", "Tile Editor Path"},
            {"Check1", "Disable Begining Line Number/Label Checks"},
            {"Check2", "Enable SEGAOPTZ.EXE for Assembly Optimization"}, {"Check3", "Output Assembly Source"},
            {"Check4", "Copy output file to project's directory and rename"},
            {"Check5", "After Compilation, run the ROM/ISO in an emulator"},
            {"Check6", "Ignore any Sega CD Options/Commands"}, {"Check7", "Use A Bold Font"},
            {"CheckOptimizeCode", "Optimize the generated code (faster programs)"},
            {"Option1", "Compile as a ROM file for cartridges"}, {"Option2", "Compile as a BOOT ISO file for Sega CD"},
            {"Option3", "Compile as a Sega CD Program"},
        };
        // QAbstractButton covers push buttons, check boxes and radio buttons alike, so one table
        // checks all three kinds.
        for (auto [name, caption] : buttons) QCOMPARE(Control<QAbstractButton>(options, name)->text(), QString(caption));
        const std::pair<const char*, const char*> frames[] = {
            {"Frame1", "Compiler Output Type"}, {"Frame2", "Editor Properties"}, {"Frame3", "Compiler Options"},
            {"Frame4", "Paths"}};
        for (auto [name, caption] : frames) QCOMPARE(Control<QGroupBox>(options, name)->title(), QString(caption));
        const std::pair<const char*, const char*> names[] = {{"Label2_0", "RED"}, {"Label4_0", "GREEN"}, {"Label5_0", "BLUE"}};
        for (auto [name, caption] : names) QCOMPARE(Control<QLabel>(options, name)->text(), QString(caption));
        QCOMPARE(Control<QLineEdit>(options, "Text2")->text(), QString("Sample Text"));
        // These labels are not looked up by object name; their texts are searched for among all
        // labels of the dialog.
        QStringList texts;
        for (QLabel* label : options->findChildren<QLabel*>()) texts << label->text();
        for (const char* caption : {"Font Size:", "BASIC Tabs:", "ASM Tabs:", "Fore/Back-Ground Colors"})
            QVERIFY2(texts.contains(caption), caption);
    }

    // Pressing Ok with nothing changed still writes every row. A ticked box is stored as YESPLEASE
    // and an unticked one as HELLNO.
    void OkUnchangedWritesExactStrings() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        Control<QPushButton>(options, "Command1")->click();
        QVERIFY(!options->isVisible());
        // The colour rows are built with the first bar as the low byte and the third bar as the
        // high byte. The foreground bars 255, 255, 0 give &H0000FFFF&, and the background bars 0,
        // 0, 127 give &H007F0000&.
        const std::pair<const char*, const char*> expected[] = {
            {"Foreground", "&H0000FFFF&"}, {"Background", "&H007F0000&"}, {"FontSize", "8"},
            {"BASICTabSize", "4"},         {"ASMTabSize", "8"},           {"UseBoldFont", "HELLNO"}};
        for (auto [key, value] : expected) QCOMPARE(ide.Setting("Editor", key), QString(value));
        for (const char* key : {"MessedUpCompilation", "Optimizer", "AsmOutput", "BinToFolder", "IgnoreSCD", "CoMpIlEnRuN"})
            QCOMPARE(ide.Setting("CompileOps", key), QString("HELLNO"));
        // The optimiser is on unless the file says otherwise; the old SEGAOPTZ key stays its own.
        QCOMPARE(ide.Setting("CompileOps", "OptimizeCode"), QString("YESPLEASE"));
        // Option1, the cartridge ROM choice, is stored as MGDCARTRIDGE.
        QCOMPARE(ide.Setting("CompileOps", "Destination608"), QString("MGDCARTRIDGE"));
        QCOMPARE(ide.Setting("Paths", "TileEidtor"), QString());
        QCOMPARE(ide.Setting("Paths", "EmulatorArguments"), QString("%f"));
    }

    // One press of Ok reaches three places: the settings file, the main window's live settings and
    // the open editor.
    void ChangedValuesAreWrittenAndApplied() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        // Moving the bar updates its hex label straight away, before Ok is pressed: 10 shows as A.
        Control<QScrollBar>(options, "HScroll1_0")->setValue(10);
        QCOMPARE(Control<QLabel>(options, "Label2_1")->text(), QString("A"));
        // Setting the third background bar to 0x20, with the first two bars left at 0, is later
        // stored as &H00200000&.
        Control<QScrollBar>(options, "HScroll3_1")->setValue(0x20);
        Control<QRadioButton>(options, "Option3")->setChecked(true);
        Control<QCheckBox>(options, "Check5")->setChecked(true);
        Control<QCheckBox>(options, "Check7")->setChecked(true);
        Control<QLineEdit>(options, "Text5")->setText("6");
        // setText puts the text in directly, unlike the typed input in
        // IntegerFieldsAcceptOnlyDigits, so the field can hold a non-number here.
        Control<QLineEdit>(options, "Text4")->setText("big");
        Control<QPushButton>(options, "Command1")->click();
        // The first foreground bar is now 10 and the others keep their defaults of 255 and 0. That
        // gives 0x00FF0A, written as &H0000FF0A&.
        QCOMPARE(ide.Setting("Editor", "Foreground"), QString("&H0000FF0A&"));
        QCOMPARE(ide.Setting("Editor", "Background"), QString("&H00200000&"));
        // Option3, the Sega CD program choice, is stored as TRANSFERSUITE.
        QCOMPARE(ide.Setting("CompileOps", "Destination608"), QString("TRANSFERSUITE"));
        QCOMPARE(ide.Setting("CompileOps", "CoMpIlEnRuN"), QString("YESPLEASE"));
        QCOMPARE(ide.Setting("Editor", "UseBoldFont"), QString("YESPLEASE"));
        QCOMPARE(ide.Setting("Editor", "FontSize"), QString("big"));  // stored as typed
        // The live settings hold the colour as a number. The font size that cannot be parsed
        // becomes 0 there, even though the file keeps "big".
        QCOMPARE(ide.main->Settings().foreground, 0x00FF0Au);
        QCOMPARE(ide.main->Settings().fontSize, 0);
        // The BASIC tab width from Text5 is applied to the active editor as soon as Ok is pressed.
        QCOMPARE(ide.Active()->Editor()->tabWidth(), 6);

        // The next opening shows what was stored.
        options = OpenOptions(ide);
        // A reopened dialog is filled from the stored values, so the radio choice, the bar
        // position and the ticked box all come back.
        QVERIFY(Control<QRadioButton>(options, "Option3")->isChecked());
        QCOMPARE(Control<QScrollBar>(options, "HScroll1_0")->value(), 10);
        QVERIFY(Control<QCheckBox>(options, "Check5")->isChecked());
    }

    // The optimiser's box shows ticked for a file without the key; unticking it stores the key
    // off (the old SEGAOPTZ box keeps its own key) and the next opening shows it unticked.
    void OptimizeBoxIsOnByDefaultAndStoresItsOwnKey() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        QVERIFY(Control<QCheckBox>(options, "CheckOptimizeCode")->isChecked());
        QVERIFY(!Control<QCheckBox>(options, "Check2")->isChecked());
        Control<QCheckBox>(options, "CheckOptimizeCode")->setChecked(false);
        Control<QPushButton>(options, "Command1")->click();
        QCOMPARE(ide.Setting("CompileOps", "OptimizeCode"), QString("HELLNO"));
        // Only OptimizeCode was changed by unticking its box. Optimizer, the SEGAOPTZ row, is
        // HELLNO because Check2 was never ticked.
        QCOMPARE(ide.Setting("CompileOps", "Optimizer"), QString("HELLNO"));
        options = OpenOptions(ide);
        QVERIFY(!Control<QCheckBox>(options, "CheckOptimizeCode")->isChecked());
    }

    // Making the main window active while the dialog is open hides the dialog and discards
    // whatever was typed into it.
    void ActivatingMainWindowDiscardsChanges() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        // The dialog is made active first, so the later call moves activation away from it.
        QApplication::setActiveWindow(options);
        Control<QLineEdit>(options, "Text4")->setText("12");
        QApplication::setActiveWindow(ide.main.get());
        // Activation is handled through events, so QTRY_VERIFY keeps retrying until the dialog has
        // hidden.
        QTRY_VERIFY(!options->isVisible());
        // An empty value shows that the typed 12 never reached the file.
        QVERIFY(ide.Setting("Editor", "FontSize").isEmpty());
        // The reopened dialog shows the default of 8, not the discarded 12.
        QCOMPARE(OpenOptions(ide)->findChild<QLineEdit*>("Text4")->text(), QString("8"));
    }

    // The Sega CD group holds the security-code file the build asks for: Ok stores it, a boot
    // disc built afterwards carries it and the build no longer says the slot is empty.
    void SecurityCodeFileIsSetInTheSegaCdGroup() {
        IdeFixture ide;
        const QByteArray code("\x12\x34\x56\x78\x9a\xbc", 6);
        // The code file is written into the fixture's folder, and its full path is what the dialog
        // and the settings must hold.
        const QString file = ide.WriteFile("code.bin", code);
        OptionsDialog* options = OpenOptions(ide);
        QCOMPARE(Control<QGroupBox>(options, "FrameSegaCd")->title(), QString("Sega CD"));
        QCOMPARE(Control<QLineEdit>(options, "TextSecurityCode")->text(), QString());
        // The queued name answers the next file dialog, so the browse button fills the field
        // without any user input.
        ide.ui.openNames.push_back(file);
        Control<QPushButton>(options, "CommandSecurityCode")->click();
        QCOMPARE(Control<QLineEdit>(options, "TextSecurityCode")->text(), file);
        // Option2 builds a boot ISO, which is the image expected to carry the code file.
        Control<QRadioButton>(options, "Option2")->setChecked(true);
        Control<QPushButton>(options, "Command1")->click();
        QCOMPARE(ide.Setting("CompileOps", "SecurityCode"), file);

        ide.Active()->Editor()->setText("\tPRINT 1\n");
        // The build runs with the stored code file set, and none of its messages may report the
        // empty slot.
        ide.Compile();
        for (const ShownMessage& message : ide.ui.messages)
            QVERIFY2(!message.text.startsWith("No security code file is set"), qPrintable(message.text));
        QFile image(ide.Path("basic.iso"));
        QVERIFY(image.open(QIODevice::ReadOnly));
        // The code file's bytes must appear unchanged somewhere inside basic.iso.
        QVERIFY(image.readAll().contains(code));

        OptionsDialog* again = OpenOptions(ide);
        QCOMPARE(Control<QLineEdit>(again, "TextSecurityCode")->text(), file);
    }

    void OkWithoutASecurityCodeLeavesTheKeyMissing() {
        IdeFixture ide;
        Control<QPushButton>(OpenOptions(ide), "Command1")->click();
        // The raw file text is searched because a missing key and an empty value read alike
        // through Setting. An empty field must write no SecurityCode row at all.
        QVERIFY(!ReadAll(ide.env.settingsPath).contains("SecurityCode"));
    }

    // Cancel hides the dialog and writes nothing, so the ticked Check3 never reaches AsmOutput.
    void CancelStoresNothing() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        Control<QCheckBox>(options, "Check3")->setChecked(true);
        Control<QPushButton>(options, "Command2")->click();
        QVERIFY(!options->isVisible());
        QVERIFY(ide.Setting("CompileOps", "AsmOutput").isEmpty());
    }

    // The emulator browse button asks with its own title and an all-files filter in text|pattern
    // form. It puts the chosen path into Text1 and leaves the dialog open.
    void BrowseButtonFillsPath() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        ide.ui.openNames.push_back(QString("/opt/emu/blastem"));
        Control<QPushButton>(options, "Command4")->click();
        QCOMPARE(ide.ui.openRequests.back().title, QString("Find Emulator..."));
        QCOMPARE(ide.ui.openRequests.back().filter, QString("All Files (*)|*"));
        QCOMPARE(Control<QLineEdit>(options, "Text1")->text(), QString("/opt/emu/blastem"));
        QVERIFY(options->isVisible());
    }

    // Association writes two files under the fixture's data folder. One is a shared MIME info
    // package with the type, the *.twk glob and a comment; the other is a desktop entry that
    // claims the type and runs this executable. Success is then reported in exactly one message.
    void AssociationRegistersMimeTypeAndDesktopEntry() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        Control<QPushButton>(options, "Command3")->click();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text,
                 QString("Association Created Successfully!\r\n.twk files now open with the Tarnwick IDE"));
        QCOMPARE(ide.ui.messages[0].title, QString("File Association"));
        QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Information);
        QString mime = ReadAll(ide.env.dataHome + "/mime/packages/tarnwick-twk_doc.xml");
        QVERIFY(mime.contains("<mime-type type=\"text/x-tarnwick-basic\">"));
        QVERIFY(mime.contains("<glob pattern=\"*.twk\"/>"));
        QVERIFY(mime.contains("<comment>Tarnwick Basic File</comment>"));
        QString entry = ReadAll(ide.env.dataHome + "/applications/tarnwick-ide.desktop");
        QVERIFY(entry.contains("MimeType=text/x-tarnwick-basic;\n"));
        // The Exec line is built by DesktopExecLine from the running test binary's path, followed
        // by a newline.
        QVERIFY(entry.contains("Exec=" + DesktopExecLine(QCoreApplication::applicationFilePath()) + "\n"));
    }

    void AssociationFailureIsNotReportedAsSuccess() {
        IdeFixture ide;
        // A plain file put where the data folder should be makes it impossible to create the
        // folders below it.
        QFile blocker(ide.env.dataHome);
        blocker.open(QIODevice::WriteOnly);  // a file where the data folder should be
        blocker.close();
        OpenOptions(ide);
        // AssociateFiles is called directly instead of through the Command3 button.
        ide.main->Options()->AssociateFiles();
        QVERIFY(!ide.ui.messages.empty());
        // At least one message must appear, and every message must be the error; a success message
        // shown alongside it fails here.
        for (const ShownMessage& message : ide.ui.messages) QCOMPARE(message.text, QString("Error: Creating Key!"));
    }

    // Only digits survive typing: "1a-2 .b" becomes "12" in each of the three number fields.
    void IntegerFieldsAcceptOnlyDigits() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        for (const char* name : {"Text4", "Text5", "Text6"}) {
            QLineEdit* field = Control<QLineEdit>(options, name);
            field->clear();
            // keyClicks sends one key event per character, so the field filters each character as
            // it arrives.
            QTest::keyClicks(field, "1a-2 .b");
            QCOMPARE(field->text(), QString("12"));
        }
    }

    void ColourColumnsAreLabelled() {
        IdeFixture ide;
        OptionsDialog* options = OpenOptions(ide);
        QLabel* text = Control<QLabel>(options, "lblTextColumn");
        QLabel* background = Control<QLabel>(options, "lblBackgroundColumn");
        QCOMPARE(text->text(), QString("Text"));
        QCOMPARE(background->text(), QString("Background"));
        // Each label stands above its column of scroll bars.
        QScrollBar* foregroundRed = Control<QScrollBar>(options, "HScroll1_0");
        QScrollBar* backgroundRed = Control<QScrollBar>(options, "HScroll1_1");
        // The left edge is measured in the dialog's own coordinates, so a label and a bar with
        // different parent widgets can be compared.
        auto left = [](QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).x(); };
        // Alignment allows an offset of up to half a bar's width in either direction.
        QVERIFY(qAbs(left(text) - left(foregroundRed)) < foregroundRed->width() / 2);
        QVERIFY(qAbs(left(background) - left(backgroundRed)) < backgroundRed->width() / 2);
    }

    // A missing key builds like the unticked box the dialog shows: confirming changes nothing.
    void LabelCheckDefaultEqualWithAndWithoutConfirmedDialog() {
        IdeFixture ide;
        // The GOTO names an undefined label, so the build fails on its second line.
        const QString program = "\tCLS\n\tGOTO nowhere\n\tCLS\n";
        ide.Active()->Editor()->setText(program);
        ide.Compile();
        // This build runs before the dialog is ever confirmed, so MessedUpCompilation is absent
        // from the file at this point.
        const CompileResult before = ide.main->LastCompilation();
        OptionsDialog* options = OpenOptions(ide);
        QVERIFY(!Control<QCheckBox>(options, "Check1")->isChecked());
        Control<QPushButton>(options, "Command1")->click();
        QCOMPARE(ide.Setting("CompileOps", "MessedUpCompilation"), QString("HELLNO"));
        ide.Active()->Editor()->setText(program);
        ide.Compile();
        const CompileResult after = ide.main->LastCompilation();
        QVERIFY(before.compileFailed);
        QCOMPARE(after.compileFailed, before.compileFailed);
        QCOMPARE(after.firstError.line, before.firstError.line);
        QCOMPARE(after.firstError.message, before.firstError.message);
        // The error line counts from 1: the GOTO is the program's second line.
        QCOMPARE(before.firstError.line, 2);  // the label check finds it at the GOTO
    }

    // The path is put in double quotes with %F after it. Inside the quotes a space is kept, a
    // dollar sign gets two backslashes before it and a percent sign is doubled, so /home/a b/$x%
    // becomes "/home/a b/\\$x%%" %F.
    void DesktopExecLineQuotesPath() {
        QCOMPARE(DesktopExecLine("/opt/tarnwick/bin/tarnwick-ide"), QString("\"/opt/tarnwick/bin/tarnwick-ide\" %F"));
        QCOMPARE(DesktopExecLine("/home/a b/$x%"), QString("\"/home/a b/\\\\$x%%\" %F"));
    }
};

// This object is constructed during static initialisation and adds a factory for OptionsTests to
// TestClasses, the list that test_main runs.
static RegisterTests<OptionsTests> registration;

}  // namespace tarnwick::ide::test

#include "test_options.moc"
