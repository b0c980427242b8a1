// The About window: teal background, a drawn logo, the version line and a close button.
#include "tools/about_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ide_environment.h"

namespace tarnwick::ide {
namespace {

const char kDescription[] = "BASIC compiler and editor for the Sega Genesis / Mega Drive and Sega CD";
const char kReleaseDate[] = "December 2026";
// Vertical space kept free at the top of the layout for the logo that paintEvent draws; the
// cartridge runs from y 12 to y 76, so it stays inside these 84 pixels.
constexpr int kLogoHeight = 84;

// Makes a centred, word-wrapped white label with a pixel-sized font; the label is parented to the
// window, which owns and deletes it.
QLabel* WhiteLabel(const QString& text, const char* name, int pixel, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet("color: white;");
    QFont font = label->font();
    font.setPixelSize(pixel);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner) : ToolWindow(owner, "Form2", "About...", true) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));  // 0x808000 in the settings' BGR order
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // The labels start below this spacing, so a taller logo in paintEvent needs kLogoHeight raised
    // to match, or the version line will overlap it.
    layout->addSpacing(kLogoHeight);
    layout->addWidget(WhiteLabel("Tarnwick v" + VersionText(), "lblVersion", 20, true, this));
    layout->addWidget(WhiteLabel(kDescription, "lblDescription", 12, false, this));
    layout->addWidget(WhiteLabel(kReleaseDate, "lblDate", 12, false, this));
    auto* close = new QPushButton("OK", this);
    close->setObjectName("Command1");
    close->setFont(QFont("Arial Black", 10));
    // Being the default button, OK is pressed by Return even when another widget has focus;
    // keyPressEvent also closes on Return directly.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    resize(380, 260);
    // Runs after resize so the centring uses the final 380 by 260 size; it also marks the window
    // as placed, so showEvent does not centre it again.
    CentreOver(owner);
}

// Escape and Return close it, as they close a message box.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Return and the keypad's Enter both close the window; every other key goes to the base class.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: close(); return;
    default: ToolWindow::keyPressEvent(event);
    }
}

// The logo: a cartridge with the product's initial.
void AboutWindow::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the logo is drawn over the teal background that auto-fill
    // has already laid down.
    ToolWindow::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 100 by 64 cartridge centred across the width; at the 380-pixel width this spans x 140 to
    // 239.
    QRect cart(width() / 2 - 50, 12, 100, 64);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(cart, 6, 6);
    p.setBrush(QColor(230, 200, 60));
    // The label is inset 14 on each side, 10 at the top and 22 at the bottom, which gives a 72 by
    // 32 rectangle.
    p.drawRect(cart.adjusted(14, 10, -14, -22));
    QFont font("DejaVu Sans", 22, QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(20, 40, 140));
    // Uses the same inset rectangle as the label, so the letter is centred on it.
    p.drawText(cart.adjusted(14, 10, -14, -22), Qt::AlignCenter, "T");
}

}  // namespace tarnwick::ide
