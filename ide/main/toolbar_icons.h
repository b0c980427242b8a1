// The pictures of the toolbar image list and the document icons, drawn at run time.
#pragma once
#include <QIcon>
#include <QString>

namespace tarnwick::ide {

// Keys: "New", "Color", "Style", "Sonic", "Open", "Shadow", "Basic", "Save", "Cut", "Copy", "Paste",
// "68k", "Emulate", "Memory", "Asm", "SegaCD". An unknown key gives an empty icon.
QIcon ToolbarPicture(const QString& key);

}  // namespace tarnwick::ide
