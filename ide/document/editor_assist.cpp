// The editor's help while typing: indentation of a new line, completion lists of the dialect's
// words and the program's own names, call tips, and the line-number margin's width.
#include <Qsci/qsciscintilla.h>

#include "document/basic_words.h"
#include "document/document_window.h"

namespace tarnwick::ide {
namespace {

constexpr int kCompletionMinimum = 2;  // letters typed before the list opens by itself

bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '&' || c == '.' || c == '#';
}

// The word that ends at the position.
QByteArray WordBefore(QsciScintilla* edit, long position) {
    QByteArray word;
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
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.left(i);
}

}  // namespace

// The whole word around the position (a name, a label).
QString DocumentWindow::WordAt(long position) const {
    long end = position;
    const long length = edit_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    while (end < length && IsWordByte(static_cast<char>(edit_->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, end))))
        ++end;
    return QString::fromUtf8(WordBefore(edit_, end));
}

QStringList DocumentWindow::CompletionListAtCaret() const {
    long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    QByteArray prefix = WordBefore(edit_, caret);
    if (prefix.isEmpty()) return {};
    QStringList names = ProgramNames(EditorBytes());
    names.removeAll(QString::fromUtf8(prefix));  // the word being typed is not yet a name of the program
    return CompletionWords(QString::fromUtf8(prefix), names);
}

void DocumentWindow::ShowCompletion() {
    long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    QByteArray prefix = WordBefore(edit_, caret);
    QStringList words = CompletionListAtCaret();
    if (words.isEmpty()) return;
    movedInCompletion_ = false;
    edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(prefix.size()),
                         words.join(' ').toUtf8().constData());
}

// The argument list of the statement or function just typed: "LOCATE " or "MID$(".
QString DocumentWindow::CallTipAtCaret() const {
    long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (caret == 0) return {};
    char typed = static_cast<char>(edit_->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, caret - 1));
    if (typed != '(' && typed != ' ' && typed != '\t') return {};
    QString word = QString::fromUtf8(WordBefore(edit_, caret - 1)).toUpper();
    if (word.isEmpty()) return {};
    return CallTipOf(typed == '(' ? word + "(" : word);
}

void DocumentWindow::CharacterAdded(int character) {
    if (character == '\n' || (character == '\r' && edit_->eolMode() == QsciScintilla::EolMac)) {
        // A new line starts where the line above starts: below a line that starts in column 1
        // (a label, a comment) it starts in column 1 too.
        int line = 0, column = 0;
        edit_->getCursorPosition(&line, &column);
        int above = line - 1;
        while (above >= 0 && edit_->text(above).trimmed().isEmpty()) --above;
        if (above < 0 || column != 0) return;
        QByteArray indentation = IndentationOf(edit_->text(above).toUtf8());
        if (indentation.isEmpty()) return;
        edit_->insert(QString::fromUtf8(indentation));
        edit_->setCursorPosition(line, indentation.size());
        return;
    }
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
    if (character < 128 && IsWordByte(static_cast<char>(character)) &&
        !edit_->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE)) {
        long caret = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        if (WordBefore(edit_, caret).size() >= kCompletionMinimum) ShowCompletion();
    }
}

// The line-number margin holds the widest line number plus one digit of room.
void DocumentWindow::UpdateLineNumberWidth() {
    int digits = qMax(3, static_cast<int>(QString::number(edit_->lines()).size())) + 1;
    if (digits == lineNumberDigits_) return;
    lineNumberDigits_ = digits;
    edit_->setMarginWidth(0, QString(digits, '0'));
}

}  // namespace tarnwick::ide
