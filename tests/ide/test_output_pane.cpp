// The output pane: every message of a build, the places they name, the jump and the margin mark.
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "docks/output_pane.h"
#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// QScintilla reports the caret line counting from 0. It therefore matches MarkedLines but is one
// less than the line numbers in messages.
int CaretLine(DocumentWindow* document) {
    int line = 0, index = 0;
    document->Editor()->getCursorPosition(&line, &index);
    return line;
}

// The click points are in the list viewport's coordinates, the same coordinates visualItemRect
// returns.
void DoubleClickRow(OutputPane* pane, int row) {
    auto* list = pane->findChild<QListWidget*>("OutputList");
    QListWidgetItem* item = list->item(row);
    QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());  // a double click starts with a click
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

class OutputPaneTests : public QObject {
    Q_OBJECT
private slots:
    // Three forms give a place: file:line: kind: message, file:line:column: kind: message with the
    // column dropped, and the assembler's file(line) : Error : message. Summaries, success lines
    // and an unknown kind such as fatal give no place.
    void ParsesCompilerAndAssemblerForms() {
        // place says whether a Diagnostic is expected; the other fields are checked only when it
        // is.
        struct Case { const char* line; bool place; DiagnosticKind kind; const char* file; int lineNumber; const char* message; };
        const Case cases[] = {
            {"/home/u/game.twk:12: error: Data types don't match!", true, DiagnosticKind::Error, "/home/u/game.twk", 12,
             "Data types don't match!"},
            {"lib/inc.twk:3: note: included from here", true, DiagnosticKind::Note, "lib/inc.twk", 3, "included from here"},
            {"a b.twk:7:5: warning: unused", true, DiagnosticKind::Warning, "a b.twk", 7, "unused"},
            {"basic.s(2) : Error : Unknown instruction or directive 'bogus'", true, DiagnosticKind::Error, "basic.s", 2,
             "Unknown instruction or directive 'bogus'"},
            {"basic.s: 1 error, 0 warnings; no image written", false, DiagnosticKind::Error, "", 0, ""},
            {"Compile...: Successfully Compiled for a Sega Cartridge!", false, DiagnosticKind::Error, "", 0, ""},
            {"x.twk:12: fatal: no", false, DiagnosticKind::Error, "", 0, ""},
        };
        for (const Case& c : cases) {
            std::optional<Diagnostic> place = ParseDiagnostic(c.line);
            QCOMPARE(place.has_value(), c.place);
            if (!place) continue;
            QCOMPARE(place->kind, c.kind);
            QCOMPARE(place->file, QString(c.file));
            QCOMPARE(place->line, c.lineNumber);
            QCOMPARE(place->message, QString(c.message));
        }
    }

    void FailedCompileListsTheErrorAndMarksTheLine() {
        IdeFixture ide;
        QString path = ide.WriteFile("game.twk", "\tCLS\n\tPRINT \"A\"\n\tPRINT a$ + 1\n\tCLS\n");
        QVERIFY(ide.main->OpenInDocument(path));
        ide.Compile();
        OutputPane* pane = ide.main->Output();
        QVERIFY(pane->isVisible());
        QCOMPARE(ide.main->dockWidgetArea(pane), Qt::BottomDockWidgetArea);
        const CompileError& error = ide.main->LastCompilation().firstError;
        // The expected pane line is built from the compiler's own message, so the check holds
        // whatever that message says.
        QString expected = path + ":3: error: " + QString::fromStdString(error.message);
        QVERIFY2(pane->Lines().contains(expected), qPrintable(pane->Lines().join('|')));
        QCOMPARE(ide.ui.messages.front().title, QString("Compile Error"));  // the box stays
        QCOMPARE(ide.Active()->MarkedLines(), QList<int>{2});

        // The jump: from another window, a double click brings the document and the line back.
        ide.Active()->Editor()->setCursorPosition(0, 0);
        // A new document becomes active, so the jump has to switch back to the one that failed.
        ide.Item("mnuFileNew")->trigger();
        int row = int(pane->Lines().indexOf(expected));
        DoubleClickRow(pane, row);
        QCOMPARE(ide.Active()->fileName, path);
        QCOMPARE(CaretLine(ide.Active()), 2);

        // The next build clears the mark and the pane.
        ide.Active()->Editor()->setText("\tCLS\n");
        // A clean build clears the pane's old lines and the margin mark. The pane then shows the
        // success line and the output path ending in basic.bin.
        ide.Compile();
        QVERIFY(ide.Active()->MarkedLines().isEmpty());
        QVERIFY(!pane->Lines().contains(expected));
        QVERIFY2(pane->Lines().join('\n').contains("Successfully Compiled for a Sega Cartridge!"),
                 qPrintable(pane->Lines().join('|')));
        QVERIFY(pane->Lines().join('\n').contains(ide.env.workFolder + "/basic.bin"));
    }

    void ErrorInIncludedFileOpensThatFileFromThePane() {
        IdeFixture ide;
        QString included = ide.WriteFile("inc.twk", "\tCLS\r\n\tPRINT a$ + 1\r\n");
        QString path = ide.WriteFile("main.twk", "\tCLS\n\tINCLUDE inc.twk\n");
        QVERIFY(ide.main->OpenInDocument(path));
        ide.Compile();
        OutputPane* pane = ide.main->Output();
        QCOMPARE(pane->Diagnostics().size(), 1);
        QCOMPARE(pane->Diagnostics()[0].file, included);
        QCOMPARE(pane->Diagnostics()[0].line, 2);
        // The failed build already made the included file active, moving the caret to the error.
        QCOMPARE(ide.Active()->fileName, included);
        ide.Item("mnuFileClose")->trigger();  // the caret jump opened it; close it and jump again
        QCOMPARE(ide.main->DocumentOf(included), nullptr);
        pane->ActivateRow(int(pane->Lines().indexOf(pane->Lines().filter(":2: error: ").first())));
        QCOMPARE(ide.Active()->fileName, included);
        QCOMPARE(CaretLine(ide.Active()), 1);
        QCOMPARE(ide.Active()->MarkedLines(), QList<int>{1});
    }

    // Errors in an unsaved document name it Untitled1.twk, and the jump finds the document by that
    // name after another window has been opened.
    void UntitledDocumentErrorsPointIntoIt() {
        IdeFixture ide;
        ide.Active()->Editor()->setText("\tCLS\n\tGOTO nowhere\n");
        ide.Compile();
        OutputPane* pane = ide.main->Output();
        QCOMPARE(pane->Diagnostics().size(), 1);
        QCOMPARE(pane->Diagnostics()[0].file, QString("Untitled1.twk"));
        QCOMPARE(ide.Active()->MarkedLines(), QList<int>{1});
        ide.Item("mnuFileNew")->trigger();
        pane->ActivateRow(0);
        QCOMPARE(ide.Active()->fileName, QString("Untitled1.twk"));
        QCOMPARE(CaretLine(ide.Active()), 1);
    }

    void AssemblerMessagesPointIntoTheAssembledDocument() {
        IdeFixture ide;
        QString path = ide.WriteFile("code.asm", "\tnop\n\tbogus d0\n\trts\n");
        QVERIFY(ide.main->OpenInDocument(path));
        ide.Item("mnuAssemble")->trigger();
        QCOMPARE(ide.ui.messages.at(0).text, QString("UnSuccessfully Assembled :( !\r\nHave a nice day"));
        OutputPane* pane = ide.main->Output();
        QCOMPARE(pane->Diagnostics().size(), 1);
        QCOMPARE(pane->Diagnostics()[0].file, path);
        QCOMPARE(pane->Diagnostics()[0].line, 2);
        // Lines that name no place are kept in the pane, each exactly once.
        QVERIFY(pane->Lines().filter("no image written").size() == 1);  // the assembler's own lines too
        QCOMPARE(ide.Active()->MarkedLines(), QList<int>{1});
    }
};

// This object adds OutputPaneTests to TestClasses during static initialisation.
static RegisterTests<OutputPaneTests> registration;

}  // namespace tarnwick::ide::test

#include "test_output_pane.moc"
