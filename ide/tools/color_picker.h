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

    QScrollBar* scroll_[3];  // red, green, blue (object names HScroll1..3)
    QLabel* values_[3];      // object names Label1_3..Label1_5
    QLabel* windowsCode_;    // object name Label2_0
    QLabel* segaCode_;       // object name Label2_1
    QLineEdit* swatch_;      // object name Text1
    QPushButton* insert_;    // object name Command1
};

}  // namespace tarnwick::ide
