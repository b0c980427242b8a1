// The Sega CD program list: the CD programs of a bootable Sega CD image and the clusters they occupy.
#pragma once
#include <QStringList>
#include <tarnwick/compiler.h>

#include "tools/tool_window.h"

class QListWidget;

namespace tarnwick::ide {

class CdProgramsWindow : public ToolWindow {
    Q_OBJECT
public:
    CdProgramsWindow(const CompileResult& result, QWidget* owner);
    QStringList Lines() const;
private:
    QListWidget* list_;
};

}  // namespace tarnwick::ide
