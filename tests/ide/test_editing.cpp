// Editing habits and the faults that lose text or type characters nobody asked for: a file gone
// from disk, Enter with the completion list open, key chords, toggle comment, going to a label,
// indentation below column 1, ASM blocks in colour, binary files, Save As and the recent list,
// where new windows open.
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "document/basic_lexer.h"
#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// Types text with Return for each line break, as a user would.
void TypeLines(QsciScintilla* edit, const QString& text) {
    for (QChar ch : text) {
        if (ch == '\n') QTest::keyClick(edit, Qt::Key_Return);
        else QTest::keyClicks(edit, QString(ch));
    }
}

long Position(QsciScintilla* edit, int line, int index) { return edit->positionFromLineIndex(line, index); }

// Menu keys reach the main window only while it is the active window.
void ShowActive(IdeFixture& ide) {
    ide.main->show();
    ide.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ide.main.get()));
}

int CaretLine(QsciScintilla* edit) {
    int line = 0, index = 0;
    edit->getCursorPosition(&line, &index);
    return line;
}

}  // namespace

class EditingTests : public QObject {
    Q_OBJECT
private slots:
    // Deleted or moved away: the user hears of it, the caption says "(Modified)" and Close asks.
    void FileGoneFromDiskKeepsTheText() {
        for (bool moved : {false, true}) {
            IdeFixture ide;
            const QString path = ide.WriteFile("gone.twk", "\tCLS\n");
            QVERIFY(ide.main->OpenInDocument(path));
            DocumentWindow* document = ide.Active();
            if (moved) QVERIFY(QFile::rename(path, ide.Path("elsewhere.twk")));
            else QVERIFY(QFile::remove(path));
            QTRY_COMPARE(ide.ui.messages.size(), size_t(1));
            QCOMPARE(ide.ui.messages[0].text, "The file " + path +
                                                  " has been deleted or moved by another program.\r\n"
                                                  "The text stays in this window; save it to keep it.");
            QCOMPARE(ide.ui.messages[0].icon, BoxIcon::Exclamation);
            QVERIFY(document->IsModified());
            QCOMPARE(document->Caption(), path + " (Modified)");

            ide.ui.answers = {BoxAnswer::Cancel};
            ide.Item("mnuFileClose")->trigger();
            QCOMPARE(ide.ui.messages.size(), size_t(2));
            QCOMPARE(ide.ui.messages[1].text, QString("Save file before closing?"));
            QCOMPARE(ide.main->DocumentCount(), 1);

            ide.Item("mnuFileSave")->trigger();  // saved again: the file is back and nothing is unsaved
            QCOMPARE(QFile(path).exists(), true);
            QVERIFY(!document->IsModified());
            QCOMPARE(document->Caption(), path);
        }
    }

    // "CLS", Enter, "PRINT 1": the list open on CLS must not take the line break.
    void EnterEndsTheLineWhileTheCompletionListIsOpen() {
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        QTest::keyClicks(edit, "\tCLS");
        QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "PRINT 1");
        QCOMPARE(edit->text(), QString("\tCLS\n\tPRINT 1"));
    }

    // Moving into the list makes Enter pick; Tab picks at once.
    void EnterPicksAfterMovingIntoTheListAndTabPicks() {
        struct Case { QList<Qt::Key> keys; const char* line; };
        const QList<Case> cases = {
            {{Qt::Key_Down, Qt::Key_Return}, "\tSCROLL"},
            {{Qt::Key_Tab}, "\tscore"},
        };
        for (const Case& c : cases) {
            IdeFixture ide;
            QsciScintilla* edit = ide.Active()->Editor();
            edit->setText("\tscore = 1\n\t");
            edit->setCursorPosition(1, 1);
            QTest::keyClicks(edit, "sc");
            QVERIFY(edit->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
            for (Qt::Key key : c.keys) QTest::keyClick(edit, key);
            QCOMPARE(edit->text(1), QString(c.line));
        }
    }

    void ChordsWithCtrlOrAltTypeNothing() {
        struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; };
        const Case cases[] = {
            {Qt::Key_Equal, Qt::ControlModifier}, {Qt::Key_Semicolon, Qt::ControlModifier},
            {Qt::Key_Period, Qt::ControlModifier}, {Qt::Key_1, Qt::ControlModifier},
            {Qt::Key_T, Qt::AltModifier},         {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
            {Qt::Key_Comma, Qt::ControlModifier | Qt::AltModifier},
        };
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        edit->setText("\tCLS");
        edit->setCursorPosition(0, 4);
        for (const Case& c : cases) {
            QTest::keyClick(edit, c.key, c.modifiers);
            QVERIFY2(edit->text() == "\tCLS", qPrintable(QKeySequence(c.key | c.modifiers).toString() + ": " + edit->text()));
        }
    }

    // Ctrl++ (with Shift where + is a shifted key) zooms in and types nothing; Ctrl+- zooms out.
    void ZoomKeyZoomsWithoutTyping() {
        for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            IdeFixture ide;
            QsciScintilla* edit = ide.Active()->Editor();
            edit->setText("\tCLS");
            edit->setCursorPosition(0, 4);
            const long zoom = edit->SendScintilla(QsciScintillaBase::SCI_GETZOOM);
            QTest::keyClick(edit, Qt::Key_Plus, modifiers);
            QCOMPARE(edit->text(), QString("\tCLS"));
            QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom + 1);
            QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(edit->text(), QString("\tCLS"));
            QCOMPARE(edit->SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom);
        }
    }

    void CtrlShiftZRedoes() {
        IdeFixture ide;
        QsciScintilla* edit = ide.Active()->Editor();
        edit->insert("\tCLS");
        edit->undo();
        QCOMPARE(edit->text(), QString());
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), QString("\tCLS"));
    }

    void ToggleCommentUsesTheLanguagesMark() {
        struct Case {
            const char* name;
            const char* text;
            int firstLine, lastLine;  // the selection, whole lines; equal: the caret's line only
            const char* toggled;
        };
        const Case cases[] = {
            {"prog.twk", "\tCLS\n\tPRINT 1\n\tEND\n", 0, 1, "\t'CLS\n\t'PRINT 1\n\tEND\n"},
            {"prog.twk", "start:\n\tCLS\n", 0, 1, "'start:\n'\tCLS\n"},
            {"prog.twk", "\t'CLS\n\t'PRINT 1\n", 0, 1, "\tCLS\n\tPRINT 1\n"},
            {"prog.twk", "\tREM CLS\n\t' x\n", 0, 1, "\tCLS\n\t x\n"},
            {"prog.twk", "\t'CLS\n\tPRINT 1\n", 0, 1, "\t''CLS\n\t'PRINT 1\n"},  // not all comments: all get one
            {"prog.twk", "\tCLS\n\n\tEND\n", 0, 2, "\t'CLS\n\n\t'END\n"},             // blank lines stay blank
            {"prog.twk", "\tASM\n\tnop\n\tENDASM\n", 1, 1, "\tASM\n\t;nop\n\tENDASM\n"},
            {"code.asm", "loop:\n\tnop\n", 0, 1, ";loop:\n;\tnop\n"},
            {"code.asm", "\t;nop\n", 0, 0, "\tnop\n"},
        };
        for (const Case& c : cases) {
            IdeFixture ide;
            QVERIFY(ide.main->OpenInDocument(ide.WriteFile(c.name, c.text)));
            QsciScintilla* edit = ide.Active()->Editor();
            if (c.firstLine == c.lastLine) edit->setCursorPosition(c.firstLine, 1);
            else edit->setSelection(c.firstLine, 0, c.lastLine, 2);
            QVERIFY(ide.Item("mnuToggleComment"));
            ide.Item("mnuToggleComment")->trigger();
            QCOMPARE(edit->text(), QString(c.toggled));
            edit->undo();  // one step undoes the whole toggle
            QCOMPARE(edit->text(), QString(c.text));
        }
    }

    void ToggleCommentKeyIsTheMenus() {
        IdeFixture ide;
        QVERIFY(ide.Item("mnuToggleComment"));
        QCOMPARE(ide.Item("mnuToggleComment")->shortcut().toString(), QString("Ctrl+/"));
        ShowActive(ide);
        QsciScintilla* edit = ide.Active()->Editor();
        edit->setText("\tCLS");
        QTest::keyClick(edit, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("\t'CLS"));
    }

    // F12 and Ctrl+click on a label's name go to the line that defines it, in this document or
    // another open one.
    void GoToLabelDefinition() {
        IdeFixture ide;
        ShowActive(ide);
        QVERIFY(ide.main->OpenInDocument(ide.WriteFile("routines.asm", "\tnop\nclear_flag:\n\trts\n")));
        QVERIFY(ide.main->OpenInDocument(ide.WriteFile("game.twk", "\tGOSUB show\n\tCALL clear_flag\n\tEND\nshow:\n\tRETURN\n")));
        DocumentWindow* game = ide.Active();
        QsciScintilla* edit = game->Editor();
        edit->setCursorPosition(0, 8);
        QTest::keyClick(edit, Qt::Key_F12);
        QCOMPARE(CaretLine(edit), 3);

        edit->setCursorPosition(2, 0);
        const long position = Position(edit, 0, 9);
        QPoint point(int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, position)),
                     int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, position)) + 2);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
        QCOMPARE(CaretLine(edit), 3);

        edit->setCursorPosition(1, 10);
        QVERIFY(ide.Item("mnuGoToDefinition"));
        ide.Item("mnuGoToDefinition")->trigger();
        QVERIFY(ide.Active() != game);
        QCOMPARE(ide.Active()->fileName, ide.Path("routines.asm"));
        QCOMPARE(CaretLine(ide.Active()->Editor()), 1);
    }

    // Below a line that starts in column 1 (a label, a comment) the new line starts there too.
    void NoIndentationBelowColumnOne() {
        struct Case { const char* typed; const char* text; };
        const Case cases[] = {
            {"start:\n", "start:\n"},
            {"' note\n' more", "' note\n' more"},
            {"start:\n\n", "start:\n\n"},  // blank lines between change nothing
            {"\tCLS\n", "\tCLS\n\t"},
        };
        for (const Case& c : cases) {
            IdeFixture ide;
            TypeLines(ide.Active()->Editor(), c.typed);
            QCOMPARE(ide.Active()->Editor()->text(), QString(c.text));
        }
    }

    // The lines of an ASM block are coloured as assembly, up to ENDASM (or END ASM).
    void AsmBlockIsColouredAsAssembly() {
        BasicLexer lexer;
        QsciScintilla edit;
        edit.setLexer(&lexer);
        const QString text = "\tASM \"nop\"\n\tPRINT 1\n\tASM\nloop:\tmove.w #1,d0 ; count\n\tEnd Asm\n\tPRINT 2\n";
        edit.setText(text);
        edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        auto styleOf = [&](const QString& part, int from = 0) {
            return int(edit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(text.indexOf(part, from))));
        };
        QCOMPARE(styleOf("PRINT 1"), int(BasicLexer::Keyword));  // ASM with its text opens no block
        QCOMPARE(styleOf("loop"), int(BasicLexer::Label));
        QCOMPARE(styleOf("move.w"), int(BasicLexer::Mnemonic));
        QCOMPARE(styleOf("d0"), int(BasicLexer::Register));
        QCOMPARE(styleOf("; count"), int(BasicLexer::Comment));
        QCOMPARE(styleOf("End Asm"), int(BasicLexer::Keyword));
        QCOMPARE(styleOf("PRINT 2"), int(BasicLexer::Keyword));

        // Typing ENDASM away makes the lines below part of the block.
        edit.setSelection(4, 0, 5, 0);
        edit.removeSelectedText();
        edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        const QString now = edit.text();
        QCOMPARE(int(edit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(now.indexOf("PRINT 2")))), int(BasicLexer::Default));
        edit.setLexer(nullptr);
    }

    void BinaryFileIsOpenedOnlyAfterAWarning() {
        for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
            IdeFixture ide;
            const QString path = ide.WriteFile("game.bin", QByteArray("\x00\x00\x00\x10\x00\x00\x02\x00TARNWICK", 16));
            ide.ui.openNames = {path};
            ide.ui.answers = {answer};
            ide.Item("mnuFileOpen")->trigger();
            QCOMPARE(ide.ui.messages.size(), size_t(1));
            QVERIFY(ide.ui.messages[0].text.startsWith("The file " + path + " looks like a binary file"));
            QCOMPARE(ide.ui.messages[0].buttons, BoxButtons::YesNo);
            QCOMPARE(ide.Active()->fileName == path, answer == BoxAnswer::Yes);
        }
        IdeFixture ide;  // a text file opens without a question
        ide.ui.openNames = {ide.WriteFile("game.twk", "\tCLS\n")};
        ide.Item("mnuFileOpen")->trigger();
        QVERIFY(ide.ui.messages.empty());
        QCOMPARE(ide.Active()->fileName, ide.Path("game.twk"));
    }

    void SaveAsAddsTheFileToTheRecentList() {
        IdeFixture ide;
        ide.Type("\tCLS");
        ide.ui.saveNames = {ide.Path("first.twk"), ide.Path("second.twk")};
        ide.Item("mnuFileSave")->trigger();  // untitled: Save asks for the name
        ide.Item("mnuFileSaveAs")->trigger();
        QCOMPARE(ide.main->RecentFiles(), (QStringList{ide.Path("second.twk"), ide.Path("first.twk")}));
        QCOMPARE(ide.main->findChild<QAction*>("mnuOpenRecent_0")->text(), "&0. " + ide.Path("second.twk"));
    }

    void NewWindowsOpenInsideTheVisibleArea() {
        IdeFixture ide;
        ide.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(ide.main.get()));
        for (int i = 0; i < 14; ++i) {
            ide.Item("mnuFileNew")->trigger();
            const QRect visible = ide.main->MdiArea()->viewport()->rect();
            QVERIFY2(visible.contains(ide.main->MdiArea()->currentSubWindow()->geometry()),
                     qPrintable(QString("window %1").arg(i + 2)));
        }
    }
};

static RegisterTests<EditingTests> registration;

}  // namespace tarnwick::ide::test

#include "test_editing.moc"
