// The main window's construction, load and unload steps and its two states (with and without documents).
#include "main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <tarnwick/settings.h>

#include "app/user_interface.h"
#include "dialogs/options_dialog.h"
#include "docks/output_pane.h"
#include "document/document_window.h"
#include "document/search_dialog.h"
#include "main/toolbar_icons.h"
#include "tools/about_window.h"
#include "tools/assembler_output_window.h"
#include "tools/cd_programs_window.h"
#include "tools/color_picker.h"
#include "tools/memory_window.h"

namespace tarnwick::ide {
namespace {

// Toolbar buttons by index: key, description (text), tooltip, image. An empty key is a separator.
struct ToolbarRow {
    const char* key;
    const char* description;
    const char* tooltip;
    const char* image;
};

const ToolbarRow kToolbar[] = {
    {"New", "New", "New", "New"},
    {"Open", "Open", "Open", "Open"},
    {"Save", "Save", "Save", "Save"},
    {"", "", "", ""},
    {"Copy", "Copy", "Copy", "Copy"},
    {"Cut", "Cut", "Cut", "Cut"},
    {"Paste", "Paste", "Paste", "Paste"},
    {"", "", "", ""},
    {"Memory", "Memory", "View Memory Layout", "Memory"},
    {"SegaCD", "SegaCD", "Sega CD Program List", "SegaCD"},
    {"Emulate", "Emulator", "Run Emulator", "Emulate"},
    {"TileEditor", "Tile Editor", "Run Tile Editor", "Sonic"},
    {"Asm", "Assemble", "Assemble Machine Code", "Asm"},
    {"Color", "Color Coder", "Sega Color Code Converter", "Color"},
    {"Compile", "Compile", "Compile BASIC Code", "68k"},
};

// Items enabled and toolbar buttons shown only while a document is open.
const char* const kDocumentItems[] = {"mnuMemory", "mnuCompile", "mnuFileClose", "mnuFileSave",
                                      "mnuFileSaveAs", "mnuEdit", "mnuAssemble"};
const int kDocumentButtons[] = {3, 4, 5, 6, 7, 9, 12, 14};

}  // namespace

MainWindow::MainWindow(UserInterface& ui, const IdeEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), ui_(ui), env_(environment), settingsFile_(environment.settingsPath) {
    setObjectName("mainWindow");
    setWindowTitle("Tarnwick IDE");
    resize(900, 640);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("mdiArea");
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    search_ = new SearchDialog(this);
    assemblerOutput_ = new AssemblerOutputWindow(this);
    output_ = new OutputPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, output_);
    resizeDocks({output_}, {140}, Qt::Vertical);
    // A file opened by the jump gets the marks of this build's errors too.
    connect(output_, &OutputPane::LocationActivated, this, [this](const QString& file, int line) {
        if (OpenLocation(file, line)) MarkErrorLines();
    });
    BuildMenus();
    BuildToolbar();
    connect(&settingsFile_, &SettingsFile::WriteRefused, this, &MainWindow::TellSettingsReadOnly);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        if (DocumentWindow* document = ActiveDocument()) document->UpdateCursor();
        UpdateItems();
    });
}

// Children are destroyed after this object's members: their last signals must not reach it.
MainWindow::~MainWindow() {
    for (DocumentWindow* document : Documents()) document->disconnect(this);
    mdi_->disconnect(this);
}

QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          void (MainWindow::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (handler) connect(action, &QAction::triggered, this, handler);
    items_[name] = action;
    return action;
}

void MainWindow::BuildMenus() {
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        menus_[name] = menu;
        items_[name] = menu->menuAction();
        return menu;
    };
    auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); };

    QMenu* file = addMenu("mnuFile", "&File");
    AddItem(file, "mnuFileNew", "&New", QKeySequence::New, nullptr);
    connect(items_["mnuFileNew"], &QAction::triggered, this, [this] { NewDocument(); ConfigureDocument(); });
    AddItem(file, "mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"), &MainWindow::OpenWithDialog);
    QMenu* recent = file->addMenu("Open &Recent");
    recent->setObjectName("mnuOpenRecentMain");
    recent->menuAction()->setObjectName("mnuOpenRecentMain");
    items_["mnuOpenRecentMain"] = recent->menuAction();
    for (int i = 0; i < 10; ++i) {
        QAction* item = recent->addAction(QString("&%1.").arg(i));
        item->setObjectName(QString("mnuOpenRecent_%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        recentItems_.push_back(item);
    }
    AddItem(file, "mnuFileClose", "&Close", {}, &MainWindow::CloseActiveDocument);
    separator(file, "mnuFileBar0");
    AddItem(file, "mnuFileSave", "&Save", QKeySequence("Ctrl+S"), &MainWindow::SaveActiveDocument);
    AddItem(file, "mnuFileSaveAs", "Save &As...", {}, &MainWindow::SaveAs);
    separator(file, "mnuFileBar1");
    AddItem(file, "mnuFileExit", "E&xit", {}, nullptr);
    connect(items_["mnuFileExit"], &QAction::triggered, this, &QWidget::close);

    // Edit captions carry the editor's own keys as display text only.
    QMenu* edit = addMenu("mnuEdit", "&Edit");
    AddItem(edit, "mnuUndo", "&Undo Last Action\tCtrl+Z", {}, &MainWindow::Undo);
    AddItem(edit, "mnuRedo", "&Redo\tCtrl+Y", {}, &MainWindow::Redo);
    separator(edit, "mnuEditSep1");
    AddItem(edit, "mnuEditCut", "Cu&t\tCtrl+X", {}, &MainWindow::Cut);
    AddItem(edit, "mnuEditCopy", "&Copy\tCtrl+C", {}, &MainWindow::Copy);
    AddItem(edit, "mnuEditPaste", "&Paste\tCtrl+V", {}, &MainWindow::Paste);
    separator(edit, "mnuEditSep2");
    AddItem(edit, "mnuSelectAll", "Select &All\tCtrl+A", {}, &MainWindow::SelectAll);
    separator(edit, "mnuEditSep3");
    AddItem(edit, "mnuFind", "&Find\tCtrl+F", {}, &MainWindow::Find);
    AddItem(edit, "mnuFindNext", "Find &Next\tF3", {}, &MainWindow::FindNext);
    AddItem(edit, "mnuFindReplace", "Find+Rep&lace\tCtrl+Alt+F3", {}, &MainWindow::FindReplace);
    separator(edit, "mnuEditSep4");
    AddItem(edit, "mnuInsertTimeDate", "Insert &Time and Date", QKeySequence("Ctrl+T"), &MainWindow::InsertTimeAndDate);
    AddItem(edit, "mnuGoToLine", "&Go To Line\tCtrl+G", {}, &MainWindow::GoToLine);

    QMenu* tools = addMenu("mnuToold", "Tools");
    AddItem(tools, "mnuCompile", "&Compile", QKeySequence(Qt::Key_F5), &MainWindow::Compile);
    AddItem(tools, "mnuAssemble", "&Assemble", QKeySequence(Qt::Key_F6), &MainWindow::Assemble);
    separator(tools, "mnuToolsSep1");
    AddItem(tools, "mnuEmulate", "Run &Emulator", {}, nullptr);
    connect(items_["mnuEmulate"], &QAction::triggered, this, [this] { EmulateGame(lastImage_); });
    AddItem(tools, "mnuTileEditor", "Run &Tile Editor", {}, &MainWindow::RunTileEditor);
    AddItem(tools, "mnuMemory", "&Memory Usage", {}, &MainWindow::MemoryReport);
    AddItem(tools, "mnusegacd", "&View Sega CD Programs Added", {}, &MainWindow::SegaCdList);
    AddItem(tools, "mnucolorcode", "Color Code Co&nverter", {}, &MainWindow::ShowColorPicker);
    separator(tools, "mnuToolsSep");
    AddItem(tools, "mnuToolsOptions", "&Options", QKeySequence(Qt::Key_F7), &MainWindow::ShowOptions);

    QMenu* window = addMenu("mnuWindow", "&Window");
    connect(window, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    RebuildWindowMenu();

    QMenu* help = addMenu("mnuhelp", "&Help");
    AddItem(help, "mnuhtmlhelp", "&View HTML Help", {}, &MainWindow::OpenHelp);
    AddItem(help, "mnuforums", "Ask for Help on the &Forums", {}, &MainWindow::OpenForums);
    AddItem(help, "mnuhomepage", "Tarnwick &Homepage", {}, &MainWindow::OpenHomepage);
    separator(help, "mnuhelpsep1");
    AddItem(help, "mnuHelpAbout", "&About ", {}, &MainWindow::ShowAbout);
    // F1 has no menu item: it opens the manual's entry of the word under the caret.
    QAction* helpOnWord = new QAction(this);
    helpOnWord->setObjectName("actHelpOnWord");
    helpOnWord->setShortcut(QKeySequence(Qt::Key_F1));
    helpOnWord->setShortcutContext(Qt::WindowShortcut);
    addAction(helpOnWord);
    connect(helpOnWord, &QAction::triggered, this, &MainWindow::HelpOnWordAtCaret);
}

// The window menu: its fixed items, then one entry per open document window.
void MainWindow::RebuildWindowMenu() {
    QMenu* window = menus_["mnuWindow"];
    window->clear();
    AddItem(window, "mnuWindowNewWindow", "&New Window", {}, nullptr);
    connect(items_["mnuWindowNewWindow"], &QAction::triggered, this, [this] { NewDocument(); ConfigureDocument(); });
    window->addSeparator()->setObjectName("mnuWindowBar0");
    AddItem(window, "mnuWindowCascade", "&Cascade", {}, &MainWindow::Cascade);
    AddItem(window, "mnuWindowTileHorizontal", "Tile &Horizontal", {}, &MainWindow::TileHorizontal);
    AddItem(window, "mnuWindowTileVertical", "Tile &Vertical", {}, &MainWindow::TileVertical);
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (!windows.isEmpty()) window->addSeparator();
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        QAction* entry = window->addAction(QString("&%1 %2").arg(number++).arg(sub->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == mdi_->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
}

void MainWindow::BuildToolbar() {
    toolbar_ = addToolBar("Toolbar");
    toolbar_->setObjectName("tbToolBar");
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    toolButtons_.push_back(nullptr);
    for (const ToolbarRow& row : kToolbar) {
        QString key = row.key;
        QAction* button = key.isEmpty() ? toolbar_->addSeparator() : toolbar_->addAction(row.description);
        button->setObjectName(QString("toolbar_%1").arg(toolButtons_.size()));
        if (!key.isEmpty()) {
            button->setData(key);
            button->setToolTip(row.tooltip);
            connect(button, &QAction::triggered, this, [this, key] { ToolbarButtonClick(key); });
        }
        toolButtons_.push_back(button);
    }
    auto* saveMenu = new QMenu(this);
    QAction* saveAs = saveMenu->addAction("Save As...");
    saveAs->setData("SaveAs");
    saveAs->setObjectName("tbToolBar_SaveAs");
    connect(saveAs, &QAction::triggered, this, &MainWindow::SaveAs);
    toolButtons_[3]->setMenu(saveMenu);
    if (auto* saveButton = qobject_cast<QToolButton*>(toolbar_->widgetForAction(toolButtons_[3])))
        saveButton->setPopupMode(QToolButton::MenuButtonPopup);

    auto* spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    positionBox_ = new QLineEdit("Position", toolbar_);
    positionBox_->setObjectName("Text1");
    positionBox_->setReadOnly(true);
    positionBox_->setFocusPolicy(Qt::NoFocus);  // focus stays with the active document
    positionBox_->setMinimumWidth(220);
    positionBox_->installEventFilter(this);
    positionAction_ = toolbar_->addWidget(positionBox_);  // a toolbar widget is shown and hidden through its action
}

void MainWindow::ToolbarButtonClick(const QString& key) {
    static const std::map<QString, void (MainWindow::*)()> handlers = {
        {"Open", &MainWindow::OpenWithDialog}, {"Save", &MainWindow::SaveActiveDocument},
        {"Copy", &MainWindow::Copy},              {"Cut", &MainWindow::Cut},
        {"Paste", &MainWindow::Paste},            {"Memory", &MainWindow::MemoryReport},
        {"SegaCD", &MainWindow::SegaCdList},      {"TileEditor", &MainWindow::RunTileEditor},
        {"Asm", &MainWindow::Assemble},           {"Color", &MainWindow::ShowColorPicker},
        {"Compile", &MainWindow::Compile},
    };
    if (key == "New") {
        NewDocument();
        ConfigureDocument();
    } else if (key == "Emulate") {
        EmulateGame(lastImage_);
    } else if (auto found = handlers.find(key); found != handlers.end()) {
        (this->*found->second)();
    }
}

void MainWindow::SetToolbarImages() {
    for (size_t i = 1; i < toolButtons_.size(); ++i) {
        const ToolbarRow& row = kToolbar[i - 1];
        if (*row.image) toolButtons_[i]->setIcon(ToolbarPicture(row.image));
    }
}

void MainWindow::SetDocumentsOpen(bool open) {
    positionAction_->setVisible(open);
    for (const char* name : kDocumentItems) items_[name]->setEnabled(open);
    for (int index : kDocumentButtons) toolButtons_[index]->setVisible(open);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == positionBox_ && event->type() == QEvent::MouseButtonPress) {
        RunActiveCommand(kCmdGoToLine);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Load(const QStringList& commandLine) {
    lastCompilation_ = CompileResult{};
    lastCompilation_.variableNames = {""};
    lastCompilation_.variableSizes = {0};
    lastCompilation_.cdProgramFiles = {""};
    RestoreGeometry();
    appearance_ = EditorSettings::Load(settingsFile_);
    SetToolbarImages();
    QFont positionFont("Comic Sans MS", 10);
    positionFont.setBold(true);
    positionBox_->setFont(positionFont);
    positionBox_->setAlignment(Qt::AlignRight);
    LoadRecentList();
    QDir::setCurrent(env_.applicationDirectory);
    show();
    OpenCommandLine(commandLine);
    if (documentCount_ == 0) NewDocument();
    ShowSplashOnNewVersion();
}

void MainWindow::RestoreGeometry() {
    // An empty state keeps the design state; the stored size and position apply unless maximised.
    QString state = settingsFile_.ValueOrDefault(setting::kWindowState);
    int code = state.isEmpty() ? 0 : static_cast<int>(SettingNumber(state));
    if (code == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (!state.isEmpty()) setWindowState(code == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
    QRect frame = geometry();
    auto apply = [&](const SettingKey& row, auto setter) {
        QString value = settingsFile_.ValueOrDefault(row);
        if (!value.isEmpty()) setter(static_cast<int>(SettingNumber(value)));
    };
    apply(setting::kWidth, [&](int v) { frame.setWidth(v); });
    apply(setting::kHeight, [&](int v) { frame.setHeight(v); });
    resize(frame.size());
    QPoint origin = pos();
    apply(setting::kStartX, [&](int v) { origin.setX(v); });
    apply(setting::kStartY, [&](int v) { origin.setY(v); });
    move(origin);
}

void MainWindow::StoreGeometry() {
    if (isMinimized()) return;
    settingsFile_.Store(setting::kWindowState, isMaximized() ? "2" : "0");
    settingsFile_.Store(setting::kWidth, QString::number(width()));
    settingsFile_.Store(setting::kHeight, QString::number(height()));
    settingsFile_.Store(setting::kStartX, QString::number(pos().x()));
    settingsFile_.Store(setting::kStartY, QString::number(pos().y()));
}

// Each argument names one file; a missing one is reported and skipped.
void MainWindow::OpenCommandLine(const QStringList& words) {
    for (const QString& word : words) {
        if (word.trimmed().isEmpty()) continue;
        if (!QFileInfo(word).isFile()) {
            ui_.MessageBox(this, "Cannot find file:\r\n" + word, "Error", BoxIcon::Critical);
            continue;
        }
        DocumentWindow* document = NewDocument();
        QString error;
        QString path = QFileInfo(word).absoluteFilePath();
        if (!document->OpenFile(word, &error)) {
            ui_.MessageBox(this, "Cannot open file:\r\n" + word + "\r\n" + error, "Error", BoxIcon::Critical);
            continue;
        }
        document->fileName = path;
        document->SetCaption(path);
        document->hasFileName = true;
        ConfigureDocument();
    }
}

void MainWindow::ShowSplashOnNewVersion() {
    QString version = VersionText();
    if (settingsFile_.Value(setting::kSplashVersion) == version) return;
    settingsFile_.Store(setting::kSplashVersion, version);
    ShowAbout();
    ui_.WaitWhileVisible(about_);
}

// The settings file refused a write: the user learns it once, and the file stays as it is.
void MainWindow::TellSettingsReadOnly(const QString& path) {
    ui_.MessageBox(this,
                   "The settings file cannot be written, so it is left as it is:\r\n" + path +
                       "\r\nChanges to options, recent files and the window position are not kept.",
                   "Settings", BoxIcon::Exclamation);
}

// The recent files, newest first.
QStringList MainWindow::RecentFiles() const {
    QStringList files;
    for (const SettingKey& row : setting::kRecentFiles) {
        QString path = settingsFile_.Value(row);
        if (!path.isEmpty()) files << path;
    }
    return files;
}

// An unused slot that is empty stays unwritten.
void MainWindow::RememberRecent(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    for (int i = 0; i < int(setting::kRecentFiles.size()); ++i) {
        const SettingKey& row = setting::kRecentFiles[i];
        if (i < files.size() || !settingsFile_.Value(row).isEmpty()) settingsFile_.Store(row, files.value(i));
    }
}

void MainWindow::LoadRecentList() {
    QStringList files = RecentFiles();
    for (int i = 0; i < 10; ++i) {
        recentItems_[i]->setVisible(i == 0 || i < files.size());
        // Item 0 always reads "&0. " and its path; an unused item keeps its design caption.
        recentItems_[i]->setText(i == 0 || i < files.size() ? QString("&%1. ").arg(i) + files.value(i)
                                                            : QString("&%1.").arg(i));
        recentItems_[i]->setData(files.value(i));
    }
    items_["mnuOpenRecentMain"]->setEnabled(!files.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    for (DocumentWindow* document : Documents()) {
        if (!document->QueryUnload()) {
            for (DocumentWindow* other : Documents()) other->ResetCloseApproval();
            event->ignore();
            return;
        }
    }
    StoreGeometry();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) sub->close();
    for (QWidget* tool : std::initializer_list<QWidget*>{memory_, cdPrograms_, picker_, assemblerOutput_, about_, options_, search_})
        if (tool) tool->close();
    event->accept();
}

}  // namespace tarnwick::ide
