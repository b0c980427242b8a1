// The help commands of the main window: the manual in the help window (Help > View HTML Help), F1,
// which shows the manual's entry of the statement or function under the caret there, and the same
// pages in the web browser on request.
#include <QFileInfo>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
#include "docks/help_dock.h"
#include "docks/start_page.h"
#include "document/document_window.h"
#include "main/main_window.h"
#include "tarnwick/manual_entries.h"

namespace tarnwick::ide {
namespace {

// Where the manual stands: installed under the prefix beside bin/, or in the source tree.
QStringList ManualFolders(const IdeEnvironment& env) {
    QStringList folders{env.applicationDirectory + "/../share/tarnwick/docs/manual"};
    if (!env.sourceTreeFolder.isEmpty()) folders << env.sourceTreeFolder + "/docs/manual";
    return folders;
}

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$' || c == '&' || c == '.'; }

struct CaretWord {
    QString word;
    bool followedByParenthesis = false;
};

// The keyword-like word around the caret: letters, digits and the characters of names such as
// CHR$, NOT&, REGMOVE.L.
CaretWord WordAtCaret(QsciScintilla* edit) {
    int line = 0;
    int index = 0;
    edit->getCursorPosition(&line, &index);
    const QString text = edit->text(line);
    int start = std::min<int>(index, text.size());
    int end = start;
    while (start > 0 && IsWordCharacter(text[start - 1])) --start;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    CaretWord result{text.mid(start, end - start), false};
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    result.followedByParenthesis = end < text.size() && text[end] == '(';
    return result;
}

// The entry for a word: the function when a parenthesis follows it and there is one, else the
// statement; a trailing ".digits" (a bit test such as pad.6) is not part of the name.
const ManualEntry* EntryFor(const CaretWord& caret) {
    QString word = caret.word;
    auto found = FindManualEntries(BuiltInReference(), word.toStdString());
    if (found.empty() && word.contains('.')) found = FindManualEntries(BuiltInReference(), word.section('.', 0, 0).toStdString());
    if (found.empty()) return nullptr;
    if (caret.followedByParenthesis)
        for (const ManualEntry* entry : found)
            if (entry->kind == EntryKind::Function) return entry;
    return found.front();
}

// The folder of the manual: the first that holds its pages, else where an installed one would be.
QString ManualFolder(const IdeEnvironment& env) {
    const QStringList folders = ManualFolders(env);
    for (const QString& folder : folders)
        if (QFileInfo(folder + "/index.html").isFile() || QFileInfo(folder + "/reference.html").isFile())
            return QFileInfo(folder).canonicalFilePath();
    return folders.front();
}

// The first page: a help file beside the program, else the manual's contents, else the reference
// page (which the program can show from its own data).
QUrl ContentsPage(const IdeEnvironment& env) {
    const QFileInfo besideProgram(env.applicationDirectory + "/tarnwick.html");
    if (besideProgram.isFile()) return QUrl::fromLocalFile(besideProgram.filePath());
    const QString folder = ManualFolder(env);
    const QString index = folder + "/index.html";
    return QUrl::fromLocalFile(QFileInfo(index).isFile() ? index : folder + "/reference.html");
}

}  // namespace

HelpDock* MainWindow::HelpWindow() {
    if (help_) return help_;
    help_ = new HelpDock(ManualFolder(env_), ContentsPage(env_), this);
    addDockWidget(Qt::RightDockWidgetArea, help_);
    resizeDocks({help_}, {420}, Qt::Horizontal);
    if (start_) tabifyDockWidget(start_, help_);
    connect(help_, &HelpDock::OpenInBrowserRequested, this, &MainWindow::OpenPageInBrowser);
    connect(help_, &HelpDock::ExternalLinkActivated, this, [this](const QUrl& url) { ui_.OpenUrl(url); });
    connect(help_, &HelpDock::SourceLinkActivated, this, [this](const QString& path) { OpenLocation(path, 1); });
    return help_;
}

// The contents are looked for again each time: a help file may have been put beside the program.
void MainWindow::OpenHelp() {
    HelpWindow()->SetContents(ContentsPage(env_));
    help_->ShowContents();
}

void MainWindow::HelpOnWordAtCaret() {
    DocumentWindow* document = ActiveDocument();
    const ManualEntry* entry = document ? EntryFor(WordAtCaret(document->Editor())) : nullptr;
    HelpWindow()->ShowReference(entry ? QString::fromStdString(ManualAnchor(*entry)) : QString());
}

// The help window's page in the web browser; before the help window showed one, the contents.
void MainWindow::OpenHelpInBrowser() {
    const QUrl shown = help_ ? help_->CurrentPage() : QUrl();
    OpenPageInBrowser(shown.isLocalFile() ? shown : ContentsPage(env_));
}

void MainWindow::OpenPageInBrowser(const QUrl& page) {
    if (page.isLocalFile() && !QFileInfo(page.toLocalFile()).isFile()) {
        ui_.MessageBox(this, "The help file cannot be found:\r\n" + page.toLocalFile(), "Help", BoxIcon::Critical);
        return;
    }
    ui_.OpenUrl(page);
}

}  // namespace tarnwick::ide
