// Edit, window-arrangement and help commands of the main window; all act on the active document.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
#include "document/document_window.h"
#include "main/main_window.h"

namespace tarnwick::ide {
namespace {

// The addresses behind the help menu's web items.
const char kForumAddress[] = "https://github.com/tarnwick/tarnwick/discussions";
const char kHomepageAddress[] = "https://github.com/tarnwick/tarnwick";

}  // namespace

void MainWindow::UpdateItems() {
    DocumentWindow* document = ActiveDocument();
    QsciScintilla* edit = document ? document->Editor() : nullptr;
    items_["mnuUndo"]->setEnabled(edit && edit->isUndoAvailable());
    items_["mnuRedo"]->setEnabled(edit && edit->isRedoAvailable());
    bool canCopy = edit && edit->hasSelectedText();
    items_["mnuEditCut"]->setEnabled(canCopy);
    items_["mnuEditCopy"]->setEnabled(canCopy);
    items_["mnuEditPaste"]->setEnabled(edit && edit->SendScintilla(QsciScintillaBase::SCI_CANPASTE));
}

void MainWindow::RunActiveCommand(int code) {
    if (DocumentWindow* document = ActiveDocument()) document->ExecuteCommand(code, -1);
}

void MainWindow::Undo() {
    if (DocumentWindow* document = ActiveDocument()) document->Editor()->undo();
    UpdateItems();
}

void MainWindow::Redo() {
    if (DocumentWindow* document = ActiveDocument()) document->Editor()->redo();
    UpdateItems();
}

void MainWindow::Cut() {
    DocumentWindow* document = ActiveDocument();
    if (document && document->Editor()->hasSelectedText()) document->Editor()->cut();
    UpdateItems();
}

void MainWindow::Copy() {
    DocumentWindow* document = ActiveDocument();
    if (document && document->Editor()->hasSelectedText()) document->Editor()->copy();
    UpdateItems();
}

void MainWindow::Paste() {
    DocumentWindow* document = ActiveDocument();
    if (document && document->Editor()->SendScintilla(QsciScintillaBase::SCI_CANPASTE)) document->Editor()->paste();
    UpdateItems();
}

void MainWindow::SelectAll() { RunActiveCommand(kCmdSelectAll); }
void MainWindow::Find() { RunActiveCommand(kCmdFind); }
void MainWindow::FindNext() { RunActiveCommand(kCmdFindNext); }
void MainWindow::FindReplace() { RunActiveCommand(kCmdFindReplace); }
void MainWindow::GoToLine() { RunActiveCommand(kCmdGoToLine); }

// The date and the time as the system formats them, date first, joined by one blank.
void MainWindow::InsertTimeAndDate() {
    DocumentWindow* document = ActiveDocument();
    if (!document) return;
    QDateTime now = QDateTime::currentDateTime();
    QLocale locale;
    QString text = locale.toString(now.date(), QLocale::ShortFormat).trimmed() + " " +
                   locale.toString(now.time(), QLocale::LongFormat).trimmed();
    document->Editor()->replaceSelectedText(text);
}

void MainWindow::ToggleComment() {
    if (DocumentWindow* document = ActiveDocument()) document->ToggleComment();
}

void MainWindow::GoToDefinition() {
    if (DocumentWindow* document = ActiveDocument()) document->GoToDefinition();
}

// A label the document itself does not define: the other open documents (an INCASM file, a
// library routine) are searched in window order.
void MainWindow::GoToDefinitionElsewhere(const QString& label) {
    for (DocumentWindow* document : Documents()) {
        const int line = document->LabelDefinitionLine(label);
        if (line < 0) continue;
        mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
        document->ShowLine(line);
        return;
    }
    QApplication::beep();
}

// Cascade steps each window one title bar down and right of the one before, so every title bar
// stays in sight; when the steps reach the bottom of the area they start again at the top.
void MainWindow::Cascade() {
    QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    QSize area = mdi_->viewport()->size();
    int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 4;
    int count = static_cast<int>(windows.size());
    int width = qMax(area.width() * 2 / 3, area.width() - step * (count - 1));
    int height = qMax(area.height() * 2 / 3, area.height() - step * (count - 1));
    int fitting = qMax(1, qMin((area.height() - height) / step, (area.width() - width) / step) + 1);
    for (int i = 0; i < count; ++i) {
        int offset = (i % fitting) * step;
        windows[i]->showNormal();
        windows[i]->setGeometry(offset, offset, width, height);
        windows[i]->raise();
    }
    mdi_->setActiveSubWindow(windows.last());
}

// Tiling gives every window an equal share of the area: stacked one above the other, each as wide
// as the area (Tile Horizontal), or side by side, each as high as the area (Tile Vertical).
void MainWindow::Tile(bool sideBySide) {
    QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    const QSize area = mdi_->viewport()->size();
    const int share = (sideBySide ? area.width() : area.height()) / windows.size();
    int offset = 0;
    for (QMdiSubWindow* sub : windows) {
        sub->showNormal();
        sub->setGeometry(sideBySide ? QRect(offset, 0, share, area.height()) : QRect(0, offset, area.width(), share));
        offset += share;
    }
}

void MainWindow::TileHorizontal() { Tile(false); }
void MainWindow::TileVertical() { Tile(true); }

void MainWindow::OpenForums() { ui_.OpenUrl(QUrl(kForumAddress)); }
void MainWindow::OpenHomepage() { ui_.OpenUrl(QUrl(kHomepageAddress)); }

}  // namespace tarnwick::ide
