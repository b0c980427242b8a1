// The colour picker: picks a console colour (three bits per component) and inserts its colour word as a literal.
#pragma once
#include "tools/tool_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tarnwick::ide {

class ColorPicker : public ToolWindow {
    Q_OBJECT
public:
    // canInsert: a document is open to take the colour.
    ColorPicker(bool canInsert, QWidget* owner);
    // The source literal of the chosen colour word ("&h0" + blue, green, red digits).
    QString ColourLiteral() const;
    void InsertColour();

signals:
    // "Insert Color Into Code": the literal goes into the active document.
    void ColourChosen(const QString& literal);

private:
    void UpdateColourCodes();
    int Component(int index) const;

    QScrollBar* scroll_[3];  // HScroll1 red, HScroll2 green, HScroll3 blue
    QLabel* values_[3];      // Label1 index 3..5
    QLabel* windowsCode_;    // Label2 index 0
    QLabel* segaCode_;       // Label2 index 1
    QLineEdit* swatch_;      // Text1
    QPushButton* insert_;    // Command1
};

}  // namespace tarnwick::ide
