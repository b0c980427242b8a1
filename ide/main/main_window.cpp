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

#include "app/user_interface.h"
#include "dialogs/options_dialog.h"
#include "docks/output_pane.h"
#include "document/document_window.h"
#include "document/search_dialog.h"
#include "main/background_compile.h"
#include "main/toolbar_icons.h"
#include "tools/about_window.h"
#include "tools/assembler_output_window.h"
#include "tools/cd_programs_window.h"
#include "tools/color_picker.h"
#include "tools/memory_window.h"

namespace tarnwick::ide {

using WindowCommand = void (MainWindow::*)();

// A menu item: object name, caption, shortcut text; a row without a caption is a separator.
struct MenuRow {
    // Used as the action's object name and as its key in items_; separators carry a name too, but
    // only actions go into items_.
    const char* name;
    // A null caption marks a separator row: AddItems adds a separator and skips the other fields.
    const char* caption;
    // Must not be null, because AddItems reads its first character; an empty string means no
    // shortcut. Edit rows pass "" here and put the key after a tab in the caption, so the editor
    // keeps handling the key itself.
    const char* shortcut;
    // Connected to the action's triggered signal when not null; separator rows leave it null.
    WindowCommand command;
};

namespace {

// Toolbar buttons by index: key, description (text), tooltip, image; an empty key is a separator.
struct ToolbarRow {
    // An empty key marks a separator. Otherwise it is stored as the action's data.
    const char* key;
    const char* description;
    const char* tooltip;
    // Picture name handed to ToolbarPicture by SetToolbarImages, which runs during Load and not at
    // construction.
    const char* image;
    WindowCommand command;
};

// Items enabled and toolbar buttons shown only while a document is open.
const char* const kDocumentItems[] = {"mnuMemory", "mnuCompile", "mnuFileClose", "mnuFileSave",
                                      "mnuFileSaveAs", "mnuEdit", "mnuAssemble"};
// Indexes into toolButtons_, whose slot 0 is a null placeholder. Following the buttons table in
// BuildToolbar, these are Save, the separator after it, Copy, Cut, Paste, Memory, Tile Editor and
// Color Coder.
const int kDocumentButtons[] = {3, 4, 5, 6, 7, 9, 12, 14};

}  // namespace

// settingsFile_ is built from environment.settingsPath. Geometry, recent files and editor settings
// are all read from it later, in Load.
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
    // The search dialog and assembler output window are made here with this window as parent;
    // closeEvent closes them along with the tool windows.
    search_ = new SearchDialog(this);
    assemblerOutput_ = new AssemblerOutputWindow(this);
    output_ = new OutputPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, output_);
    // Gives the bottom output dock a starting height of 140 pixels.
    resizeDocks({output_}, {140}, Qt::Vertical);
    // A file opened by the jump gets the marks of this build's errors too.
    connect(output_, &OutputPane::LocationActivated, this, [this](const QString& file, int line) {
        // OpenLocation returns null when the file cannot be found; error marks are only applied
        // when a document was actually reached.
        if (OpenLocation(file, line)) MarkErrorLines();
    });
    // Must follow the creation of mdi_: BuildMenus calls RebuildWindowMenu, which lists mdi_'s
    // subwindows.
    BuildMenus();
    BuildToolbar();
    // Every refused write to the settings file goes to TellSettingsReadOnly.
    connect(&settingsFile_, &SettingsFile::WriteRefused, this, &MainWindow::TellSettingsReadOnly);
    // When the active window changes, the caret and position box are refreshed first, then the
    // enabled state of the items.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        if (DocumentWindow* document = ActiveDocument()) document->UpdateCursor();
        UpdateItems();
    });
}

// Children are destroyed after this object's members: their last signals must not reach it.
MainWindow::~MainWindow() {
    // Documents are still alive here, so each one is disconnected before Qt destroys the children
    // after this object's members.
    for (DocumentWindow* document : Documents()) document->disconnect(this);
    mdi_->disconnect(this);
}

void MainWindow::AddItems(QMenu* menu, std::span<const MenuRow> rows) {
    for (const MenuRow& row : rows) {
        if (!row.caption) {
            menu->addSeparator()->setObjectName(row.name);
            continue;
        }
        QAction* action = menu->addAction(row.caption);
        action->setObjectName(row.name);
        // A shortcut set here is a real key binding, unlike the tab-separated key text inside a
        // caption.
        if (*row.shortcut) action->setShortcut(QKeySequence(row.shortcut));
        if (row.command) connect(action, &QAction::triggered, this, row.command);
        // A repeated name overwrites the earlier entry. Each call to RebuildWindowMenu therefore
        // points the window items' names at newly made actions.
        items_[row.name] = action;
    }
}

// Both the menu and its menu action get the name. items_ holds the action, so disabling "mnuEdit"
// in SetDocumentsOpen disables the whole Edit menu.
QMenu* MainWindow::AddMenu(const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menus_[name] = menu;
    items_[name] = menu->menuAction();
    return menu;
}

// Edit captions carry the editor's own keys as display text only.
void MainWindow::BuildMenus() {
    // The row tables are static, so each array is built once and RebuildWindowMenu's repeated
    // calls reuse its table.
    static const MenuRow fileOpening[] = {
        {"mnuFileNew", "&New", "Ctrl+N", &MainWindow::NewConfiguredDocument},
        {"mnuFileOpen", "&Open...", "Ctrl+O", &MainWindow::OpenWithDialog},
    };
    static const MenuRow fileClosing[] = {
        {"mnuFileClose", "&Close", "", &MainWindow::CloseActiveDocument},
        {"mnuFileBar0", nullptr, "", nullptr},
        {"mnuFileSave", "&Save", "Ctrl+S", &MainWindow::SaveActiveDocument},
        {"mnuFileSaveAs", "Save &As...", "", &MainWindow::SaveAs},
        {"mnuFileBar1", nullptr, "", nullptr},
        {"mnuFileExit", "E&xit", "", &MainWindow::Exit},
    };
    static const MenuRow edit[] = {
        {"mnuUndo", "&Undo Last Action\tCtrl+Z", "", &MainWindow::Undo},
        {"mnuRedo", "&Redo\tCtrl+Y", "", &MainWindow::Redo},
        {"mnuEditSep1", nullptr, "", nullptr},
        {"mnuEditCut", "Cu&t\tCtrl+X", "", &MainWindow::Cut},
        {"mnuEditCopy", "&Copy\tCtrl+C", "", &MainWindow::Copy},
        {"mnuEditPaste", "&Paste\tCtrl+V", "", &MainWindow::Paste},
        {"mnuEditSep2", nullptr, "", nullptr},
        {"mnuSelectAll", "Select &All\tCtrl+A", "", &MainWindow::SelectAll},
        {"mnuEditSep3", nullptr, "", nullptr},
        {"mnuFind", "&Find\tCtrl+F", "", &MainWindow::Find},
        {"mnuFindNext", "Find &Next\tF3", "", &MainWindow::FindNext},
        {"mnuFindReplace", "Find+Rep&lace\tCtrl+Alt+F3", "", &MainWindow::FindReplace},
        {"mnuFindInFiles", "Find in F&iles...", "Ctrl+Shift+F", &MainWindow::FindInFiles},
        {"mnuEditSep4", nullptr, "", nullptr},
        {"mnuInsertTimeDate", "Insert &Time and Date", "Ctrl+T", &MainWindow::InsertTimeAndDate},
        {"mnuGoToLine", "&Go To Line\tCtrl+G", "", &MainWindow::GoToLine},
        {"mnuEditSep5", nullptr, "", nullptr},
        {"mnuToggleComment", "Toggle Co&mment", "Ctrl+/", &MainWindow::ToggleComment},
        {"mnuGoToDefinition", "Go To &Definition", "F12", &MainWindow::GoToDefinition},
    };
    static const MenuRow tools[] = {
        {"mnuCompile", "&Compile", "F5", &MainWindow::Compile},
        {"mnuAssemble", "&Assemble", "F6", &MainWindow::Assemble},
        {"mnuToolsSep1", nullptr, "", nullptr},
        {"mnuEmulate", "Run &Emulator", "", &MainWindow::EmulateLastImage},
        {"mnuTileEditor", "Run &Tile Editor", "", &MainWindow::RunTileEditor},
        {"mnuMemory", "&Memory Usage", "", &MainWindow::MemoryReport},
        {"mnusegacd", "&View Sega CD Programs Added", "", &MainWindow::SegaCdList},
        {"mnucolorcode", "Color Code Co&nverter", "", &MainWindow::ShowColorPicker},
        {"mnuToolsSep", nullptr, "", nullptr},
        {"mnuToolsOptions", "&Options", "F7", &MainWindow::ShowOptions},
    };
    static const MenuRow help[] = {
        {"mnuhtmlhelp", "&View HTML Help", "", &MainWindow::OpenHelp},
        {"mnuHelpInBrowser", "Open Help in &Browser", "", &MainWindow::OpenHelpInBrowser},
        {"mnuforums", "Ask for Help on the &Forums", "", &MainWindow::OpenForums},
        {"mnuhomepage", "Tarnwick &Homepage", "", &MainWindow::OpenHomepage},
        {"mnuhelpsep1", nullptr, "", nullptr},
        {"mnuHelpAbout", "&About ", "", &MainWindow::ShowAbout},
    };

    static const MenuRow view[] = {
        {"mnuViewStart", "&Start Page", "", &MainWindow::ShowStartPage},
        {"mnuViewTabs", "&Tabbed Documents", "", &MainWindow::ToggleTabbedDocuments},
    };

    // The File menu is built in this order: New and Open, then Examples, then Open Recent, then
    // Close, Save, Save As and Exit.
    QMenu* file = AddMenu("mnuFile", "&File");
    AddItems(file, fileOpening);
    BuildExamplesMenu(file);
    BuildRecentMenu(file);
    AddItems(file, fileClosing);
    AddItems(AddMenu("mnuEdit", "&Edit"), edit);
    AddItems(AddMenu("mnuView", "&View"), view);
    // Only this item is made checkable, so it can show whether tabbed documents are on.
    items_["mnuViewTabs"]->setCheckable(true);
    AddItems(AddMenu("mnuToold", "Tools"), tools);
    QMenu* window = AddMenu("mnuWindow", "&Window");
    // The window list is rebuilt every time the menu opens, so it matches the current subwindows.
    // The direct call fills it before it is first shown.
    connect(window, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    RebuildWindowMenu();
    AddItems(AddMenu("mnuhelp", "&Help"), help);
    // F1 has no menu item: it opens the manual's entry of the word under the caret.
    QAction* helpOnWord = new QAction(this);
    helpOnWord->setObjectName("actHelpOnWord");
    helpOnWord->setShortcut(QKeySequence(Qt::Key_F1));
    helpOnWord->setShortcutContext(Qt::WindowShortcut);
    addAction(helpOnWord);
    connect(helpOnWord, &QAction::triggered, this, &MainWindow::HelpOnWordAtCaret);
}

// Examples is a submenu of File. Like the Window menu, it is registered in menus_ and items_ and
// refilled each time it opens.
void MainWindow::BuildExamplesMenu(QMenu* file) {
    QMenu* examples = file->addMenu("E&xamples");
    examples->setObjectName("mnuExamples");
    examples->menuAction()->setObjectName("mnuExamples");
    menus_["mnuExamples"] = examples;
    items_["mnuExamples"] = examples->menuAction();
    connect(examples, &QMenu::aboutToShow, this, &MainWindow::RebuildExamplesMenu);
    RebuildExamplesMenu();
}

void MainWindow::BuildRecentMenu(QMenu* file) {
    QMenu* recent = file->addMenu("Open &Recent");
    recent->setObjectName("mnuOpenRecentMain");
    recent->menuAction()->setObjectName("mnuOpenRecentMain");
    items_["mnuOpenRecentMain"] = recent->menuAction();
    // One item per recent-file setting slot. LoadRecentList later reads items 0 to 9, so it relies
    // on this loop having made at least ten.
    for (int i = 0; i < int(setting::kRecentFiles.size()); ++i) {
        QAction* item = recent->addAction(QString("&%1.").arg(i));
        item->setObjectName(QString("mnuOpenRecent_%1").arg(i));
        // i is captured by value, so each item opens its own slot number.
        connect(item, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        recentItems_.push_back(item);
    }
}

// Shared by File > New, Window > New Window and the New toolbar button: a window is made, then
// configured.
void MainWindow::NewConfiguredDocument() {
    NewDocument();
    ConfigureDocument();
}

// lastImage_ is "" until a compilation succeeds, and EmulateGame is called with it either way.
void MainWindow::EmulateLastImage() { EmulateGame(lastImage_); }

// Exiting goes through close(), so closeEvent asks each document for approval first.
void MainWindow::Exit() { close(); }

// The window menu: its fixed items, then one entry per open document window.
void MainWindow::RebuildWindowMenu() {
    static const MenuRow arrangement[] = {
        {"mnuWindowNewWindow", "&New Window", "", &MainWindow::NewConfiguredDocument},
        {"mnuWindowBar0", nullptr, "", nullptr},
        {"mnuWindowCascade", "&Cascade", "", &MainWindow::Cascade},
        {"mnuWindowTileHorizontal", "Tile &Horizontal", "", &MainWindow::TileHorizontal},
        {"mnuWindowTileVertical", "Tile &Vertical", "", &MainWindow::TileVertical},
    };
    // The entry must already exist; BuildMenus registers "mnuWindow" through AddMenu before its
    // first call here.
    QMenu* window = menus_["mnuWindow"];
    // Clearing the menu discards the previous fixed items and document entries before they are
    // added again.
    window->clear();
    AddItems(window, arrangement);
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    // The separator only appears when at least one document window exists.
    if (!windows.isEmpty()) window->addSeparator();
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        // Entries are numbered from 1 in subwindow order, so the second window appears as "&2 "
        // followed by its title.
        QAction* entry = window->addAction(QString("&%1 %2").arg(number++).arg(sub->windowTitle()));
        entry->setCheckable(true);
        // Only the current subwindow's entry is shown checked.
        entry->setChecked(sub == mdi_->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
}

void MainWindow::BuildToolbar() {
    static const ToolbarRow buttons[] = {
        {"New", "New", "New", "New", &MainWindow::NewConfiguredDocument},
        {"Open", "Open", "Open", "Open", &MainWindow::OpenWithDialog},
        {"Save", "Save", "Save", "Save", &MainWindow::SaveActiveDocument},
        {"", "", "", "", nullptr},
        {"Copy", "Copy", "Copy", "Copy", &MainWindow::Copy},
        {"Cut", "Cut", "Cut", "Cut", &MainWindow::Cut},
        {"Paste", "Paste", "Paste", "Paste", &MainWindow::Paste},
        {"", "", "", "", nullptr},
        {"Memory", "Memory", "View Memory Layout", "Memory", &MainWindow::MemoryReport},
        {"SegaCD", "SegaCD", "Sega CD Program List", "SegaCD", &MainWindow::SegaCdList},
        {"Emulate", "Emulator", "Run Emulator", "Emulate", &MainWindow::EmulateLastImage},
        {"TileEditor", "Tile Editor", "Run Tile Editor", "Sonic", &MainWindow::RunTileEditor},
        {"Asm", "Assemble", "Assemble Machine Code", "Asm", &MainWindow::Assemble},
        {"Color", "Color Coder", "Sega Color Code Converter", "Color", &MainWindow::ShowColorPicker},
        {"Compile", "Compile", "Compile BASIC Code", "68k", &MainWindow::Compile},
    };
    toolbar_ = addToolBar("Toolbar");
    toolbar_->setObjectName("tbToolBar");
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    // The null first slot makes indexes start at 1, matching kDocumentButtons and the
    // toolButtons_[3] used below for Save.
    toolButtons_.push_back(nullptr);
    for (const ToolbarRow& row : buttons) {
        // Separators also take a slot in toolButtons_, so the table positions and the indexes stay
        // aligned.
        bool separator = !*row.key;
        QAction* button = separator ? toolbar_->addSeparator() : toolbar_->addAction(row.description);
        // Named from the index before the push, so the names run tbToolBar_1 to tbToolBar_15.
        button->setObjectName(QString("tbToolBar_%1").arg(toolButtons_.size()));
        toolButtons_.push_back(button);
        if (separator) continue;
        button->setData(QString(row.key));
        button->setToolTip(row.tooltip);
        // Icons are not set yet; SetToolbarImages applies the list during Load.
        toolbarImages_.push_back({button, row.image});
        connect(button, &QAction::triggered, this, row.command);
    }
    auto* saveMenu = new QMenu(this);
    QAction* saveAs = saveMenu->addAction("Save As...");
    saveAs->setData("SaveAs");
    saveAs->setObjectName("tbToolBar_SaveAs");
    connect(saveAs, &QAction::triggered, this, &MainWindow::SaveAs);
    // Slot 3 is Save, following 1 New, 2 Open and 3 Save.
    toolButtons_[3]->setMenu(saveMenu);
    // In MenuButtonPopup mode a click on the button saves and its arrow opens Save As. If the
    // widget is not a QToolButton, this step is skipped.
    if (auto* saveButton = qobject_cast<QToolButton*>(toolbar_->widgetForAction(toolButtons_[3])))
        saveButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The expanding spacer pushes the position box to the right end of the toolbar.
    auto* spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    positionBox_ = new QLineEdit("Position", toolbar_);
    positionBox_->setObjectName("Text1");
    positionBox_->setReadOnly(true);
    positionBox_->setFocusPolicy(Qt::NoFocus);  // focus stays with the active document
    positionBox_->setMinimumWidth(220);
    // Lets eventFilter see presses on the read-only box.
    positionBox_->installEventFilter(this);
    positionAction_ = toolbar_->addWidget(positionBox_);  // a toolbar widget is shown and hidden through its action
    // Called after the position box, so whatever it adds comes after the box on the toolbar.
    BuildCompileControls();
}

void MainWindow::SetToolbarImages() {
    // Goes through only the buttons recorded during BuildToolbar; separators have no image.
    for (const auto& [button, image] : toolbarImages_) button->setIcon(ToolbarPicture(image));
}

void MainWindow::SetDocumentsOpen(bool open) {
    positionAction_->setVisible(open);
    // Each name must already be in items_, or operator[] would add a null entry. BuildMenus
    // creates all of them.
    for (const char* name : kDocumentItems) items_[name]->setEnabled(open);
    for (int index : kDocumentButtons) toolButtons_[index]->setVisible(open);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press on the read-only box runs the Go To Line command. Returning true consumes the press.
    if (watched == positionBox_ && event->type() == QEvent::MouseButtonPress) {
        RunActiveCommand(kCmdGoToLine);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Load(const QStringList& commandLine) {
    // Before any compilation, the result holds one empty variable name with size 0 and one empty
    // CD program file, not empty lists.
    lastCompilation_ = CompileResult{};
    lastCompilation_.variableNames = {""};
    lastCompilation_.variableSizes = {0};
    lastCompilation_.cdProgramFiles = {""};
    // Geometry is restored before show(), so the window first appears at its stored place.
    RestoreGeometry();
    appearance_ = EditorSettings::Load(settingsFile_);
    SetToolbarImages();
    QFont positionFont("Comic Sans MS", 10);
    positionFont.setBold(true);
    positionBox_->setFont(positionFont);
    positionBox_->setAlignment(Qt::AlignRight);
    LoadRecentList();
    SetTabbedDocuments(IsYes(settingsFile_.ValueOrDefault(setting::kTabbedDocuments)));
    // The current directory is set before the command line is opened, so relative file arguments
    // resolve against the program's folder.
    QDir::setCurrent(env_.applicationDirectory);
    show();
    OpenCommandLine(commandLine);
    // If no argument opened a file, an empty document is created so the window never starts with
    // none.
    if (documentCount_ == 0) NewDocument();
    // Runs last, after the documents, so the About window and start page appear on top of them.
    ShowSplashOnNewVersion();
}

void MainWindow::RestoreGeometry() {
    // An empty state keeps the design state; the stored size and position apply unless maximised.
    QString state = settingsFile_.ValueOrDefault(setting::kWindowState);
    // The stored code decides the state: 2 maximises, 1 minimises and anything else is normal. For
    // example, "2" maximises and skips the stored size and position; "0" or "1" apply them.
    int code = state.isEmpty() ? 0 : static_cast<int>(SettingNumber(state));
    if (code == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (!state.isEmpty()) setWindowState(code == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
    // Starts from the current geometry, so a missing key keeps the constructor's 900 by 640 size
    // or the current position.
    QRect frame = geometry();
    // An empty stored value leaves that field unchanged.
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
    // A minimised window writes nothing, so the last normal or maximised values remain. The state
    // written is only ever "2" or "0".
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
        // Blank arguments are skipped silently, without a message.
        if (word.trimmed().isEmpty()) continue;
        if (!QFileInfo(word).isFile()) {
            ui_.MessageBox(this, "Cannot find file:\r\n" + word, "Error", BoxIcon::Critical);
            continue;
        }
        // The absolute path is used for approval and as the document's name; the file itself is
        // read through the argument as given.
        QString path = QFileInfo(word).absoluteFilePath();
        if (!ApproveOpening(path)) continue;
        // The window is made before the file is read.
        DocumentWindow* document = NewDocument();
        QString error;
        if (!document->OpenFile(word, &error)) {
            ui_.MessageBox(this, "Cannot open file:\r\n" + word + "\r\n" + error, "Error", BoxIcon::Critical);
            continue;
        }
        // The name and caption are set only after a successful read; ConfigureDocument then acts
        // on this window.
        document->fileName = path;
        document->SetCaption(path);
        document->hasFileName = true;
        ConfigureDocument();
    }
}

// A new version shows the About window once; the very first start shows the start page too.
void MainWindow::ShowSplashOnNewVersion() {
    QString version = VersionText();
    const QString seen = settingsFile_.Value(setting::kSplashVersion);
    // Matching the stored version means the splash was already shown for this version.
    if (seen == version) return;
    // The version is stored before showing, so the splash appears once even if the IDE exits
    // during it.
    settingsFile_.Store(setting::kSplashVersion, version);
    ShowAbout();
    // Waits until the About window is closed before going on.
    ui_.WaitWhileVisible(about_);
    // An empty stored value means the splash was never shown before, so this is the first start.
    if (seen.isEmpty()) ShowStartPage();
}

// The settings file refused a write: the user learns it once, and the file stays as it is.
void MainWindow::TellSettingsReadOnly(const QString& path) {
    // Shown each time WriteRefused is emitted.
    ui_.MessageBox(this,
                   "The settings file cannot be written, so it is left as it is:\r\n" + path +
                       "\r\nChanges to options, recent files and the window position are not kept.",
                   "Settings", BoxIcon::Exclamation);
}

// The recent files, newest first.
QStringList MainWindow::RecentFiles() const {
    // Empty slots are skipped and later paths move up. For example, slots "a", "", "b" give [a,
    // b].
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
    // Removing the path before prepending keeps it to one entry. For example, [a, b, c] after
    // remembering b becomes [b, a, c].
    files.removeAll(path);
    files.prepend(path);
    for (int i = 0; i < int(setting::kRecentFiles.size()); ++i) {
        const SettingKey& row = setting::kRecentFiles[i];
        // A slot past the list is written with "" only when it held a path, which clears it. Paths
        // beyond the slot count are dropped.
        if (i < files.size() || !settingsFile_.Value(row).isEmpty()) settingsFile_.Store(row, files.value(i));
    }
}

void MainWindow::LoadRecentList() {
    QStringList files = RecentFiles();
    for (int i = 0; i < 10; ++i) {
        // Item 0 is shown even when there are no recent files; the other items are shown only for
        // existing paths.
        recentItems_[i]->setVisible(i == 0 || i < files.size());
        // Item 0 always reads "&0. " and its path; an unused item keeps its design caption.
        recentItems_[i]->setText(i == 0 || i < files.size() ? QString("&%1. ").arg(i) + files.value(i)
                                                            : QString("&%1.").arg(i));
        // The item's data holds its path, or "" when unused.
        recentItems_[i]->setData(files.value(i));
    }
    // With no recent files the submenu is disabled, though item 0 stays visible inside it.
    items_["mnuOpenRecentMain"]->setEnabled(!files.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Documents are asked in order, and the first refusal stops the close.
    for (DocumentWindow* document : Documents()) {
        if (!document->ApproveClose()) {
            // After a refusal, every document's approval is reset, so the next close attempt asks
            // each document again.
            for (DocumentWindow* other : Documents()) other->ResetCloseApproval();
            event->ignore();
            return;
        }
    }
    // Geometry is stored only once every document has approved closing.
    StoreGeometry();
    delete compile_;  // a compilation still running is cancelled, its thread waited for
    for (QMdiSubWindow* sub : mdi_->subWindowList()) sub->close();
    // The QPointer tools convert to null when never opened or already destroyed, and those are
    // skipped.
    for (QWidget* tool : std::initializer_list<QWidget*>{memory_, cdPrograms_, picker_, assemblerOutput_, about_, options_, search_})
        if (tool) tool->close();
    event->accept();
}

}  // namespace tarnwick::ide
