// The editor a programmer expects: indentation, completion, call tips, the line-number margin,
// shortcuts, reload after a change on disk, the recent-file list and the window arrangement.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QScreen>
#include <QTest>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include "dialogs/options_dialog.h"
#include "document/basic_words.h"
#include "document/document_window.h"
#include "document/search_dialog.h"
#include "ide_fixture.h"
#include "test_registry.h"
#include "tools/about_window.h"
#include "tools/color_picker.h"

namespace tarnwick::ide::test {
namespace {

// Puts the caret after the last character of the last line, so typed keys append. lines() counts
// from one while line indices start at zero, hence the minus one. When the text ends in "\n\t", as
// in the completion test, the last line is "\t" and the caret lands at index 1, just after the
// tab.
void CaretToEnd(QsciScintilla* edit) {
    int last = edit->lines() - 1;
    edit->setCursorPosition(last, edit->text(last).size());
}

}  // namespace

// Each private slot is a Qt Test function. Each builds its own IdeFixture, and the looping tests
// build one per case, so text, windows and recorded messages never carry from one case into the
// next.
class EditorTests : public QObject {
    Q_OBJECT
private slots:
    void NewLineIsIndentedLikeTheLineAbove() {
        struct Case { const char* typed; const char* text; };
        // A '\n' in a typed string stands for a Return key press. Any indentation in the expected
        // text therefore comes only from the editor's reaction to Return. For example, "\t\tPRINT
        // 1" followed by Return must start the next line with the same two tabs.
        const Case cases[] = {
            {"start:\n\tCLS", "start:\n\tCLS"},        // below a label: column 1, as the label
            {"\t\tPRINT 1\nEND", "\t\tPRINT 1\n\t\tEND"},
            {"  x = 1\n\ny = 2", "  x = 1\n  \n  y = 2"},  // an empty line keeps the indentation going
        };
        for (const Case& c : cases) {
            IdeFixture ide;
            QsciScintilla* edit = ide.Active()->Editor();
            // Splitting the string character by character lets each '\n' be sent as the Return key
            // rather than as typed text.
            for (QChar ch : QString(c.typed)) {
                if (ch == '\n') QTest::keyClick(edit, Qt::Key_Return);
                else QTest::keyClicks(edit, QString(ch));
            }
            QCOMPARE(edit->text(), QString(c.text));
        }
    }

    void CompletionOffersKeywordsFunctionsAndTheProgramsNames() {
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        // The program declares the label start and the variables score and sprite. The final "\t"
        // line gives the caret a place inside an indented statement.
        edit->setText("start:\n\tscore = 1\n\tsprite = ADDSPRITE(1, 1)\n\tGOTO start\n\t");
        CaretToEnd(edit);
        QTest::keyClicks(edit, "s");
        QStringList words = ide.Active()->CompletionListAtCaret();
        for (const char* word : {"SLEEP", "SCROLL", "STR$", "SPRITEPOSX", "start", "score", "sprite"})
            QVERIFY2(words.contains(word), word);
        // GOTO is a keyword, but it does not begin with the typed "s". The offered list is
        // filtered by the prefix, not merely stocked with every keyword.
        QVERIFY(!words.contains("GOTO"));
        // After "sc" the list must be exactly these three entries. The program's names sprite and
        // start and the keywords SLEEP and STR$ drop out.
        QTest::keyClicks(edit, "c");  // two letters open the list by themselves
        QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        // The expected order puts score before SCROLL, as a comparison that ignores case does
        // ("sco" before "scr"). A case-sensitive sort would put the upper-case entries first.
        QCOMPARE(ide.Active()->CompletionListAtCaret(), (QStringList{"score", "SCROLL", "SCROLL2"}));
        QTest::keyClick(edit, Qt::Key_Tab);  // the first entry is chosen
        // The typed "sc" is replaced by the whole chosen word, and the tab before it is kept.
        QCOMPARE(edit->text(edit->lines() - 1), QString("\tscore"));
    }

    void ProgramNamesAreLabelsAndVariables() {
        // Lines end in CRLF. The text inside the string literal, the words after the ' comment,
        // the REM line and the numeric literals &H1F and 1E5 must not yield names.
        QByteArray program = "main:\r\n\tDIM lives AS INTEGER\r\n\tname$ = \"PRINT x\" ' total = 3\r\n"
                             "\tFOR i = 1 TO 3: NEXT i\r\nREM nothing here\r\n\thigh& = &H1F + 1E5\r\n";
        // Names appear once each, in order of first appearance, with their type suffixes kept. i
        // occurs in both FOR and NEXT but is listed once, and keywords such as DIM, AS and INTEGER
        // are excluded.
        QCOMPARE(ProgramNames(program), (QStringList{"main", "lives", "name$", "i", "high&"}));
    }

    void CallTipShowsTheArgumentList() {
        struct Case { const char* typed; const char* tip; };
        // A keyword followed by a space raises its argument list whatever case it was typed in.
        // The last case, an ordinary assignment, must raise no tip at all.
        const Case cases[] = {
            {"\tLOCATE ", "LOCATE row, column"},
            {"\tx$ = MID$(", "MID$(text, start [, length])"},
            {"\tlocate ", "LOCATE row, column"},
            {"\tx = y ", ""},
        };
        for (const Case& c : cases) {
            IdeFixture ide;
            QsciScintilla* edit = ide.Active()->Editor();
            QTest::keyClicks(edit, c.typed);
            QCOMPARE(ide.Active()->CallTipAtCaret(), QString(c.tip));
            // *c.tip != 0 is true exactly when a tip is expected. The tip window must therefore be
            // open for the first three cases and closed for the plain assignment.
            QCOMPARE(bool(edit->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE)), *c.tip != 0);
        }
    }

    void LineNumberMarginWidensWithTheLineCount() {
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        // Nine repetitions give ten lines, the last one empty, yet the margin must already be wide
        // enough for three digits.
        edit->setText(QString("\tCLS\n").repeated(9));
        int narrow = edit->marginWidth(0);
        QVERIFY(narrow >= edit->fontMetrics().horizontalAdvance("999"));
        // 123456 repetitions give 123457 lines. The margin must grow to hold six digits, measured
        // in the lexer's style-0 font that draws the numbers.
        edit->setText(QString("\tCLS\n").repeated(123456));
        QVERIFY(edit->marginWidth(0) > narrow);
        QVERIFY(edit->marginWidth(0) >= QFontMetrics(edit->lexer()->font(0)).horizontalAdvance("123456"));
    }

    void StandardShortcutsBesideTheOwnOnes() {
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        // The shortcut must be the platform's standard New key, and on this platform that is
        // spelled Ctrl+N.
        QCOMPARE(ide.Item("mnuFileNew")->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(ide.Item("mnuFileNew")->shortcut().toString(), QString("Ctrl+N"));
        QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ide.main->DocumentCount(), 2);
        // Ctrl+N made the new document active, so the editor is fetched again before the next key
        // press goes to it.
        edit = ide.Active()->Editor();
        // Ctrl+H is one of the program's own shortcuts and must open the search dialog from inside
        // the editor.
        QTest::keyClick(edit, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(ide.main->Search()->isVisible());
        ide.main->Search()->hide();
    }

    void ChangeOnDiskOffersReload() {
        IdeFixture ide;
        QString path = ide.WriteFile("watched.twk", "\tCLS\n");
        QVERIFY(ide.main->OpenInDocument(path));
        ide.Active()->Editor()->setModified(true);
        ide.Item("mnuFileSave")->trigger();  // our own save is no change to report
        // A fixed wait is used here because the check is that nothing arrives. A polling macro
        // would pass at once.
        QTest::qWait(300);
        QVERIFY(ide.ui.messages.empty());

        // The queued answer is consumed by the next question the fake UI is asked. It is set
        // before the write that triggers the question.
        ide.ui.answers = {BoxAnswer::Yes};
        ide.WriteFile("watched.twk", "\tPRINT \"NEW\"\n");
        // The change on disk is reported asynchronously, so the count is polled until the question
        // appears.
        QTRY_COMPARE(ide.ui.messages.size(), size_t(1));
        QCOMPARE(ide.ui.messages[0].text,
                 "The file " + path + " has been changed by another program.\r\nReload it?");
        QCOMPARE(ide.ui.messages[0].buttons, BoxButtons::YesNo);
        // Yes replaced the editor text with the new file content, and the caption shows the plain
        // path with no modified mark.
        QCOMPARE(ide.ActiveText(), QString("\tPRINT \"NEW\"\n"));
        QCOMPARE(ide.Active()->Caption(), path);

        // Typing makes the document modified, and the next question must add the warning about
        // losing that work.
        ide.Type("x");  // unsaved work: the question says it would be lost; No keeps it
        ide.ui.answers = {BoxAnswer::No};
        ide.WriteFile("watched.twk", "\tEND\n");
        QTRY_COMPARE(ide.ui.messages.size(), size_t(2));
        QVERIFY(ide.ui.messages[1].text.endsWith("\r\nThe changes made in this window would be lost."));
        QVERIFY(ide.ActiveText().startsWith("x"));

        // An editor that saves by writing a new file and renaming it over the old one; the watch
        // follows the new file, so a later change is seen too.
        ide.ui.answers = {BoxAnswer::Yes, BoxAnswer::Yes};
        // QSaveFile writes to a temporary file and renames it over the path on commit. The file at
        // the path is then a new one, not the one opened earlier.
        QSaveFile replaced(path);
        replaced.open(QIODevice::WriteOnly);
        replaced.write("\tCLS\n\tCLS\n");
        QVERIFY(replaced.commit());
        QTRY_COMPARE(ide.ui.messages.size(), size_t(3));
        QCOMPARE(ide.ActiveText(), QString("\tCLS\n\tCLS\n"));
        // This plain write must still be noticed after the rename. Otherwise the fourth question
        // never comes and the polling comparison times out.
        ide.WriteFile("watched.twk", "\tHALT\n");
        QTRY_COMPARE(ide.ui.messages.size(), size_t(4));
        QCOMPARE(ide.ActiveText(), QString("\tHALT\n"));
    }

    void RecentListHoldsSeveralFilesNewestFirst() {
        IdeFixture ide;
        QStringList paths;
        // Each file is opened through the File menu, with its name queued as the answer of the
        // open dialog.
        for (const char* name : {"one.twk", "two.twk", "three.twk"}) {
            paths << ide.WriteFile(name, "\tCLS\n");
            ide.ui.openNames.push_back(paths.back());
            ide.Item("mnuFileOpen")->trigger();
        }
        ide.ui.openNames.push_back(paths[0]);  // opened again: back to the top
        ide.Item("mnuFileOpen")->trigger();
        // Reopening one.twk moves it to the front instead of adding a fourth entry. The order
        // becomes one, three, two.
        QCOMPARE(ide.main->RecentFiles(), (QStringList{paths[0], paths[2], paths[1]}));
        // The settings mirror the list order, File0 newest, under the section name as the code
        // spells it.
        QCOMPARE(ide.Setting("PrevioslyOpened", "File0"), paths[0]);
        QCOMPARE(ide.Setting("PrevioslyOpened", "File2"), paths[1]);
        // The numeric suffix counts from zero, so _1 is the second entry. Its label "&1. " makes 1
        // its access key.
        QAction* second = ide.main->findChild<QAction*>("mnuOpenRecent_1");
        QVERIFY(second->isVisible());
        QCOMPARE(second->text(), "&1. " + paths[2]);
        // Only three files were opened, so the fourth slot stays hidden.
        QVERIFY(!ide.main->findChild<QAction*>("mnuOpenRecent_3")->isVisible());
        // With every document closed, the recent entry has to open the file again rather than
        // switch to an open window.
        for (DocumentWindow* document : ide.main->Documents()) document->close();
        second->trigger();
        QCOMPARE(ide.Active()->fileName, paths[2]);
    }

    void CascadeKeepsEveryTitleBarInSight() {
        IdeFixture ide;
        // Eleven new documents plus the one the fixture starts with give twelve windows to
        // cascade.
        for (int i = 0; i < 11; ++i) ide.Item("mnuFileNew")->trigger();
        ide.Item("mnuWindowCascade")->trigger();
        QRect area = ide.main->MdiArea()->viewport()->rect();
        QList<QMdiSubWindow*> windows = ide.main->MdiArea()->subWindowList();
        for (int i = 0; i < windows.size(); ++i) {
            QRect frame = windows[i]->geometry();
            // Every frame must lie wholly inside the visible part of the MDI area.
            QVERIFY2(area.contains(frame), qPrintable(QString("window %1").arg(i)));
            // No later window covers the title bar strip of an earlier one completely.
            QRect titleBar(frame.topLeft(), QSize(frame.width(), 8));
            for (int later = i + 1; later < windows.size(); ++later)
                QVERIFY(!windows[later]->geometry().contains(titleBar) || windows[later]->geometry().top() == frame.top());
        }
    }

    void DocumentsAndToolWindowsFitWhereTheyOpen() {
        IdeFixture ide;
        ide.main->resize(520, 420);
        // On a real X server the window manager applies the size later.
        QTest::qWaitFor([&] { return ide.main->size() == QSize(520, 420); }, 3000);
        ide.Item("mnuFileNew")->trigger();
        // The new document window is placed asynchronously, so the check is retried until its
        // frame fits the small area.
        QTRY_VERIFY(ide.main->MdiArea()->viewport()->rect().contains(
            ide.main->MdiArea()->currentSubWindow()->geometry()));

        QRect screen = ide.main->screen()->availableGeometry();
        // Only a 40-pixel corner of the main window stays on the available screen area.
        ide.main->move(screen.right() - 40, screen.bottom() - 40);  // the main window mostly off screen
        ide.Item("mnucolorcode")->trigger();
        // The colour picker's frame, border included, must still lie on screen although the window
        // it belongs to is mostly off it.
        QTRY_VERIFY(screen.contains(ide.main->Picker()->frameGeometry()));
        ide.Item("mnuToolsOptions")->trigger();
        QTRY_VERIFY(screen.contains(ide.main->Options()->frameGeometry()));
    }

    void AboutClosesWithEscapeAndReturn() {
        // The first key closes the window, so each key gets its own fixture and About window.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            IdeFixture ide;
            ide.Item("mnuHelpAbout")->trigger();
            AboutWindow* about = ide.main->About();
            QVERIFY(about->isVisible());
            QTest::keyClick(about, key);
            QVERIFY(!about->isVisible());
        }
    }
};

// A static object at namespace scope, constructed during static initialisation before main runs.
static RegisterTests<EditorTests> registration;

}  // namespace tarnwick::ide::test

#include "test_editor.moc"
