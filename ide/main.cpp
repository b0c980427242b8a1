// tarnwick-ide: the desktop program; every argument names a file to open, except the standard
// options that Qt takes and a lone --help or --version (answered before Qt starts, so they work
// without a display).
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "app/ide_environment.h"
#include "app/user_interface.h"
#include "main/main_window.h"

namespace {

constexpr const char* kUsage =
    "usage: tarnwick-ide [-platform NAME] [-style NAME] [FILE...]\n"
    "Opens each FILE (a BASIC program or an assembly file) in its own editor window.\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "  -platform NAME   the Qt platform plugin (xcb, wayland, offscreen, ...)\n"
    "  -style NAME      the Qt widget style (Fusion, ...)\n"
    "Qt's other standard options are accepted too.\n";

// A lone --help or --version is answered here; true when it was.
bool AnswerWithoutWindow(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::printf("%s", kUsage);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tarnwick-ide %s\n", tarnwick::ide::VersionText().toUtf8().constData());
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerWithoutWindow(argc, argv)) return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnwick IDE");
    QApplication::setApplicationVersion(tarnwick::ide::VersionText());
    tarnwick::ide::QtUserInterface ui;
    tarnwick::ide::MainWindow mainWindow(ui, tarnwick::ide::IdeEnvironment::ForRunningProgram());
    QStringList files = QApplication::arguments().mid(1);
    mainWindow.Load(files);
    return QApplication::exec();
}
