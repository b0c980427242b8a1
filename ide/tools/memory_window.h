// Memory: the address and size of every variable of the last check-only compilation.
#pragma once
#include <QStringList>
#include <tarnwick/compiler.h>

#include "tools/tool_window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tarnwick::ide {

class MemoryWindow : public ToolWindow {
    Q_OBJECT
public:
    MemoryWindow(const CompileResult& result, QWidget* owner);
    QStringList Lines() const;
    void SortList();

private:
    QListWidget* list_;
    QLabel* usedBytes_;
    QLabel* freeBytes_;
};

// Sorts lines lo..hi by character code, the quicksort the list has always used.
void SortListItems(QStringList& lines, int lo, int hi);

}  // namespace tarnwick::ide
