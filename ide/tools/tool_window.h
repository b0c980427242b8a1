// A small top-level window of the IDE that may close itself when the user activates another of the
// IDE's windows (not when a dialog of its own opens, nor when another program is activated).
#pragma once
#include <QWidget>

namespace tarnwick::ide {

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(QWidget* owner, const char* name, const QString& caption, bool closeOnDeactivate);

    // Centres the window over the owner window.
    void CentreOver(QWidget* owner);

protected:
    void changeEvent(QEvent* event) override;
    // A window not placed yet opens centred over its owner; every window opens inside the screen.
    void showEvent(QShowEvent* event) override;

private:
    void CloseWhenAnotherWindowIsActive();
    bool closeOnDeactivate_;
    bool placed_ = false;
};

// True when the window is shown and the user has activated another of the IDE's windows (not one
// of its own dialogs, nor another program, nor while a modal dialog is up).
bool AnotherIdeWindowIsActive(const QWidget* window);

// Moves (and if need be shrinks) a top-level window so that all of it, frame included, lies on
// the available part of its screen.
void KeepInsideScreen(QWidget* window);

}  // namespace tarnwick::ide
