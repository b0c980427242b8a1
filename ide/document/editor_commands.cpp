// Editing commands on whole lines and names: toggle comment and go to a label's definition.
#include <climits>

#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include "document/document_window.h"

namespace tarnwick::ide {
namespace {

bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

int IndentationWidth(const QString& line) {
    int i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return i;
}

// The comment that starts the line's text: "'" or REM (BASIC), ";" (assembly); its length, or 0.
int LeadingComment(const QString& line, bool assembly) {
    QString text = line.mid(IndentationWidth(line));
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    if (assembly) return text.startsWith(';') ? 1 : 0;
    if (text.startsWith('\'')) return 1;
    if (text.startsWith("REM", Qt::CaseInsensitive) && (text.size() == 3 || IsBlank(text[3]))) return text.size() > 3 ? 4 : 3;
    return 0;
}

// The name a line at column 1 defines: its first word, without the colon that may follow.
QString DefinedLabel(const QString& line) {
    if (line.isEmpty() || IsBlank(line[0]) || line[0] == '\'' || line[0] == ';' || line[0] == '*') return {};
    int end = 0;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != ':' && line[end] != '\'' && line[end] != ';' &&
           line[end] != '\r' && line[end] != '\n')
        ++end;
    return line.left(end);
}

}  // namespace

// A BASIC document's ASM block holds assembly; the lexer marks its lines.
bool DocumentWindow::IsAssemblyLine(int line) const {
    if (!IsBasic()) return true;
    edit_->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0l, static_cast<long>(edit_->positionFromLineIndex(line, 0)) + 1);
    return line > 0 && edit_->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)) != 0 &&
           edit_->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)) != 0;
}

void DocumentWindow::ToggleComment() {
    int first = 0, last = 0, lastColumn = 0, column = 0;
    const bool hadSelection = edit_->hasSelectedText();
    if (hadSelection) {
        edit_->getSelection(&first, &column, &last, &lastColumn);
        if (lastColumn == 0 && last > first) --last;  // a selection that ends at a line's start leaves that line
    } else {
        edit_->getCursorPosition(&first, &column);
        last = first;
    }
    QList<int> lines;
    int indentation = INT_MAX;
    bool allComments = true;
    for (int line = first; line <= last; ++line) {
        const QString text = edit_->text(line);
        if (text.trimmed().isEmpty()) continue;
        lines << line;
        indentation = qMin(indentation, IndentationWidth(text));
        allComments = allComments && LeadingComment(text, IsAssemblyLine(line)) > 0;
    }
    if (lines.isEmpty()) return;
    edit_->beginUndoAction();
    for (int line : lines) {
        const bool assembly = IsAssemblyLine(line);
        if (allComments) {
            const QString text = edit_->text(line);
            const int at = IndentationWidth(text);
            edit_->setSelection(line, at, line, at + LeadingComment(text, assembly));
            edit_->removeSelectedText();
        } else {
            edit_->insertAt(assembly ? ";" : "'", line, indentation);
        }
    }
    edit_->endUndoAction();
    QString lastText = edit_->text(last);
    while (lastText.endsWith('\n') || lastText.endsWith('\r')) lastText.chop(1);
    if (hadSelection) edit_->setSelection(first, 0, last, static_cast<int>(lastText.size()));
    else edit_->setCursorPosition(first, column);
}

// The line that defines the label: the exact name first, else one that differs only in letter case.
int DocumentWindow::LabelDefinitionLine(const QString& label) const {
    if (label.isEmpty()) return -1;
    int caseless = -1;
    for (int line = 0; line < edit_->lines(); ++line) {
        const QString defined = DefinedLabel(edit_->text(line));
        if (defined == label) return line;
        if (caseless < 0 && defined.compare(label, Qt::CaseInsensitive) == 0) caseless = line;
    }
    return caseless;
}

void DocumentWindow::GoToDefinition(long position) {
    if (position < 0) position = edit_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QString label = WordAt(position);
    if (label.isEmpty()) {
        QApplication::beep();
        return;
    }
    const int line = LabelDefinitionLine(label);
    if (line < 0) {
        emit DefinitionWanted(label);
        return;
    }
    ShowLine(line);
}

void DocumentWindow::ShowLine(int line) {
    edit_->setCursorPosition(line, 0);
    edit_->ensureLineVisible(line);
    edit_->setFocus();
}

}  // namespace tarnwick::ide
