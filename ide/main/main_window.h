// The main window: the IDE's frame with its menus, toolbar, position box and document windows.
#pragma once
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include <tarnwick/compiler.h>
#include <tarnwick/process.h>

#include "app/editor_settings.h"
#include "app/ide_environment.h"
#include "app/settings_file.h"
#include "dialogs/options_dialog.h"
#include "docks/output_pane.h"
#include "tools/about_window.h"
#include "tools/cd_programs_window.h"
#include "tools/color_picker.h"
#include "tools/memory_window.h"

class QAction;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QUrl;

namespace tarnwick::ide {

class UserInterface;
class DocumentWindow;
struct MenuRow;
class SearchDialog;
class AssemblerOutputWindow;
class BackgroundCompile;
class IdeCompileHost;
class HelpDock;
class StartPage;
class FindInFilesDock;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(UserInterface& ui, const IdeEnvironment& environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: geometry, editor settings, recent file, command-line files, splash.
    void Load(const QStringList& commandLine);

    // Commands the menus, the toolbar and the editors' own keys run.
    void UpdateItems();
    void EmulateGame(const QString& file);
    void SelectAll();
    void Redo();
    void SaveActiveDocument();
    void OpenWithDialog();

    // File commands.
    DocumentWindow* NewDocument();
    void ConfigureDocument();
    void LoadRecentList();
    void OpenRecent(int index = 0);
    void SaveAs();
    void CloseActiveDocument();
    // Opens the file into a fresh untitled window or a new one; false when it cannot be read.
    DocumentWindow* OpenInDocument(const QString& path);
    // The open document of that file (or untitled name), else the file opened; its window becomes
    // active and the caret goes to the 1-based line. Null when there is no such file.
    DocumentWindow* OpenLocation(const QString& file, int line);
    QStringList RecentFiles() const;
    // The open document of a file or untitled name, or null.
    DocumentWindow* DocumentOf(const QString& file) const;
    void SaveDocument(DocumentWindow* document, bool askName);

    // Build and run commands. Compile returns at once: the compilation runs on a worker thread
    // and CompileFinished follows its end.
    void Compile();
    bool Compiling() const { return !compile_.isNull(); }
    // Waits for a running compilation and finishes it (what its end shows is shown).
    void WaitForCompilation();
    void MemoryReport();
    void SegaCdList();
    void Assemble();
    void RunTileEditor();

    // Tool windows.
    void ShowColorPicker();
    void ShowOptions();
    void ShowAbout();

    DocumentWindow* ActiveDocument() const;
    std::vector<DocumentWindow*> Documents() const;
    int DocumentCount() const { return documentCount_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QLineEdit* PositionBox() const { return positionBox_; }
    QAction* ToolbarButton(int index) const { return toolButtons_.at(index); }
    OutputPane* Output() const { return output_; }
    // The help window and the start page, made on first use.
    HelpDock* HelpWindow();
    StartPage* StartWindow();
    FindInFilesDock* FindInFilesWindow();
    // The image of the last successful compilation ("" before one): what Run Emulator starts.
    const QString& LastImage() const { return lastImage_; }

    const EditorSettings& Settings() const { return appearance_; }
    // Takes new editor settings and applies them to every open document.
    void ApplyEditorSettings(const EditorSettings& settings);
    const IdeEnvironment& Environment() const { return env_; }
    const CompileResult& LastCompilation() const { return lastCompilation_; }

    // Tool window instances (null while never opened or closed).
    MemoryWindow* Memory() const { return memory_; }
    CdProgramsWindow* CdPrograms() const { return cdPrograms_; }
    ColorPicker* Picker() const { return picker_; }
    AssemblerOutputWindow* AssemblerOutput() const { return assemblerOutput_; }
    AboutWindow* About() const { return about_; }
    OptionsDialog* Options() const { return options_; }
    SearchDialog* Search() const { return search_; }

    int CaretLine() const { return caretLine_; }
    int CaretColumn() const { return caretColumn_; }

signals:
    void CompileFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (main_window.cpp).
    void BuildMenus();
    void BuildToolbar();
    QMenu* AddMenu(const char* name, const QString& caption);
    void AddItems(QMenu* menu, std::span<const MenuRow> rows);
    void BuildRecentMenu(QMenu* file);
    void BuildExamplesMenu(QMenu* file);
    void NewConfiguredDocument();
    void EmulateLastImage();
    void Exit();
    void SetToolbarImages();
    void SetDocumentsOpen(bool open);
    void RestoreGeometry();
    void StoreGeometry();
    void OpenCommandLine(const QStringList& words);
    void ShowSplashOnNewVersion();
    void RebuildWindowMenu();
    void TellSettingsReadOnly(const QString& path);

    // Edit, window and help commands (edit_commands.cpp).
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    void Find();
    void FindNext();
    void FindReplace();
    void GoToLine();
    void InsertTimeAndDate();
    void ToggleComment();
    void GoToDefinition();
    void GoToDefinitionElsewhere(const QString& label);
    void Cascade();
    void TileHorizontal();
    void TileVertical();
    void Tile(bool sideBySide);
    void OpenHelp();
    void HelpOnWordAtCaret();
    void OpenHelpInBrowser();

    // Start page, examples, dialog folder and document view (start_commands.cpp).
    void ShowStartPage();
    void RebuildExamplesMenu();
    void OpenExample(const QString& path);
    QString DialogFolder() const;
    void RememberDialogFolder(const QString& chosenFile);
    void SetTabbedDocuments(bool tabbed);
    void ToggleTabbedDocuments();
    void FindInFiles();  // find_commands.cpp
    void OpenPageInBrowser(const QUrl& page);
    void OpenForums();
    void OpenHomepage();
    void RunActiveCommand(int code);

    // Build commands (build_commands.cpp).
    void BuildCompileControls();
    CompileRequest PrepareCompilation(bool checkOnly);
    std::unique_ptr<IdeCompileHost> NewCompileHost();
    CompileResult RunCompilation(bool checkOnly);
    void CancelCompile();
    void ShowCompileProgress();
    void FinishCompile();
    void StartEmulator(const QString& file, bool replaceLast);
    void WatchEmulators();
    template <typename Window>
    void ShowCheckedWindow(QPointer<Window>& window);
    void SetPositionBoxBusy(bool busy);
    void ShowErrorsLog();
    void PlaceCaretOnError(const CompileError& error);
    // The file a compiler message names, as the IDE knows it (an untitled document by its name).
    QString PlaceOfError(const std::string& sourceFile) const;
    void StartBuildOutput();
    void MarkErrorLines();
    void RememberRecent(const QString& path);

    void DocumentUnloaded(DocumentWindow* document);
    void ConfigureOne(DocumentWindow* document);
    void ConnectDocument(DocumentWindow* document);
    // The question before opening a file that looks binary; true when it may be opened.
    bool ApproveOpening(const QString& path);
    void PlaceInsideArea(QMdiSubWindow* sub);

    UserInterface& ui_;
    IdeEnvironment env_;
    SettingsFile settingsFile_;
    EditorSettings appearance_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLineEdit* positionBox_ = nullptr;
    QAction* positionAction_ = nullptr;
    std::map<QString, QAction*> items_;
    std::map<QString, QMenu*> menus_;
    std::vector<QAction*> toolButtons_;  // index 1..15, index 0 unused
    std::vector<std::pair<QAction*, const char*>> toolbarImages_;  // each button and its picture key
    std::vector<QAction*> recentItems_;   // mnuOpenRecent_0 .. mnuOpenRecent_9
    int documentCount_ = 0;
    int untitledCounter_ = 0;
    int caretLine_ = 0;
    int caretColumn_ = 0;
    bool busy_ = false;
    CompileResult lastCompilation_;
    SearchDialog* search_ = nullptr;
    QPointer<OptionsDialog> options_;
    QPointer<MemoryWindow> memory_;
    QPointer<CdProgramsWindow> cdPrograms_;
    QPointer<ColorPicker> picker_;
    AssemblerOutputWindow* assemblerOutput_ = nullptr;
    QPointer<AboutWindow> about_;
    OutputPane* output_ = nullptr;
    HelpDock* help_ = nullptr;
    StartPage* start_ = nullptr;
    FindInFilesDock* findInFiles_ = nullptr;
    QString lastImage_;
    QPointer<BackgroundCompile> compile_;  // the compilation running, or null
    QAction* cancelCompile_ = nullptr;
    QTimer* compileProgress_ = nullptr;
    // The emulators started and still watched, the last started last.
    struct StartedEmulator {
        std::unique_ptr<WatchedProgram> program;
        QString name;
    };
    std::vector<StartedEmulator> emulators_;
    QTimer* emulatorWatch_ = nullptr;
    QString compiledName_;     // the document of the last compilation
    QString untitledStandIn_;  // the path it was compiled under when untitled, else ""
};

// Numbers in messages: a blank before a number that is not negative, no zero before the point.
QString NumberText(double value);

}  // namespace tarnwick::ide
