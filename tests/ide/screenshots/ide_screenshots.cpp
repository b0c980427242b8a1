// ide_screenshots: draws the pictures of the IDE in docs/ on a real X display (Xvfb with a window
// manager, see scripts/screenshots.sh): the output pane after a failed compile, the options dialog
// with its emulator presets, the help window on a keyword and the start page (table kShots).
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/settings.h>

#include "app/ide_environment.h"
#include "app/user_interface.h"
#include "dialogs/options_dialog.h"
#include "document/document_window.h"
#include "main/main_window.h"

namespace {

using namespace tarnwick::ide;

// Answers every question without a window, so nothing covers what is photographed.
class QuietUserInterface : public UserInterface {
public:
    BoxAnswer MessageBox(QWidget*, const QString&, const QString&, BoxIcon, BoxButtons buttons) override {
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
    }
    std::optional<QString> OpenFileName(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFileName(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
    std::optional<int> AskLineNumber(QWidget*, int, int) override { return std::nullopt; }
    void WaitWhileVisible(QWidget*) override {}
    bool OpenUrl(const QUrl&) override { return true; }
};

const char kProgram[] =
    "' Guess the number\n"
    "\tDIM guess AS INTEGER\n"
    "\tCLS\n"
    "\tPRINT \"Guess a number from 1 to 9\"\n"
    "ask:\n"
    "\tguess = JOYPAD() AND 15\n"
    "\tIF guess = secret$ THEN\n"
    "\t\tPRINT \"Right!\"\n"
    "\tENDIF\n"
    "\tGOTO ask\n";

void Settle(int milliseconds = 400) {
    QTest::qWait(milliseconds);
    QApplication::processEvents();
}

// The screen around a window, its frame and title bar included.
bool Save(QWidget* window, const QString& path, int margin = 0) {
    QRect frame = window->frameGeometry().adjusted(-margin, -margin, margin, margin);
    QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return shot.save(path);
}

void WriteProgram(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(kProgram);
}

// Each picture: its file in docs/ and how the IDE is brought to show it. A new picture is one
// more row.
struct Shot {
    const char* file;
    bool (*take)(MainWindow& main, const QString& folder, const QString& path);
};

bool OutputPaneAfterAFailedCompile(MainWindow& main, const QString& folder, const QString& path) {
    main.OpenInDocument(folder + "/guess.twk");
    main.ActiveDocument()->parentWidget()->showMaximized();
    main.Compile();
    main.WaitForCompilation();
    Settle(800);
    return Save(&main, path);
}

bool OptionsWithEmulatorPresets(MainWindow& main, const QString&, const QString& path) {
    main.ShowOptions();
    OptionsDialog* options = main.Options();
    options->move(80, 60);
    Settle();
    auto* presets = options->findChild<QComboBox*>("cboEmulatorPresets");
    presets->showPopup();
    Settle(600);
    const bool ok = Save(options, path, 8);
    presets->hidePopup();
    options->hide();
    return ok;
}

// F1 on PRINT: the help window beside the program shows its entry.
bool HelpOnAKeyword(MainWindow& main, const QString& folder, const QString& path) {
    main.OpenInDocument(folder + "/guess.twk");
    main.ActiveDocument()->parentWidget()->showMaximized();
    QsciScintilla* editor = main.ActiveDocument()->Editor();
    editor->setCursorPosition(3, 3);
    editor->setFocus();
    main.findChild<QAction*>("actHelpOnWord")->trigger();
    Settle(600);
    return Save(&main, path);
}

// The start page of the first start, with the examples and the recent files.
bool StartPage(MainWindow& main, const QString&, const QString& path) {
    main.findChild<QAction*>("mnuViewStart")->trigger();
    Settle(600);
    return Save(&main, path);
}

const Shot kShots[] = {
    {"ide-output-pane.png", OutputPaneAfterAFailedCompile},
    {"ide-options.png", OptionsWithEmulatorPresets},
    {"ide-help.png", HelpOnAKeyword},
    {"ide-start-page.png", StartPage},
};

}  // namespace

// Usage: ide_screenshots DOCS_FOLDER [PICTURE.png ...]: every picture, or the ones named.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QString docs = QDir(argv[1]).absolutePath();
    QStringList wanted;
    for (int i = 2; i < argc; ++i) wanted << argv[i];
    bool ok = true;
    for (const Shot& shot : kShots) {
        if (!wanted.isEmpty() && !wanted.contains(shot.file)) continue;
        // A fresh IDE for each picture: nothing of one shows in the next.
        QTemporaryDir folder;
        IdeEnvironment env = IdeEnvironment::ForRunningProgram();
        env.applicationDirectory = folder.path();
        env.settingsPath = folder.filePath("settings.ini");
        env.workFolder = folder.path();
        env.dataHome = folder.filePath("data");
        // The About window is shown once per version at start: not in these pictures.
        tarnwick::WriteSetting(env.settingsPath.toStdString(), "Annoying", "Splash", VersionText().toStdString());
        WriteProgram(folder.filePath("guess.twk"));
        tarnwick::WriteSetting(env.settingsPath.toStdString(), "PrevioslyOpened", "File0",
                               folder.filePath("guess.twk").toStdString());
        QuietUserInterface ui;
        MainWindow main(ui, env);
        main.Load({});
        main.resize(960, 640);
        main.move(30, 30);
        Settle();
        const bool taken = shot.take(main, folder.path(), docs + "/" + shot.file);
        if (!taken) std::fprintf(stderr, "ide_screenshots: %s was not written\n", shot.file);
        ok = taken && ok;
        for (DocumentWindow* document : main.Documents()) document->Editor()->setModified(false);
        main.close();
    }
    return ok ? 0 : 1;
}
