// The document window's file: bytes read and written unchanged, and the watch for changes made
// by other programs.
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
#include "document/document_window.h"
#include "tarnwick/file_reading.h"

namespace tarnwick::ide {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        unsigned char c = p[i];
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + extra >= size) return false;
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// A document's bytes: regular files only and no larger than a source the compiler takes, so a
// FIFO, a device or a huge file picked by mistake neither blocks the window nor exhausts memory.
bool ReadDocumentBytes(const QString& path, QByteArray& bytes, QString* error) {
    std::string text;
    const FileReadOutcome outcome = ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxSourceBytes, text);
    if (outcome != FileReadOutcome::Read) {
        if (error) *error = "The file " + QString::fromStdString(FileReadProblem(outcome, kMaxSourceBytes)) + ".";
        return false;
    }
    bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return true;
}

}  // namespace

bool DocumentWindow::OpenFile(const QString& path, QString* error) {
    QByteArray bytes;
    if (!ReadDocumentBytes(path, bytes, error)) return false;
    encoding_ = IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    edit_->setEolMode(bytes.contains("\r\n") ? QsciScintilla::EolWindows : QsciScintilla::EolUnix);
    SetEditorBytes(encoding_ == TextEncoding::Utf8 ? bytes : QString::fromLatin1(bytes).toUtf8());
    edit_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    fileGone_ = false;
    edit_->setModified(false);
    edit_->setCursorPosition(0, 0);
    UpdateCaption(false);
    diskBytes_ = bytes;
    Watch(path);
    return true;
}

// The whole text goes in with its length, so a NUL byte does not end it.
void DocumentWindow::SetEditorBytes(const QByteArray& utf8) {
    edit_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    edit_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
}

QByteArray DocumentWindow::EditorBytes() const {
    const long length = edit_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray bytes(length + 1, '\0');
    edit_->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.resize(length);
    return bytes;
}

QByteArray DocumentWindow::TextBytes(QString* problem) const {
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

bool DocumentWindow::SaveFile(const QString& path, QString* error) {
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
    fileGone_ = false;
    edit_->setModified(false);
    UpdateCaption(false);
    Watch(path);
    return true;
}

void DocumentWindow::Watch(const QString& path) {
    if (!watchedPath_.isEmpty()) watcher_->removePath(watchedPath_);
    watchedPath_ = path;
    watcher_->addPath(path);
}

// Another program changed the file: offer to reload it, once per change.
void DocumentWindow::FileChangedOnDisk(const QString& path) {
    if (path != watchedPath_ || askingReload_) return;
    if (!QFileInfo::exists(path)) {
        // Editors that save by delete and rename leave a moment without the file: look again.
        QTimer::singleShot(300, this, [this, path] {
            if (path != watchedPath_) return;
            if (QFileInfo::exists(path)) FileChangedOnDisk(path);
            else FileGoneFromDisk(path);
        });
        return;
    }
    if (!watcher_->files().contains(path)) watcher_->addPath(path);  // replaced by a rename
    QByteArray bytes;
    if (!ReadDocumentBytes(path, bytes, nullptr)) return;
    if (bytes == diskBytes_) {
        if (fileGone_) {  // put back as it was: nothing is lost
            fileGone_ = false;
            UpdateCaption(edit_->isModified());
        }
        return;
    }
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
    fileGone_ = false;
    edit_->setModified(false);
    edit_->setCursorPosition(qMin(line, edit_->lines() - 1), 0);
    UpdateCaption(false);
}

// The file was deleted or moved away: the text here is now the only copy, so the document counts
// as unsaved (Close asks) until it is saved again. The watch waits for the file to come back.
void DocumentWindow::FileGoneFromDisk(const QString& path) {
    if (fileGone_ || askingReload_) return;
    fileGone_ = true;
    UpdateCaption(true);
    QTimer* poll = new QTimer(this);  // a deleted path is no longer watched: look for its return
    connect(poll, &QTimer::timeout, this, [this, poll, path] {
        if (path != watchedPath_ || !fileGone_) return poll->deleteLater();
        if (!QFileInfo::exists(path)) return;
        poll->deleteLater();
        Watch(path);
        FileChangedOnDisk(path);
    });
    poll->start(1000);
    askingReload_ = true;
    ui_.MessageBox(this,
                   "The file " + path + " has been deleted or moved by another program.\r\n"
                   "The text stays in this window; save it to keep it.",
                   "File Gone", BoxIcon::Exclamation);
    askingReload_ = false;
}

bool DocumentWindow::IsModified() const { return edit_->isModified() || fileGone_; }

bool DocumentWindow::LooksBinary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(8000).contains('\0');
}

}  // namespace tarnwick::ide
