// The assembler output window: the assembler's captured console output; stays open until closed or the next compilation.
#pragma once
#include "tools/tool_window.h"

class QPlainTextEdit;

namespace tarnwick::ide {

class AssemblerOutputWindow : public ToolWindow {
    Q_OBJECT
public:
    explicit AssemblerOutputWindow(QWidget* owner);
    void SetText(const QString& text);
    QString Text() const;
private:
    QPlainTextEdit* text_;
};

}  // namespace tarnwick::ide
