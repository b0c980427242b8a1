// Find with regular expressions, every match marked while the dialog is open, and Find in Files.
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "docks/find_in_files.h"
#include "document/document_window.h"
#include "document/search_dialog.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// The pattern [a-z][0-9]+ matches only a1 and b22. "print" appears twice in upper case and once in
// lower case.
const char kText[] = "\tPRINT a1\n\tPRINT b22\n\tprint c\n";

QStringList Marked(QsciScintilla* editor) {
    QStringList texts;
    const QByteArray bytes = editor->text().toUtf8();
    // Each range gives offsets into the UTF-8 bytes of the text, end exclusive. The slice is
    // therefore end - start bytes long.
    for (auto [start, end] : SearchDialog::HighlightedRanges(editor)) texts << QString::fromUtf8(bytes.mid(start, end - start));
    return texts;
}

}  // namespace

class FindTests : public QObject {
    Q_OBJECT
private slots:
    void RegularExpressionFindsEachMatchInTurn() {
        IdeFixture ide;
        ide.Active()->Editor()->setText(kText);
        ide.Item("mnuFind")->trigger();
        ide.main->Search()->SetSearch("[a-z][0-9]+", true, false);
        // The regular-expression box is checked after the search text is set, and the next Find
        // Next must obey it.
        ide.main->Search()->findChild<QCheckBox*>("chkRegularExpression")->setChecked(true);
        // Starting at the top makes the first match a1 and the second b22.
        ide.Active()->Editor()->setCursorPosition(0, 0);
        ide.Item("mnuFindNext")->trigger();
        QCOMPARE(ide.Active()->Editor()->selectedText(), QString("a1"));
        ide.Item("mnuFindNext")->trigger();
        QCOMPARE(ide.Active()->Editor()->selectedText(), QString("b22"));
    }

    void RegularExpressionReplacesWithGroups() {
        IdeFixture ide;
        ide.Active()->Editor()->setText(kText);
        ide.main->Search()->SetSearch("([a-z])([0-9]+)", true, false);
        ide.main->Search()->SetPatternOptions(true, false);
        ide.main->Search()->SetReplacement("\\2\\1");
        // \2\1 swaps the two groups: a1 becomes 1a and b22 becomes 22b. "print c" has no digits
        // and stays as it was.
        QCOMPARE(ide.main->Search()->ReplaceAll(ide.Active()->Editor()), 2);
        QCOMPARE(ide.ActiveText(), QString("\tPRINT 1a\n\tPRINT 22b\n\tprint c\n"));
    }

    // Without the box the pattern is plain text: its brackets are searched for as they are.
    void PlainTextIsNotAPattern() {
        IdeFixture ide;
        ide.Active()->Editor()->setText("\tx = a [AND] b\n");
        ide.main->Search()->SetSearch("[AND]", true, false);
        ide.main->Search()->SetPatternOptions(false, false);
        ide.Active()->Editor()->setCursorPosition(0, 0);
        QVERIFY(ide.main->Search()->FindNext(ide.Active()->Editor()));
        // The whole bracketed text is selected, so the brackets were matched as literal characters
        // rather than read as a character class.
        QCOMPARE(ide.Active()->Editor()->selectedText(), QString("[AND]"));
    }

    void HighlightMarksEveryMatchWhileTheDialogIsOpen() {
        IdeFixture ide;
        ide.Active()->Editor()->setText(kText);
        ide.Active()->Editor()->setCursorPosition(0, 0);
        ide.Item("mnuFind")->trigger();
        SearchDialog* search = ide.main->Search();
        search->SetSearch("print", false, true);
        search->findChild<QCheckBox*>("chkHighlightAll")->setChecked(true);
        // With these arguments all three lines match whatever their case. The marks appear as soon
        // as the box is checked.
        QCOMPARE(Marked(ide.Active()->Editor()), (QStringList{"PRINT", "PRINT", "print"}));
        ide.Item("mnuFindNext")->trigger();
        QCOMPARE(ide.Active()->Editor()->selectedText(), QString("PRINT"));
        QStringList labels;
        for (QLabel* label : search->findChildren<QLabel*>()) labels << label->text();
        // The count of matches is shown in one of the dialog's labels.
        QVERIFY2(labels.contains("3 matches."), qPrintable(labels.join(" | ")));
        search->SetSearch("print", true, true);  // now only the lower-case one
        search->findChild<QCheckBox*>("chkHighlightAll")->toggle();
        // Turning the box off and on again leaves it checked, and the marks that follow must come
        // from the new case-sensitive search.
        search->findChild<QCheckBox*>("chkHighlightAll")->toggle();
        QCOMPARE(Marked(ide.Active()->Editor()), QStringList{"print"});
        search->hide();
        // Hiding the dialog removes every mark.
        QCOMPARE(Marked(ide.Active()->Editor()), QStringList());
    }

    void ReplaceOneWithARegularExpression() {
        IdeFixture ide;
        ide.Active()->Editor()->setText(kText);
        ide.Item("mnuFindReplace")->trigger();
        SearchDialog* search = ide.main->Search();
        search->SetSearch("b([0-9]+)", true, false);
        search->SetPatternOptions(true, false);
        search->SetReplacement("n\\1");
        ide.Active()->Editor()->setCursorPosition(0, 0);
        // Find Next selects b22, which Replace then acts on.
        QVERIFY(search->FindNext(ide.Active()->Editor()));
        QCOMPARE(ide.Active()->Editor()->selectedText(), QString("b22"));
        // The button is found by its text, whose ampersand marks the mnemonic.
        for (QPushButton* button : search->findChildren<QPushButton*>())
            if (button->text() == "&Replace") button->click();
        // Only the selected match is replaced; group 1 keeps the digits after the literal b.
        QCOMPARE(ide.ActiveText(), QString("\tPRINT a1\n\tPRINT n22\n\tprint c\n"));
    }

    // Find in Files searches the folders of the open documents, an open document as it stands in
    // the editor; a click on a line opens its file there.
    void FindInFilesListsTheLinesAndOpensOne() {
        IdeFixture ide;
        // The dock can only report itself visible once its main window is shown.
        ide.main->show();
        const QString a = ide.WriteFile("a.twk", "\tPRINT 1\r\n\tCLS\r\n");
        ide.WriteFile("c.s", "\tprint\n");
        // d.bin contains PRINT but appears nowhere in the results.
        ide.WriteFile("d.bin", "PRINT");
        QDir(ide.folder.path()).mkpath("other");
        const QString b = ide.WriteFile("other/b.twk", "\tGOSUB x\n' print it\n");
        ide.main->OpenInDocument(a);
        // The appended line is never saved, so the result "a.twk:3" can only come from the
        // editor's text.
        ide.Active()->Editor()->append("\tPRINT 2\r\n");  // not saved
        ide.main->OpenInDocument(b);
        ide.Item("mnuFindInFiles")->trigger();
        FindInFilesDock* dock = ide.main->FindInFilesWindow();
        QVERIFY(dock->isVisible());
        dock->SetPattern("print");
        dock->findChild<QPushButton*>("findStart")->click();
        // Results appear in folder order, the open document's folder before its subfolder. Leading
        // whitespace is dropped from each line, and the matching ignores case.
        QCOMPARE(dock->ResultTexts(), (QStringList{"a.twk:1: PRINT 1", "a.twk:3: PRINT 2", "c.s:1: print",
                                                   "b.twk:2: ' print it"}));
        // Four lines were found: two in a.twk and one each in c.s and b.twk.
        QCOMPARE(dock->findChild<QLabel*>("findStatus")->text(), QString("4 lines in 3 files."));

        QListWidget* list = dock->Results();
        // Item 3 is "b.twk:2", and clicking it must make b.twk the active document.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
        QCOMPARE(ide.Active()->fileName, b);
        int line = 0, index = 0;
        ide.Active()->Editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);

        dock->findChild<QCheckBox*>("findRegularExpression")->setChecked(true);
        dock->findChild<QCheckBox*>("findMatchCase")->setChecked(true);
        dock->SetPattern("PRINT [0-9]");
        // Case now counts, so only the two upper-case PRINT lines of a.twk match. c.s and b.twk
        // have only lower-case print.
        QCOMPARE(dock->Search(), 2);
        // The unbalanced parenthesis gives no results and a status that names the problem.
        dock->SetPattern("PRINT (");
        QCOMPARE(dock->Search(), 0);
        QVERIFY(dock->findChild<QLabel*>("findStatus")->text().startsWith("Not a regular expression"));
    }
};

static RegisterTests<FindTests> registration;

}  // namespace tarnwick::ide::test

#include "test_find.moc"
