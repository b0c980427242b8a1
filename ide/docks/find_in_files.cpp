// Find in Files: the search, file by file and line by line, and the list of the lines found.
#include "docks/find_in_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tarnwick::ide {
namespace {

// Each result item keeps its full path under kFileRole and its one-based line under kLineRole; the
// activation handler reads both back to emit LocationActivated.
constexpr int kFileRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
// Search splits this text on spaces into QDir name filters, so each pattern is a separate
// wildcard.
const char kDefaultFiles[] = "*.twk *.bas *.s *.asm *.h *.inc";

// A file's text as the editor shows it: UTF-8 when it is valid, else Latin-1; "" for a binary file.
QString FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // Only the first 8000 bytes are checked for a NUL, so a NUL found later still lets the file be
    // decoded and searched as text.
    if (bytes.left(8000).contains('\0')) return {};
    // The whole file is decoded as UTF-8 first; any decoding error makes the function fall back to
    // Latin-1, which accepts every byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace

FindInFilesDock::FindInFilesDock(QWidget* parent)
    : QDockWidget("Find in Files", parent), pattern_(new QLineEdit(this)), filePatterns_(new QLineEdit(kDefaultFiles, this)),
      regularExpression_(new QCheckBox("Regular e&xpression", this)), matchCase_(new QCheckBox("Match &case", this)),
      wholeWord_(new QCheckBox("&Whole word", this)), results_(new QListWidget(this)), status_(new QLabel(this)) {
    // Each child gets an object name so it can be found with findChild by name.
    setObjectName("dockFindInFiles");
    pattern_->setObjectName("findPattern");
    filePatterns_->setObjectName("findFilePatterns");
    regularExpression_->setObjectName("findRegularExpression");
    matchCase_->setObjectName("findMatchCase");
    wholeWord_->setObjectName("findWholeWord");
    results_->setObjectName("findResults");
    status_->setObjectName("findStatus");
    auto* find = new QPushButton("&Find", this);
    find->setObjectName("findStart");
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->addWidget(new QLabel("Find:", body), 0, 0);
    grid->addWidget(pattern_, 0, 1);
    grid->addWidget(find, 0, 2);
    grid->addWidget(new QLabel("Files:", body), 1, 0);
    grid->addWidget(filePatterns_, 1, 1);
    auto* options = new QHBoxLayout;
    for (QCheckBox* box : {regularExpression_, matchCase_, wholeWord_}) options->addWidget(box);
    options->addStretch();
    grid->addLayout(options, 2, 1);
    grid->addWidget(results_, 3, 0, 1, 3);
    grid->addWidget(status_, 4, 0, 1, 3);
    setWidget(body);
    connect(find, &QPushButton::clicked, this, &FindInFilesDock::Search);
    connect(pattern_, &QLineEdit::returnPressed, this, &FindInFilesDock::Search);
    // One handler serves both a single click and activation, so either one opens the location.
    auto open = [this](QListWidgetItem* item) {
        emit LocationActivated(item->data(kFileRole).toString(), item->data(kLineRole).toInt());
    };
    connect(results_, &QListWidget::itemActivated, this, open);
    connect(results_, &QListWidget::itemClicked, this, open);
}

// Replaces the previous scope; the list is not re-run until Search is called again.
void FindInFilesDock::SetScope(const QStringList& folders, const std::map<QString, QString>& openTexts) {
    folders_ = folders;
    openTexts_ = openTexts;
}

void FindInFilesDock::SetPattern(const QString& pattern) { pattern_->setText(pattern); }

QStringList FindInFilesDock::ResultTexts() const {
    QStringList texts;
    for (int i = 0; i < results_->count(); ++i) texts << results_->item(i)->text();
    return texts;
}

int FindInFilesDock::Search() {
    results_->clear();
    // The list is already cleared, so an empty pattern leaves no results; the status line keeps
    // its previous text.
    if (pattern_->text().isEmpty()) return 0;
    // Without the regular expression option the text is escaped, so "a.b" matches only a literal
    // dot.
    QString pattern = regularExpression_->isChecked() ? pattern_->text() : QRegularExpression::escape(pattern_->text());
    // The (?: ) group bounds the whole pattern, so an alternation is bounded too: "A|B" becomes
    // \b(?:A|B)\b.
    if (wholeWord_->isChecked()) pattern = "\\b(?:" + pattern + ")\\b";
    QRegularExpression expression(pattern, matchCase_->isChecked() ? QRegularExpression::NoPatternOption
                                                                      : QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid()) {
        status_->setText("Not a regular expression: " + expression.errorString());
        return 0;
    }
    // If the field is empty there are no name filters, and QDir then lists every file in the
    // folder.
    const QStringList nameFilters = filePatterns_->text().split(' ', Qt::SkipEmptyParts);
    int files = 0;
    for (const QString& folder : folders_) {
        // Only files directly inside each folder are searched, in name order; subfolders are not
        // entered.
        for (const QString& name : QDir(folder).entryList(nameFilters, QDir::Files, QDir::Name)) {
            // A file counts only if it added at least one line; the list's size before and after
            // the call shows this.
            const int before = results_->count();
            SearchFile(QDir(folder).filePath(name), expression);
            if (results_->count() > before) ++files;
        }
    }
    const int lines = results_->count();
    // For example, 5 matches spread over 2 files gives "5 lines in 2 files.".
    status_->setText(lines == 0 ? QString("Nothing found in %1.").arg(folders_.join(", "))
                                : QString("%1 lines in %2 files.").arg(lines).arg(files));
    return lines;
}

void FindInFilesDock::SearchFile(const QString& path, const QRegularExpression& expression) {
    // An open document's editor text is used instead of the disk copy, but only when the path
    // string matches exactly.
    auto open = openTexts_.find(path);
    const QString text = open != openTexts_.end() ? open->second : FileText(path);
    // The text is split on '\n' and a trailing '\r' is chopped, so CRLF files match '$' and show
    // no stray carriage return.
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (!expression.match(line).hasMatch()) continue;
        // The shown line number is one-based (i + 1); the text has only the file name, so the
        // tooltip holds the full path.
        auto* item = new QListWidgetItem(QString("%1:%2: %3").arg(QFileInfo(path).fileName()).arg(i + 1).arg(line.trimmed()),
                                         results_);
        item->setData(kFileRole, path);
        item->setData(kLineRole, i + 1);
        item->setToolTip(path);
    }
}

}  // namespace tarnwick::ide
