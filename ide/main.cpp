// tarnwick-ide: the desktop program; every argument names a file to open.
#include <QApplication>

#include "app/ide_environment.h"
#include "app/user_interface.h"
#include "main/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnwick IDE");
    QApplication::setApplicationVersion(tarnwick::ide::VersionText());
    tarnwick::ide::QtUserInterface ui;
    tarnwick::ide::MainWindow mainWindow(ui, tarnwick::ide::IdeEnvironment::ForRunningProgram());
    QStringList files = QApplication::arguments().mid(1);
    mainWindow.Load(files);
    return QApplication::exec();
}
