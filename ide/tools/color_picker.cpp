// The colour picker: 0..7 per component, shown as 8-bit values, the platform code and the console code.
#include "tools/color_picker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace tarnwick::ide {
namespace {

// Two uppercase hex digits with zero padding; for example, 31 becomes "1F" and 255 becomes "FF".
QString Hex2(int value) { return QString::number(value, 16).toUpper().rightJustified(2, '0'); }
// One uppercase hex digit with no padding; the doubled components passed in here run from 0 to 14,
// so they always fit one digit.
QString Hex1(int value) { return QString::number(value, 16).toUpper(); }

}  // namespace

ColorPicker::ColorPicker(bool canInsert, QWidget* owner)
    : ToolWindow(owner, "Form4", "Genesis Color Code Encoder", true) {
    auto* grid = new QGridLayout(this);
    const char* names[] = {"RED", "GREEN", "BLUE"};
    for (int i = 0; i < 3; ++i) {
        auto* name = new QLabel(names[i], this);
        name->setObjectName(QString("Label1_%1").arg(i));
        scroll_[i] = new QScrollBar(Qt::Horizontal, this);
        scroll_[i]->setObjectName(QString("HScroll%1").arg(i + 1));
        // Three bits per component; a page step of 1 means a click in the trough moves the value
        // by one level.
        scroll_[i]->setRange(0, 7);
        scroll_[i]->setPageStep(1);
        scroll_[i]->setMinimumWidth(160);
        values_[i] = new QLabel(this);
        values_[i]->setObjectName(QString("Label1_%1").arg(i + 3));
        grid->addWidget(name, i, 0);
        grid->addWidget(scroll_[i], i, 1);
        grid->addWidget(values_[i], i, 2);
        // Any movement of any bar recomputes every shown code from all three bars.
        connect(scroll_[i], &QScrollBar::valueChanged, this, &ColorPicker::UpdateColourCodes);
    }
    swatch_ = new QLineEdit(this);
    swatch_->setObjectName("Text1");
    swatch_->setReadOnly(true);
    swatch_->setFocusPolicy(Qt::NoFocus);
    swatch_->setMinimumHeight(48);
    grid->addWidget(swatch_, 0, 3, 3, 1);
    windowsCode_ = new QLabel(this);
    windowsCode_->setObjectName("Label2_0");
    segaCode_ = new QLabel(this);
    segaCode_->setObjectName("Label2_1");
    grid->addWidget(windowsCode_, 3, 0, 1, 4);
    grid->addWidget(segaCode_, 4, 0, 1, 4);
    insert_ = new QPushButton("Insert Color Into Code", this);
    insert_->setObjectName("Command1");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Command2");
    grid->addWidget(insert_, 5, 0, 1, 2);
    grid->addWidget(close, 5, 2, 1, 2);
    connect(insert_, &QPushButton::clicked, this, &ColorPicker::InsertColour);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The size is settled before CentreOver so the centring uses the size of the laid-out window.
    adjustSize();
    CentreOver(owner);
    insert_->setEnabled(canInsert);
    // A bar that starts at 0 emits no valueChanged, so the labels, swatch and codes are filled by
    // this explicit call.
    UpdateColourCodes();
}

int ColorPicker::Component(int index) const { return scroll_[index]->value(); }

void ColorPicker::UpdateColourCodes() {
    int eight[3];
    for (int i = 0; i < 3; ++i) {
        // Maps level 0..7 to 31..255 in steps of 32; level 3 gives 127, shown as "7F".
        eight[i] = Component(i) * 32 + 31;
        values_[i]->setText(Hex2(eight[i]));
    }
    swatch_->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(eight[0]).arg(eight[1]).arg(eight[2]));
    // The bytes are written in blue, green, red order: levels (7,0,0) give (255,31,31) and the
    // text "0x001F1FFF".
    windowsCode_->setText("Windows Color Code: 0x00" + Hex2(eight[2]) + Hex2(eight[1]) + Hex2(eight[0]));
    // Each level is doubled into one even hex digit, written in blue, green, red order; levels
    // (7,0,0) give "0x000E".
    segaCode_->setText("Sega Color Code: 0x0" + Hex1(2 * Component(2)) + Hex1(2 * Component(1)) +
                       Hex1(2 * Component(0)));
}

QString ColorPicker::ColourLiteral() const {
    // The same three digits as the Sega code, behind the "&h0" prefix of a source literal; levels
    // (7,3,1) give "&h026E".
    return "&h0" + Hex1(2 * Component(2)) + Hex1(2 * Component(1)) + Hex1(2 * Component(0));
}

void ColorPicker::InsertColour() {
    // The literal is emitted before close(), so connected slots run while the window still exists.
    emit ColourChosen(ColourLiteral());
    close();
}

}  // namespace tarnwick::ide
