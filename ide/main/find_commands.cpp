// Find in Files: the folders of the open documents searched, the open documents as they stand.
#include <QFileInfo>
#include <QLineEdit>
#include <Qsci/qsciscintilla.h>

#include "docks/find_in_files.h"
#include "document/document_window.h"
#include "main/main_window.h"

namespace tarnwick::ide {

// The dock is made on first use and kept, tabbed together with the output pane at the bottom. Each
// later call returns the same dock.
FindInFilesDock* MainWindow::FindInFilesWindow() {
    if (findInFiles_) return findInFiles_;
    findInFiles_ = new FindInFilesDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, findInFiles_);
    tabifyDockWidget(output_, findInFiles_);
    connect(findInFiles_, &FindInFilesDock::LocationActivated, this, [this](const QString& file, int line) { OpenLocation(file, line); });
    return findInFiles_;
}

// Only documents with a file name count. Each folder is listed once, and each open text is keyed
// by its absolute path, so the dock can search unsaved edits as they stand in the editor.
void MainWindow::FindInFiles() {
    QStringList folders;
    std::map<QString, QString> openTexts;
    for (DocumentWindow* document : Documents()) {
        if (!document->hasFileName) continue;
        const QFileInfo file(document->fileName);
        if (!folders.contains(file.absolutePath())) folders << file.absolutePath();
        openTexts[file.absoluteFilePath()] = document->Editor()->text();
    }
    FindInFilesDock* dock = FindInFilesWindow();
    dock->SetScope(folders, openTexts);
    DocumentWindow* active = ActiveDocument();
    // Only a selection within one line becomes the pattern; a multi-line selection leaves the
    // dock's pattern unchanged.
    if (active && active->Editor()->hasSelectedText() && !active->Editor()->selectedText().contains('\n'))
        dock->SetPattern(active->Editor()->selectedText());
    dock->show();
    dock->raise();
    // Focus goes to the child named "findPattern"; if the dock has none, focus stays where it is.
    if (auto* pattern = dock->findChild<QLineEdit*>("findPattern")) pattern->setFocus();
}

}  // namespace tarnwick::ide
