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
    void SetReplacement(const QString& text);

private:
    void ShowMode(QsciScintilla* editor, bool replace);
    bool FindFrom(QsciScintilla* editor, bool fromSelectionStart);
    void ReplaceOne();
    void Report(const QString& text);

    QPointer<QsciScintilla> editor_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QLabel* replaceLabel_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
    QLabel* status_;
};

}  // namespace tarnwick::ide
