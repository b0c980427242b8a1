// The CD program list: the two boot entries, then one cluster per added program.
#include "tools/cd_programs_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tarnwick::ide {
namespace {

// The byte size of one cluster, used to turn the number of clusters used into the Bytes Used
// figure.
constexpr int kClusterBytes = 262144;

// Pads the name to 34 columns so that, in the monospaced font, the number sits under the header's
// "Cluster Number"; a longer name is not cut and pushes its number further right.
QString Row(const QString& name, int cluster) { return name.leftJustified(34, ' ') + QString::number(cluster); }

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

CdProgramsWindow::CdProgramsWindow(const CompileResult& result, QWidget* owner)
    : ToolWindow(owner, "Form5", "View SegaCD Programs List", true), list_(new QListWidget(this)) {
    list_->setObjectName("List1");
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    list_->setFont(font);
    // The array order matches grid columns 0 to 3 (caption, value, caption, value), so labels[1]
    // and labels[3] are the two value labels filled in below.
    QLabel* labels[] = {NamedLabel("Label1", "Tracks Used:", this), NamedLabel("Label3", "", this),
                        NamedLabel("Label2", "Bytes Used:", this), NamedLabel("Label4", "", this)};
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Command1");
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 1, 5);
    for (int i = 0; i < 4; ++i) grid->addWidget(labels[i], 1, i);
    grid->addWidget(ok, 1, 4);

    // A program that is not a boot CD has only its one-line note.
    if (result.options.OutputTarget != Target::BootCD) {
        list_->addItem("Source Not Compiled as a Sega Boot CD");
        for (QLabel* label : labels) label->hide();
    } else {
        list_->addItem("File Name                         Cluster Number");
        list_->addItem(Row("__BOOT_SCD", 0));
        list_->addItem(Row("__BOOT_BASIC", 1));
        // Entry 0 of cdProgramFiles is skipped, and entries 1 to last take clusters 2 onward after
        // the two boot entries; with three entries, programs sit at clusters 2 and 3, Tracks Used
        // shows 4 and Bytes Used shows 4 × 262144 = 1048576.
        int last = static_cast<int>(result.cdProgramFiles.size()) - 1;
        for (int i = 1; i <= last; ++i) list_->addItem(Row(QString::fromStdString(result.cdProgramFiles[i]), i + 1));
        labels[1]->setText(QString::number(last + 2));
        // The cast to qint64 makes the multiplication happen in 64 bits.
        labels[3]->setText(QString::number(static_cast<qint64>(last + 2) * kClusterBytes));
    }
    setFixedWidth(417);
    resize(417, 300);
}

// Returns the rows in display order, including the header or the single note line.
QStringList CdProgramsWindow::Lines() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) lines << list_->item(i)->text();
    return lines;
}

}  // namespace tarnwick::ide
