// The start page: buttons for the first steps and two lists, the examples and the recent files;
// one click on a list entry opens it.
#include "docks/start_page.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ide_environment.h"

namespace tarnwick::ide {
namespace {

// Each entry's full path is stored under this role, because the item's text is only for display.
constexpr int kPathRole = Qt::UserRole;

// The heading is bold and 15% larger than the label's default font.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

}  // namespace

StartPage::StartPage(QWidget* parent) : QDockWidget("Start", parent) {
    setObjectName("dockStart");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* title = new QLabel("<h2>Tarnwick " + VersionText() + "</h2>"
                             "<p>BASIC for the Sega Genesis / Mega Drive and Sega CD. Write a program, press "
                             "F5 to compile it, and run the image in an emulator.</p>", body);
    title->setObjectName("startTitle");
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* buttons = new QHBoxLayout;
    // The lambda adds a named button to the row and returns it, so it can be connected in one
    // statement. It captures body and buttons by reference and is only used inside the
    // constructor.
    auto add = [&](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, body);
        button->setObjectName(name);
        buttons->addWidget(button);
        return button;
    };
    connect(add("startNew", "New Program"), &QPushButton::clicked, this, &StartPage::NewRequested);
    connect(add("startOpen", "Open..."), &QPushButton::clicked, this, &StartPage::OpenRequested);
    // Manual and Tutorial share the ManualRequested signal and differ only in the page they pass.
    connect(add("startManual", "Manual"), &QPushButton::clicked, this, [this] { emit ManualRequested("index.html"); });
    connect(add("startTutorial", "Tutorial"), &QPushButton::clicked, this, [this] { emit ManualRequested("tutorial.html"); });
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(Heading("Examples", body));
    examples_ = NewList("startExamples");
    // The stretch factors 3 and 1 give the examples three quarters of the height the two lists
    // share.
    layout->addWidget(examples_, 3);
    layout->addWidget(Heading("Recent files", body));
    recent_ = NewList("startRecent");
    layout->addWidget(recent_, 1);
    setWidget(body);
    // A single click opens an entry, which matches the pointing-hand cursor that NewList sets.
    connect(examples_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit ExampleRequested(item->data(kPathRole).toString()); });
    connect(recent_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit RecentRequested(item->data(kPathRole).toString()); });
}

// The list is parented to the dock here and is reparented into body when the layout adds it.
QListWidget* StartPage::NewList(const char* name) {
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    list->setWordWrap(true);
    list->setCursor(Qt::PointingHandCursor);
    return list;
}

void StartPage::SetExamples(const std::vector<Example>& examples) {
    examples_->clear();
    for (const Example& example : examples) {
        QString text = example.name;
        // The description goes on an indented second line, which wrapping keeps readable.
        if (!example.description.isEmpty()) text += "\n    " + example.description;
        auto* item = new QListWidgetItem(text, examples_);
        item->setData(kPathRole, example.path);
        item->setToolTip(example.path);
    }
    // This placeholder row has no kPathRole, so clicking it emits ExampleRequested with an empty
    // path.
    if (examples.empty()) examples_->addItem("No examples are installed.");
}

void StartPage::SetRecentFiles(const QStringList& files) {
    recent_->clear();
    for (const QString& file : files) {
        // Shows "name  (folder)", so "/work/game.bas" reads "game.bas  (/work)". An empty list
        // shows no placeholder.
        auto* item = new QListWidgetItem(QFileInfo(file).fileName() + "  (" + QFileInfo(file).path() + ")", recent_);
        item->setData(kPathRole, file);
        item->setToolTip(file);
    }
}

}  // namespace tarnwick::ide
