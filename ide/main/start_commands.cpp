// First-start and view commands of the main window: the start page, the Examples menu, the
// folder the file dialogs start in, and the documents as windows or as tabs.
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#include "app/examples.h"
#include "app/user_interface.h"
#include "docks/help_dock.h"
#include "docks/start_page.h"
#include "main/main_window.h"

namespace tarnwick::ide {

StartPage* MainWindow::StartWindow() {
    if (start_) return start_;
    start_ = new StartPage(this);
    addDockWidget(Qt::RightDockWidgetArea, start_);
    resizeDocks({start_}, {420}, Qt::Horizontal);
    if (help_) tabifyDockWidget(help_, start_);
    connect(start_, &StartPage::NewRequested, this, &MainWindow::NewConfiguredDocument);
    connect(start_, &StartPage::OpenRequested, this, &MainWindow::OpenWithDialog);
    connect(start_, &StartPage::ExampleRequested, this, &MainWindow::OpenExample);
    connect(start_, &StartPage::RecentRequested, this, [this](const QString& path) {
        OpenRecent(static_cast<int>(RecentFiles().indexOf(path)));
    });
    connect(start_, &StartPage::ManualRequested, this, [this](const QString& page) { HelpWindow()->ShowPage(page); });
    return start_;
}

void MainWindow::ShowStartPage() {
    StartPage* page = StartWindow();
    page->SetExamples(FindExamples(ExamplesFolder(env_)));
    page->SetRecentFiles(RecentFiles());
    page->show();
    page->raise();
}

// File > Examples lists the examples found when it opens.
void MainWindow::RebuildExamplesMenu() {
    QMenu* menu = menus_["mnuExamples"];
    menu->clear();
    const std::vector<Example> examples = FindExamples(ExamplesFolder(env_));
    for (std::size_t i = 0; i < examples.size(); ++i) {
        QAction* item = menu->addAction(examples[i].name);
        item->setObjectName(QString("mnuExample_%1").arg(i));
        item->setStatusTip(examples[i].description);
        const QString path = examples[i].path;
        connect(item, &QAction::triggered, this, [this, path] { OpenExample(path); });
    }
    if (examples.empty()) menu->addAction("No examples are installed.")->setEnabled(false);
}

// An installed example opens from the user's own copy, so it can be changed and saved.
void MainWindow::OpenExample(const QString& path) {
    if (path.isEmpty()) return;
    const QString file = ExampleToOpen(env_, path);
    if (file.isEmpty()) {
        ui_.MessageBox(this, "The example could not be copied to:\r\n" + env_.dataHome + "/tarnwick/examples",
                       "Examples", BoxIcon::Critical);
        return;
    }
    if (DocumentOf(file)) OpenLocation(file, 1);
    else OpenInDocument(file);
}

// The folder the open and save dialogs start in: the last one a file was chosen in, else home.
QString MainWindow::DialogFolder() const {
    const QString last = settingsFile_.Value(setting::kLastFolder);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void MainWindow::RememberDialogFolder(const QString& chosenFile) {
    settingsFile_.Store(setting::kLastFolder, QFileInfo(chosenFile).absolutePath());
}

void MainWindow::SetTabbedDocuments(bool tabbed) {
    mdi_->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (tabbed) {
        mdi_->setTabsClosable(true);
        mdi_->setTabsMovable(true);
        mdi_->setDocumentMode(true);
    }
    items_["mnuViewTabs"]->setChecked(tabbed);
}

void MainWindow::ToggleTabbedDocuments() {
    const bool tabbed = mdi_->viewMode() != QMdiArea::TabbedView;
    SetTabbedDocuments(tabbed);
    settingsFile_.Store(setting::kTabbedDocuments, YesNoText(tabbed));
}

}  // namespace tarnwick::ide
