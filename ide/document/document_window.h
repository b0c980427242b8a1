// A document window: one open file in the main window, shown in its editor component.
#pragma once
#include <functional>

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "app/editor_settings.h"

class QFileSystemWatcher;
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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateCaption(bool modified);
    void SetEditorBytes(const QByteArray& utf8);
    QByteArray EditorBytes() const;
    void Watch(const QString& path);
    void FileChangedOnDisk(const QString& path);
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
    int lineNumberDigits_ = 0;
    bool unloaded_ = false;
    bool closeApproved_ = false;  // ApproveClose already answered for this close
};

}  // namespace tarnwick::ide
