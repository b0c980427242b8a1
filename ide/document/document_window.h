// A document window: one open file in the main window, shown in its editor component.
#pragma once
#include <functional>

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "app/editor_settings.h"

class QFileSystemWatcher;
class QKeyEvent;
class QMouseEvent;
class QsciScintilla;

namespace tarnwick::ide {

class UserInterface;
class SearchDialog;
class ThemedLexer;

// Numeric codes of the editor's built-in commands (ExecuteCommand).
enum EditorCommand {
    kCmdSelectAll = 137,
    kCmdGoToLine = 168,
    kCmdFindReplace = 169,
    kCmdFindNext = 176,
    kCmdFind = 178,
    kCmdZoomIn = 2333,  // the component's own numbers for these two
    kCmdZoomOut = 2334,
};

// Ids of the commands the main window registers with every editor.
enum RegisteredCommand {
    kCmdSaveFile = 1000,
    kCmdOpenFile = 1001,
    kCmdSelectAllShortcut = 1002,
    kCmdRedoShortcut = 1003,
    kCmdNewFile = 1004,  // Ctrl+N, the standard key beside the four above
};


// How a file's bytes are shown: valid UTF-8 as UTF-8, anything else as Latin-1 (one byte, one
// character); the file is saved back in the encoding it was read in.
enum class TextEncoding { Utf8, Latin1 };

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    DocumentWindow(UserInterface& ui, SearchDialog* search, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    QString fileName;
    bool hasFileName = false;

    QsciScintilla* Editor() const { return edit_; }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Loads the file into the editor and clears the modified state; false with a reason when it fails.
    // Every byte is kept, NUL bytes and line ends included.
    bool OpenFile(const QString& path, QString* error);
    // Writes the text to a new file beside the old one and renames it over the old one, so a failed
    // save leaves the old file as it was. Bytes the user did not edit are written as they were read.
    bool SaveFile(const QString& path, QString* error);
    TextEncoding Encoding() const { return encoding_; }
    // Unsaved work: edits, or a file that another program deleted or moved away.
    bool IsModified() const;
    // A file whose first bytes hold a NUL byte is no program text (an image, an archive).
    static bool LooksBinary(const QString& path);
    // The text as the file holds it (in the document's encoding); a character that encoding cannot
    // hold is described in *problem (and written as "?") when problem is given.
    QByteArray TextBytes(QString* problem = nullptr) const;

    // Error markers in the margin, set by a build and cleared by the next one.
    void MarkErrorLine(int line);  // 0-based
    void ClearErrorMarks();
    QList<int> MarkedLines() const;

    // The completion list and call tip the editor offers at the caret (BASIC documents).
    QStringList CompletionListAtCaret() const;
    void ShowCompletion();
    QString CallTipAtCaret() const;

    // Comments the selected lines (or the caret's line) out, or back in when all of them are
    // comments: "'" in BASIC, ";" in assembly and in a BASIC document's ASM blocks.
    void ToggleComment();
    // The 0-based line that defines the label named by the word at the position, or -1.
    int LabelDefinitionLine(const QString& label) const;
    QString WordAt(long position) const;
    // Moves the caret to the definition of the label at the position (the caret's when -1);
    // a label defined in no line here is asked of the main window through DefinitionWanted.
    void GoToDefinition(long position = -1);
    void ShowLine(int line);

    void ApplyAppearance(const EditorSettings& settings);
    // Tab width and colouring by the caption's extension (.s, .h, .asm are assembly).
    void ConfigureForCaption();
    static bool IsAssemblyName(const QString& caption);

    void ExecuteCommand(int code, int argument = 0);
    void UpdateCursor();
    // The question before closing unsaved work; false when the user cancels the close.
    bool ApproveClose();
    void ResetCloseApproval() { closeApproved_ = false; }
    void SetSaveHandler(std::function<void(DocumentWindow*)> handler) { saveHandler_ = std::move(handler); }

signals:
    void CursorReported(int line, int column);  // caret line and column, both from 0
    void ItemsChanged();                         // undo, redo, clipboard availability may have changed
    void RegisteredCommandFired(int id);
    void Unloaded(DocumentWindow* document);
    void DefinitionWanted(const QString& label);  // no line of this document defines it

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateCaption(bool modified);
    void SetEditorBytes(const QByteArray& utf8);
    QByteArray EditorBytes() const;
    void Watch(const QString& path);
    void FileChangedOnDisk(const QString& path);
    void FileGoneFromDisk(const QString& path);
    bool HandleCompletionKey(QKeyEvent* key);
    bool HandleModifiedTextKey(QKeyEvent* key);
    bool HandleDefinitionClick(QMouseEvent* mouse);
    bool IsAssemblyLine(int line) const;
    void CharacterAdded(int character);
    void UpdateLineNumberWidth();
    bool IsBasic() const;
    void ApplyMarginColours();
    void GoToLine();
    bool HandleChord(QKeyEvent* key, bool execute);

    UserInterface& ui_;
    SearchDialog* search_;
    QsciScintilla* edit_;
    ThemedLexer* basicLexer_;
    ThemedLexer* asmLexer_;
    EditorSettings appearance_;
    std::function<void(DocumentWindow*)> saveHandler_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    QFileSystemWatcher* watcher_;
    QString watchedPath_;
    QByteArray diskBytes_;       // the file's bytes as last read or written here
    bool askingReload_ = false;
    bool fileGone_ = false;          // the file was deleted or moved away while open
    bool movedInCompletion_ = false; // the user moved into the open completion list
    int lineNumberDigits_ = 0;
    bool unloaded_ = false;
    bool closeApproved_ = false;  // ApproveClose already answered for this close
};

}  // namespace tarnwick::ide
