// Find in Files: a pattern searched in the files of the open documents' folders, every matching
// line listed; a click opens the file at that line.
#pragma once
#include <map>

#include <QDockWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tarnwick::ide {

class FindInFilesDock : public QDockWidget {
    Q_OBJECT
public:
    explicit FindInFilesDock(QWidget* parent);

    // The folders searched, and the texts of open documents by file: an open document is searched
    // as it stands in the editor, saved or not.
    void SetScope(const QStringList& folders, const std::map<QString, QString>& openTexts);
    void SetPattern(const QString& pattern);
    // Searches with the options of the dialog; returns the number of matching lines.
    int Search();
    QListWidget* Results() const { return results_; }
    QStringList ResultTexts() const;

signals:
    void LocationActivated(const QString& file, int line);

private:
    void SearchFile(const QString& path, const QRegularExpression& expression);

    QLineEdit* pattern_;
    QLineEdit* filePatterns_;
    QCheckBox* regularExpression_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QListWidget* results_;
    QLabel* status_;
    QStringList folders_;
    std::map<QString, QString> openTexts_;
};

}  // namespace tarnwick::ide
