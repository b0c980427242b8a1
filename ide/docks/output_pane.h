// The output pane docked below the documents: every compile and assembly message of the last
// build, one a line; a line naming a file and a line number opens that place on a double click.
#pragma once
#include <optional>

#include <QDockWidget>
#include <QString>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace tarnwick::ide {

enum class DiagnosticKind { Error, Warning, Note };

// A message that points at a place: FILE:LINE: error: MESSAGE (or the assembler's
// FILE(LINE) : Error : MESSAGE).
struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::Error;
    QString file;
    int line = 0;  // 1-based
    QString message;
};

// The place a line of output points at, if it is one of the two forms above.
std::optional<Diagnostic> ParseDiagnostic(const QString& line);
QString DiagnosticText(const Diagnostic& diagnostic);

class OutputPane : public QDockWidget {
    Q_OBJECT
public:
    explicit OutputPane(QWidget* parent);

    // A new build: the pane empties; relative file names of its messages are read against folder.
    void StartBuild(const QString& baseFolder);
    // Text of any kind; each line that names a place becomes a jump target.
    void AddText(const QString& text);
    void AddDiagnostic(const Diagnostic& diagnostic);

    QStringList Lines() const;
    // The places the pane's lines point at, in order (errors, warnings and notes).
    QList<Diagnostic> Diagnostics() const;
    // What a double click on the row does.
    void ActivateRow(int row);

signals:
    void LocationActivated(const QString& file, int line);

private:
    void AddRow(const QString& text, const std::optional<Diagnostic>& place);
    QString Absolute(const QString& file) const;

    QListWidget* list_;
    QString baseFolder_;
};

}  // namespace tarnwick::ide
