// Small vector pictures for the toolbar: one drawing routine per image key.
#include "main/toolbar_icons.h"

#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarnwick::ide {
namespace {

// The side of each picture in pixels; the drawings below place their shapes in coordinates between
// 0 and 24 on a pixmap of this size.
constexpr int kSize = 24;

// A sheet with a folded top-right corner: the five-sided outline is cut off between (15,2) and
// (20,7), and the two lines then draw the fold's inner edges.
void Page(QPainter& p, QColor fill) {
    QPainterPath path;
    path.moveTo(5, 2); path.lineTo(15, 2); path.lineTo(20, 7); path.lineTo(20, 22); path.lineTo(5, 22);
    path.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(15, 2, 15, 7);
    p.drawLine(15, 7, 20, 7);
}

// Bold text centred in the box, which defaults to the whole picture, so a caption lands over
// whatever was drawn before it; the size is in pixels, not points.
void Caption(QPainter& p, const QString& text, QColor colour, int pixel, QRect box = QRect(0, 0, kSize, kSize)) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixel);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// Filled rectangles with a black outline, drawn in order (the later ones on top).
struct Box {
    QColor fill;
    QRect rect;
};
// The black outline is set once for all the boxes; only the brush changes from box to box.
void Boxes(QPainter& p, std::initializer_list<Box> boxes) {
    p.setPen(Qt::black);
    for (const Box& box : boxes) {
        p.setBrush(box.fill);
        p.drawRect(box.rect);
    }
}

void DrawNew(QPainter& p) { Page(p, Qt::white); }
void DrawOpen(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(2, 7, 18, 13);
    p.setBrush(QColor(250, 220, 120));
    // The lighter front flap is a slanted quadrilateral drawn after the back rectangle, so it
    // covers that rectangle's lower part.
    p.drawPolygon(QPolygon({QPoint(5, 11), QPoint(23, 11), QPoint(20, 20), QPoint(2, 20)}));
}
void DrawSave(QPainter& p) {
    Boxes(p, {{QColor(40, 70, 160), {3, 3, 18, 18}}, {Qt::white, {6, 3, 12, 7}}, {QColor(200, 200, 200), {7, 14, 10, 7}}});
}
void DrawCut(QPainter& p) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(8, 3, 15, 15);
    p.drawLine(16, 3, 9, 15);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(4, 15, 6, 6);
    p.drawEllipse(14, 15, 6, 6);
}
void DrawCopy(QPainter& p) { Boxes(p, {{Qt::white, {3, 3, 11, 14}}, {Qt::white, {9, 7, 11, 14}}}); }
void DrawPaste(QPainter& p) {
    Boxes(p, {{QColor(170, 120, 60), {4, 4, 14, 17}}, {QColor(200, 200, 200), {8, 2, 6, 4}}, {Qt::white, {10, 9, 11, 13}}});
}
void DrawMemory(QPainter& p) {
    Boxes(p, {{QColor(30, 120, 50), {2, 7, 20, 10}}});
    p.setBrush(QColor(40, 40, 40));
    // Chips at x = 4, 9, 14 and 19: the loop stops before 20, giving four 3-pixel-wide chips on
    // the board.
    for (int x = 4; x < 20; x += 5) p.drawRect(x, 9, 3, 6);
    p.setPen(QColor(220, 180, 40));
    // Pins every two pixels from x = 3 to 21 under the board, ten lines in all.
    for (int x = 3; x < 22; x += 2) p.drawLine(x, 17, x, 20);
}
void DrawSegaCD(QPainter& p) {
    p.setPen(Qt::black);
    // The gradient is centred on the disc with radius 10, matching the 20-pixel ellipse at (2,2).
    QRadialGradient disc(12, 12, 10);
    disc.setColorAt(0, QColor(240, 240, 255));
    disc.setColorAt(0.6, QColor(160, 200, 255));
    disc.setColorAt(1, QColor(200, 160, 230));
    p.setBrush(disc);
    p.drawEllipse(2, 2, 20, 20);
    p.setBrush(Qt::white);
    p.drawEllipse(9, 9, 6, 6);
}
void DrawEmulate(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(30, 30, 30));
    p.drawRoundedRect(2, 5, 20, 14, 3, 3);
    p.setBrush(QColor(40, 160, 60));
    p.drawPolygon(QPolygon({QPoint(9, 8), QPoint(17, 12), QPoint(9, 16)}));
}
void DrawSonic(QPainter& p) {
    p.setPen(Qt::black);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // A checkerboard: cells where x + y is odd are blue and even ones yellow, each 4
            // pixels wide starting at (4,4).
            p.setBrush((x + y) % 2 ? QColor(40, 80, 200) : QColor(240, 200, 60));
            p.drawRect(3 + x * 4 + 1, 3 + y * 4 + 1, 4, 4);
        }
    p.setPen(QPen(QColor(120, 60, 20), 2));
    p.drawLine(14, 22, 22, 14);
}
void DrawAsm(QPainter& p) { Page(p, QColor(220, 240, 220)); Caption(p, "asm", QColor(0, 90, 0), 8); }
void DrawColor(QPainter& p) {
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    p.setPen(Qt::black);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // A 2x2 grid of 9-pixel squares: i % 2 picks the column and i / 2 the row, so i = 3
        // (yellow) lands at (12,12).
        p.drawRect(3 + (i % 2) * 9, 3 + (i / 2) * 9, 9, 9);
    }
}
void Draw68k(QPainter& p) {
    Boxes(p, {{QColor(60, 60, 60), {4, 4, 16, 16}}});
    p.setPen(QColor(200, 200, 200));
    // Pins at x = 6, 9, 12, 15 and 18, above and below the chip body.
    for (int i = 6; i < 20; i += 3) { p.drawLine(i, 1, i, 4); p.drawLine(i, 20, i, 23); }
    Caption(p, "68k", Qt::white, 8);
}
void DrawStyle(QPainter& p) { Caption(p, "A", QColor(120, 0, 0), 18); }
void DrawShadow(QPainter& p) { Page(p, QColor(230, 230, 250)); Caption(p, "s", QColor(60, 60, 160), 12); }
void DrawBasic(QPainter& p) { Page(p, QColor(255, 250, 220)); Caption(p, "B", QColor(0, 0, 140), 12); }

// Built on the first call as a function-local static and shared by every later call; a key missing
// here gives an empty icon.
const std::map<QString, std::function<void(QPainter&)>>& Drawings() {
    static const std::map<QString, std::function<void(QPainter&)>> drawings = {
        {"New", DrawNew},         {"Open", DrawOpen},     {"Save", DrawSave},       {"Cut", DrawCut},
        {"Copy", DrawCopy},       {"Paste", DrawPaste},   {"Memory", DrawMemory},   {"SegaCD", DrawSegaCD},
        {"Emulate", DrawEmulate}, {"Sonic", DrawSonic},   {"Asm", DrawAsm},         {"Color", DrawColor},
        {"68k", Draw68k},         {"Style", DrawStyle},   {"Shadow", DrawShadow},   {"Basic", DrawBasic},
    };
    return drawings;
}

}  // namespace

QIcon ToolbarPicture(const QString& key) {
    auto found = Drawings().find(key);
    // An unknown key returns a null icon before any pixmap is made.
    if (found == Drawings().end()) return {};
    QPixmap pixmap(kSize, kSize);
    // The transparent fill lets the toolbar background show around the shapes.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    found->second(painter);
    // The painter is ended before the pixmap is wrapped in the icon, so the drawing is complete
    // first.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace tarnwick::ide
