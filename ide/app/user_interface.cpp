// Message boxes and file dialogs of the running program.
#include "app/user_interface.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

namespace tarnwick::ide {
namespace {

// BoxIcon::None and any value not listed both end at NoIcon.
QMessageBox::Icon QtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Critical: return QMessageBox::Critical;
    case BoxIcon::Exclamation: return QMessageBox::Warning;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

std::optional<QString> RunFileDialog(QWidget* owner, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(mode);
    // An open dialog accepts only a file that exists; a save dialog accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based: 2 selects filters[1]. An index outside 1..size is ignored, and Qt
    // keeps its first filter selected.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
    // Cancel, or an accept with nothing selected, gives nullopt; otherwise the first selected path
    // is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

// The filter alternates description and pattern entries. For example, "BASIC Files
// (*.twk;*.bas)|*.twk;*.bas" gives description "BASIC Files" once the trailing parentheses are
// stripped, and patterns "*.twk *.bas", producing "BASIC Files (*.twk *.bas)". A trailing
// description without a pattern is dropped, and an empty filter gives an empty list.
QStringList QtNameFilters(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList result;
    // Static, so the expression is built only once. It removes only a parenthesised group at the
    // end of the description, together with the blanks around it.
    static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)\s*$)");
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        result << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return result;
}

BoxAnswer QtUserInterface::MessageBox(QWidget* owner, const QString& text, const QString& title, BoxIcon icon,
                                      BoxButtons buttons) {
    QString plain = text;
    plain.replace("\r\n", "\n");  // the messages keep the CR LF line breaks they are defined with
    QMessageBox box(QtIcon(icon), title, plain, QMessageBox::NoButton, owner);
    if (buttons == BoxButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    } else if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Closing the box without a listed button, for example with Escape, lands in default. That
    // maps to Cancel for YesNoCancel, No for YesNo, and Ok otherwise; with the Ok button the Ok
    // result also arrives here.
    switch (box.exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    default:
        if (buttons == BoxButtons::YesNoCancel) return BoxAnswer::Cancel;
        return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
}

std::optional<QString> QtUserInterface::OpenFileName(QWidget* owner, const FileDialogRequest& request) {
    return RunFileDialog(owner, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtUserInterface::SaveFileName(QWidget* owner, const FileDialogRequest& request) {
    return RunFileDialog(owner, request, QFileDialog::AcceptSave);
}

std::optional<int> QtUserInterface::AskLineNumber(QWidget* owner, int currentLine, int lineCount) {
    bool ok = false;
    // The range is 1 to max(1, lineCount), so a line count of 0 still gives a valid 1..1 range.
    // The spin box keeps currentLine within that range.
    int line = QInputDialog::getInt(owner, QObject::tr("Go To Line"),
                                    QObject::tr("Line number (1 - %1):").arg(lineCount), currentLine, 1,
                                    qMax(1, lineCount), 1, &ok);
    // ok is false when the user cancels, and that yields nullopt rather than the shown value.
    if (!ok) return std::nullopt;
    return line;
}

void QtUserInterface::WaitWhileVisible(QWidget* window) {
    // The QPointer turns null if the window is deleted, so the loop ends on deletion as well as on
    // hiding. WaitForMoreEvents makes each pass block until there is work instead of spinning.
    QPointer<QWidget> guard(window);
    while (guard && guard->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Returns QDesktopServices' own success flag unchanged.
bool QtUserInterface::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace tarnwick::ide
