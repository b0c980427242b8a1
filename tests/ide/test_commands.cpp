// Every menu item and toolbar button, triggered for real from a starting state (no document, a
// BASIC document, an assembly document), and what a user would notice afterwards: the window
// that opens, the text that changes, the program started, the file written. A command wired to
// the wrong handler shows up as a different effect.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <functional>
#include <map>
#include <set>

#include "document/document_window.h"
#include "document/search_dialog.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// The states Prepare sets up before a command runs: Edited replaces the first word with LET,
// Undone does that and undoes it, Searched has a search set, and OnLabelName has the caret on a
// label name in the assembly text.
enum class Start { NoDocument, Basic, Assembly, TwoDocuments, Edited, Undone, Searched, OnLabelName };

constexpr const char* kBasicText = "\tPRINT a\n\tPRINT b\n";
constexpr const char* kAssemblyText = "\torg 0\n\tdc.l $00FFFE00,start\nstart:\n\tbra.s start\n";

// A stand-in program that writes a file beside itself when started.
QString WriteStarter(const QString& path) {
    // Creates the program search folder if it does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The arguments go to a ".part" file that is then renamed to ".started", so Look, which lists
    // only "*.started", never sees a half-written mark.
    file.write("#!/bin/sh\nprintf '%s ' \"$@\" > \"$0.part\"\nmv \"$0.part\" \"$0.started\"\n");
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Keeps each effect on one line and comparable with the rows: "\tPRINT a\n" becomes "\\tPRINT
// a\\n".
QString Escaped(QString text) { return text.replace("\t", "\\t").replace("\n", "\\n"); }

// What a user can see of the IDE at one moment.
struct Scene {
    // Counts every open document, not only the active one.
    int documents = 0;
    QString text;
    QString selected;
    // Stays -1 when there is no active document; editor lines count from 0.
    int caretLine = -1;
    QString clipboard;
    // Counts of what the fixture's user interface recorded; Effects reports the entries past the
    // earlier scene's counts.
    std::size_t messages = 0, opens = 0, saves = 0, urls = 0;
    QString status;  // the status bar's message up to the first path in it
    std::set<QString> windows;
    std::set<QString> docks;  // visible tool windows docked in the main window, by title
    // Files in the fixture folder other than settings.ini, plus the started programs' marks under
    // "bin/".
    std::map<QString, QByteArray> files;  // name: content
    // Empty with fewer than two document windows.
    QString layout;
    bool tabbed = false;
    bool mainVisible = true;
};

// Find and Find and Replace share the SearchDialog class, so its title is added to tell them
// apart; other windows go by class name without the namespace.
QString WindowName(QWidget* window) {
    if (auto* search = qobject_cast<SearchDialog*>(window)) return "SearchDialog " + search->windowTitle();
    return QString(window->metaObject()->className()).remove("tarnwick::ide::");
}

// Cascade: each window right of and below the one before; tiles: one column or one row.
QString Layout(QMdiArea* area) {
    // Only the first two windows in creation order are compared.
    QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.size() < 2) return {};
    // QRect::bottom() and right() are the last pixel, so a window starting one pixel past the
    // first counts as stacked or side by side.
    const QRect a = windows[0]->geometry(), b = windows[1]->geometry();
    // Example: windows at (10,10) and (30,30) give "cascaded"; two at the same (10,10) with size
    // 200 by 150 fail every test, since 10 is not past 159 or 209, and give "overlapping".
    if (b.left() > a.left() && b.top() > a.top()) return "cascaded";
    if (b.left() == a.left() && b.top() >= a.bottom()) return "stacked";
    if (b.top() == a.top() && b.left() >= a.right()) return "side by side";
    return "overlapping";
}

Scene Look(const IdeFixture& ide) {
    Scene scene;
    scene.documents = static_cast<int>(ide.main->Documents().size());
    // Text, selection and caret come only from the active document; without one they keep their
    // empty defaults.
    if (DocumentWindow* active = ide.Active()) {
        scene.text = active->Editor()->text();
        scene.selected = active->Editor()->selectedText();
        int line = 0, index = 0;
        active->Editor()->getCursorPosition(&line, &index);
        scene.caretLine = line;
    }
    scene.clipboard = QApplication::clipboard()->text();
    scene.messages = ide.ui.messages.size();
    // Keeps the status message up to the first " /", so the temporary folder in a path does not
    // enter the comparison.
    scene.status = ide.main->statusBar()->currentMessage().section(" /", 0, 0);
    scene.opens = ide.ui.openRequests.size();
    scene.saves = ide.ui.saveRequests.size();
    scene.urls = ide.ui.urls.size();
    // Popup menus are top-level widgets too and are left out, as is the main window itself.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != ide.main.get() && window->isVisible() && !window->inherits("QMenu"))
            scene.windows.insert(WindowName(window));
    for (QDockWidget* dock : ide.main->findChildren<QDockWidget*>())
        if (dock->isVisible()) scene.docks.insert(dock->windowTitle());
    auto content = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Reads every file anew, so a save that rewrites game.twk shows as a change in content.
    for (const QString& name : QDir(ide.folder.path()).entryList(QDir::Files))
        if (name != "settings.ini") scene.files[name] = content(ide.Path(name));
    // Started programs leave their marks in the program search folder, not in the fixture folder.
    for (const QString& name : QDir(ide.env.programSearchPath).entryList({"*.started"}, QDir::Files))
        scene.files["bin/" + name] = content(ide.env.programSearchPath + "/" + name);
    scene.layout = Layout(ide.main->MdiArea());
    scene.tabbed = ide.main->MdiArea()->viewMode() == QMdiArea::TabbedView;
    scene.mainVisible = ide.main->isVisible();
    return scene;
}

// The differences between two scenes, one observation each, in a fixed order.
QStringList Effects(const IdeFixture& ide, const Scene& before, const Scene& after) {
    QStringList effects;
    if (after.documents != before.documents) effects << QString("documents %1").arg(after.documents);
    if (after.text != before.text) effects << "text " + Escaped(after.text);
    if (after.selected != before.selected) effects << "selected " + Escaped(after.selected);
    // A caret move is reported only when nothing else explains it: same documents, same text and
    // no selection afterwards.
    if (after.caretLine != before.caretLine && after.documents == before.documents && after.text == before.text &&
        after.selected.isEmpty())
        effects << QString("caret on line %1").arg(after.caretLine + 1);
    if (after.clipboard != before.clipboard) effects << "clipboard " + Escaped(after.clipboard);
    // Only the first line of each new message is kept, which is enough to tell the commands apart.
    for (std::size_t i = before.messages; i < after.messages; ++i)
        effects << "message " + ide.ui.messages[i].title + ": " + ide.ui.messages[i].text.section("\r\n", 0, 0);
    // A status message that is only cleared is not reported.
    if (after.status != before.status && !after.status.isEmpty()) effects << "status " + after.status;
    if (after.opens != before.opens) effects << "open dialog";
    if (after.saves != before.saves) effects << "save dialog";
    for (std::size_t i = before.urls; i < after.urls; ++i)
        effects << "url " + (ide.ui.urls[i].isLocalFile() ? QFileInfo(ide.ui.urls[i].toLocalFile()).fileName()
                                                         : ide.ui.urls[i].toString());
    for (const QString& window : after.windows)
        if (!before.windows.count(window)) effects << "window " + window;
    for (const QString& dock : after.docks)
        if (!before.docks.count(dock)) effects << "dock " + dock;
    // New and changed files are reported; removed files are not.
    for (const auto& [name, content] : after.files) {
        auto old = before.files.find(name);
        if (old == before.files.end()) effects << "file " + name;
        else if (old->second != content) effects << "file " + name + " changed";
    }
    // A layout change that comes with opening or closing a document is not reported, since the
    // window count alone explains it.
    if (after.layout != before.layout && after.documents == before.documents) effects << "layout " + after.layout;
    if (after.tabbed != before.tabbed) effects << (after.tabbed ? "tabbed documents" : "document windows");
    if (!after.mainVisible && before.mainVisible) effects << "main window closed";
    return effects;
}

// The clipboard holds "CLIP" so that Paste inserts known text and Cut or Copy visibly replace it.
void Prepare(IdeFixture& ide, Start start) {
    QApplication::clipboard()->setText("CLIP");
    ide.WriteFile("tarnwick.html", "<html></html>");  // the help file beside the program
    // Shown so that isVisible on the main window and its docks reflects what a command does.
    ide.main->show();
    if (start == Start::NoDocument) {
        // Closes the untitled document the start opened, leaving none.
        ide.Item("mnuFileClose")->trigger();
        return;
    }
    const bool assembly = start == Start::Assembly || start == Start::OnLabelName;
    const QString path = assembly ? ide.WriteFile("prog.s", kAssemblyText) : ide.WriteFile("game.twk", kBasicText);
    ide.main->OpenInDocument(path);  // into the untitled window the start opened
    // The second, empty document becomes the active one.
    if (start == Start::TwoDocuments) {  // a second document, both on the same spot
        ide.Item("mnuFileNew")->trigger();
        // Both windows are normal and on the same spot, so Layout reads "overlapping" until
        // Cascade or a tile command moves them.
        for (QMdiSubWindow* window : ide.main->MdiArea()->subWindowList()) {
            window->showNormal();
            window->setGeometry(10, 10, 200, 150);
        }
        return;
    }
    QsciScintilla* editor = ide.Active()->Editor();
    if (start == Start::OnLabelName) {  // on "start" in "\tdc.l $00FFFE00,start"
        // Index 18 on "\tdc.l $00FFFE00,start" is the 't' just after the 's' at 17, inside the
        // label name.
        editor->setCursorPosition(1, 18);
        return;
    }
    // Columns 1 to 6 skip the leading tab and cover the five letters of the first word.
    editor->setSelection(0, 1, 0, 6);  // "PRINT" (or "org 0") on the first line
    if (start == Start::Edited || start == Start::Undone) {
        // The text becomes "\tLET a\n\tPRINT b\n", which kEdited expects after Save or Redo.
        editor->replaceSelectedText("LET");
        if (start == Start::Undone) editor->undo();
    }
    if (start == Start::Searched) {
        // The search text is in lower case while the document has "PRINT", and the row for Find
        // Next expects "selected PRINT"; the caret is moved back to the start so the first PRINT
        // is the one found.
        ide.main->Search()->SetSearch("print", false, true);
        editor->setCursorPosition(0, 0);
    }
}

// The effects must be listed in the order Effects produces them, since the whole list is compared
// as one string.
struct Row {
    const char* command;  // a menu item's name, or "tb:" and a toolbar button's key
    Start start;
    QStringList effects;
};

// Menu items are looked up by name; "tb:" keys are matched against the data of toolbar buttons 1
// to 15, separators skipped. The result is nullptr when nothing matches, which the test reports by
// command name.
QAction* Command(const IdeFixture& ide, const QString& command) {
    if (!command.startsWith("tb:")) return ide.Item(command.toUtf8().constData());
    for (int index = 1; index <= 15; ++index) {
        QAction* button = ide.main->ToolbarButton(index);
        if (!button->isSeparator() && button->data().toString() == command.mid(3)) return button;
    }
    return nullptr;
}

// The document text after the first word is replaced with LET.
const QString kEdited = "text \\tLET a\\n\\tPRINT b\\n";
const QString kCompiled = "status Successfully Compiled for a Sega Cartridge!";
const QString kAssembled = "message Assemble...: Successfully Assembled!";

// One row per command in the state where it does its work; the toolbar buttons must match the
// menu items they stand for.
const std::vector<Row>& Rows() {
    // Built once on first use, so the _data function and the test index the same rows by number.
    // Example: mnuFileNew from Basic makes a second, empty document active, so the text and the
    // selection both change to empty.
    static const std::vector<Row> rows = {
        {"mnuFileNew", Start::Basic, {"documents 2", "text ", "selected "}},
        {"tb:New", Start::Basic, {"documents 2", "text ", "selected "}},
        {"mnuWindowNewWindow", Start::Basic, {"documents 2", "text ", "selected "}},
        {"mnuFileOpen", Start::Basic, {"open dialog"}},
        {"tb:Open", Start::Basic, {"open dialog"}},
        {"mnuFileClose", Start::Basic, {"documents 0", "text ", "selected "}},
        {"mnuFileSave", Start::Edited, {"file game.twk changed"}},
        {"tb:Save", Start::Edited, {"file game.twk changed"}},
        {"mnuFileSaveAs", Start::Basic, {"save dialog"}},
        {"tbToolBar_SaveAs", Start::Basic, {"save dialog"}},
        {"mnuFileExit", Start::Basic, {"documents 0", "text ", "selected ", "main window closed"}},
        {"mnuUndo", Start::Edited, {"text " + Escaped(kBasicText)}},
        {"mnuRedo", Start::Undone, {kEdited}},
        {"mnuEditCut", Start::Basic, {"text \\t a\\n\\tPRINT b\\n", "selected ", "clipboard PRINT"}},
        {"tb:Cut", Start::Basic, {"text \\t a\\n\\tPRINT b\\n", "selected ", "clipboard PRINT"}},
        {"mnuEditCopy", Start::Basic, {"clipboard PRINT"}},
        {"tb:Copy", Start::Basic, {"clipboard PRINT"}},
        {"mnuEditPaste", Start::Basic, {"text \\tCLIP a\\n\\tPRINT b\\n", "selected "}},
        {"tb:Paste", Start::Basic, {"text \\tCLIP a\\n\\tPRINT b\\n", "selected "}},
        {"mnuSelectAll", Start::Basic, {"selected " + Escaped(kBasicText)}},
        {"mnuFind", Start::Basic, {"window SearchDialog Find"}},
        {"mnuFindNext", Start::Searched, {"selected PRINT"}},
        {"mnuFindReplace", Start::Basic, {"window SearchDialog Find and Replace"}},
        {"mnuFindInFiles", Start::Basic, {"dock Find in Files"}},
        {"mnuGoToLine", Start::Basic, {"selected ", "caret on line 2"}},
        {"mnuToggleComment", Start::Basic, {"text \\t'PRINT a\\n\\tPRINT b\\n", "selected \\t'PRINT a"}},
        {"mnuGoToDefinition", Start::OnLabelName, {"caret on line 3"}},
        {"mnuCompile", Start::Basic, {kCompiled, "file basic.bin"}},
        {"tb:Compile", Start::Basic, {kCompiled, "file basic.bin"}},
        {"mnuAssemble", Start::Assembly, {kAssembled, "file basic.s", "file out.bin", "file out.map"}},
        {"tb:Asm", Start::Assembly, {kAssembled, "file basic.s", "file out.bin", "file out.map"}},
        {"mnuAssemble", Start::Basic, {"message Assemble...: Assemble turns a 68000 assembly source (.asm, .s) into out.bin."}},
        {"mnuEmulate", Start::Basic, {"file bin/mame.started"}},
        {"tb:Emulate", Start::Basic, {"file bin/mame.started"}},
        {"mnuTileEditor", Start::Basic, {"file bin/tiles.started"}},
        {"tb:TileEditor", Start::Basic, {"file bin/tiles.started"}},
        {"mnuMemory", Start::Basic, {"window MemoryWindow"}},
        {"tb:Memory", Start::Basic, {"window MemoryWindow"}},
        {"mnusegacd", Start::Basic, {"window CdProgramsWindow"}},
        {"tb:SegaCD", Start::Basic, {"window CdProgramsWindow"}},
        {"mnucolorcode", Start::Basic, {"window ColorPicker"}},
        {"tb:Color", Start::Basic, {"window ColorPicker"}},
        {"mnuToolsOptions", Start::Basic, {"window OptionsDialog"}},
        {"mnuWindowCascade", Start::TwoDocuments, {"layout cascaded"}},
        {"mnuWindowTileHorizontal", Start::TwoDocuments, {"layout stacked"}},
        {"mnuWindowTileVertical", Start::TwoDocuments, {"layout side by side"}},
        {"mnuViewStart", Start::Basic, {"dock Start"}},
        {"mnuViewTabs", Start::TwoDocuments, {"tabbed documents"}},
        {"mnuhtmlhelp", Start::Basic, {"dock Help"}},
        {"mnuHelpInBrowser", Start::Basic, {"url tarnwick.html"}},
        {"mnuforums", Start::Basic, {"url https://github.com/tarnwick/tarnwick/discussions"}},
        {"mnuhomepage", Start::Basic, {"url https://github.com/tarnwick/tarnwick"}},
        {"mnuHelpAbout", Start::Basic, {"window AboutWindow"}},
    };
    return rows;
}

// Without a document only these commands do anything; every other item and button does nothing.
const std::map<QString, QStringList>& WithoutDocument() {
    // A command missing here is expected to have no effect at all, compared as an empty string.
    static const std::map<QString, QStringList> effects = {
        {"mnuFileNew", {"documents 1"}},
        {"tb:New", {"documents 1"}},
        {"mnuWindowNewWindow", {"documents 1"}},
        {"mnuFileOpen", {"open dialog"}},
        {"tb:Open", {"open dialog"}},
        {"mnuFileExit", {"main window closed"}},
        {"mnuEmulate", {"file bin/mame.started"}},
        {"tb:Emulate", {"file bin/mame.started"}},
        {"mnuTileEditor", {"file bin/tiles.started"}},
        {"tb:TileEditor", {"file bin/tiles.started"}},
        {"mnucolorcode", {"window ColorPicker"}},
        {"tb:Color", {"window ColorPicker"}},
        {"mnuToolsOptions", {"window OptionsDialog"}},
        {"mnuViewStart", {"dock Start"}},
        {"mnuFindInFiles", {"dock Find in Files"}},
        {"mnuViewTabs", {"tabbed documents"}},
        {"mnuhtmlhelp", {"dock Help"}},
        {"mnuHelpInBrowser", {"url tarnwick.html"}},
        {"mnuforums", {"url https://github.com/tarnwick/tarnwick/discussions"}},
        {"mnuhomepage", {"url https://github.com/tarnwick/tarnwick"}},
        {"mnuHelpAbout", {"window AboutWindow"}},
    };
    return effects;
}

// Every menu item that runs a command (not a menu, separator or recent-file slot) and every
// toolbar button.
QStringList AllCommands(const IdeFixture& ide) {
    // Menu commands are found among all of the main window's actions by their "mnu" names.
    QStringList commands;
    for (QAction* item : ide.main->findChildren<QAction*>()) {
        const QString name = item->objectName();
        // Submenus, separators and recent-file slots are left out, since triggering them runs no
        // command of their own.
        if (name.startsWith("mnu") && !item->menu() && !item->isSeparator() && !name.startsWith("mnuOpenRecent_"))
            commands << name;
    }
    for (int index = 1; index <= 15; ++index)
        if (!ide.main->ToolbarButton(index)->isSeparator())
            commands << "tb:" + ide.main->ToolbarButton(index)->data().toString();
    // Added by name because it does not start with "mnu" and is not among the numbered buttons
    // walked above.
    commands << "tbToolBar_SaveAs";
    // Each command once, so no data row is repeated.
    commands.removeDuplicates();
    return commands;
}

void Setup(IdeFixture& ide) {
    // The emulator is only written into the program search folder, with no Paths setting, and the
    // rows expect its mark as bin/mame.started.
    WriteStarter(ide.env.programSearchPath + "/mame");
    // The tile editor is set by its full path in the setting.
    ide.SetSetting("Paths", "TileEidtor", WriteStarter(ide.env.programSearchPath + "/tiles"));
    ide.ui.lineNumbers.push_back(2);
}

}  // namespace

class CommandTests : public QObject {
    Q_OBJECT
private slots:
    void EveryCommandHasItsEffect_data() {
        // Each data row carries its index into Rows().
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < Rows().size(); ++i)
            QTest::newRow(Rows()[i].command) << static_cast<int>(i);
    }

    void EveryCommandHasItsEffect() {
        QFETCH(int, row);
        // A fresh fixture per row, so no row's effects show in the next.
        const Row& expected = Rows()[static_cast<std::size_t>(row)];
        IdeFixture ide;
        Setup(ide);
        Prepare(ide, expected.start);
        QAction* command = Command(ide, expected.command);
        QVERIFY2(command, expected.command);
        const Scene before = Look(ide);
        command->trigger();
        // Compilation runs in the background; waiting here makes its file and status part of the
        // later scene.
        ide.main->WaitForCompilation();
        QTest::qWait(200);  // started programs write their mark
        const QString seen = Effects(ide, before, Look(ide)).join(" | ");
        // On a mismatch the message lists the effects actually seen.
        QVERIFY2(seen == expected.effects.join(" | "), qPrintable("effects: " + seen));
    }

    void WithoutADocumentOnlyTheseCommandsAct_data() {
        QTest::addColumn<QString>("command");
        // A fixture is built here only to list the commands the main window has.
        IdeFixture ide;
        const QStringList commands = AllCommands(ide);
        // Guards against a listing that finds almost nothing and so passes trivially.
        QVERIFY(commands.size() > 40);
        for (const QString& command : commands) QTest::newRow(command.toUtf8().constData()) << command;
    }

    void WithoutADocumentOnlyTheseCommandsAct() {
        QFETCH(QString, command);
        IdeFixture ide;
        Setup(ide);
        Prepare(ide, Start::NoDocument);
        const Scene before = Look(ide);
        Command(ide, command)->trigger();
        // Only commands that start a program need the wait for its mark.
        QTest::qWait(command.contains("Emulat") || command.contains("Tile") ? 200 : 0);
        const QString seen = Effects(ide, before, Look(ide)).join(" | ");
        auto expected = WithoutDocument().find(command);
        // A command with no entry in WithoutDocument must show no effect.
        const QString wanted = expected == WithoutDocument().end() ? QString() : expected->second.join(" | ");
        QVERIFY2(seen == wanted, qPrintable("effects: " + seen));
    }
};

// A static object's constructor registers CommandTests when the program starts.
static RegisterTests<CommandTests> registered;

}  // namespace tarnwick::ide::test

#include "test_commands.moc"
