// The document window: file name, modified mark, caret report, error marks, closing questions,
// editor keys (its file in document_file.cpp, the help while typing in editor_assist.cpp).
#include "document/document_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
#include "document/asm_lexer.h"
#include "document/basic_lexer.h"
#include "document/search_dialog.h"

namespace tarnwick::ide {
namespace {

// Keys the editor answers itself: the registered commands and the built-in commands.
struct Chord {
    // Compared with QKeyEvent::key(), so a keypad key and the main key of the same symbol give the
    // same value.
    int key;
    // Must equal the event's Ctrl, Alt and Shift exactly: Ctrl+Shift+S does not match the Ctrl+S
    // entry.
    Qt::KeyboardModifiers modifiers;
    // Emitted through RegisteredCommandFired when registered is true, else passed to
    // ExecuteCommand.
    int code;
    bool registered;  // a registered command id, else a built-in command code
};

// HandleChord stops at the first entry whose key and modifiers match; two chords can share a code,
// as Ctrl+Y and Ctrl+Shift+Z both redo, and one key can serve two codes by modifiers, as F3 alone
// finds next while Ctrl+Alt+F3 replaces.
const Chord kChords[] = {
    {Qt::Key_S, Qt::ControlModifier, kCmdSaveFile, true},
    {Qt::Key_O, Qt::ControlModifier, kCmdOpenFile, true},
    {Qt::Key_A, Qt::ControlModifier, kCmdSelectAllShortcut, true},
    {Qt::Key_Y, Qt::ControlModifier, kCmdRedoShortcut, true},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, kCmdRedoShortcut, true},
    {Qt::Key_N, Qt::ControlModifier, kCmdNewFile, true},
    {Qt::Key_F, Qt::ControlModifier, kCmdFind, false},
    {Qt::Key_F3, Qt::NoModifier, kCmdFindNext, false},
    {Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier, kCmdFindReplace, false},
    {Qt::Key_H, Qt::ControlModifier, kCmdFindReplace, false},  // Ctrl+Alt+F-keys switch consoles on Linux
    {Qt::Key_G, Qt::ControlModifier, kCmdGoToLine, false},
    // Ctrl++ with or without the Shift that + needs on many keyboards; the component knows only
    // the keypad's keys.
    {Qt::Key_Plus, Qt::ControlModifier, kCmdZoomIn, false},
    {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, kCmdZoomIn, false},
    {Qt::Key_Minus, Qt::ControlModifier, kCmdZoomOut, false},
};

// Keys of the component that the main window's menu owns instead (Insert Time and Date, Toggle
// Comment).
const int kKeysTakenByMenu[] = {QKeyCombination(Qt::CTRL, Qt::Key_T).toCombined(),
                                QKeyCombination(Qt::CTRL, Qt::Key_Slash).toCombined()};

// Keys that move the selection of an open completion list.
const int kListMoves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};

// Marker number 1, so the marker masks built from it are 1 << 1 = 2.
constexpr int kErrorMarker = 1;
// Margin 0 holds the line numbers; this margin holds the error markers and is hidden by giving it
// width 0.
constexpr int kMarkerMargin = 1;

}  // namespace

// The editor, both lexers and the watcher are created as children of this widget, so Qt deletes
// them with it.
DocumentWindow::DocumentWindow(UserInterface& ui, SearchDialog* search, QWidget* parent)
    : QWidget(parent), ui_(ui), search_(search), edit_(new QsciScintilla(this)),
      basicLexer_(new BasicLexer(this)), asmLexer_(new AsmLexer(this)), watcher_(new QFileSystemWatcher(this)) {
    setObjectName("documentWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    edit_->setObjectName("editor");
    // The buffer always holds UTF-8: OpenFile turns Latin-1 bytes into UTF-8 before loading them.
    edit_->setUtf8(true);
    edit_->setFont(EditorFont(8, false));
    // Only the starting mode; OpenFile switches to Windows line ends when the file holds "\r\n".
    edit_->setEolMode(QsciScintilla::EolUnix);
    edit_->setLexer(basicLexer_);
    edit_->installEventFilter(this);
    // Keys reach the editor widget, but mouse presses reach its viewport, so both are filtered.
    edit_->viewport()->installEventFilter(this);
    // For each menu key, whichever of the command's two bindings holds it is cleared, so the key
    // no longer runs the component's command and the menu's shortcut gets it.
    for (int key : kKeysTakenByMenu) {
        if (QsciCommand* command = edit_->standardCommands()->boundTo(key)) {
            if (command->key() == key) command->setKey(0);
            else command->setAlternateKey(0);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);

    auto report = [this] { UpdateCursor(); emit ItemsChanged(); };
    connect(edit_, &QsciScintilla::cursorPositionChanged, this, report);
    connect(edit_, &QsciScintilla::selectionChanged, this, report);
    connect(edit_, &QsciScintilla::textChanged, this, [this] { emit ItemsChanged(); });
    // modificationChanged passes the new modified state straight to UpdateCaption.
    connect(edit_, &QsciScintilla::modificationChanged, this, &DocumentWindow::UpdateCaption);
    connect(edit_, &QsciScintillaBase::SCN_CHARADDED, this, &DocumentWindow::CharacterAdded);
    connect(edit_, &QsciScintilla::linesChanged, this, &DocumentWindow::UpdateLineNumberWidth);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &DocumentWindow::FileChangedOnDisk);
    // Ignoring case matches CompletionWords, which filters the prefix without regard to case; 0
    // for CHOOSESINGLE shows a one-word list instead of inserting its word at once.
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE, 0ul);
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 0ul);  // the list comes sorted
    edit_->markerDefine(QsciScintilla::RightTriangle, kErrorMarker);
    edit_->setMarkerBackgroundColor(QColor(220, 30, 30), kErrorMarker);
    edit_->setMarkerForegroundColor(QColor(120, 0, 0), kErrorMarker);
}

// The editor outlives this object's members while it is destroyed; its signals must not reach them.
DocumentWindow::~DocumentWindow() { edit_->disconnect(this); }

void DocumentWindow::UpdateCaption(bool modified) {
    // fileGone_ keeps the mark after setModified(false); IsAssemblyName strips this same suffix.
    SetCaption(modified || fileGone_ ? fileName + " (Modified)" : fileName);
}

void DocumentWindow::MarkErrorLine(int line) {
    // The margin is shown on the first mark, 14 pixels wide, and made insensitive so a click on it
    // just moves the caret.
    edit_->setMarginWidth(kMarkerMargin, 14);
    edit_->setMarginSensitivity(kMarkerMargin, false);
    // markersAtLine returns a bit mask; checking bit kErrorMarker keeps one marker when a build
    // reports two errors on the same line.
    if (!(edit_->markersAtLine(line) & (1u << kErrorMarker))) edit_->markerAdd(line, kErrorMarker);
}

void DocumentWindow::ClearErrorMarks() {
    // Hiding the margin again leaves no empty strip once the marks are gone.
    edit_->markerDeleteAll(kErrorMarker);
    edit_->setMarginWidth(kMarkerMargin, 0);
}

QList<int> DocumentWindow::MarkedLines() const {
    QList<int> lines;
    // markerFindNext gives -1 when no marked line remains; searching from line + 1 lists each
    // marked line once, in ascending order.
    for (int line = edit_->markerFindNext(0, 1 << kErrorMarker); line >= 0;
         line = edit_->markerFindNext(line + 1, 1 << kErrorMarker))
        lines << line;
    return lines;
}

// The lexer in use decides it, and ConfigureForCaption chooses that lexer by the caption's
// extension.
bool DocumentWindow::IsBasic() const { return edit_->lexer() == basicLexer_; }

void DocumentWindow::ApplyAppearance(const EditorSettings& settings) {
    appearance_ = settings;
    // Both lexers get the settings, so switching lexer later keeps the same colours and font.
    for (ThemedLexer* lexer : {basicLexer_, asmLexer_}) {
        lexer->SetBaseColours(settings.foreground, settings.background);
        lexer->SetBaseFont(settings.fontSize, settings.useBoldFont);
    }
    ConfigureForCaption();
}

// Caret and margins follow the settings' colours; a change of lexer resets them, so this runs after it.
void DocumentWindow::ApplyMarginColours() {
    QColor background = ColourFromValue(appearance_.background);
    QColor foreground = ColourFromValue(appearance_.foreground);
    edit_->setCaretForegroundColor(foreground);
    // darker(130) divides the colour's value by 1.3, setting the margins apart from the text area.
    edit_->setMarginsBackgroundColor(background.darker(130));
    edit_->setMarginsForegroundColor(foreground);
    edit_->setMarginsFont(EditorFont(appearance_.fontSize, false));
    edit_->setMarginLineNumbers(0, true);
    // Zero forces UpdateLineNumberWidth to set the width again with the new margin font, as it
    // returns early when the digit count is unchanged.
    lineNumberDigits_ = 0;
    UpdateLineNumberWidth();
    // The marker margin is hidden only when no error marks remain, so a change of appearance keeps
    // the marks visible.
    if (MarkedLines().isEmpty()) edit_->setMarginWidth(kMarkerMargin, 0);
}

bool DocumentWindow::IsAssemblyName(const QString& caption) {
    QString name = caption;
    // 11 is the length of " (Modified)"; "Prog.ASM (Modified)" becomes "Prog.ASM", which is
    // assembly in any case of letters.
    if (name.endsWith(" (Modified)")) name.chop(11);
    return name.endsWith(".s", Qt::CaseInsensitive) || name.endsWith(".h", Qt::CaseInsensitive) ||
           name.endsWith(".asm", Qt::CaseInsensitive);
}

void DocumentWindow::ConfigureForCaption() {
    bool assembly = IsAssemblyName(Caption());
    ThemedLexer* lexer = assembly ? asmLexer_ : basicLexer_;
    // The lexer is set only when it differs, since setting it resets caret and margin colours,
    // which ApplyMarginColours then restores.
    if (edit_->lexer() != lexer) edit_->setLexer(lexer);
    edit_->setTabWidth(assembly ? appearance_.asmTabSize : appearance_.basicTabSize);
    ApplyMarginColours();
}

void DocumentWindow::UpdateCursor() {
    int line = 0, column = 0;
    edit_->getCursorPosition(&line, &column);
    emit CursorReported(line, column);
}

// The argument is ignored; unknown codes do nothing and the search commands need a search dialog.
void DocumentWindow::ExecuteCommand(int code, int /*argument*/) {
    switch (code) {
    case kCmdSelectAll: edit_->selectAll(true); break;
    case kCmdGoToLine: GoToLine(); break;
    case kCmdFindReplace: if (search_) search_->ShowReplace(edit_); break;
    case kCmdFindNext: if (search_) search_->FindNext(edit_); break;
    case kCmdFind: if (search_) search_->ShowFind(edit_); break;
    case kCmdZoomIn: edit_->zoomIn(); break;
    case kCmdZoomOut: edit_->zoomOut(); break;
    default: break;
    }
}

void DocumentWindow::GoToLine() {
    int line = 0, column = 0;
    edit_->getCursorPosition(&line, &column);
    // The dialog is offered the caret's line counted from 1 and the document's line count.
    std::optional<int> target = ui_.AskLineNumber(this, line + 1, edit_->lines());
    if (!target) return;
    int wanted = qBound(1, *target, edit_->lines()) - 1;
    edit_->setCursorPosition(wanted, 0);
    edit_->ensureLineVisible(wanted);
    edit_->setFocus();
}

bool DocumentWindow::HandleChord(QKeyEvent* key, bool execute) {
    // Only Ctrl, Alt and Shift are compared, so the keypad's modifier bit does not stop a match.
    Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    for (const Chord& chord : kChords) {
        if (chord.key != key->key() || chord.modifiers != modifiers) continue;
        if (execute) {
            if (chord.registered) emit RegisteredCommandFired(chord.code);
            else ExecuteCommand(chord.code, -1);
        }
        return true;
    }
    return false;
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride comes before KeyPress; accepting it here makes Qt deliver the chord as a
    // key press to the editor instead of firing a menu shortcut of the same keys.
    if (watched == edit_ && event->type() == QEvent::ShortcutOverride) {
        if (HandleChord(static_cast<QKeyEvent*>(event), false)) {
            event->accept();  // the editor takes the chord, not the menu
            return true;
        }
    }
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleChord(key, true)) return true;
        // HandleCompletionKey always returns false: it only notes list movement and may close the
        // list, then the key goes on.
        if (HandleCompletionKey(key)) return true;
        if (HandleModifiedTextKey(key)) return true;
    }
    if (watched == edit_->viewport() && event->type() == QEvent::MouseButtonPress)
        return HandleDefinitionClick(static_cast<QMouseEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Enter ends the line even while the completion list is open (the word typed may be complete);
// it picks from the list only once the user moved in it. Tab always picks.
bool DocumentWindow::HandleCompletionKey(QKeyEvent* key) {
    // Nothing happens without an open list; ShowCompletion resets movedInCompletion_ each time it
    // opens one.
    if (!edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE)) return false;
    if (std::find(std::begin(kListMoves), std::end(kListMoves), key->key()) != std::end(kListMoves))
        movedInCompletion_ = true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Closing the list first lets the editor take Enter as a line end instead of picking from the
    // list.
    if (enter && !movedInCompletion_) edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
    return false;
}

// A chord with Ctrl or Alt is a command or nothing: the editor gets it without its text, so an
// unbound one types no character.
bool DocumentWindow::HandleModifiedTextKey(QKeyEvent* key) {
    // Keys without Ctrl or Alt, and keys carrying no text, go on unchanged: an unbound Ctrl+Q
    // would otherwise insert a control character.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || key->text().isEmpty()) return false;
    QKeyEvent textless(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
    // The copy passes this filter again, but with empty text it returns false here and reaches the
    // editor, so nothing repeats.
    QCoreApplication::sendEvent(edit_, &textless);
    return true;
}

// Ctrl+click on a label's name goes to its definition.
bool DocumentWindow::HandleDefinitionClick(QMouseEvent* mouse) {
    if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier)) return false;
    const QPoint point = mouse->position().toPoint();
    // Viewport coordinates give the document position; POSITIONFROMPOINTCLOSE gives -1 when the
    // point is not near any text.
    long position = edit_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                         static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
    // A click away from text or off a word falls through to the editor's normal click.
    if (position < 0 || WordAt(position).isEmpty()) return false;
    GoToDefinition(position);
    return true;
}

bool DocumentWindow::ApproveClose() {
    // Asks again while work is still unsaved, since a save can fail or be cancelled; No closes
    // without saving, Cancel refuses, and Yes without a save handler just asks again.
    while (IsModified()) {
        BoxAnswer answer = ui_.MessageBox(this, "Save file before closing?", fileName, BoxIcon::None,
                                          BoxButtons::YesNoCancel);
        if (answer == BoxAnswer::No) break;
        if (answer != BoxAnswer::Yes) return false;
        if (saveHandler_) saveHandler_(this);
    }
    // closeEvent then closes without a second question until ResetCloseApproval clears this.
    closeApproved_ = true;
    return true;
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (!closeApproved_ && !ApproveClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Unloaded is emitted once, even if the window receives a second close event.
    if (!unloaded_) {
        unloaded_ = true;
        emit Unloaded(this);
    }
}

}  // namespace tarnwick::ide
