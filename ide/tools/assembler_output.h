// Form3: the assembler's captured console output; stays open until closed or the next compilation.
#pragma once
#include "tools/tool_window.h"

class QPlainTextEdit;

namespace tarnwick::ide {

class AssemblerOutput : public ToolWindow {
    Q_OBJECT
public:
    explicit AssemblerOutput(QWidget* owner);
    void SetText(const QString& text);
    QString Text() const;
private:
    QPlainTextEdit* Text1_;
};

}  // namespace tarnwick::ide
