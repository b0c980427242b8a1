// Closing on loss of activation, decided once the new active window is known.
#include "tools/tool_window.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>

namespace tarnwick::ide {

// Qt::Window makes it a top-level window while the owner still parents it; every tool window
// deletes itself on close unless a subclass clears that flag.
ToolWindow::ToolWindow(QWidget* owner, const char* name, const QString& caption, bool closeOnDeactivate)
    : QWidget(owner, Qt::Window), closeOnDeactivate_(closeOnDeactivate) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

// With no owner nothing happens and placed_ stays false; an 800 by 600 owner frame at (100,50)
// puts a 380 by 260 window at (310,220).
void ToolWindow::CentreOver(QWidget* owner) {
    if (!owner) return;
    placed_ = true;
    QRect frame = owner->frameGeometry();
    move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
}

void ToolWindow::showEvent(QShowEvent* event) {
    // Only the first show of a window that CentreOver has not placed is centred, over the owner's
    // top-level window.
    if (!placed_ && parentWidget()) CentreOver(parentWidget()->window());
    KeepInsideScreen(this);
    QWidget::showEvent(event);
}

void KeepInsideScreen(QWidget* window) {
    QScreen* screen = window->screen();
    if (window->parentWidget()) screen = window->parentWidget()->window()->screen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    // The difference between the frame and the client size; it is zero while no window manager has
    // framed the window yet.
    QSize decoration = frame.size() - window->size();  // title bar and borders, when a manager draws them
    QSize size = window->size().boundedTo(area.size() - decoration);
    if (size != window->size()) window->resize(size);
    frame.setSize(size + decoration);
    // Clamps the frame to the available area; with an area spanning x 0..1919 and a frame 400
    // wide, left ends up between 0 and 1520.
    int left = qBound(area.left(), frame.left(), area.right() + 1 - frame.width());
    int top = qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height());
    if (left != frame.left() || top != frame.top()) window->move(left, top);
}

void ToolWindow::changeEvent(QEvent* event) {
    // When the activation change arrives, the new active window may not be known yet, so the check
    // is deferred to a zero-delay timer.
    if (closeOnDeactivate_ && event->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &ToolWindow::CloseWhenAnotherWindowIsActive);
    QWidget::changeEvent(event);
}

bool AnotherIdeWindowIsActive(const QWidget* window) {
    // False while the window is hidden, when no window is active, when this window or one of its
    // own children is active, or while any modal widget is up.
    QWidget* active = QApplication::activeWindow();
    return window->isVisible() && active && active != window && !window->isAncestorOf(active) &&
           !QApplication::activeModalWidget();
}

void ToolWindow::CloseWhenAnotherWindowIsActive() {
    // Checked again when the timer fires; if the user has come back or a modal dialog is open, the
    // window stays.
    if (AnotherIdeWindowIsActive(this)) close();
}

}  // namespace tarnwick::ide
