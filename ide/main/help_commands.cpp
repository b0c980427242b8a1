// The help commands of the main window: the manual (Help > View HTML Help) and F1, which opens the
// manual's entry of the statement or function under the caret.
#include <QFileInfo>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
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

QString FindManualPage(const IdeEnvironment& env, const QString& page) {
    for (const QString& folder : ManualFolders(env)) {
        const QFileInfo file(folder + "/" + page);
        if (file.isFile()) return file.canonicalFilePath();
    }
    return {};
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

}  // namespace

void MainWindow::OpenHelp() {
    const QFileInfo besideProgram(env_.applicationDirectory + "/tarnwick.html");
    QString path = besideProgram.isFile() ? besideProgram.filePath() : FindManualPage(env_, "index.html");
    if (path.isEmpty()) {
        ui_.MessageBox(this, "The help file cannot be found:\r\n" + ManualFolders(env_).front() + "/index.html",
                       "Help", BoxIcon::Critical);
        return;
    }
    ui_.OpenUrl(QUrl::fromLocalFile(path));
}

void MainWindow::HelpOnWordAtCaret() {
    const QString page = FindManualPage(env_, "reference.html");
    if (page.isEmpty()) {
        ui_.MessageBox(this, "The help file cannot be found:\r\n" + ManualFolders(env_).front() + "/reference.html",
                       "Help", BoxIcon::Critical);
        return;
    }
    QUrl url = QUrl::fromLocalFile(page);
    DocumentWindow* document = ActiveDocument();
    if (const ManualEntry* entry = document ? EntryFor(WordAtCaret(document->Editor())) : nullptr)
        url.setFragment(QString::fromStdString(ManualAnchor(*entry)));
    ui_.OpenUrl(url);
}

}  // namespace tarnwick::ide
