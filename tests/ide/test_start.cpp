// First start: the start page with the installed examples, File > Examples, installed examples
// opened from the user's own copy; the file dialogs' first folder; documents as tabs.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/settings.h>

#include "app/ide_environment.h"
#include "docks/help_dock.h"
#include "docks/start_page.h"
#include "document/document_window.h"
#include "fake_user_interface.h"
#include "ide_fixture.h"
#include "main/main_window.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// Each example begins with a comment line. The start page shows that line without its quote mark,
// on an indented second line under the file name.
const QByteArray kGuess = "' Guess the number: the console picks one.\n\tPRINT \"guess\"\n";
const QByteArray kStep = "' Tutorial step 1: tiles.\n\tDATAFILE tiles, \"tiles.bin\"\n";

// Creates the parent folders first, so nested example paths such as tutorial/tiles.bin can be
// written straight into a fresh temporary root.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing copy just compares unequal
    // to the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window installed under <root> (program in <root>/bin) with two examples installed beside
// it, or with them in a source tree instead.
struct ExamplesIde {
    // firstStart decides whether the Annoying/Splash setting is written before the window exists.
    // installed decides where the examples go: share/tarnwick/examples, or source/examples with
    // sourceTreeFolder set. Every path lives under the temporary root, so each test starts with no
    // settings and no user copies.
    explicit ExamplesIde(bool firstStart, bool installed = true) {
        QDir(root.path()).mkpath("bin");
        env.applicationDirectory = root.filePath("bin");
        env.settingsPath = root.filePath("settings.ini");
        env.workFolder = root.filePath("work");
        env.assemblerPath = QStringLiteral(TARNWICK_BIN_DIR) + "/snasm68k";
        env.dataHome = root.filePath("data");
        // Installed("") is the installed examples folder itself. The environment learns of a
        // source tree only when the examples are placed there.
        const QString examples = installed ? Installed("") : root.filePath("source/examples");
        if (!installed) env.sourceTreeFolder = root.filePath("source");
        Write(examples + "/guess.twk", kGuess);
        Write(examples + "/tutorial/step1-tiles.twk", kStep);
        // A data file beside the tutorial example. It shows whether opening the example brings the
        // rest of its folder into the user's copy.
        Write(examples + "/tutorial/tiles.bin", "\x01\x02");
        // Storing the current version under Annoying/Splash makes this a later start:
        // LaterStartsDoNotShowIt expects no visible start page then. The first-start test skips
        // this and gets one.
        if (!firstStart) WriteSetting(env.settingsPath.toStdString(), "Annoying", "Splash", VersionText().toStdString());
        // The window is built only after the files and settings exist, and Load is given no files
        // to open.
        main = std::make_unique<MainWindow>(ui, env);
        main->Load({});
    }
    ~ExamplesIde() {
        // Clears every editor's modified flag before closing, so neither the untitled document nor
        // an opened example counts as unsaved.
        for (DocumentWindow* document : main->Documents()) document->Editor()->setModified(false);
        main->close();
    }
    // Installed is the copy under share that must stay unchanged. Copy is the user's copy under
    // the data home, where opened installed examples are expected to appear.
    QString Installed(const QString& name) const { return root.filePath("share/tarnwick/examples/" + name); }
    QString Copy(const QString& name) const { return root.filePath("data/tarnwick/examples/" + name); }
    // Null while the main window has built no start page; LaterStartsDoNotShowIt accepts that as
    // hidden.
    StartPage* Start() const { return main->findChild<StartPage*>(); }

    // ui and env are declared before main, so the window is destroyed before the objects it was
    // constructed from, and root outlives all of them.
    QTemporaryDir root;
    IdeEnvironment env;
    FakeUserInterface ui;
    std::unique_ptr<MainWindow> main;
};

QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Scrolls the item into view first, so visualItemRect gives a point inside the viewport. The click
// goes to the viewport, which receives the list's mouse input.
void Click(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// canonicalFilePath resolves symbolic links and is empty for a file that does not exist, so
// matching it also proves the file was created.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

class StartTests : public QObject {
    Q_OBJECT
private slots:
    void FirstStartShowsTheStartPageWithTheExamples() {
        ExamplesIde ide(true);
        QVERIFY(ide.Start());
        QVERIFY(ide.Start()->isVisible());
        // Entries are paths relative to the examples folder, in this order. The second line of
        // each is the example's first comment.
        QCOMPARE(Texts(ide.Start()->ExampleList()),
                 (QStringList{"guess.twk\n    Guess the number: the console picks one.",
                              "tutorial/step1-tiles.twk\n    Tutorial step 1: tiles."}));
        QCOMPARE(ide.main->Documents().size(), size_t(1));  // the untitled document as before
    }

    void LaterStartsDoNotShowIt() {
        ExamplesIde ide(false);
        // Either no start page exists yet or it is hidden. View > Start Page (mnuViewStart) must
        // then create it or show it.
        QVERIFY(!ide.Start() || !ide.Start()->isVisible());
        ide.main->findChild<QAction*>("mnuViewStart")->trigger();
        QVERIFY(ide.Start()->isVisible());
    }

    // An installed example opens from the user's copy, its folder's other files beside it; the
    // installed files stay as they are, and a copy the user changed is kept.
    void AnInstalledExampleOpensFromTheUsersCopy() {
        ExamplesIde ide(true);
        // Row 1 is the tutorial example, second in the order checked by
        // FirstStartShowsTheStartPageWithTheExamples.
        Click(ide.Start()->ExampleList(), 1);
        QCOMPARE(ide.main->ActiveDocument()->fileName, Canonical(ide.Copy("tutorial/step1-tiles.twk")));
        QCOMPARE(ide.main->ActiveDocument()->Editor()->text().toUtf8(), kStep);
        // The data file was copied along with the source, although only the source was opened.
        QCOMPARE(Read(ide.Copy("tutorial/tiles.bin")), QByteArray("\x01\x02"));
        // Editing the user's copy of guess.twk before opening it checks that an existing copy is
        // not replaced by the installed one.
        Write(ide.Copy("guess.twk"), "' mine\n");
        Click(ide.Start()->ExampleList(), 0);
        QCOMPARE(ide.main->ActiveDocument()->fileName, Canonical(ide.Copy("guess.twk")));
        QCOMPARE(ide.main->ActiveDocument()->Editor()->text(), QString("' mine\n"));
        QCOMPARE(Read(ide.Installed("guess.twk")), kGuess);
    }

    void ExamplesOfASourceTreeOpenInPlace() {
        // A later start whose examples exist only in a source tree.
        ExamplesIde ide(false, false);
        QMenu* menu = ide.main->findChild<QMenu*>("mnuExamples");
        // The Examples menu is filled when it is about to show, so the signal is emitted by hand
        // before its actions are looked up by name.
        emit menu->aboutToShow();
        QAction* item = ide.main->findChild<QAction*>("mnuExample_0");
        QCOMPARE(item->text(), QString("guess.twk"));
        item->trigger();
        QCOMPARE(ide.main->ActiveDocument()->fileName, Canonical(ide.root.filePath("source/examples/guess.twk")));
        // Examples of a source tree open where they are, and no user copy is made.
        QVERIFY(!QFileInfo::exists(ide.Copy("guess.twk")));
    }

    void TheExamplesMenuOpensAnExample() {
        ExamplesIde ide(false);
        QMenu* menu = ide.main->findChild<QMenu*>("mnuExamples");
        emit menu->aboutToShow();
        QStringList captions;
        for (QAction* item : menu->actions()) captions << item->text();
        // Captions are the same relative paths as the start page list, in the same order;
        // mnuExample_1 is therefore the tutorial step.
        QCOMPARE(captions, (QStringList{"guess.twk", "tutorial/step1-tiles.twk"}));
        ide.main->findChild<QAction*>("mnuExample_1")->trigger();
        QCOMPARE(ide.main->ActiveDocument()->fileName, Canonical(ide.Copy("tutorial/step1-tiles.twk")));
        QCOMPARE(ide.main->Documents().size(), size_t(1));  // into the fresh untitled window
    }

    void StartPageButtonsAndRecentFiles() {
        ExamplesIde ide(true);
        const QString recent = ide.root.filePath("old.twk");
        Write(recent, "\tCLS\n");
        // The recent file is written into the settings under PrevioslyOpened/File0 after the
        // window was built. The start page shown next is expected to list it.
        WriteSetting(ide.env.settingsPath.toStdString(), "PrevioslyOpened", "File0", recent.toStdString());
        ide.main->findChild<QAction*>("mnuViewStart")->trigger();
        QCOMPARE(ide.Start()->RecentList()->count(), 1);
        Click(ide.Start()->RecentList(), 0);
        // A recent file opens under the path as it was stored, not canonicalised and not copied.
        QCOMPARE(ide.main->ActiveDocument()->fileName, recent);
        ide.Start()->findChild<QPushButton*>("startNew")->click();
        // startNew adds a second document beside the untitled one.
        QCOMPARE(ide.main->Documents().size(), size_t(2));
        ide.Start()->findChild<QPushButton*>("startOpen")->click();
        // startOpen goes through the fake user interface, which records one open request.
        QCOMPARE(ide.ui.openRequests.size(), size_t(1));
        ide.Start()->findChild<QPushButton*>("startTutorial")->click();
        // startTutorial shows a page named tutorial.html in the help window.
        QCOMPARE(QFileInfo(ide.main->HelpWindow()->CurrentPage().toLocalFile()).fileName(), QString("tutorial.html"));
    }

    // The open dialog starts in the home folder, then in the folder a file was last chosen in;
    // the save dialog of an untitled document too.
    void FileDialogsStartInTheLastFolderElseHome() {
        IdeFixture ide;
        // WriteFile puts the file in the fixture's own folder, ide.folder.
        const QString chosen = ide.WriteFile("game.twk", "\tCLS\n");
        // Queued as the answer to the open dialog.
        ide.ui.openNames.push_back(chosen);
        ide.Item("mnuFileOpen")->trigger();
        // With no Paths/LastFolder setting, the first dialog starts at home. Choosing game.twk
        // then stores its folder, and the second dialog starts there.
        QCOMPARE(ide.ui.openRequests.at(0).folder, QDir::homePath());
        QCOMPARE(ide.Setting("Paths", "LastFolder"), ide.folder.path());
        ide.Item("mnuFileOpen")->trigger();
        QCOMPARE(ide.ui.openRequests.at(1).folder, ide.folder.path());
        ide.Item("mnuFileNew")->trigger();
        // Save As of the new untitled document starts in the stored folder and offers the
        // document's own untitled name.
        ide.Item("mnuFileSaveAs")->trigger();
        QCOMPARE(ide.ui.saveRequests.at(0).folder, ide.folder.path());
        QCOMPARE(ide.ui.saveRequests.at(0).initialName, ide.Active()->fileName);
    }

    void AFolderThatIsGoneFallsBackToHome() {
        IdeFixture ide;
        // A stored folder that does not exist is passed over, and the dialog starts in the home
        // folder.
        ide.SetSetting("Paths", "LastFolder", ide.Path("gone"));
        ide.Item("mnuFileOpen")->trigger();
        QCOMPARE(ide.ui.openRequests.at(0).folder, QDir::homePath());
    }

    // View > Tabbed Documents shows one tab per document and is kept for the next start.
    void TabbedDocumentsAreAViewModeThatIsKept() {
        IdeFixture ide;
        // The window is shown so that the tab bar can report itself visible.
        ide.main->show();
        ide.Item("mnuFileNew")->trigger();
        QAction* tabs = ide.Item("mnuViewTabs");
        // The action is a checkbox and starts unchecked, so the area starts in sub-window mode.
        QVERIFY(tabs->isCheckable() && !tabs->isChecked());
        tabs->trigger();
        QCOMPARE(ide.main->MdiArea()->viewMode(), QMdiArea::TabbedView);
        QVERIFY(tabs->isChecked());
        // Editor/TabbedDocuments holds YESPLEASE while tabs are on and HELLNO once they are off.
        QCOMPARE(ide.Setting("Editor", "TabbedDocuments"), QString("YESPLEASE"));
        auto* bar = ide.main->MdiArea()->findChild<QTabBar*>();
        QVERIFY(bar && bar->isVisible());
        // Two tabs: the fixture's own document and the one File > New added, which is titled
        // Untitled2.twk.
        QCOMPARE(bar->count(), 2);
        QCOMPARE(bar->tabText(1), QString("Untitled2.twk"));

        // A second window built on the same environment reads the stored mode in Load, acting as
        // the next start.
        MainWindow again(ide.ui, ide.env);
        again.Load({});
        QCOMPARE(again.MdiArea()->viewMode(), QMdiArea::TabbedView);
        QVERIFY(again.findChild<QAction*>("mnuViewTabs")->isChecked());
        // Cleared, as in ExamplesIde's destructor, so its untitled document does not count as
        // unsaved on close.
        again.Documents().front()->Editor()->setModified(false);
        again.close();

        // Triggering again switches back to sub-windows and stores HELLNO.
        tabs->trigger();
        QCOMPARE(ide.main->MdiArea()->viewMode(), QMdiArea::SubWindowView);
        QCOMPARE(ide.Setting("Editor", "TabbedDocuments"), QString("HELLNO"));
    }
};

static RegisterTests<StartTests> registration;

}  // namespace tarnwick::ide::test

#include "test_start.moc"
