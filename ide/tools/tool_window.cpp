// Closing on loss of activation, decided once the new active window is known.
#include "tools/tool_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace tarnwick::ide {

ToolWindow::ToolWindow(QWidget* owner, const char* name, const QString& caption, bool closeOnDeactivate)
    : QWidget(owner, Qt::Window), closeOnDeactivate_(closeOnDeactivate) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

void ToolWindow::CentreOver(QWidget* owner) {
    if (!owner) return;
    QRect frame = owner->frameGeometry();
    move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
}

void ToolWindow::changeEvent(QEvent* event) {
    if (closeOnDeactivate_ && event->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &ToolWindow::CloseWhenAnotherWindowIsActive);
    QWidget::changeEvent(event);
}

void ToolWindow::CloseWhenAnotherWindowIsActive() {
    QWidget* active = QApplication::activeWindow();
    if (!isVisible() || !active || active == this || isAncestorOf(active) || QApplication::activeModalWidget())
        return;
    close();
}

}  // namespace tarnwick::ide
