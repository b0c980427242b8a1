// The search dialog: finds forward with wrap-around, replaces one match or all of them.
#include "document/search_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

namespace tarnwick::ide {

SearchDialog::SearchDialog(QWidget* parent)
    : QDialog(parent), findText_(new QLineEdit(this)), replaceText_(new QLineEdit(this)),
      replaceLabel_(new QLabel("Replace &with:", this)), matchCase_(new QCheckBox("Match &case", this)),
      wholeWord_(new QCheckBox("Match &whole word only", this)),
      replaceButton_(new QPushButton("&Replace", this)), replaceAllButton_(new QPushButton("Replace &All", this)),
      status_(new QLabel(this)) {
    setObjectName("frmSearch");
    findText_->setObjectName("txtFind");
    replaceText_->setObjectName("txtReplace");
    auto* findLabel = new QLabel("Fi&nd what:", this);
    findLabel->setBuddy(findText_);
    replaceLabel_->setBuddy(replaceText_);
    auto* findButton = new QPushButton("&Find Next", this);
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
    grid->addWidget(status_, 4, 0, 1, 3);

    connect(findButton, &QPushButton::clicked, this, [this] { FindNext(editor_); });
    connect(replaceButton_, &QPushButton::clicked, this, &SearchDialog::ReplaceOne);
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] {
        int count = ReplaceAll(editor_);
        Report(QString("%1 replaced.").arg(count));
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
}

void SearchDialog::SetSearch(const QString& text, bool matchCase, bool wholeWord) {
    findText_->setText(text);
    matchCase_->setChecked(matchCase);
    wholeWord_->setChecked(wholeWord);
}

void SearchDialog::SetReplacement(const QString& text) { replaceText_->setText(text); }

void SearchDialog::ShowFind(QsciScintilla* editor) { ShowMode(editor, false); }
void SearchDialog::ShowReplace(QsciScintilla* editor) { ShowMode(editor, true); }

void SearchDialog::ShowMode(QsciScintilla* editor, bool replace) {
    editor_ = editor;
    setWindowTitle(replace ? "Find and Replace" : "Find");
    for (QWidget* w : {static_cast<QWidget*>(replaceLabel_), static_cast<QWidget*>(replaceText_),
                       static_cast<QWidget*>(replaceButton_), static_cast<QWidget*>(replaceAllButton_)})
        w->setVisible(replace);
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

bool SearchDialog::FindFrom(QsciScintilla* editor, bool fromSelectionStart) {
    int line = -1, index = -1;
    if (fromSelectionStart && editor->hasSelectedText()) {
        int lineTo = 0, indexTo = 0;
        editor->getSelection(&line, &index, &lineTo, &indexTo);
    }
    bool found = editor->findFirst(findText_->text(), false, matchCase_->isChecked(), wholeWord_->isChecked(),
                                   true, true, line, index);
    Report(found ? QString() : QString("Cannot find \"%1\".").arg(findText_->text()));
    return found;
}

bool SearchDialog::FindNext(QsciScintilla* editor) {
    if (!editor) return false;
    if (findText_->text().isEmpty()) {
        ShowFind(editor);
        return false;
    }
    editor_ = editor;
    return FindFrom(editor, false);
}

void SearchDialog::ReplaceOne() {
    if (!editor_ || findText_->text().isEmpty()) return;
    // The selection is replaced only when it is a match; then the next match is selected.
    Qt::CaseSensitivity cs = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (editor_->hasSelectedText() && editor_->selectedText().compare(findText_->text(), cs) == 0)
        editor_->replaceSelectedText(replaceText_->text());
    FindFrom(editor_, false);
}

int SearchDialog::ReplaceAll(QsciScintilla* editor) {
    if (!editor || findText_->text().isEmpty()) return 0;
    int count = 0;
    editor->beginUndoAction();
    bool found = editor->findFirst(findText_->text(), false, matchCase_->isChecked(), wholeWord_->isChecked(),
                                   false, true, 0, 0);
    while (found) {
        editor->replace(replaceText_->text());
        ++count;
        found = editor->findNext();
    }
    editor->endUndoAction();
    return count;
}

}  // namespace tarnwick::ide
