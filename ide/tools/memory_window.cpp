// The memory window: the compiler's report lines and totals, and the Sort List command.
#include "tools/memory_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tarnwick::ide {
namespace {

// Monospaced so that the fixed-width columns of the report lines stay aligned.
QFont ListFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The middle index of lo..hi with a half rounded to the even neighbour.
int MiddleIndex(int lo, int hi) {
    // When lo + hi is odd, the halved index is bumped up if it is odd; lo=1, hi=6 gives 7/2 = 3,
    // which becomes 4, while lo=1, hi=4 gives 2, which stays 2.
    int sum = lo + hi;
    int half = sum / 2;
    if (sum % 2 != 0 && half % 2 != 0) ++half;
    return half;
}

}  // namespace

// Hoare-style quicksort over the inclusive range lo..hi, both valid indices; QString comparison
// orders by UTF-16 code unit, so it is case-sensitive and uppercase letters sort before lowercase.
void SortListItems(QStringList& lines, int lo, int hi) {
    // The pivot is copied because later swaps can move a different line into the middle slot.
    const QString pivot = lines[MiddleIndex(lo, hi)];
    int i = lo, j = hi;
    do {
        while (lines[i] < pivot) ++i;
        while (lines[j] > pivot) --j;
        // Swapping when i equals j as well, and stepping both indexes past each other, ensures the
        // do-loop ends.
        if (i <= j) {
            lines.swapItemsAt(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    // Each side is recursed into only if it holds at least two lines.
    if (lo < j) SortListItems(lines, lo, j);
    if (i < hi) SortListItems(lines, i, hi);
}

MemoryWindow::MemoryWindow(const CompileResult& result, QWidget* owner)
    : ToolWindow(owner, "Memory", "Memory Mapping....", true), list_(new QListWidget(this)),
      usedBytes_(new QLabel(this)), freeBytes_(new QLabel(this)) {
    list_->setObjectName("List1");
    list_->setFont(ListFont());
    usedBytes_->setObjectName("Label3");
    freeBytes_->setObjectName("Label4");
    auto* label1 = new QLabel("Used:", this);
    label1->setObjectName("Label1");
    auto* label2 = new QLabel("Free:", this);
    label2->setObjectName("Label2");
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Command1");
    auto* sort = new QPushButton("Sort List", this);
    sort->setObjectName("Command2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 1, 6);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(usedBytes_, 1, 1);
    grid->addWidget(label2, 1, 2);
    grid->addWidget(freeBytes_, 1, 3);
    grid->addWidget(sort, 1, 4);
    grid->addWidget(ok, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(sort, &QPushButton::clicked, this, &MemoryWindow::SortList);

    // The list starts in the order the compiler reports the lines; its first line is treated as
    // the header by SortList.
    for (const std::string& line : MemoryReportLines(result)) list_->addItem(QString::fromStdString(line));
    MemoryTotals totals = MemoryReportTotals(result);
    usedBytes_->setText(QString::number(totals.usedBytes) + " bytes");
    freeBytes_->setText(QString::number(totals.freeBytes) + " bytes");
    setFixedWidth(417);  // the columns need this width
    resize(417, 360);
}

QStringList MemoryWindow::Lines() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) lines << list_->item(i)->text();
    return lines;
}

// The header line stays first.
void MemoryWindow::SortList() {
    QStringList lines = Lines();
    // With fewer than three lines there is a header and at most one row, so there is nothing to
    // sort, and the range 1..size-1 could otherwise be empty.
    if (lines.size() < 3) return;
    // Sorting starts at index 1, so the header at index 0 stays first.
    SortListItems(lines, 1, lines.size() - 1);
    // The sorted texts are written back into the existing items; the count never changes, so
    // indexes line up.
    for (int i = 0; i < lines.size(); ++i) list_->item(i)->setText(lines[i]);
}

}  // namespace tarnwick::ide
