// frmMain: the IDE's frame with its menus, toolbar, position box and document windows.
#pragma once
#include <map>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include <tarnwick/compiler.h>

#include "app/editor_settings.h"
#include "app/ide_environment.h"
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
class QToolBar;

namespace tarnwick::ide {

class UserInterface;
class FrmDocument;
class SearchDialog;
class AssemblerOutput;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    FrmMain(UserInterface& ui, const IdeEnvironment& environment, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The load step: geometry, editor settings, recent file, command-line files, splash.
    void Load(const QStringList& commandLine);

    // Routines the document windows and tool windows call.
    void UpdateItems();
    void EmulateGame(const QString& file);
    void mnuSelectAll_Click();
    void mnuRedo_Click();
    void mnuFileSave_Click();
    void mnuFileOpen_Click();

    // File commands.
    FrmDocument* NewDocument();
    void ConfigureDocument();
    void LoadRecentList();
    void OpenRecent(int index = 0);
    void SaveAs();
    void CloseActiveDocument();
    // Opens the file into a fresh untitled window or a new one; false when it cannot be read.
    FrmDocument* OpenInDocument(const QString& path);
    // The open document of that file (or untitled name), else the file opened; its window becomes
    // active and the caret goes to the 1-based line. Null when there is no such file.
    FrmDocument* OpenLocation(const QString& file, int line);
    QStringList RecentFiles() const;
    // The open document of a file or untitled name, or null.
    FrmDocument* DocumentOf(const QString& file) const;
    void SaveDocument(FrmDocument* document, bool askName);

    // Build and run commands.
    void Compile();
    void MemoryReport();
    void SegaCdList();
    void Assemble();
    void RunTileEditor();

    // Tool windows.
    void ShowColorPicker();
    void ShowOptions();
    void ShowAbout();

    FrmDocument* ActiveDocument() const;
    std::vector<FrmDocument*> Documents() const;
    int DocumentCount() const { return lDocumentCount_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QLineEdit* PositionBox() const { return Text1_; }
    QAction* ToolbarButton(int index) const { return toolButtons_.at(index); }
    OutputPane* Output() const { return output_; }
    // The image of the last successful compilation ("" before one): what Run Emulator starts.
    const QString& LastImage() const { return lastImage_; }

    const EditorSettings& Settings() const { return settings_; }
    // Takes new editor settings and applies them to every open document.
    void ApplyEditorSettings(const EditorSettings& settings);
    const IdeEnvironment& Environment() const { return env_; }
    UserInterface& Ui() const { return ui_; }
    const CompileResult& LastCompilation() const { return lastCompilation_; }

    // Tool window instances (null while never opened or closed).
    MemoryWindow* Memory() const { return memory_; }
    CdProgramsWindow* Form5() const { return form5_; }
    ColorPicker* Form4() const { return form4_; }
    AssemblerOutput* Form3() const;
    AboutWindow* Form2() const { return form2_; }
    OptionsDialog* Options() const { return options_; }
    SearchDialog* Search() const { return search_; }

    int CaretLine() const { return caretLine_; }
    int CaretColumn() const { return caretColumn_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (frm_main.cpp).
    void BuildMenus();
    void BuildToolbar();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                     void (FrmMain::*handler)());
    void ToolbarButtonClick(const QString& key);
    void SetToolbarImages();
    void SetDocumentsOpen(bool open);
    void RestoreGeometry();
    void StoreGeometry();
    void OpenCommandLine(const QStringList& words);
    void ShowSplashOnNewVersion();
    void RebuildWindowMenu();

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
    void Cascade();
    void TileHorizontal();
    void TileVertical();
    void OpenHelp();
    void HelpOnWordAtCaret();
    void OpenForums();
    void OpenHomepage();
    void RunActiveCommand(int code);

    // Build commands (build_commands.cpp).
    CompileResult RunCompilation(bool checkOnly);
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

    void DocumentUnloaded(FrmDocument* document);
    void ConfigureOne(FrmDocument* document);
    void ConnectDocument(FrmDocument* document);

    UserInterface& ui_;
    IdeEnvironment env_;
    EditorSettings settings_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QAction* positionAction_ = nullptr;
    std::map<QString, QAction*> items_;
    std::map<QString, QMenu*> menus_;
    std::vector<QAction*> toolButtons_;  // index 1..15, index 0 unused
    std::vector<QAction*> recentItems_;   // mnuOpenRecent(0..9)
    int lDocumentCount_ = 0;
    int untitledCounter_ = 0;
    int caretLine_ = 0;
    int caretColumn_ = 0;
    bool busy_ = false;
    CompileResult lastCompilation_;
    SearchDialog* search_ = nullptr;
    QPointer<OptionsDialog> options_;
    QPointer<MemoryWindow> memory_;
    QPointer<CdProgramsWindow> form5_;
    QPointer<ColorPicker> form4_;
    AssemblerOutput* form3_ = nullptr;
    QPointer<AboutWindow> form2_;
    OutputPane* output_ = nullptr;
    QString lastImage_;
    QString compiledName_;     // the document of the last compilation
    QString untitledStandIn_;  // the path it was compiled under when untitled, else ""
};

// Numbers in messages: a blank before a number that is not negative, no zero before the point.
QString NumberText(double value);

}  // namespace tarnwick::ide
