// The main window's construction, load and unload steps and its two states (with and without documents).
#include "main/frm_main.h"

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
#include "document/frm_document.h"
#include "document/search_dialog.h"
#include "main/toolbar_icons.h"
#include "tools/about_window.h"
#include "tools/assembler_output.h"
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

// toolButtons_ holds a null at index 0, so row n is button n + 1: New is button 1, Save is 3 and
// the first separator is 4.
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
// These are toolButtons_ indices counted as BuildToolbar numbers them: 3 is Save, 4 the first
// separator, 5 to 7 Copy, Cut and Paste, 9 Memory, 12 Tile Editor and 14 Color Coder.
const int kDocumentButtons[] = {3, 4, 5, 6, 7, 9, 12, 14};

// Both helpers only convert between QString and std::string around the settings library. Callers
// treat an empty result as an unset key.
QString Setting(const QString& file, const char* section, const char* key) {
    return QString::fromStdString(ReadSetting(file.toStdString(), section, key));
}

void StoreSetting(const QString& file, const char* section, const char* key, const QString& value) {
    WriteSetting(file.toStdString(), section, key, value.toStdString());
}

}  // namespace

// Construction builds the area, docks, menus and toolbar. Settings, the recent list and the first
// document wait for Load, which must follow.
FrmMain::FrmMain(UserInterface& ui, const IdeEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), ui_(ui), env_(environment) {
    setObjectName("frmMain");
    setWindowTitle("Tarnwick IDE");
    resize(900, 640);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("mdiArea");
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    search_ = new SearchDialog(this);
    form3_ = new AssemblerOutput(this);
    output_ = new OutputPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, output_);
    // The output pane starts 140 pixels high.
    resizeDocks({output_}, {140}, Qt::Vertical);
    // A file opened by the jump gets the marks of this build's errors too.
    connect(output_, &OutputPane::LocationActivated, this, [this](const QString& file, int line) {
        if (OpenLocation(file, line)) MarkErrorLines();
    });
    BuildMenus();
    BuildToolbar();
    // Whenever the active document changes, its caret position is reported again and the edit
    // items follow its state.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        if (FrmDocument* document = ActiveDocument()) document->UpdateCursor();
        UpdateItems();
    });
}

// Children are destroyed after this object's members: their last signals must not reach it.
FrmMain::~FrmMain() {
    for (FrmDocument* document : Documents()) document->disconnect(this);
    mdi_->disconnect(this);
}

// Each item is registered in items_ under its object name, so UpdateItems and SetDocumentsOpen
// find it by name. Registering a name again replaces the entry, which RebuildWindowMenu relies on.
// A null handler leaves connecting to the caller, and an empty shortcut sets none.
QAction* FrmMain::AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          void (FrmMain::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (handler) connect(action, &QAction::triggered, this, handler);
    items_[name] = action;
    return action;
}

void FrmMain::BuildMenus() {
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        menus_[name] = menu;
        // A menu's own action goes into items_ too, so a whole menu such as mnuEdit in
        // kDocumentItems is disabled through it.
        items_[name] = menu->menuAction();
        return menu;
    };
    auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); };

    QMenu* file = addMenu("mnuFile", "&File");
    AddItem(file, "mnuFileNew", "&New", QKeySequence::New, nullptr);
    // New both creates the document and configures it by its caption's extension.
    connect(items_["mnuFileNew"], &QAction::triggered, this, [this] { NewDocument(); ConfigureDocument(); });
    AddItem(file, "mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"), &FrmMain::mnuFileOpen_Click);
    QMenu* recent = file->addMenu("Open &Recent");
    recent->setObjectName("mnuOpenRecentMain");
    recent->menuAction()->setObjectName("mnuOpenRecentMain");
    items_["mnuOpenRecentMain"] = recent->menuAction();
    // The ten fixed items match the ten stored keys File0 to File9 read by RecentFiles. Each
    // lambda captures its own index.
    for (int i = 0; i < 10; ++i) {
        QAction* item = recent->addAction(QString("&%1.").arg(i));
        item->setObjectName(QString("mnuOpenRecent_%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        recentItems_.push_back(item);
    }
    AddItem(file, "mnuFileClose", "&Close", {}, &FrmMain::CloseActiveDocument);
    separator(file, "mnuFileBar0");
    AddItem(file, "mnuFileSave", "&Save", QKeySequence("Ctrl+S"), &FrmMain::mnuFileSave_Click);
    AddItem(file, "mnuFileSaveAs", "Save &As...", {}, &FrmMain::SaveAs);
    separator(file, "mnuFileBar1");
    AddItem(file, "mnuFileExit", "E&xit", {}, nullptr);
    connect(items_["mnuFileExit"], &QAction::triggered, this, &QWidget::close);

    // Edit captions carry the editor's own keys as display text only.
    QMenu* edit = addMenu("mnuEdit", "&Edit");
    AddItem(edit, "mnuUndo", "&Undo Last Action\tCtrl+Z", {}, &FrmMain::Undo);
    AddItem(edit, "mnuRedo", "&Redo\tCtrl+Y", {}, &FrmMain::mnuRedo_Click);
    separator(edit, "mnuEditSep1");
    AddItem(edit, "mnuEditCut", "Cu&t\tCtrl+X", {}, &FrmMain::Cut);
    AddItem(edit, "mnuEditCopy", "&Copy\tCtrl+C", {}, &FrmMain::Copy);
    AddItem(edit, "mnuEditPaste", "&Paste\tCtrl+V", {}, &FrmMain::Paste);
    separator(edit, "mnuEditSep2");
    AddItem(edit, "mnuSelectAll", "Select &All\tCtrl+A", {}, &FrmMain::mnuSelectAll_Click);
    separator(edit, "mnuEditSep3");
    AddItem(edit, "mnuFind", "&Find\tCtrl+F", {}, &FrmMain::Find);
    AddItem(edit, "mnuFindNext", "Find &Next\tF3", {}, &FrmMain::FindNext);
    AddItem(edit, "mnuFindReplace", "Find+Rep&lace\tCtrl+Alt+F3", {}, &FrmMain::FindReplace);
    separator(edit, "mnuEditSep4");
    AddItem(edit, "mnuInsertTimeDate", "Insert &Time and Date", QKeySequence("Ctrl+T"), &FrmMain::InsertTimeAndDate);
    AddItem(edit, "mnuGoToLine", "&Go To Line\tCtrl+G", {}, &FrmMain::GoToLine);

    QMenu* tools = addMenu("mnuToold", "Tools");
    AddItem(tools, "mnuCompile", "&Compile", QKeySequence(Qt::Key_F5), &FrmMain::Compile);
    AddItem(tools, "mnuAssemble", "&Assemble", QKeySequence(Qt::Key_F6), &FrmMain::Assemble);
    separator(tools, "mnuToolsSep1");
    AddItem(tools, "mnuEmulate", "Run &Emulator", {}, nullptr);
    // lastImage_ is read when the item fires, not when the menu is built, so the latest build is
    // run.
    connect(items_["mnuEmulate"], &QAction::triggered, this, [this] { EmulateGame(lastImage_); });
    AddItem(tools, "mnuTileEditor", "Run &Tile Editor", {}, &FrmMain::RunTileEditor);
    AddItem(tools, "mnuMemory", "&Memory Usage", {}, &FrmMain::MemoryReport);
    AddItem(tools, "mnusegacd", "&View Sega CD Programs Added", {}, &FrmMain::SegaCdList);
    AddItem(tools, "mnucolorcode", "Color Code Co&nverter", {}, &FrmMain::ShowColorPicker);
    separator(tools, "mnuToolsSep");
    AddItem(tools, "mnuToolsOptions", "&Options", QKeySequence(Qt::Key_F7), &FrmMain::ShowOptions);

    QMenu* window = addMenu("mnuWindow", "&Window");
    // The menu is rebuilt each time it opens, so its entries list the current windows and check
    // the current one. The first call supplies the fixed items before the first opening.
    connect(window, &QMenu::aboutToShow, this, &FrmMain::RebuildWindowMenu);
    RebuildWindowMenu();

    QMenu* help = addMenu("mnuhelp", "&Help");
    AddItem(help, "mnuhtmlhelp", "&View HTML Help", {}, &FrmMain::OpenHelp);
    AddItem(help, "mnuforums", "Ask for Help on the &Forums", {}, &FrmMain::OpenForums);
    AddItem(help, "mnuhomepage", "Tarnwick &Homepage", {}, &FrmMain::OpenHomepage);
    separator(help, "mnuhelpsep1");
    AddItem(help, "mnuHelpAbout", "&About ", {}, &FrmMain::ShowAbout);
    // F1 has no menu item: it opens the manual's entry of the word under the caret.
    QAction* helpOnWord = new QAction(this);
    helpOnWord->setObjectName("actHelpOnWord");
    helpOnWord->setShortcut(QKeySequence(Qt::Key_F1));
    helpOnWord->setShortcutContext(Qt::WindowShortcut);
    addAction(helpOnWord);
    connect(helpOnWord, &QAction::triggered, this, &FrmMain::HelpOnWordAtCaret);
}

// The window menu: its fixed items, then one entry per open document window.
void FrmMain::RebuildWindowMenu() {
    QMenu* window = menus_["mnuWindow"];
    // clear() deletes the actions the menu owns, and the AddItem calls below put the new ones into
    // items_ in their place.
    window->clear();
    AddItem(window, "mnuWindowNewWindow", "&New Window", {}, nullptr);
    connect(items_["mnuWindowNewWindow"], &QAction::triggered, this, [this] { NewDocument(); ConfigureDocument(); });
    window->addSeparator()->setObjectName("mnuWindowBar0");
    AddItem(window, "mnuWindowCascade", "&Cascade", {}, &FrmMain::Cascade);
    AddItem(window, "mnuWindowTileHorizontal", "Tile &Horizontal", {}, &FrmMain::TileHorizontal);
    AddItem(window, "mnuWindowTileVertical", "Tile &Vertical", {}, &FrmMain::TileVertical);
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (!windows.isEmpty()) window->addSeparator();
    int number = 1;
    for (QMdiSubWindow* sub : windows) {
        // Numbering starts at 1, so the third window reads "&3" followed by its title.
        QAction* entry = window->addAction(QString("&%1 %2").arg(number++).arg(sub->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == mdi_->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub] { mdi_->setActiveSubWindow(sub); });
    }
}

void FrmMain::BuildToolbar() {
    tbToolBar_ = addToolBar("Toolbar");
    tbToolBar_->setObjectName("tbToolBar");
    tbToolBar_->setMovable(false);
    tbToolBar_->setIconSize(QSize(24, 24));
    // The null entry makes a button's index its row position plus one, the numbering
    // kDocumentButtons and SetToolbarImages use.
    toolButtons_.push_back(nullptr);
    for (const ToolbarRow& row : kToolbar) {
        QString key = row.key;
        QAction* button = key.isEmpty() ? tbToolBar_->addSeparator() : tbToolBar_->addAction(row.description);
        // Object names carry that index: "tbToolBar_1" is New and "tbToolBar_3" is Save.
        button->setObjectName(QString("tbToolBar_%1").arg(toolButtons_.size()));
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
    connect(saveAs, &QAction::triggered, this, &FrmMain::SaveAs);
    // Index 3 is Save. With MenuButtonPopup, its main part still saves and its arrow offers Save
    // As.
    toolButtons_[3]->setMenu(saveMenu);
    if (auto* saveButton = qobject_cast<QToolButton*>(tbToolBar_->widgetForAction(toolButtons_[3])))
        saveButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The expanding spacer pushes the position box to the toolbar's right end.
    auto* spacer = new QWidget(tbToolBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbToolBar_->addWidget(spacer);
    Text1_ = new QLineEdit("Position", tbToolBar_);
    Text1_->setObjectName("Text1");
    Text1_->setReadOnly(true);
    Text1_->setFocusPolicy(Qt::NoFocus);  // focus stays with the active document
    Text1_->setMinimumWidth(220);
    // The filter turns a click on the box into Go To Line (see eventFilter).
    Text1_->installEventFilter(this);
    positionAction_ = tbToolBar_->addWidget(Text1_);  // a toolbar widget is shown and hidden through its action
}

// New and Emulate are handled before the table because they take an extra step or an argument. Any
// unknown key does nothing, and the map is built once on first call.
void FrmMain::ToolbarButtonClick(const QString& key) {
    static const std::map<QString, void (FrmMain::*)()> handlers = {
        {"Open", &FrmMain::mnuFileOpen_Click}, {"Save", &FrmMain::mnuFileSave_Click},
        {"Copy", &FrmMain::Copy},              {"Cut", &FrmMain::Cut},
        {"Paste", &FrmMain::Paste},            {"Memory", &FrmMain::MemoryReport},
        {"SegaCD", &FrmMain::SegaCdList},      {"TileEditor", &FrmMain::RunTileEditor},
        {"Asm", &FrmMain::Assemble},           {"Color", &FrmMain::ShowColorPicker},
        {"Compile", &FrmMain::Compile},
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

// Button i takes row i - 1, and separator rows have an empty image, so they get none. This runs
// from Load, not from the constructor.
void FrmMain::SetToolbarImages() {
    for (size_t i = 1; i < toolButtons_.size(); ++i) {
        const ToolbarRow& row = kToolbar[i - 1];
        if (*row.image) toolButtons_[i]->setIcon(ToolbarPicture(row.image));
    }
}

// A widget on a toolbar is hidden through its action, so positionAction_ is used and not Text1_
// itself.
void FrmMain::SetDocumentsOpen(bool open) {
    positionAction_->setVisible(open);
    for (const char* name : kDocumentItems) items_[name]->setEnabled(open);
    for (int index : kDocumentButtons) toolButtons_[index]->setVisible(open);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The press is consumed so the read-only box never handles it; Go To Line goes to the active
    // document and does nothing without one.
    if (watched == Text1_ && event->type() == QEvent::MouseButtonPress) {
        RunActiveCommand(kCmdGoToLine);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The order matters. Settings are read before any document is made. The window is shown before the
// command-line files open, so their messages have a visible parent. An untitled document is made
// only when the command line opened none.
void FrmMain::Load(const QStringList& commandLine) {
    lastCompilation_ = CompileResult{};
    lastCompilation_.variableNames = {""};
    lastCompilation_.variableSizes = {0};
    lastCompilation_.cdProgramFiles = {""};
    RestoreGeometry();
    settings_ = EditorSettings::Load(env_.settingsPath);
    SetToolbarImages();
    QFont positionFont("Comic Sans MS", 10);
    positionFont.setBold(true);
    Text1_->setFont(positionFont);
    Text1_->setAlignment(Qt::AlignRight);
    LoadRecentList();
    // The current directory is set before OpenCommandLine, so a relative argument is resolved
    // against the application directory, not the directory the program was started from.
    QDir::setCurrent(env_.applicationDirectory);
    show();
    OpenCommandLine(commandLine);
    if (lDocumentCount_ == 0) NewDocument();
    ShowSplashOnNewVersion();
}

void FrmMain::RestoreGeometry() {
    const QString& file = env_.settingsPath;
    // An empty state keeps the design state; the stored size and position apply unless maximised.
    QString state = Setting(file, "Editor", "Window");
    // Code 2 means maximised and returns at once, leaving the stored size and position unused.
    // Code 1 means minimised, and any other code means a normal window.
    int code = state.isEmpty() ? 0 : static_cast<int>(SettingNumber(state));
    if (code == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (!state.isEmpty()) setWindowState(code == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
    QRect frame = geometry();
    // Each key changes the geometry only when present: a stored Width of 1024 alone gives a
    // 1024-wide window of the design height.
    auto apply = [&](const char* key, auto setter) {
        QString value = Setting(file, "Editor", key);
        if (!value.isEmpty()) setter(static_cast<int>(SettingNumber(value)));
    };
    apply("Width", [&](int v) { frame.setWidth(v); });
    apply("Height", [&](int v) { frame.setHeight(v); });
    resize(frame.size());
    QPoint origin = pos();
    apply("StartX", [&](int v) { origin.setX(v); });
    apply("StartY", [&](int v) { origin.setY(v); });
    move(origin);
}

void FrmMain::StoreGeometry() {
    // Nothing is written while minimised, so the previous values stay. The window code stored is
    // only ever 2 or 0.
    if (isMinimized()) return;
    const QString& file = env_.settingsPath;
    StoreSetting(file, "Editor", "Window", isMaximized() ? "2" : "0");
    StoreSetting(file, "Editor", "Width", QString::number(width()));
    StoreSetting(file, "Editor", "Height", QString::number(height()));
    StoreSetting(file, "Editor", "StartX", QString::number(pos().x()));
    StoreSetting(file, "Editor", "StartY", QString::number(pos().y()));
}

// Each argument names one file; a missing one is reported and skipped.
void FrmMain::OpenCommandLine(const QStringList& words) {
    for (const QString& word : words) {
        // Blank arguments are skipped without a message.
        if (word.trimmed().isEmpty()) continue;
        if (!QFileInfo(word).isFile()) {
            ui_.MessageBox(this, "Cannot find file:\r\n" + word, "Error", BoxIcon::Critical);
            continue;
        }
        FrmDocument* document = NewDocument();
        QString error;
        // The stored name and caption use the absolute path, so a relative argument still shows in
        // full.
        QString path = QFileInfo(word).absoluteFilePath();
        if (!document->OpenFile(word, &error)) {
            ui_.MessageBox(this, "Cannot open file:\r\n" + word + "\r\n" + error, "Error", BoxIcon::Critical);
            continue;
        }
        document->sFileName = path;
        document->SetCaption(path);
        document->UniqueFileName = true;
        // ConfigureDocument acts on the active document, which NewDocument has just made active.
        ConfigureDocument();
    }
}

void FrmMain::ShowSplashOnNewVersion() {
    QString version = VersionText();
    // The version is stored before the splash is shown, so it appears once per version even if the
    // program ends while it is open.
    if (Setting(env_.settingsPath, "Annoying", "Splash") == version) return;
    StoreSetting(env_.settingsPath, "Annoying", "Splash", version);
    ShowAbout();
    ui_.WaitWhileVisible(form2_);
}

// The recent files, newest first: "PrevioslyOpened" keys File0 to File9.
QStringList FrmMain::RecentFiles() const {
    // Empty keys are skipped, so gaps close up: with only File0 and File2 set, the list has two
    // entries.
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        QString path = Setting(env_.settingsPath, "PrevioslyOpened", QString("File%1").arg(i).toLatin1().constData());
        if (!path.isEmpty()) files << path;
    }
    return files;
}

// The path moves to the front and any earlier copy is removed. A slot is written when the list
// reaches it or it already held a path, so a shortened list blanks its trailing slots through
// value() returning an empty string. An eleventh entry falls off the end.
void FrmMain::RememberRecent(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    for (int i = 0; i < 10; ++i)
        if (i < files.size() || !Setting(env_.settingsPath, "PrevioslyOpened", QString("File%1").arg(i).toLatin1().constData()).isEmpty())
            StoreSetting(env_.settingsPath, "PrevioslyOpened", QString("File%1").arg(i).toLatin1().constData(),
                         files.value(i));
}

void FrmMain::LoadRecentList() {
    QStringList files = RecentFiles();
    for (int i = 0; i < 10; ++i) {
        // Item 0 stays visible even with an empty list; the whole submenu is disabled then.
        recentItems_[i]->setVisible(i == 0 || i < files.size());
        // Item 0 always reads "&0. " and its path; an unused item keeps its design caption.
        recentItems_[i]->setText(i == 0 || i < files.size() ? QString("&%1. ").arg(i) + files.value(i)
                                                            : QString("&%1.").arg(i));
        // Each item's data holds its path, empty for unused items.
        recentItems_[i]->setData(files.value(i));
    }
    items_["mnuOpenRecentMain"]->setEnabled(!files.isEmpty());
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // Every document is asked before anything closes. If one refuses, the approvals already given
    // are reset, so the next attempt to close asks each document again.
    for (FrmDocument* document : Documents()) {
        if (!document->QueryUnload()) {
            for (FrmDocument* other : Documents()) other->ResetCloseApproval();
            event->ignore();
            return;
        }
    }
    // Geometry is stored while the window still has its final size and position, before the
    // documents close.
    StoreGeometry();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) sub->close();
    // Tool windows that were never made are null and are skipped.
    for (QWidget* tool : std::initializer_list<QWidget*>{memory_, form5_, form4_, form3_, form2_, options_, search_})
        if (tool) tool->close();
    event->accept();
}

}  // namespace tarnwick::ide
