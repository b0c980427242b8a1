// The search dialog: finds forward with wrap-around (text or a regular expression), replaces one
// match or all of them, and marks every match while it is open.
#include "document/search_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

namespace tarnwick::ide {
namespace {

// The editor indicator that marks every match (indicators 8 and up are free for applications).
constexpr int kMatchIndicator = 18;

}  // namespace

// All widgets are children of the dialog and go with it.
SearchDialog::SearchDialog(QWidget* parent)
    : QDialog(parent), findText_(new QLineEdit(this)), replaceText_(new QLineEdit(this)),
      replaceLabel_(new QLabel("Replace &with:", this)), matchCase_(new QCheckBox("Match &case", this)),
      wholeWord_(new QCheckBox("Match &whole word only", this)),
      regularExpression_(new QCheckBox("Regular e&xpression", this)),
      highlightAll_(new QCheckBox("&Highlight all matches", this)),
      replaceButton_(new QPushButton("&Replace", this)), replaceAllButton_(new QPushButton("Replace &All", this)),
      status_(new QLabel(this)) {
    setObjectName("frmSearch");
    findText_->setObjectName("txtFind");
    replaceText_->setObjectName("txtReplace");
    auto* findLabel = new QLabel("Fi&nd what:", this);
    findLabel->setBuddy(findText_);
    replaceLabel_->setBuddy(replaceText_);
    auto* findButton = new QPushButton("&Find Next", this);
    // Enter in the find box presses Find Next.
    findButton->setDefault(true);
    auto* closeButton = new QPushButton("Close", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findText_, 0, 1);
    grid->addWidget(findButton, 0, 2);
    grid->addWidget(replaceLabel_, 1, 0);
    grid->addWidget(replaceText_, 1, 1);
    grid->addWidget(replaceButton_, 1, 2);
    grid->addWidget(matchCase_, 2, 1);
    grid->addWidget(replaceAllButton_, 2, 2);
    grid->addWidget(wholeWord_, 3, 1);
    grid->addWidget(closeButton, 3, 2);
    grid->addWidget(regularExpression_, 4, 1);
    grid->addWidget(highlightAll_, 5, 1);
    grid->addWidget(status_, 6, 0, 1, 3);
    regularExpression_->setObjectName("chkRegularExpression");
    highlightAll_->setObjectName("chkHighlightAll");
    // Any change to the find text or to one of the four options marks the matches again in the
    // current editor; before any editor is set there is nothing to mark.
    auto refresh = [this] {
        if (editor_) HighlightMatches(editor_);
    };
    connect(findText_, &QLineEdit::textChanged, this, refresh);
    for (QCheckBox* box : {matchCase_, wholeWord_, regularExpression_, highlightAll_})
        connect(box, &QCheckBox::toggled, this, refresh);

    // With no editor yet, FindNext returns at once.
    connect(findButton, &QPushButton::clicked, this, [this] { FindNext(editor_); });
    connect(replaceButton_, &QPushButton::clicked, this, &SearchDialog::ReplaceOne);
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] {
        int count = ReplaceAll(editor_);
        Report(QString("%1 replaced.").arg(count));
    });
    // Close only hides the dialog; hideEvent then clears the marks.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
}

void SearchDialog::SetSearch(const QString& text, bool matchCase, bool wholeWord) {
    // Changes made here fire the signals connected in the constructor, so the marks follow.
    findText_->setText(text);
    matchCase_->setChecked(matchCase);
    wholeWord_->setChecked(wholeWord);
}

void SearchDialog::SetPatternOptions(bool regularExpression, bool highlightAll) {
    regularExpression_->setChecked(regularExpression);
    highlightAll_->setChecked(highlightAll);
}

void SearchDialog::SetReplacement(const QString& text) { replaceText_->setText(text); }

void SearchDialog::ShowFind(QsciScintilla* editor) { ShowMode(editor, false); }
void SearchDialog::ShowReplace(QsciScintilla* editor) { ShowMode(editor, true); }

void SearchDialog::ShowMode(QsciScintilla* editor, bool replace) {
    // The marks are cleared in the previous editor before editor_ moves on, since ClearHighlights
    // works on editor_.
    if (editor_ != editor) ClearHighlights();
    editor_ = editor;
    setWindowTitle(replace ? "Find and Replace" : "Find");
    for (QWidget* w : {static_cast<QWidget*>(replaceLabel_), static_cast<QWidget*>(replaceText_),
                       static_cast<QWidget*>(replaceButton_), static_cast<QWidget*>(replaceAllButton_)})
        w->setVisible(replace);
    // A one-line selection becomes the search text; a selection across lines is left alone.
    if (editor && editor->hasSelectedText() && !editor->selectedText().contains('\n'))
        findText_->setText(editor->selectedText());
    status_->clear();
    show();
    raise();
    activateWindow();
    findText_->setFocus();
    findText_->selectAll();
}

void SearchDialog::Report(const QString& text) { status_->setText(text); }

// Line and index -1 tell findFirst to start at the caret; with fromSelectionStart it starts at the
// selection's start instead, so the selected match can be found again. The search wraps and goes
// forward.
bool SearchDialog::FindFrom(QsciScintilla* editor, bool fromSelectionStart) {
    int line = -1, index = -1;
    if (fromSelectionStart && editor->hasSelectedText()) {
        int lineTo = 0, indexTo = 0;
        editor->getSelection(&line, &index, &lineTo, &indexTo);
    }
    bool found = editor->findFirst(findText_->text(), regularExpression_->isChecked(), matchCase_->isChecked(),
                                   wholeWord_->isChecked(), true, true, line, index, true, false, true);
    // Recounts after each search; the count shows only while all matches are highlighted.
    const int count = HighlightMatches(editor);
    if (!found) Report(QString("Cannot find \"%1\".").arg(findText_->text()));
    else if (highlightAll_->isChecked()) Report(count == 1 ? QString("1 match.") : QString("%1 matches.").arg(count));
    else Report(QString());
    return found;
}

bool SearchDialog::FindNext(QsciScintilla* editor) {
    if (!editor) return false;
    // With nothing to search for, the Find dialog opens instead.
    if (findText_->text().isEmpty()) {
        ShowFind(editor);
        return false;
    }
    if (editor_ != editor) ClearHighlights();
    editor_ = editor;
    return FindFrom(editor, false);
}

void SearchDialog::ReplaceOne() {
    if (!editor_ || findText_->text().isEmpty()) return;
    // The selection is replaced only when it is a match; then the next match is selected.
    if (SelectionIsAMatch(editor_)) {
        const QByteArray replacement = replaceText_->text().toUtf8();
        const int message = regularExpression_->isChecked() ? QsciScintillaBase::SCI_REPLACETARGETRE
                                                             : QsciScintillaBase::SCI_REPLACETARGET;
        editor_->SendScintilla(message, static_cast<unsigned long>(replacement.size()), replacement.constData());
        const long end = editor_->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        // The caret goes to the end of the replacement, so the following search starts after it
        // and does not find the replacement itself.
        editor_->SendScintilla(QsciScintillaBase::SCI_SETSEL, end, end);
    }
    FindFrom(editor_, false);
}

int SearchDialog::ReplaceAll(QsciScintilla* editor) {
    if (!editor || findText_->text().isEmpty()) return 0;
    int count = 0;
    editor->beginUndoAction();
    // Starts at the top without wrapping, so the document is passed through once; one undo action
    // undoes all replacements together.
    bool found = editor->findFirst(findText_->text(), regularExpression_->isChecked(), matchCase_->isChecked(),
                                   wholeWord_->isChecked(), false, true, 0, 0, true, false, true);
    while (found) {
        editor->replace(replaceText_->text());
        ++count;
        // Continues after the text just replaced.
        found = editor->findNext();
    }
    editor->endUndoAction();
    HighlightMatches(editor);
    return count;
}

// The same options as passed to findFirst, for the direct Scintilla searches; CXX11REGEX keeps
// both searches on the same regular expression syntax.
int SearchDialog::SearchFlags() const {
    int flags = 0;
    if (matchCase_->isChecked()) flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (wholeWord_->isChecked()) flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    if (regularExpression_->isChecked()) flags |= QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_CXX11REGEX;
    return flags;
}

// Whether the selection is exactly one match (the target is then set to it).
bool SearchDialog::SelectionIsAMatch(QsciScintilla* editor) {
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (start == end) return false;
    const QByteArray pattern = findText_->text().toUtf8();
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, SearchFlags());
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    const long found = editor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<unsigned long>(pattern.size()),
                                             pattern.constData());
    return found == start && editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND) == end;
}

// All marks are cleared first; with highlighting off or an empty pattern nothing is marked and the
// count is 0.
int SearchDialog::HighlightMatches(QsciScintilla* editor) {
    if (!editor) return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMatchIndicator);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, editor->length());
    const QByteArray pattern = findText_->text().toUtf8();
    if (!highlightAll_->isChecked() || pattern.isEmpty()) return 0;
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kMatchIndicator, QsciScintillaBase::INDIC_ROUNDBOX);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kMatchIndicator, QColor(255, 200, 0));
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kMatchIndicator, 110L);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kMatchIndicator, 1L);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, SearchFlags());
    const long length = editor->length();
    int count = 0;
    // from may equal length, so an empty match at the very end is still tried.
    for (long from = 0; from <= length;) {
        editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, length);
        const long found = editor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                                 static_cast<unsigned long>(pattern.size()), pattern.constData());
        if (found < 0) break;
        const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        // Only non-empty matches are marked and counted: a pattern such as "^" matches with end ==
        // found and is skipped.
        if (end > found) {
            editor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, found, end - found);
            ++count;
        }
        from = end > found ? end : found + 1;  // an empty match moves on by one
    }
    return count;
}

// Walks the indicator runs: each run ends where the indicator value changes, and runs with a
// nonzero value come back as start and end pairs.
QList<QPair<int, int>> SearchDialog::HighlightedRanges(QsciScintilla* editor) {
    QList<QPair<int, int>> ranges;
    const long length = editor->length();
    for (long at = 0; at < length;) {
        const long end = editor->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, kMatchIndicator, at);
        if (editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kMatchIndicator, at))
            ranges.append({int(at), int(end)});
        // Stops if the run end did not move forward.
        if (end <= at) break;
        at = end;
    }
    return ranges;
}

// Only the editor the dialog last worked on is cleared.
void SearchDialog::ClearHighlights() {
    if (!editor_) return;
    editor_->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMatchIndicator);
    editor_->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, editor_->length());
}

// The marks belong to the open dialog: closing it takes them away.
void SearchDialog::hideEvent(QHideEvent* event) {
    ClearHighlights();
    QDialog::hideEvent(event);
}

}  // namespace tarnwick::ide
