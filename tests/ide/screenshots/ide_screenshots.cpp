// ide_screenshots: draws the README's pictures of the IDE on a real X display (Xvfb with a window
// manager, see scripts/screenshots.sh): the output pane after a failed compile, and the options
// dialog with its emulator presets. Usage: ide_screenshots DOCS_FOLDER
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QString docs = QDir(argv[1]).absolutePath();
    QTemporaryDir folder;
    IdeEnvironment env = IdeEnvironment::ForRunningProgram();
    env.applicationDirectory = folder.path();
    env.settingsPath = folder.filePath("settings.ini");
    env.workFolder = folder.path();
    env.dataHome = folder.filePath("data");
    // The About window is shown once per version at start: not in these pictures.
    tarnwick::WriteSetting(env.settingsPath.toStdString(), "Annoying", "Splash", VersionText().toStdString());
    QuietUserInterface ui;
    MainWindow main(ui, env);
    main.Load({});
    main.resize(900, 620);
    main.move(40, 30);

    QString source = folder.filePath("guess.twk");
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(kProgram);
    file.close();
    main.OpenInDocument(source);
    main.ActiveDocument()->parentWidget()->showMaximized();
    main.Compile();
    main.WaitForCompilation();
    Settle(800);
    bool ok = Save(&main, docs + "/ide-output-pane.png");

    main.ShowOptions();
    OptionsDialog* options = main.Options();
    options->move(80, 60);
    Settle();
    auto* presets = options->findChild<QComboBox*>("cboEmulatorPresets");
    presets->showPopup();
    Settle(600);
    ok = Save(options, docs + "/ide-options.png", 8) && ok;
    presets->hidePopup();
    options->hide();
    main.ActiveDocument()->Editor()->setModified(false);
    main.close();
    return ok ? 0 : 1;
}
