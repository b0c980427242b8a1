// Help > View HTML Help shows the manual in the help window, where it is installed or in the source
// tree; F1 shows the manual's entry of the statement or function under the caret there, even without
// an installed manual; the web browser opens only on request.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/settings.h>

#include "app/ide_environment.h"
#include "docks/help_dock.h"
#include "docks/manual_browser.h"
#include "document/document_window.h"
#include "fake_user_interface.h"
#include "main/main_window.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// A main window whose program folder is <root>/bin, as after `cmake --install` into <root>.
struct InstalledIde {
    // Lays out a temporary install root with the program folder at bin and settings.ini beside it.
    // The window is built only after the settings and the optional manual are in place.
    explicit InstalledIde(bool installManual, const QString& sourceTree = {}) {
        QDir(root.path()).mkpath("bin");
        env.applicationDirectory = root.filePath("bin");
        env.settingsPath = root.filePath("settings.ini");
        env.workFolder = root.filePath("bin");
        env.assemblerPath = QStringLiteral(TARNWICK_BIN_DIR) + "/snasm68k";
        env.dataHome = root.filePath("data");
        env.sourceTreeFolder = sourceTree;
        // Stores VersionText under Annoying/Splash in the settings before the window is created.
        WriteSetting(env.settingsPath.toStdString(), "Annoying", "Splash", VersionText().toStdString());
        // Without the manual, the tests exercise the help that comes from the program's own data.
        if (installManual) WriteManual(root.filePath("share/tarnwick/docs/manual"));
        main = std::make_unique<MainWindow>(ui, env);
        main->Load({});
    }
    ~InstalledIde() {
        // Clears every editor's modified flag so the close finds no unsaved work.
        for (DocumentWindow* document : main->Documents()) document->Editor()->setModified(false);
        main->close();
    }
    // Writes two pages with empty HTML. It is static so it can also fill a source tree before any
    // InstalledIde exists.
    static void WriteManual(const QString& folder) {
        QDir().mkpath(folder);
        for (const char* page : {"index.html", "reference.html"}) {
            QFile file(folder + "/" + page);
            file.open(QIODevice::WriteOnly);
            file.write("<html></html>");
        }
    }
    QString Manual(const QString& page) const {
        // The canonical path resolves symbolic links so it can equal the URL the window reports.
        // It is an empty string when the page does not exist.
        return QFileInfo(root.filePath("share/tarnwick/docs/manual/" + page)).canonicalFilePath();
    }
    // Replaces the whole text with the one line, sets the caret and triggers the F1 action
    // directly instead of sending a key.
    void PressF1On(const QString& line, int column) {
        QsciScintilla* edit = main->ActiveDocument()->Editor();
        edit->setText(line);
        edit->setCursorPosition(0, column);
        main->findChild<QAction*>("actHelpOnWord")->trigger();
    }

    // Members are destroyed in reverse order, so main goes first and the temporary root last,
    // after the window no longer uses its files.
    QTemporaryDir root;
    IdeEnvironment env;
    FakeUserInterface ui;
    std::unique_ptr<MainWindow> main;
};

// The line of text at the top of the help window's view.
QString TopLine(QTextBrowser* browser) {
    // Pending layout and scrolling are processed first, so the top of the view reflects the latest
    // page.
    QApplication::processEvents();
    // The point 4,4 lies just inside the viewport's top-left corner, so the block under it is the
    // top visible line.
    return browser->cursorForPosition(QPoint(4, 4)).block().text();
}

// Clicks the first link whose target ends with href, as a user does.
bool ClickLink(QTextBrowser* browser, const QString& href) {
    // Walks every fragment of every block and stops at the first whose anchor target ends with
    // href. It returns false when no fragment matches.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().anchorHref().endsWith(href)) continue;
            QTextCursor cursor(browser->document());
            // One character past the fragment's start puts the cursor inside the link rather than
            // on its boundary with the previous fragment.
            cursor.setPosition(fragment.position() + 1);
            // Scrolling before and after setting the cursor brings the link on screen, so the
            // click lands on it in viewport coordinates.
            browser->ensureCursorVisible();
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

}  // namespace

class HelpTests : public QObject {
    Q_OBJECT
private slots:
    void HelpShowsTheInstalledManualInTheHelpWindow() {
        InstalledIde ide(true);
        // The manual's index page must open in the help window without starting the web browser
        // and without any message.
        ide.main->findChild<QAction*>("mnuhtmlhelp")->trigger();
        QVERIFY(ide.main->HelpWindow()->isVisible());
        QCOMPARE(ide.main->HelpWindow()->CurrentPage(), QUrl::fromLocalFile(ide.Manual("index.html")));
        QVERIFY(ide.ui.urls.empty());
        QVERIFY(ide.ui.messages.empty());
    }

    void OpenInBrowserOpensTheInstalledManual() {
        InstalledIde ide(true);
        ide.main->findChild<QAction*>("mnuHelpInBrowser")->trigger();
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{QUrl::fromLocalFile(ide.Manual("index.html"))});
        QVERIFY(ide.ui.messages.empty());
    }

    // With no installed manual, the browser is given the manual in the source tree's docs/manual
    // folder.
    void OpenInBrowserOpensTheManualOfTheSourceTree() {
        QTemporaryDir source;
        InstalledIde::WriteManual(source.filePath("docs/manual"));
        InstalledIde ide(false, source.path());
        ide.main->findChild<QAction*>("mnuHelpInBrowser")->trigger();
        const QString index = QFileInfo(source.filePath("docs/manual/index.html")).canonicalFilePath();
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{QUrl::fromLocalFile(index)});
    }

    void F1ShowsTheEntryOfTheWordUnderTheCaret_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("fragment");
        // Columns are caret indices in the line, and the tab counts as one. "$" in a name becomes
        // "_S", while both ".L" and a trailing "&" become "_L".
        QTest::newRow("statement") << "\tPRINT x" << 3 << "kw-PRINT";
        // Column 7 is just past the six letters after the tab, so the word before the caret
        // counts.
        QTest::newRow("caret after the word") << "\tlocate 1, 2" << 7 << "kw-LOCATE";
        QTest::newRow("string function") << "\ta$ = MID$(b$, 2)" << 8 << "fn-MID_S";
        // A parenthesis after READ selects the function entry (fn-); the next row without one
        // selects the statement (kw-).
        QTest::newRow("function before a parenthesis") << "\tx = READ()" << 6 << "fn-READ";
        QTest::newRow("statement of the same name") << "\tREAD x" << 2 << "kw-READ";
        QTest::newRow("name with a size") << "\tREGMOVE.L x, d3" << 9 << "kw-REGMOVE_L";
        // RELOAD has no entry of its own and leads to the RESTORE entry.
        QTest::newRow("synonym") << "\tRELOAD" << 2 << "kw-RESTORE";
        QTest::newRow("long function") << "\tp& = VARPTR&(x)" << 9 << "fn-VARPTR_L";
        // A word with no entry opens the reference page without a fragment.
        QTest::newRow("no entry: the page itself") << "\tscore = 5" << 3 << "";
    }
    void F1ShowsTheEntryOfTheWordUnderTheCaret() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, fragment);
        InstalledIde ide(true);
        ide.PressF1On(line, column);
        QUrl expected = QUrl::fromLocalFile(ide.Manual("reference.html"));
        // An empty fragment leaves the expected URL without a fragment.
        if (!fragment.isEmpty()) expected.setFragment(fragment);
        QCOMPARE(ide.main->HelpWindow()->CurrentPage(), expected);
        QVERIFY(ide.main->HelpWindow()->isVisible());
        QVERIFY(ide.ui.urls.empty());
    }

    // No manual installed and no web browser: the entry still shows, from the program's own data,
    // its heading at the top of the help window.
    void F1WithoutAManualShowsTheEntryFromTheProgram_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("heading");
        QTest::newRow("statement") << "\tPRINT x" << "PRINT statement";
        QTest::newRow("function") << "\ta$ = MID$(b$, 2)" << "MID$ function";
        QTest::newRow("operator") << "\tx = a [AND] b" << "[AND] operator";
    }
    void F1WithoutAManualShowsTheEntryFromTheProgram() {
        QFETCH(QString, line);
        QFETCH(QString, heading);
        InstalledIde ide(false);
        ide.main->show();
        // The caret goes one character into the heading's first word, with its brackets removed.
        // For "[AND] operator" the word is AND, found at index 8 of "\tx = a [AND] b", so the
        // column is 9.
        ide.PressF1On(line, line.indexOf(heading.section(' ', 0, 0).remove('[').remove(']')) + 1);
        QCOMPARE(TopLine(ide.main->HelpWindow()->Browser()), heading);
        QVERIFY(ide.ui.messages.empty());
        QVERIFY(ide.ui.urls.empty());
    }

    void BackAndForwardReturnToTheEntriesSeen() {
        InstalledIde ide(false);
        ide.main->show();
        // Two entries are viewed in turn, so there is one step back and none forward.
        ide.PressF1On("\tPRINT x", 2);
        ide.PressF1On("\tCLS", 2);
        HelpDock* help = ide.main->HelpWindow();
        QCOMPARE(TopLine(help->Browser()), QString("CLS statement"));
        QAction* back = help->findChild<QAction*>("helpBack");
        QAction* forward = help->findChild<QAction*>("helpForward");
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        // Back returns to PRINT, which enables Forward until Forward is used.
        back->trigger();
        QCOMPARE(TopLine(help->Browser()), QString("PRINT statement"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        QCOMPARE(TopLine(help->Browser()), QString("CLS statement"));
    }

    // The search box lists the entries whose names start with the words first; a click on one
    // shows it, and Back returns to the list.
    void SearchListsEntriesAndALinkShowsOne() {
        InstalledIde ide(false);
        ide.main->show();
        ide.main->findChild<QAction*>("mnuhtmlhelp")->trigger();
        HelpDock* help = ide.main->HelpWindow();
        auto* box = help->findChild<QLineEdit*>("helpSearch");
        box->setText("mid");
        QTest::keyClick(box, Qt::Key_Return);
        // The search results are a generated page with their own URL scheme, not a file of the
        // manual.
        QCOMPARE(help->CurrentPage().scheme(), QString("tarnwick-search"));
        const QStringList lines = help->Browser()->toPlainText().split('\n');
        QCOMPARE(lines.value(0), QString("Search: mid"));
        QVERIFY2(lines.value(2).startsWith("MID$() function:"), qPrintable(lines.value(2)));
        // The link found in the result list goes to the MID$ entry.
        QVERIFY(ClickLink(help->Browser(), "#fn-MID_S"));
        QCOMPARE(TopLine(help->Browser()), QString("MID$ function"));
        // Back returns from the entry to the result page.
        help->findChild<QAction*>("helpBack")->trigger();
        QCOMPARE(help->CurrentPage().scheme(), QString("tarnwick-search"));
    }

    void SearchWithoutAHitSaysSo() {
        InstalledIde ide(false);
        ide.main->HelpWindow()->ShowSearch("xyzzy");
        QCOMPARE(ide.main->HelpWindow()->Browser()->toPlainText().split('\n').value(1).trimmed(), QString("Nothing found."));
    }

    void OpenInBrowserOpensThePageTheHelpWindowShows() {
        InstalledIde ide(true);
        ide.PressF1On("\tPRINT x", 2);
        ide.main->HelpWindow()->findChild<QAction*>("helpOpenInBrowser")->trigger();
        QUrl expected = QUrl::fromLocalFile(ide.Manual("reference.html"));
        // The fragment of the page on show in the help window is passed on to the browser.
        expected.setFragment("kw-PRINT");
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{expected});
    }

    void OpenInBrowserWithoutAManualSaysSo() {
        InstalledIde ide(false);
        ide.PressF1On("\tPRINT x", 2);
        ide.main->findChild<QAction*>("mnuHelpInBrowser")->trigger();
        QVERIFY(ide.ui.urls.empty());
        // There is no installed manual and no source tree, so the browser gets no URL and exactly
        // one message is shown.
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QVERIFY(ide.ui.messages[0].text.startsWith("The help file cannot be found:\r\n"));
    }

    // A link to an example opens it in an editor; a web address goes to the browser.
    void LinksToSourcesOpenThemAndWebLinksGoToTheBrowser() {
        InstalledIde ide(true);
        ide.main->show();
        // From docs/manual/index.html, "../../examples/guess.twk" climbs to share/tarnwick and
        // lands on share/tarnwick/examples/guess.twk, where this file is written.
        const QString example = ide.root.filePath("share/tarnwick/examples/guess.twk");
        QDir().mkpath(QFileInfo(example).path());
        QFile source(example);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("\tPRINT \"guess\"\n");
        source.close();
        // Overwrites the empty index page that WriteManual wrote with one holding the two links.
        QFile index(ide.root.filePath("share/tarnwick/docs/manual/index.html"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("<html><body><p><a href=\"../../examples/guess.twk\">guess</a></p>"
                    "<p><a href=\"https://example.org/\">web</a></p></body></html>");
        index.close();
        ide.main->findChild<QAction*>("mnuhtmlhelp")->trigger();
        QVERIFY(ClickLink(ide.main->HelpWindow()->Browser(), "guess.twk"));
        QCOMPARE(ide.main->ActiveDocument()->fileName, QFileInfo(example).canonicalFilePath());
        QCOMPARE(ide.main->ActiveDocument()->Editor()->text(), QString("\tPRINT \"guess\"\n"));
        // The web link is handed to the browser and opens nothing in the program.
        QVERIFY(ClickLink(ide.main->HelpWindow()->Browser(), "example.org/"));
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{QUrl("https://example.org/")});
    }

    void F1PressedInTheEditorShowsTheEntry() {
        InstalledIde ide(true);
        ide.main->show();
        // The key press only reaches the editor's shortcut once the window is exposed, active and
        // focused.
        QVERIFY(QTest::qWaitForWindowExposed(ide.main.get()));
        ide.main->activateWindow();
        QsciScintilla* edit = ide.main->ActiveDocument()->Editor();
        edit->setText("\tCLS");
        edit->setCursorPosition(0, 2);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QUrl expected = QUrl::fromLocalFile(ide.Manual("reference.html"));
        expected.setFragment("kw-CLS");
        QCOMPARE(ide.main->HelpWindow()->CurrentPage(), expected);
        // F1 must not insert anything into the text.
        QCOMPARE(edit->text(), QString("\tCLS"));
    }

    void F1IsTheShortcutOfTheHelpOnWordAction() {
        InstalledIde ide(true);
        QCOMPARE(ide.main->findChild<QAction*>("actHelpOnWord")->shortcut(), QKeySequence(Qt::Key_F1));
    }
};

static RegisterTests<HelpTests> registration;

}  // namespace tarnwick::ide::test

#include "test_help.moc"
