// Find, Find Next and Find+Replace over the active editor, one dialog for the whole IDE.
#pragma once
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

namespace tarnwick::ide {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SearchDialog(QWidget* parent);

    void ShowFind(QsciScintilla* editor);
    void ShowReplace(QsciScintilla* editor);
    // Repeats the last search in the editor; without one it shows the find dialog.
    bool FindNext(QsciScintilla* editor);
    // Replaces every match in the editor; returns how many.
    int ReplaceAll(QsciScintilla* editor);

    void SetSearch(const QString& text, bool matchCase, bool wholeWord);
    // Regular expressions (ECMAScript syntax, as in C++) and marking every match in the editor.
    void SetPatternOptions(bool regularExpression, bool highlightAll);
    // Marks every match in the editor (when highlighting is on; clears the marks otherwise); returns
    // how many there are.
    int HighlightMatches(QsciScintilla* editor);
    // The places [start, end) of the marks in the editor, as byte positions.
    static QList<QPair<int, int>> HighlightedRanges(QsciScintilla* editor);

    void SetReplacement(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ShowMode(QsciScintilla* editor, bool replace);
    bool FindFrom(QsciScintilla* editor, bool fromSelectionStart);
    void ReplaceOne();
    void Report(const QString& text);
    int SearchFlags() const;
    bool SelectionIsAMatch(QsciScintilla* editor);
    void ClearHighlights();

    QPointer<QsciScintilla> editor_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QLabel* replaceLabel_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QCheckBox* regularExpression_;
    QCheckBox* highlightAll_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
    QLabel* status_;
};

}  // namespace tarnwick::ide
