// The main window: start-up, untitled names, open and save, closing questions, the two states.
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "docks/help_dock.h"
#include "docks/manual_browser.h"
#include "document/document_window.h"
#include "document/search_dialog.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// The captions come in the order Documents() returns them, so one comparison checks both the set
// of windows and their order.
QStringList Captions(const MainWindow& main) {
    QStringList captions;
    for (DocumentWindow* document : main.Documents()) captions << document->Caption();
    return captions;
}

// A file that can't be opened reads as an empty array, so a missing save shows up as a failed
// comparison.
QByteArray FileContent(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

// Each slot builds its own IdeFixture. Tests push replies into ide.ui (openNames, saveNames,
// answers, lineNumbers) before triggering a command. They then read back what was asked in
// messages, openRequests, saveRequests, waitedFor and urls.
class MainWindowTests : public QObject {
    Q_OBJECT
private slots:
    void FirstStartWithoutSettingsFile() {
        // Passing false makes this a first run: Form2 is waited on once, the splash setting is set
        // to the current version, and the default editor settings apply.
        IdeFixture ide(false);
        QCOMPARE(ide.main->windowTitle(), QString("Tarnwick IDE"));
        QCOMPARE(ide.ui.waitedFor, std::vector<QString>{"Form2"});
        QCOMPARE(ide.Setting("Annoying", "Splash"), VersionText());
        const EditorSettings& s = ide.main->Settings();
        // These are the same defaults the lexer test feeds to SetBaseColours: yellow on dark blue.
        QCOMPARE(s.foreground, 0x00FFFFu);
        QCOMPARE(s.background, 0x7F0000u);
        QCOMPARE(s.fontSize, 8);
        QCOMPARE(s.basicTabSize, 4);
        QCOMPARE(s.asmTabSize, 8);
        QVERIFY(!s.useBoldFont);
        QVERIFY(!ide.Item("mnuOpenRecentMain")->isEnabled());
        QCOMPARE(Captions(*ide.main), QStringList{"Untitled1.twk"});
        QCOMPARE(ide.main->PositionBox()->text(), QString("Line: 1, Col: 1"));
        // The untitled .twk document takes the BASIC tab size.
        QCOMPARE(ide.Active()->Editor()->tabWidth(), 4);

        // A second start of the same version does not show the About window again.
        MainWindow again(ide.ui, ide.env);
        // The second window shares ui and env. The splash setting now equals VersionText(), so
        // Form2 is not waited on again and waitedFor keeps one entry.
        again.Load({});
        QCOMPARE(ide.ui.waitedFor.size(), size_t(1));
        // Clearing the modified flag lets close() go ahead without a save question, for which no
        // answer is queued.
        again.Documents().front()->Editor()->setModified(false);
        again.close();
    }

    void MenuCaptionsAndShortcuts() {
        IdeFixture ide;
        struct Row { const char* name; const char* text; const char* shortcut; };
        // Items whose caption holds a key after a tab, such as Undo or Find, have an empty
        // shortcut here: the caption only shows the key, and the QAction itself carries no
        // shortcut.
        const Row rows[] = {
            {"mnuFile", "&File", ""},
            {"mnuFileNew", "&New", "Ctrl+N"},
            {"mnuFileOpen", "&Open...", "Ctrl+O"},
            {"mnuOpenRecentMain", "Open &Recent", ""},
            {"mnuFileClose", "&Close", ""},
            {"mnuFileSave", "&Save", "Ctrl+S"},
            {"mnuFileSaveAs", "Save &As...", ""},
            {"mnuFileExit", "E&xit", ""},
            {"mnuEdit", "&Edit", ""},
            {"mnuUndo", "&Undo Last Action\tCtrl+Z", ""},
            {"mnuRedo", "&Redo\tCtrl+Y", ""},
            {"mnuEditCut", "Cu&t\tCtrl+X", ""},
            {"mnuEditCopy", "&Copy\tCtrl+C", ""},
            {"mnuEditPaste", "&Paste\tCtrl+V", ""},
            {"mnuSelectAll", "Select &All\tCtrl+A", ""},
            {"mnuFind", "&Find\tCtrl+F", ""},
            {"mnuFindNext", "Find &Next\tF3", ""},
            {"mnuFindReplace", "Find+Rep&lace\tCtrl+Alt+F3", ""},
            {"mnuInsertTimeDate", "Insert &Time and Date", "Ctrl+T"},
            {"mnuGoToLine", "&Go To Line\tCtrl+G", ""},
            {"mnuToggleComment", "Toggle Co&mment", "Ctrl+/"},
            {"mnuGoToDefinition", "Go To &Definition", "F12"},
            {"mnuToold", "Tools", ""},
            {"mnuCompile", "&Compile", "F5"},
            {"mnuAssemble", "&Assemble", "F6"},
            {"mnuEmulate", "Run &Emulator", ""},
            {"mnuTileEditor", "Run &Tile Editor", ""},
            {"mnuMemory", "&Memory Usage", ""},
            {"mnusegacd", "&View Sega CD Programs Added", ""},
            {"mnucolorcode", "Color Code Co&nverter", ""},
            {"mnuToolsOptions", "&Options", "F7"},
            {"mnuWindow", "&Window", ""},
            {"mnuWindowNewWindow", "&New Window", ""},
            {"mnuWindowCascade", "&Cascade", ""},
            {"mnuWindowTileHorizontal", "Tile &Horizontal", ""},
            {"mnuWindowTileVertical", "Tile &Vertical", ""},
            {"mnuhelp", "&Help", ""},
            {"mnuhtmlhelp", "&View HTML Help", ""},
            {"mnuforums", "Ask for Help on the &Forums", ""},
            {"mnuHelpAbout", "&About ", ""},
        };
        for (const Row& row : rows) {
            QAction* item = ide.Item(row.name);
            // QVERIFY2 stops with the item's name before a missing action could be dereferenced.
            QVERIFY2(item, row.name);
            QCOMPARE(item->text(), QString(row.text));
            QCOMPARE(item->shortcut().toString(), QString(row.shortcut));
        }
        // Only the end of the homepage caption is checked.
        QVERIFY(ide.Item("mnuhomepage")->text().endsWith(" &Homepage"));
        // The recent-file actions are named mnuOpenRecent_N, and entry 5 reads just "&5." here.
        QCOMPARE(ide.main->findChild<QAction*>("mnuOpenRecent_5")->text(), QString("&5."));

        // Toolbar buttons by index: key, text, tooltip; an empty key is a separator.
        struct Button { const char* key; const char* text; const char* tooltip; };
        // There are fifteen entries, in toolbar order.
        const Button buttons[] = {
            {"New", "New", "New"}, {"Open", "Open", "Open"}, {"Save", "Save", "Save"}, {"", "", ""},
            {"Copy", "Copy", "Copy"}, {"Cut", "Cut", "Cut"}, {"Paste", "Paste", "Paste"}, {"", "", ""},
            {"Memory", "Memory", "View Memory Layout"}, {"SegaCD", "SegaCD", "Sega CD Program List"},
            {"Emulate", "Emulator", "Run Emulator"}, {"TileEditor", "Tile Editor", "Run Tile Editor"},
            {"Asm", "Assemble", "Assemble Machine Code"}, {"Color", "Color Coder", "Sega Color Code Converter"},
            {"Compile", "Compile", "Compile BASIC Code"},
        };
        // ToolbarButton counts from 1, so entry index - 1 is the expected one.
        for (int index = 1; index <= 15; ++index) {
            const Button& expected = buttons[index - 1];
            QAction* button = ide.main->ToolbarButton(index);
            // An empty key marks a separator, which has no data, text or tooltip to compare.
            QCOMPARE(button->isSeparator(), !*expected.key);
            if (!*expected.key) continue;
            QCOMPARE(button->data().toString(), QString(expected.key));
            QCOMPARE(button->text(), QString(expected.text));
            QCOMPARE(button->toolTip(), QString(expected.tooltip));
        }
        // Save As has a toolbar action found by name, though it is not among the fifteen indexed
        // buttons.
        QCOMPARE(ide.main->findChild<QAction*>("tbToolBar_SaveAs")->text(), QString("Save As..."));
        QCOMPARE(ide.main->PositionBox()->objectName(), QString("Text1"));
    }

    void ThreeNewCommandsCountOnEvenAfterClosing() {
        IdeFixture ide;  // the load step opened Untitled1
        ide.Item("mnuFileNew")->trigger();
        ide.Item("mnuFileNew")->trigger();
        QCOMPARE(Captions(*ide.main), (QStringList{"Untitled1.twk", "Untitled2.twk", "Untitled3.twk"}));
        // Close shuts the active Untitled3. The next New, from toolbar button 1, makes Untitled4,
        // so a closed number is not handed out again.
        ide.Item("mnuFileClose")->trigger();
        ide.main->ToolbarButton(1)->trigger();
        QCOMPARE(Captions(*ide.main), (QStringList{"Untitled1.twk", "Untitled2.twk", "Untitled4.twk"}));
        QCOMPARE(ide.main->DocumentCount(), 3);
    }

    void OpenUsesFreshUntitledWindowElseNewOne() {
        IdeFixture ide;
        QString first = ide.WriteFile("first.twk", "\tCLS\r\n");
        QString second = ide.WriteFile("second.s", "\tnop\n");
        ide.ui.openNames.push_back(first);
        // Untitled1 is fresh and unmodified, so the opened file takes over that window rather than
        // adding one, leaving a single caption.
        ide.Item("mnuFileOpen")->trigger();
        QCOMPARE(Captions(*ide.main), QStringList{first});
        // The CRLF line ending is kept as it is on disk.
        QCOMPARE(ide.ActiveText(), QString("\tCLS\r\n"));
        QVERIFY(ide.Active()->hasFileName);
        // The filter is a series of description|pattern pairs.
        QCOMPARE(ide.ui.openRequests.front().filter,
                 QString("BASIC Files (*.twk;*.bas)|*.twk;*.bas|Library Assembly File (*.s)|*.s|Library Header File "
                         "(*.h)|*.h|Stand-alone Assembly File (*.asm)|*.asm|All Files (*.*)|*.*"));
        // The first file opened lands in File0, under the section name as spelt here, and this
        // enables the Open Recent menu.
        QCOMPARE(ide.Setting("PrevioslyOpened", "File0"), first);
        QVERIFY(ide.Item("mnuOpenRecentMain")->isEnabled());
        QCOMPARE(ide.main->findChild<QAction*>("mnuOpenRecent_0")->text(), "&0. " + first);

        // The new Untitled2 is typed into, so it is no longer fresh, and the second open adds a
        // third window after it.
        ide.Item("mnuFileNew")->trigger();
        ide.Type("x");
        ide.ui.openNames.push_back(second);
        ide.Item("mnuFileOpen")->trigger();
        QCOMPARE(Captions(*ide.main), (QStringList{first, "Untitled2.twk (Modified)", second}));
        QCOMPARE(ide.Active()->Editor()->tabWidth(), 8);  // assembly files take the assembly tab width
    }

    void TypingMarksModifiedAndSaveClearsIt() {
        IdeFixture ide;
        QString path = ide.WriteFile("prog.twk", "\tCLS\n");
        ide.ui.openNames.push_back(path);
        ide.Item("mnuFileOpen")->trigger();
        // Type inserts at the caret, which sits at the start after opening, giving "REM \tCLS\n".
        ide.Type("REM ");
        QCOMPARE(ide.Active()->Caption(), path + " (Modified)");
        ide.Item("mnuFileSave")->trigger();
        QCOMPARE(ide.Active()->Caption(), path);
        QCOMPARE(FileContent(path), QByteArray("REM \tCLS\n"));
        QVERIFY(ide.ui.saveRequests.empty());  // a document with a file of its own is saved in place
    }

    void SaveOfUntitledAsksForName() {
        IdeFixture ide;
        // Untitled1 has no file of its own yet, so Save has to ask for a name.
        ide.Type("\tCLS");
        QString path = ide.Path("named.twk");
        ide.ui.saveNames.push_back(path);
        ide.Item("mnuFileSave")->trigger();
        const FileDialogRequest& request = ide.ui.saveRequests.at(0);
        QCOMPARE(request.title, QString("Save"));
        // The dialog proposes the untitled caption as the name, and saves as .twk by default.
        QCOMPARE(request.initialName, QString("Untitled1.twk"));
        QCOMPARE(request.defaultExtension, QString("twk"));
        QVERIFY(request.overwritePrompt);
        QCOMPARE(ide.Active()->Caption(), path);
        // The bytes saved are exactly what was typed, with no line ending added.
        QCOMPARE(FileContent(path), QByteArray("\tCLS"));

        ide.ui.saveNames.push_back(ide.Path("other.asm"));
        // Save As always asks, even now that the document has a file. The .asm name then switches
        // the editor to the assembly tab width.
        ide.Item("mnuFileSaveAs")->trigger();
        QCOMPARE(ide.ui.saveRequests.at(1).title, QString("Save As..."));
        QCOMPARE(ide.Active()->Caption(), ide.Path("other.asm"));
        QCOMPARE(ide.Active()->Editor()->tabWidth(), 8);
    }

    void FailedSaveKeepsOldFileAndSaysSo() {
        IdeFixture ide;
        QString path = ide.WriteFile("keep.twk", "old");
        ide.ui.openNames.push_back(path);
        ide.Item("mnuFileOpen")->trigger();
        ide.Type("new ");
        // The folder does not exist, so writing there fails.
        QString unreachable = ide.Path("no-such-folder/keep.twk");
        ide.ui.saveNames.push_back(unreachable);
        ide.Item("mnuFileSaveAs")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        // Only the start of the message, up to the target path, is checked.
        QVERIFY(ide.ui.messages[0].text.startsWith("The file could not be saved:\r\n" + unreachable));
        QCOMPARE(ide.ui.messages[0].title, QString("Save"));
        // After the failure the document keeps its old path and its modified mark, and the old
        // file on disk is untouched.
        QCOMPARE(ide.Active()->Caption(), path + " (Modified)");
        QCOMPARE(FileContent(path), QByteArray("old"));
    }

    void ClosingModifiedUntitledAsksAgainAfterCancelledSaveDialog() {
        IdeFixture ide;
        ide.Type("x");
        // The answers are used in order. Yes leads to the save dialog, whose queued nullopt
        // cancels it, so the question comes again and Cancel keeps the window.
        ide.ui.answers = {BoxAnswer::Yes, BoxAnswer::Cancel};
        ide.ui.saveNames.push_back(std::nullopt);
        ide.Item("mnuFileClose")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(2));
        for (const ShownMessage& message : ide.ui.messages) {
            QCOMPARE(message.text, QString("Save file before closing?"));
            QCOMPARE(message.title, QString("Untitled1.twk"));
            QCOMPARE(message.icon, BoxIcon::None);
            QCOMPARE(message.buttons, BoxButtons::YesNoCancel);
        }
        // There is only one save dialog, because the second question was answered Cancel.
        QCOMPARE(ide.ui.saveRequests.size(), size_t(1));
        QCOMPARE(ide.main->DocumentCount(), 1);  // Cancel keeps the window

        // No closes the window without saving.
        ide.ui.answers = {BoxAnswer::No};
        ide.Item("mnuFileClose")->trigger();
        QCOMPARE(ide.main->DocumentCount(), 0);
    }

    void ClosingLastDocumentSwitchesToNoDocumentState() {
        IdeFixture ide;
        ide.Item("mnuFileClose")->trigger();
        QCOMPARE(ide.main->DocumentCount(), 0);
        // These items need a document, so all are disabled once none is open.
        const char* items[] = {"mnuMemory", "mnuCompile", "mnuFileClose", "mnuFileSave", "mnuFileSaveAs",
                               "mnuEdit", "mnuAssemble"};
        for (const char* name : items) QVERIFY2(!ide.Item(name)->isEnabled(), name);
        QTRY_VERIFY(ide.main->PositionBox()->isHidden());  // the toolbar hides it at its next layout
        // By the button table, Save, the first separator, Copy, Cut, Paste, Memory, Tile Editor
        // and Color Coder hide. New, Open, SegaCD, Emulator, Assemble and Compile stay visible.
        for (int index : {3, 4, 5, 6, 7, 9, 12, 14}) QVERIFY(!ide.main->ToolbarButton(index)->isVisible());
        for (int index : {1, 2, 10, 11, 13, 15}) QVERIFY(ide.main->ToolbarButton(index)->isVisible());
        ide.main->ToolbarButton(15)->trigger();  // Compile without a document does nothing
        ide.main->ToolbarButton(13)->trigger();  // nor does Assemble
        QVERIFY(ide.ui.messages.empty());

        // One New brings back every item disabled above, and the position box.
        ide.Item("mnuFileNew")->trigger();
        for (const char* name : items) QVERIFY2(ide.Item(name)->isEnabled(), name);
        QTRY_VERIFY(!ide.main->PositionBox()->isHidden());
    }

    void CommandLineOpensEachNamedFile() {
        // The files must exist before the fixture loads, since loading opens the command-line
        // names.
        QTemporaryDir files;
        QString a = files.filePath("a.twk"), b = files.filePath("B.ASM");
        for (const QString& path : {a, b}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("\tCLS\n");
        }
        // The missing name gets one Critical error, and the other files still open in the order
        // given.
        IdeFixture ide(true, {a, "missing.twk", b});
        QCOMPARE(Captions(*ide.main), (QStringList{a, b}));
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text, QString("Cannot find file:\r\nmissing.twk"));
        QCOMPARE(ide.ui.messages[0].title, QString("Error"));
        QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Critical);
        // The extension check ignores case: B.ASM takes the assembly tab width of 8, while a.twk
        // takes 4.
        QCOMPARE(ide.main->Documents()[0]->Editor()->tabWidth(), 4);
        QCOMPARE(ide.main->Documents()[1]->Editor()->tabWidth(), 8);
    }

    void GeometryComesFromAndGoesToSettings() {
        // With the third argument false, the test sets the settings first and calls Load itself.
        IdeFixture ide(true, {}, false);
        ide.SetSetting("Editor", "Window", "0");
        ide.SetSetting("Editor", "Width", "700");
        ide.SetSetting("Editor", "Height", "500");
        ide.main->Load({});
        QCOMPARE(ide.main->size(), QSize(700, 500));
        ide.main->resize(640, 480);
        // Closing writes back the current size and state 0, the same value stored for the normal
        // window state.
        ide.main->close();
        QCOMPARE(ide.Setting("Editor", "Width"), QString("640"));
        QCOMPARE(ide.Setting("Editor", "Height"), QString("480"));
        QCOMPARE(ide.Setting("Editor", "Window"), QString("0"));
    }

    void StoredSizeAppliesWithoutStoredState() {
        // No Window value is stored, yet the stored size still applies and the window is neither
        // maximised nor minimised.
        IdeFixture ide(true, {}, false);
        ide.SetSetting("Editor", "Width", "610");
        ide.SetSetting("Editor", "Height", "430");
        ide.main->Load({});
        QCOMPARE(ide.main->size(), QSize(610, 430));
        QVERIFY(!ide.main->isMaximized() && !ide.main->isMinimized());
    }

    void MaximisedStateIgnoresStoredSize() {
        IdeFixture ide(true, {}, false);
        // State 2 maximises the window, so the stored width of 300 is not used.
        ide.SetSetting("Editor", "Window", "2");
        ide.SetSetting("Editor", "Width", "300");
        ide.main->Load({});
        QVERIFY(ide.main->isMaximized());
        QVERIFY(ide.main->width() != 300);
    }

    void ClosingWhileMinimisedStoresNothing() {
        IdeFixture ide;
        // A minimised window has no useful geometry, so closing stores neither the state nor the
        // size.
        ide.main->setWindowState(Qt::WindowMinimized);
        ide.main->close();
        QVERIFY(ide.Setting("Editor", "Window").isEmpty());
        QVERIFY(ide.Setting("Editor", "Width").isEmpty());
    }

    void RecentFileThatNoLongerExists() {
        IdeFixture ide(true, {}, false);
        QString gone = ide.Path("gone.twk");
        ide.SetSetting("PrevioslyOpened", "File0", gone);
        ide.main->Load({});
        // A recent entry whose file is gone gives a message and opens nothing. The Untitled window
        // from loading stays the only document.
        ide.main->findChild<QAction*>("mnuOpenRecent_0")->trigger();
        QCOMPARE(ide.ui.messages.at(0).text, "File: " + gone + "\r\nNo Longer Exists");
        QCOMPARE(ide.ui.messages.at(0).title, QString("Open Recent"));
        QCOMPARE(ide.main->DocumentCount(), 1);
    }

    void EditorChordsGoThroughMainWindow() {
        IdeFixture ide;
        QString path = ide.WriteFile("keys.twk", "");
        ide.ui.openNames.push_back(path);
        ide.Item("mnuFileOpen")->trigger();
        QsciScintilla* edit = ide.Active()->Editor();
        ide.Type("ab");
        // The chord is sent to the editor widget yet still saves to the file. By the menu table,
        // mnuRedo and mnuSelectAll carry no shortcut of their own, and Ctrl+Y and Ctrl+A below
        // still work from the editor.
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.Active()->Caption(), path);
        QCOMPARE(FileContent(path), QByteArray("ab"));
        ide.Item("mnuUndo")->trigger();
        QCOMPARE(edit->text(), QString());
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("ab"));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QString("ab"));
    }

    void GoToLineMovesCaretAndPositionBox() {
        IdeFixture ide;
        ide.Active()->Editor()->setText("a\nb\nc\nd\n");
        ide.ui.lineNumbers.push_back(3);
        ide.Item("mnuGoToLine")->trigger();
        QCOMPARE(ide.main->PositionBox()->text(), QString("Line: 3, Col: 1"));
        QCOMPARE(ide.main->CaretLine(), 2);
    }

    void FindAndReplaceAll() {
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        edit->setText("\tPRINT a\n\tPRINT b\n");
        SearchDialog* search = ide.main->Search();
        // The second argument is Match Case (false here), so "print" finds "PRINT". ReplaceAll
        // then returns the count of replacements, here 2.
        search->SetSearch("print", false, true);
        QVERIFY(search->FindNext(edit));
        QCOMPARE(edit->selectedText(), QString("PRINT"));
        search->SetReplacement("PUTS");
        QCOMPARE(search->ReplaceAll(edit), 2);
        QCOMPARE(edit->text(), QString("\tPUTS a\n\tPUTS b\n"));
    }

    // Replace (one) swaps the selection only when it matches under the case rule, then selects
    // the next match: a selected "PRINT" is a match for "Print" only without Match Case.
    void ReplaceOneFollowsTheCaseRule_data() {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("match case") << true << QString("\tPRINT a\n\tPrint b\n");
        QTest::newRow("any case") << false << QString("\tPUTS a\n\tPrint b\n");
    }

    void ReplaceOneFollowsTheCaseRule() {
        QFETCH(bool, matchCase);
        QFETCH(QString, textAfter);
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        edit->setText("\tPRINT a\n\tPrint b\n");
        SearchDialog* search = ide.main->Search();
        search->ShowReplace(edit);
        search->SetSearch("Print", matchCase, false);
        search->SetReplacement("PUTS");
        edit->setSelection(0, 1, 0, 6);
        QPushButton* replace = nullptr;
        // The Replace button is found by its caption.
        for (QPushButton* button : search->findChildren<QPushButton*>())
            if (button->text() == "&Replace") replace = button;
        QVERIFY(replace);
        replace->click();
        QCOMPARE(edit->text(), textAfter);
        int line = -1, index = -1, lineTo = -1, indexTo = -1;
        edit->getSelection(&line, &index, &lineTo, &indexTo);
        QCOMPARE(line, 1);
        QCOMPARE(edit->selectedText(), QString("Print"));
    }

    void InsertTimeAndDateReplacesSelection() {
        IdeFixture ide;
        ide.Active()->Editor()->setText("X");
        // Selecting all makes the inserted text replace the "X".
        ide.Active()->Editor()->selectAll();
        ide.Item("mnuInsertTimeDate")->trigger();
        QString text = ide.ActiveText();
        QVERIFY(!text.contains('X'));
        // Only the leading short date in the current locale is checked; the rest is not.
        QVERIFY(text.startsWith(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
    }

    // Without a manual, Help shows the reference page from the program's own data; a help file
    // beside the program comes first, in the help window and in the browser.
    void HelpOpensHelpFileWhenPresent() {
        IdeFixture ide;
        // With no help file present, the reference page from the program's data is shown. No
        // message appears and no URL is handed out.
        ide.Item("mnuhtmlhelp")->trigger();
        QVERIFY(ide.ui.messages.empty());
        QCOMPARE(QFileInfo(ide.main->HelpWindow()->CurrentPage().toLocalFile()).fileName(), QString("reference.html"));
        QVERIFY(ide.main->HelpWindow()->Browser()->toPlainText().contains("PRINT statement"));
        QVERIFY(ide.ui.urls.empty());
        // A file written into the fixture's folder then takes over the help window. The browser
        // command passes that same file as its URL.
        QString help = ide.WriteFile("tarnwick.html", "<html></html>");
        ide.Item("mnuhtmlhelp")->trigger();
        QCOMPARE(ide.main->HelpWindow()->CurrentPage(), QUrl::fromLocalFile(help));
        ide.Item("mnuHelpInBrowser")->trigger();
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{QUrl::fromLocalFile(help)});
    }

    void CloseRefusedByDocumentKeepsProgramOpen() {
        IdeFixture ide;
        ide.Type("x");
        // Cancel to the save question makes close() return false.
        ide.ui.answers = {BoxAnswer::Cancel};
        QVERIFY(!ide.main->close());
        QCOMPARE(ide.main->DocumentCount(), 1);
        // A refused close stores no geometry.
        QVERIFY(ide.Setting("Editor", "Width").isEmpty());
    }
};

// A static instance, so its constructor runs before main, which walks TestClasses().
static RegisterTests<MainWindowTests> registration;

}  // namespace tarnwick::ide::test

#include "test_main_window.moc"
