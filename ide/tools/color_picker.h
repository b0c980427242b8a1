// Form4: picks a console colour (three bits per component) and inserts its colour word as a literal.
#pragma once
#include "tools/tool_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tarnwick::ide {

class FrmMain;

class ColorPicker : public ToolWindow {
    Q_OBJECT
public:
    explicit ColorPicker(FrmMain* owner);
    // The source literal of the chosen colour word ("&h0" + blue, green, red digits).
    QString ColourLiteral() const;
    void InsertColour();

private:
    void UpdateColourCodes();
    int Component(int index) const;

    FrmMain* main_;
    QScrollBar* scroll_[3];  // HScroll1 red, HScroll2 green, HScroll3 blue
    QLabel* values_[3];      // Label1 index 3..5
    QLabel* windowsCode_;    // Label2 index 0
    QLabel* segaCode_;       // Label2 index 1
    QLineEdit* swatch_;      // Text1
    QPushButton* insert_;    // Command1
};

}  // namespace tarnwick::ide
