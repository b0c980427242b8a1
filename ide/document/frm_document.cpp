// The document window: file name, modified mark, caret report, closing questions, editor keys.
#include "document/frm_document.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
#include "document/asm_lexer.h"
#include "document/basic_lexer.h"
#include "document/basic_words.h"
#include "document/search_dialog.h"

namespace tarnwick::ide {
namespace {

// Keys the editor answers itself: the registered commands and the built-in commands.
struct Chord {
    // Compared with the pressed key's Qt key code in HandleChord.
    int key;
    // Must equal the pressed modifiers exactly after HandleChord keeps only Ctrl, Alt and Shift,
    // so Ctrl+Shift+S does not match the Ctrl+S entry.
    Qt::KeyboardModifiers modifiers;
    // Sent out through RegisteredCommandFired when registered is set, else passed to ExecuteCmd.
    int code;
    bool registered;  // a registered command id, else a built-in command code
};

// HandleChord walks this table in order and stops at the first entry whose key and modifiers both
// match. Several chords may share one code, as the two Find and Replace keys do, but a chord
// listed twice would only ever reach its first entry.
const Chord kChords[] = {
    {Qt::Key_S, Qt::ControlModifier, kCmdSaveFile, true},
    {Qt::Key_O, Qt::ControlModifier, kCmdOpenFile, true},
    {Qt::Key_A, Qt::ControlModifier, kCmdSelectAllShortcut, true},
    {Qt::Key_Y, Qt::ControlModifier, kCmdRedoShortcut, true},
    {Qt::Key_N, Qt::ControlModifier, kCmdNewFile, true},
    {Qt::Key_F, Qt::ControlModifier, kCmdFind, false},
    {Qt::Key_F3, Qt::NoModifier, kCmdFindNext, false},
    {Qt::Key_F3, Qt::ControlModifier | Qt::AltModifier, kCmdFindReplace, false},
    {Qt::Key_H, Qt::ControlModifier, kCmdFindReplace, false},  // Ctrl+Alt+F-keys switch consoles on Linux
    {Qt::Key_G, Qt::ControlModifier, kCmdGoToLine, false},
};

// Keys of the component that the main window's menu owns instead (Insert Time and Date).
const int kKeysTakenByMenu[] = {QKeyCombination(Qt::CTRL, Qt::Key_T).toCombined()};

// Marker number; MarkedLines turns it into the search mask 1 << 1 = 2.
constexpr int kErrorMarker = 1;
// Margin index of the error marks; width 0 hides it, MarkErrorLine widens it to 14 pixels.
constexpr int kMarkerMargin = 1;
// Compared with the length of the word before the caret in CharacterAdded, so typing "PR" opens
// the list and "P" does not.
constexpr int kCompletionMinimum = 2;  // letters typed before the list opens by itself

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        unsigned char c = p[i];
        // The lead byte gives the number of continuation bytes: 0xC3 has the top bits 110, so 1
        // follows. A stray continuation byte (10xxxxxx) or a byte from 0xF8 up gives -1 and fails.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Rejects a sequence cut off by the end of the data: a lone 0xC3 as the last byte gives i
        // + 1 == size.
        if (extra < 0 || i + extra >= size) return false;
        // Keeps only the payload bits of the lead byte: 0x1F for two-byte forms, 0x0F for three,
        // 0x07 for four.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // Every following byte must be a continuation byte of the form 10xxxxxx.
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Smallest code point each length may carry; a smaller one is an overlong form, such as C0
        // 80 decoding to 0 where one byte would do.
        static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Bytes that may form a word for completion and call tips; any byte from 0x80 up ends a word, so a
// word never takes in part of a multi-byte UTF-8 character.
bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '&' || c == '.' || c == '#';
}

// The word that ends at the position.
QByteArray WordBefore(QsciScintilla* edit, long position) {
    // Built one byte at a time, from the caret backwards.
    QByteArray word;
    // Stops at the start of the text or at the first byte that is not a word byte. With "PRINT x$"
    // and the position at its end, the result is "x$"; with a blank before the position it is
    // empty.
    while (position > 0) {
        char c = static_cast<char>(edit->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, position - 1));
        if (!IsWordByte(c)) break;
        word.prepend(c);
        --position;
    }
    return word;
}

// The leading blanks and tabs of a line.
QByteArray IndentationOf(const QByteArray& line) {
    // A line of only blanks and tabs comes back whole.
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.left(i);
}

}  // namespace

// Builds the editor with both lexers and the file watcher as children; the BASIC lexer is active
// until ConfigureForCaption picks by file name.
FrmDocument::FrmDocument(UserInterface& ui, SearchDialog* search, QWidget* parent)
    : QWidget(parent), ui_(ui), search_(search), edit_(new QsciScintilla(this)),
      basicLexer_(new BasicLexer(this)), asmLexer_(new AsmLexer(this)), watcher_(new QFileSystemWatcher(this)) {
    setObjectName("frmDocument");
    setAttribute(Qt::WA_DeleteOnClose);
    edit_->setObjectName("txtEdit");
    // The editor holds UTF-8 throughout; OpenFile converts Latin-1 files to UTF-8 before loading
    // them, and TextBytes converts them back on save.
    edit_->setUtf8(true);
    edit_->setFont(EditorFont(8, false));
    // New documents use LF; OpenFile switches to CRLF when the file has any CRLF.
    edit_->setEolMode(QsciScintilla::EolUnix);
    edit_->setLexer(basicLexer_);
    // Sends the editor's key events through eventFilter first, so the chords in kChords reach this
    // window before Scintilla sees them.
    edit_->installEventFilter(this);
    for (int key : kKeysTakenByMenu) {
        // Unbinds the menu's keys from Scintilla's standard commands, clearing whichever slot
        // (main or alternate key) holds the combination, so the key reaches the menu.
        if (QsciCommand* command = edit_->standardCommands()->boundTo(key)) {
            if (command->key() == key) command->setKey(0);
            else command->setAlternateKey(0);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);

    // Caret moves and selection changes both report the position and tell listeners that the
    // enabled menu items may have changed.
    auto report = [this] { UpdateCursor(); emit ItemsChanged(); };
    connect(edit_, &QsciScintilla::cursorPositionChanged, this, report);
    connect(edit_, &QsciScintilla::selectionChanged, this, report);
    connect(edit_, &QsciScintilla::textChanged, this, [this] { emit ItemsChanged(); });
    // Adds or removes " (Modified)" in the caption whenever the editor's modified state flips,
    // including after setModified(false) on save.
    connect(edit_, &QsciScintilla::modificationChanged, this, &FrmDocument::UpdateCaption);
    connect(edit_, &QsciScintillaBase::SCN_CHARADDED, this, &FrmDocument::CharacterAdded);
    connect(edit_, &QsciScintilla::linesChanged, this, &FrmDocument::UpdateLineNumberWidth);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FrmDocument::FileChangedOnDisk);
    // Completion matches the typed prefix without regard to letter case, as BASIC names are
    // case-insensitive.
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    // A list with a single entry is still shown, rather than the word being inserted at once.
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCHOOSESINGLE, 0ul);
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 0ul);  // the list comes sorted
    // Error lines get a red triangle in the marker margin.
    edit_->markerDefine(QsciScintilla::RightTriangle, kErrorMarker);
    edit_->setMarkerBackgroundColor(QColor(220, 30, 30), kErrorMarker);
    edit_->setMarkerForegroundColor(QColor(120, 0, 0), kErrorMarker);
}

// The editor outlives this object's members while it is destroyed; its signals must not reach them.
FrmDocument::~FrmDocument() { edit_->disconnect(this); }

void FrmDocument::UpdateCaption(bool modified) {
    // IsAssemblyName strips this same suffix by its length of 11 characters, so the two must stay
    // alike.
    SetCaption(modified ? sFileName + " (Modified)" : sFileName);
}

// Reads the whole file; on any failure error gets the reason and the editor is left as it was.
bool FrmDocument::OpenFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    // Bytes that are not strict UTF-8 are read as Latin-1, where every byte is a character, so any
    // file opens; the choice also decides how SaveFile writes it back.
    encoding_ = IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    // One CRLF anywhere makes the document use CRLF for new lines.
    edit_->setEolMode(bytes.contains("\r\n") ? QsciScintilla::EolWindows : QsciScintilla::EolUnix);
    SetEditorBytes(encoding_ == TextEncoding::Utf8 ? bytes : QString::fromLatin1(bytes).toUtf8());
    // Clears the undo history, so the load itself cannot be undone into an empty editor.
    edit_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    edit_->setModified(false);
    edit_->setCursorPosition(0, 0);
    UpdateCaption(false);
    // Keeps the raw bytes as read, not the converted text, because FileChangedOnDisk compares them
    // with the raw file.
    diskBytes_ = bytes;
    Watch(path);
    return true;
}

// The whole text goes in with its length, so a NUL byte does not end it.
void FrmDocument::SetEditorBytes(const QByteArray& utf8) {
    // Text appended after a clear replaces the whole document.
    edit_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    edit_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
}

// SCI_GETTEXT also writes a terminating NUL, hence the extra byte: length 10 needs a buffer of 11,
// then the result is cut back to 10.
QByteArray FrmDocument::EditorBytes() const {
    const long length = edit_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray bytes(length + 1, '\0');
    edit_->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.resize(length);
    return bytes;
}

// UTF-8 documents come back as they are. For Latin-1 documents, problem names the first character
// above U+00FF with its 1-based line number, and SaveFile refuses to write while a problem is set.
QByteArray FrmDocument::TextBytes(QString* problem) const {
    QByteArray utf8 = EditorBytes();
    if (encoding_ == TextEncoding::Utf8) return utf8;
    QString text = QString::fromUtf8(utf8);
    if (problem) {
        int line = 1;
        for (QChar c : text) {
            if (c == '\n') ++line;
            if (c.unicode() > 0xFF) {
                *problem = QString("Line %1 holds \"%2\", which Latin-1, the file's encoding, cannot hold.")
                               .arg(line)
                               .arg(c);
                break;
            }
        }
    }
    return text.toLatin1();
}

// QSaveFile writes to a temporary file and only commit puts it in place, so a failed save leaves
// the old file untouched.
bool FrmDocument::SaveFile(const QString& path, QString* error) {
    QString problem;
    QByteArray bytes = TextBytes(&problem);
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.write(bytes);
    diskBytes_ = bytes;  // before the rename, so the watcher does not take our own save for a change
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    // Clearing the modified flag fires modificationChanged, which drops " (Modified)" from the
    // caption.
    edit_->setModified(false);
    // Watches the path again, since the committed file replaced the watched one; this also moves
    // the watch after saving under a new name.
    Watch(path);
    return true;
}

// Only one file is watched at a time; the old path is dropped first so changes to it no longer
// report.
void FrmDocument::Watch(const QString& path) {
    if (!watchedPath_.isEmpty()) watcher_->removePath(watchedPath_);
    watchedPath_ = path;
    watcher_->addPath(path);
}

// Another program changed the file: offer to reload it, once per change.
void FrmDocument::FileChangedOnDisk(const QString& path) {
    // The message box below runs an event loop, so further change signals could arrive while it is
    // open; askingReload_ keeps them from opening a second question.
    if (path != watchedPath_ || askingReload_) return;
    if (!QFileInfo::exists(path)) {
        // Editors that save by delete and rename leave a moment without the file: look again.
        QTimer::singleShot(300, this, [this, path] {
            if (path == watchedPath_ && QFileInfo::exists(path)) FileChangedOnDisk(path);
        });
        return;
    }
    if (!watcher_->files().contains(path)) watcher_->addPath(path);  // replaced by a rename
    QFile file(path);
    // An unreadable file is ignored; a later change signal tries again.
    if (!file.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = file.readAll();
    // Same content as last known (our own save, or a write with no change) asks nothing.
    if (bytes == diskBytes_) return;
    // Recorded before asking, so answering No is not asked again for the same content.
    diskBytes_ = bytes;
    QString question = "The file " + path + " has been changed by another program.\r\nReload it?";
    if (edit_->isModified()) question += "\r\nThe changes made in this window would be lost.";
    askingReload_ = true;
    BoxAnswer answer = ui_.MessageBox(this, question, "Reload", BoxIcon::Exclamation, BoxButtons::YesNo);
    askingReload_ = false;
    if (answer != BoxAnswer::Yes) return;
    int line = 0, column = 0;
    edit_->getCursorPosition(&line, &column);
    encoding_ = IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    SetEditorBytes(encoding_ == TextEncoding::Utf8 ? bytes : QString::fromLatin1(bytes).toUtf8());
    edit_->setModified(false);
    edit_->setCursorPosition(qMin(line, edit_->lines() - 1), 0);
    UpdateCaption(false);
}

// The marker margin is shown only while marks exist; ClearErrorMarks and ApplyMarginColours hide
// it again.
void FrmDocument::MarkErrorLine(int line) {
    edit_->setMarginWidth(kMarkerMargin, 14);
    edit_->setMarginSensitivity(kMarkerMargin, false);
    edit_->markerAdd(line, kErrorMarker);
}

void FrmDocument::ClearErrorMarks() {
    edit_->markerDeleteAll(kErrorMarker);
    edit_->setMarginWidth(kMarkerMargin, 0);
}

// markerFindNext returns -1 when no marked line is left, which ends the loop; each search starts
// one line past the last hit.
QList<int> FrmDocument::MarkedLines() const {
    QList<int> lines;
    for (int line = edit_->markerFindNext(0, 1 << kErrorMarker); line >= 0;
         line = edit_->markerFindNext(line + 1, 1 << kErrorMarker))
        lines << line;
    return lines;
}

// The lexer in use, chosen by ConfigureForCaption, is what tells BASIC from assembly.
bool FrmDocument::IsBasic() const { return edit_->lexer() == basicLexer_; }

QStringList FrmDocument::CompletionListAtCaret() const {
    long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    QByteArray prefix = WordBefore(edit_, caret);
    // No word before the caret means no list.
    if (prefix.isEmpty()) return {};
    QStringList names = ProgramNames(EditorBytes());
    names.removeAll(QString::fromUtf8(prefix));  // the word being typed is not yet a name of the program
    return CompletionWords(QString::fromUtf8(prefix), names);
}

// The prefix length tells Scintilla how many typed bytes the chosen word replaces; the words are
// joined with spaces, the list's separator, so a word cannot hold a space.
void FrmDocument::ShowCompletion() {
    long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    QByteArray prefix = WordBefore(edit_, caret);
    QStringList words = CompletionListAtCaret();
    if (words.isEmpty()) return;
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(prefix.size()),
                         words.join(' ').toUtf8().constData());
}

// The argument list of the statement or function just typed: "LOCATE " or "MID$(".
QString FrmDocument::CallTipAtCaret() const {
    long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (caret == 0) return {};
    char typed = static_cast<char>(edit_->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, caret - 1));
    if (typed != '(' && typed != ' ' && typed != '\t') return {};
    QString word = QString::fromUtf8(WordBefore(edit_, caret - 1)).toUpper();
    if (word.isEmpty()) return {};
    return CallTipOf(typed == '(' ? word + "(" : word);
}

void FrmDocument::CharacterAdded(int character) {
    // A new line ends in '\n' for LF and CRLF; only the CR-only mode ends it with a lone '\r'.
    if (character == '\n' || (character == '\r' && edit_->eolMode() == QsciScintilla::EolMac)) {
        // A new line starts where the line above starts; below a label (column 1) one tab in,
        // since a word at column 1 would be read as a label.
        int line = 0, column = 0;
        edit_->getCursorPosition(&line, &column);
        int above = line - 1;
        while (above >= 0 && edit_->text(above).trimmed().isEmpty()) --above;
        // Acts only when the caret sits at column 0, that is when nothing indented the new line
        // already.
        if (above < 0 || column != 0) return;
        QByteArray indentation = IndentationOf(edit_->text(above).toUtf8());
        if (indentation.isEmpty()) indentation = "\t";
        edit_->insert(QString::fromUtf8(indentation));
        // Inserting does not move the caret, so it is placed after the inserted blanks by hand.
        edit_->setCursorPosition(line, indentation.size());
        return;
    }
    // Call tips and completion exist only for BASIC.
    if (!IsBasic()) return;
    if (character == '(' || character == ' ' || character == '\t') {
        QString tip = CallTipAtCaret();
        if (!tip.isEmpty()) {
            long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
            edit_->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, static_cast<unsigned long>(caret),
                                 tip.toUtf8().constData());
        }
        return;
    }
    if (character == ')') edit_->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    // Only an ASCII word character can start completion, and not while a list is already open.
    if (character < 128 && IsWordByte(static_cast<char>(character)) &&
        !edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE)) {
        long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        if (WordBefore(edit_, caret).size() >= kCompletionMinimum) ShowCompletion();
    }
}

// The line-number margin holds the widest line number plus one digit of room.
void FrmDocument::UpdateLineNumberWidth() {
    // Room for at least three digits, plus one: 950 lines give 4 digits, 12000 lines give 6.
    int digits = qMax(3, static_cast<int>(QString::number(edit_->lines()).size())) + 1;
    // linesChanged fires on every added or removed line; the margin is resized only when the digit
    // count changes.
    if (digits == lineNumberDigits_) return;
    lineNumberDigits_ = digits;
    edit_->setMarginWidth(0, QString(digits, '0'));
}

void FrmDocument::ApplyAppearance(const EditorSettings& settings) {
    appearance_ = settings;
    // Both lexers get the settings, so switching between BASIC and assembly later keeps the
    // colours and font.
    for (ThemedLexer* lexer : {basicLexer_, asmLexer_}) {
        lexer->SetBaseColours(settings.foreground, settings.background);
        lexer->SetBaseFont(settings.fontSize, settings.useBoldFont);
    }
    // Reapplies the lexer, tab width and margins for the current caption.
    ConfigureForCaption();
}

// Caret and margins follow the settings' colours; a change of lexer resets them, so this runs after it.
void FrmDocument::ApplyMarginColours() {
    QColor background = ColourFromValue(appearance_.background);
    QColor foreground = ColourFromValue(appearance_.foreground);
    edit_->setCaretForegroundColor(foreground);
    edit_->setMarginsBackgroundColor(background.darker(130));
    edit_->setMarginsForegroundColor(foreground);
    edit_->setMarginsFont(EditorFont(appearance_.fontSize, false));
    edit_->setMarginLineNumbers(0, true);
    // Forces UpdateLineNumberWidth to set the width again, as a lexer change may have reset it.
    lineNumberDigits_ = 0;
    UpdateLineNumberWidth();
    if (MarkedLines().isEmpty()) edit_->setMarginWidth(kMarkerMargin, 0);
}

// A caption ending in .s, .h or .asm in any letter case means assembly, with or without "
// (Modified)": "BOOT.ASM (Modified)" is assembly, anything else is BASIC.
bool FrmDocument::IsAssemblyName(const QString& caption) {
    QString name = caption;
    if (name.endsWith(" (Modified)")) name.chop(11);
    return name.endsWith(".s", Qt::CaseInsensitive) || name.endsWith(".h", Qt::CaseInsensitive) ||
           name.endsWith(".asm", Qt::CaseInsensitive);
}

void FrmDocument::ConfigureForCaption() {
    bool assembly = IsAssemblyName(Caption());
    ThemedLexer* lexer = assembly ? asmLexer_ : basicLexer_;
    // The lexer is set only when it changes, since setting it resets margins and colours.
    if (edit_->lexer() != lexer) edit_->setLexer(lexer);
    edit_->setTabWidth(assembly ? appearance_.asmTabSize : appearance_.basicTabSize);
    ApplyMarginColours();
}

// Reports Scintilla's 0-based line and column.
void FrmDocument::UpdateCursor() {
    int line = 0, column = 0;
    edit_->getCursorPosition(&line, &column);
    emit CursorReported(line, column);
}

// The argument is not used. Without a search dialog the find commands do nothing.
void FrmDocument::ExecuteCmd(int code, int /*argument*/) {
    switch (code) {
    case kCmdSelectAll: edit_->selectAll(true); break;
    case kCmdGoToLine: GoToLine(); break;
    case kCmdFindReplace: if (search_) search_->ShowReplace(edit_); break;
    case kCmdFindNext: if (search_) search_->FindNext(edit_); break;
    case kCmdFind: if (search_) search_->ShowFind(edit_); break;
    default: break;
    }
}

void FrmDocument::GoToLine() {
    int line = 0, column = 0;
    edit_->getCursorPosition(&line, &column);
    std::optional<int> target = ui_.AskLineNumber(this, line + 1, edit_->lines());
    if (!target) return;
    int wanted = qBound(1, *target, edit_->lines()) - 1;
    edit_->setCursorPosition(wanted, 0);
    edit_->ensureLineVisible(wanted);
    edit_->setFocus();
}

// With execute false it only reports whether the key is a chord; with true it also runs the
// command.
bool FrmDocument::HandleChord(QKeyEvent* key, bool execute) {
    Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    for (const Chord& chord : kChords) {
        if (chord.key != key->key() || chord.modifiers != modifiers) continue;
        if (execute) {
            if (chord.registered) emit RegisteredCommandFired(chord.code);
            else ExecuteCmd(chord.code, -1);
        }
        return true;
    }
    return false;
}

// The override event comes first: accepting it makes Qt deliver the key to the editor as a key
// press instead of firing an application shortcut, and the key press then runs the chord and is
// kept from Scintilla.
bool FrmDocument::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::ShortcutOverride) {
        if (HandleChord(static_cast<QKeyEvent*>(event), false)) {
            event->accept();  // the editor takes the chord, not the menu
            return true;
        }
    }
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        if (HandleChord(static_cast<QKeyEvent*>(event), true)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Yes calls the save handler and asks again while the text is still modified, as after a failed or
// cancelled save; No closes without saving; any other answer cancels the close.
bool FrmDocument::QueryUnload() {
    while (edit_->isModified()) {
        BoxAnswer answer = ui_.MessageBox(this, "Save file before closing?", sFileName, BoxIcon::None,
                                          BoxButtons::YesNoCancel);
        if (answer == BoxAnswer::No) break;
        if (answer != BoxAnswer::Yes) return false;
        if (saveHandler_) saveHandler_(this);
    }
    // Recorded so closeEvent does not ask a second time.
    closeApproved_ = true;
    return true;
}

void FrmDocument::closeEvent(QCloseEvent* event) {
    // A close approved earlier, as by a QueryUnload call before close, skips the question.
    if (!closeApproved_ && !QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Unloaded is emitted once even if a close event arrives twice.
    if (!unloaded_) {
        unloaded_ = true;
        emit Unloaded(this);
    }
}

}  // namespace tarnwick::ide
