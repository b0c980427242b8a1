// The output pane: message lines, the places they name, and the jump to them.
#include "docks/output_pane.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>

namespace tarnwick::ide {
namespace {

// The four roles hold a parsed diagnostic on its list item. A row without a place gets none of
// them, so Diagnostics and ActivateRow treat an invalid kLineRole as "no place here".
constexpr int kPlaceRole = Qt::UserRole;      // file
constexpr int kLineRole = Qt::UserRole + 1;   // line
constexpr int kKindRole = Qt::UserRole + 2;   // DiagnosticKind
constexpr int kMessageRole = Qt::UserRole + 3;

struct KindRow {
    DiagnosticKind kind;
    const char* word;
    QColor colour;
};
// Each kind's lower-case word serves both for parsing and for printing, and its colour is used for
// the row's text.
const KindRow kKinds[] = {
    {DiagnosticKind::Error, "error", QColor(190, 0, 0)},
    {DiagnosticKind::Warning, "warning", QColor(160, 100, 0)},
    {DiagnosticKind::Note, "note", QColor(0, 70, 160)},
};

// A kind missing from the table falls back to the first row (Error), so the returned reference is
// always valid.
const KindRow& RowOf(DiagnosticKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row;
    return kKinds[0];
}

// The comparison ignores letter case, so the assembler's "Error" and gcc's "error" both map to
// Error. Any other word yields no kind.
std::optional<DiagnosticKind> KindOf(const QString& word) {
    for (const KindRow& row : kKinds)
        if (word.compare(row.word, Qt::CaseInsensitive) == 0) return row.kind;
    return std::nullopt;
}

}  // namespace

std::optional<Diagnostic> ParseDiagnostic(const QString& line) {
    // gcc's form (with an optional column) and the bundled assembler's form.
    static const QRegularExpression gcc(R"(^(.+?):(\d+):(?:\d+:)?\s*(error|warning|note):\s?(.*)$)");
    static const QRegularExpression assembler(R"(^(.+?)\((\d+)\)\s*:\s*(error|warning|note)\s*:\s?(.*)$)",
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* form : {&gcc, &assembler}) {
        QRegularExpressionMatch match = form->match(line);
        if (!match.hasMatch()) continue;
        std::optional<DiagnosticKind> kind = KindOf(match.captured(3));
        if (!kind) continue;
        return Diagnostic{*kind, match.captured(1), match.captured(2).toInt(), match.captured(4)};
    }
    return std::nullopt;
}

// The text is written in gcc form, so ParseDiagnostic reads it back to the same fields: {Warning,
// "a.bas", 3, "x"} becomes "a.bas:3: warning: x". The two-string arg fills %3 and %4 in one pass,
// so a '%' inside the message is not taken as a placeholder.
QString DiagnosticText(const Diagnostic& diagnostic) {
    return QString("%1:%2: %3: %4")
        .arg(diagnostic.file)
        .arg(diagnostic.line)
        .arg(RowOf(diagnostic.kind).word, diagnostic.message);
}

OutputPane::OutputPane(QWidget* parent) : QDockWidget("Output", parent), list_(new QListWidget(this)) {
    setObjectName("OutputPane");
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    list_->setObjectName("OutputList");
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    list_->setFont(font);
    // Every row uses the same monospace font, so the list can skip measuring each row.
    list_->setUniformItemSizes(true);
    setWidget(list_);
    // Double clicks and keyboard activation both go through ActivateRow, which ignores rows that
    // name no place.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { ActivateRow(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { ActivateRow(list_->row(item)); });
}

// Call this before a build's output arrives, because Absolute reads baseFolder_ at the moment each
// row is added.
void OutputPane::StartBuild(const QString& baseFolder) {
    baseFolder_ = baseFolder;
    list_->clear();
}

// "\r\n" and a lone "\r" both become line breaks, and whitespace-only lines are dropped. Lines are
// not joined across calls, so a chunk that ends mid-line gives a row of its own.
void OutputPane::AddText(const QString& text) {
    QString plain = text;
    plain.replace("\r\n", "\n");
    plain.replace('\r', '\n');
    for (const QString& line : plain.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        AddRow(line, ParseDiagnostic(line));
    }
}

void OutputPane::AddDiagnostic(const Diagnostic& diagnostic) { AddRow(DiagnosticText(diagnostic), diagnostic); }

// Every text becomes a row. Only a row with a place gets the data roles, colour and tooltip, and
// only such a row is scrolled into view.
void OutputPane::AddRow(const QString& text, const std::optional<Diagnostic>& place) {
    auto* item = new QListWidgetItem(text, list_);
    if (!place) return;
    // The stored file is resolved against the build folder, while the tooltip shows the name as it
    // was written.
    item->setData(kPlaceRole, Absolute(place->file));
    item->setData(kLineRole, place->line);
    item->setData(kKindRole, static_cast<int>(place->kind));
    item->setData(kMessageRole, place->message);
    item->setForeground(RowOf(place->kind).colour);
    item->setToolTip(tr("Double click to open %1 at line %2").arg(place->file).arg(place->line));
    list_->scrollToItem(item);
}

// A file named relative to the build's folder; an untitled document's name stays as it is.
QString OutputPane::Absolute(const QString& file) const {
    // For example, with baseFolder_ "/work" and file "src/a.bas", the result is "/work/src/a.bas"
    // if that file exists; otherwise "src/a.bas" is returned unchanged.
    if (QFileInfo(file).isAbsolute() || baseFolder_.isEmpty()) return file;
    QString inFolder = QDir(baseFolder_).filePath(file);
    return QFileInfo::exists(inFolder) ? inFolder : file;
}

QStringList OutputPane::Lines() const {
    QStringList lines;
    // Takes the text exactly as shown, including rows that name no place.
    for (int row = 0; row < list_->count(); ++row) lines << list_->item(row)->text();
    return lines;
}

// Each Diagnostic is rebuilt from the item's roles, so its file is the resolved path rather than
// the name in the row's text.
QList<Diagnostic> OutputPane::Diagnostics() const {
    QList<Diagnostic> places;
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (!item->data(kLineRole).isValid()) continue;
        places << Diagnostic{static_cast<DiagnosticKind>(item->data(kKindRole).toInt()), item->data(kPlaceRole).toString(),
                             item->data(kLineRole).toInt(), item->data(kMessageRole).toString()};
    }
    return places;
}

void OutputPane::ActivateRow(int row) {
    QListWidgetItem* item = list_->item(row);
    // A row outside the list gives a null item and is ignored.
    if (!item || !item->data(kLineRole).isValid()) return;
    list_->setCurrentItem(item);
    emit LocationActivated(item->data(kPlaceRole).toString(), item->data(kLineRole).toInt());
}

}  // namespace tarnwick::ide
