// Help > View HTML Help opens the manual where it is installed or in the source tree; F1 opens the
// manual's entry of the statement or function under the caret.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/settings.h>

#include "app/ide_environment.h"
#include "document/document_window.h"
#include "fake_user_interface.h"
#include "main/main_window.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// A main window whose program folder is <root>/bin, as after `cmake --install` into <root>.
struct InstalledIde {
    explicit InstalledIde(bool installManual, const QString& sourceTree = {}) {
        QDir(root.path()).mkpath("bin");
        env.applicationDirectory = root.filePath("bin");
        env.settingsPath = root.filePath("settings.ini");
        env.workFolder = root.filePath("bin");
        env.assemblerPath = QStringLiteral(TARNWICK_BIN_DIR) + "/snasm68k";
        env.dataHome = root.filePath("data");
        env.sourceTreeFolder = sourceTree;
        WriteSetting(env.settingsPath.toStdString(), "Annoying", "Splash", VersionText().toStdString());
        if (installManual) WriteManual(root.filePath("share/tarnwick/docs/manual"));
        main = std::make_unique<MainWindow>(ui, env);
        main->Load({});
    }
    ~InstalledIde() {
        for (DocumentWindow* document : main->Documents()) document->Editor()->setModified(false);
        main->close();
    }
    static void WriteManual(const QString& folder) {
        QDir().mkpath(folder);
        for (const char* page : {"index.html", "reference.html"}) {
            QFile file(folder + "/" + page);
            file.open(QIODevice::WriteOnly);
            file.write("<html></html>");
        }
    }
    QString Manual(const QString& page) const {
        return QFileInfo(root.filePath("share/tarnwick/docs/manual/" + page)).canonicalFilePath();
    }
    void PressF1On(const QString& line, int column) {
        QsciScintilla* edit = main->ActiveDocument()->Editor();
        edit->setText(line);
        edit->setCursorPosition(0, column);
        main->findChild<QAction*>("actHelpOnWord")->trigger();
    }

    QTemporaryDir root;
    IdeEnvironment env;
    FakeUserInterface ui;
    std::unique_ptr<MainWindow> main;
};

}  // namespace

class HelpTests : public QObject {
    Q_OBJECT
private slots:
    void HelpOpensTheInstalledManual() {
        InstalledIde ide(true);
        ide.main->findChild<QAction*>("mnuhtmlhelp")->trigger();
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{QUrl::fromLocalFile(ide.Manual("index.html"))});
        QVERIFY(ide.ui.messages.empty());
    }

    void HelpOpensTheManualOfTheSourceTree() {
        QTemporaryDir source;
        InstalledIde::WriteManual(source.filePath("docs/manual"));
        InstalledIde ide(false, source.path());
        ide.main->findChild<QAction*>("mnuhtmlhelp")->trigger();
        const QString index = QFileInfo(source.filePath("docs/manual/index.html")).canonicalFilePath();
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{QUrl::fromLocalFile(index)});
    }

    void F1OpensTheEntryOfTheWordUnderTheCaret_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("statement") << "\tPRINT x" << 3 << "kw-PRINT";
        QTest::newRow("caret after the word") << "\tlocate 1, 2" << 7 << "kw-LOCATE";
        QTest::newRow("string function") << "\ta$ = MID$(b$, 2)" << 8 << "fn-MID_S";
        QTest::newRow("function before a parenthesis") << "\tx = READ()" << 6 << "fn-READ";
        QTest::newRow("statement of the same name") << "\tREAD x" << 2 << "kw-READ";
        QTest::newRow("name with a size") << "\tREGMOVE.L x, d3" << 9 << "kw-REGMOVE_L";
        QTest::newRow("synonym") << "\tRELOAD" << 2 << "kw-RESTORE";
        QTest::newRow("long function") << "\tp& = VARPTR&(x)" << 9 << "fn-VARPTR_L";
        QTest::newRow("no entry: the page itself") << "\tscore = 5" << 3 << "";
    }
    void F1OpensTheEntryOfTheWordUnderTheCaret() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, fragment);
        InstalledIde ide(true);
        ide.PressF1On(line, column);
        QUrl expected = QUrl::fromLocalFile(ide.Manual("reference.html"));
        if (!fragment.isEmpty()) expected.setFragment(fragment);
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{expected});
    }

    void F1WithoutAManualSaysSo() {
        InstalledIde ide(false);
        ide.PressF1On("\tPRINT", 2);
        QVERIFY(ide.ui.urls.empty());
        QCOMPARE(ide.ui.messages.size(), size_t(1));
    }

    void F1PressedInTheEditorOpensTheEntry() {
        InstalledIde ide(true);
        ide.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(ide.main.get()));
        ide.main->activateWindow();
        QsciScintilla* edit = ide.main->ActiveDocument()->Editor();
        edit->setText("\tCLS");
        edit->setCursorPosition(0, 2);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QUrl expected = QUrl::fromLocalFile(ide.Manual("reference.html"));
        expected.setFragment("kw-CLS");
        QCOMPARE(ide.ui.urls, std::vector<QUrl>{expected});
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
