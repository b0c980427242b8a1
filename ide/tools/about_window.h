// The About window: product name, version, description and release date.
#pragma once
#include "tools/tool_window.h"

namespace tarnwick::ide {

class AboutWindow : public ToolWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* owner);
protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tarnwick::ide
