// Searching the manual: the same order as the search box of the manual's pages (titles that start
// with the words, then titles that hold them, then summaries), then a full-text pass over the pages.
#include "docks/manual_search.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "tarnwick/manual_entries.h"

namespace tarnwick::ide {
namespace {

// The cap applies to ranked entries and headings only; page hits from AddPageHits are not limited.
constexpr int kMostTitles = 40;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// A title as the manual's search index writes it: every name, functions with "()".
QString EntryTitle(const ManualEntry& entry) {
    QStringList names;
    // For example, a Function entry named A and B gets the title "A(), B()"; other kinds get the
    // bare names.
    for (const std::string& name : entry.names) names << FromStd(name) + (entry.kind == EntryKind::Function ? "()" : "");
    return names.join(", ");
}

QString KindWord(EntryKind kind) {
    // The array is indexed by the kind's integer value, so the words follow the order of
    // EntryKind's values.
    static const char* const kWords[] = {"statement", "function", "operator"};
    return kWords[static_cast<int>(kind)];
}

QUrl PageUrl(const QString& folder, const QString& page, const QString& anchor) {
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(page));
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

QString Comparable(const QString& text) {
    QString lower = text.trimmed().toLower();
    // Only one leading '[' is dropped, so "[Name]" compares as "name]" and still starts with
    // "name".
    return lower.startsWith('[') ? lower.mid(1) : lower;
}

// Titles that start with the words, titles that hold them, then descriptions that hold them.
struct Ranked {
    std::vector<ManualHit> starts, holds, describes;
    void Add(const QString& wanted, const ManualHit& hit, const QString& description) {
        // A hit lands in at most one list; the description is searched only when the title does
        // not hold the words, and headings pass an empty description.
        const qsizetype at = Comparable(hit.title).indexOf(wanted);
        if (at == 0) starts.push_back(hit);
        else if (at > 0) holds.push_back(hit);
        else if (description.toLower().contains(wanted)) describes.push_back(hit);
    }
    std::vector<ManualHit> Joined() const {
        // The lists are joined as starts, holds, then describes before the cut to kMostTitles, so
        // description-only hits are dropped first.
        std::vector<ManualHit> all = starts;
        all.insert(all.end(), holds.begin(), holds.end());
        all.insert(all.end(), describes.begin(), describes.end());
        if (all.size() > kMostTitles) all.resize(kMostTitles);
        return all;
    }
};

QString PlainText(QString html) {
    static const QRegularExpression hidden(R"(<(script|style)[\s\S]*?</\1>)");
    static const QRegularExpression tag("<[^>]*>");
    html.remove(hidden).remove(tag);
    // "&amp;" is decoded last, so "&amp;lt;" becomes "&lt;" rather than "<".
    return html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

QString ReadPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void AddPageHits(const QString& wanted, const QString& folder, ManualSearchResult& result) {
    QStringList names = QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name);
    // The reference page is always searched; when no reference.html file exists, the built-in
    // render is read instead.
    if (!names.contains("reference.html")) names << "reference.html";  // the program's own copy
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        const QString html = QFile::exists(path) ? ReadPage(path) : BuiltInReferenceHtml();
        const QString text = PlainText(html).toLower();
        // Both sides are lowercase (wanted comes from Comparable), so the count ignores case and
        // counts matches that do not overlap.
        const qsizetype count = text.count(wanted);
        if (count == 0) continue;
        static const QRegularExpression title("<h1>([\\s\\S]*?)</h1>");
        // The page title comes from its first h1 without tags; the file name is used when there is
        // none.
        const QString heading = PlainText(title.match(html).captured(1)).trimmed();
        result.pages.push_back({heading.isEmpty() ? name : heading, PageUrl(folder, name, {}),
                                count == 1 ? QString("mentioned once") : QString("mentioned %1 times").arg(count)});
    }
}

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

const QString& BuiltInReferenceHtml() {
    // Rendered once on the first call and kept in a static for the rest of the program.
    static const QString html = FromStd(RenderReferenceHtml(BuiltInReference()));
    return html;
}

ManualSearchResult SearchManual(const QString& query, const QString& folder) {
    ManualSearchResult result;
    const QString wanted = Comparable(query);
    // A blank query returns both lists empty, which SearchResultsHtml shows as "Nothing found.".
    if (wanted.isEmpty()) return result;
    Ranked ranked;
    for (const ManualEntry& entry : BuiltInReference().entries) {
        const QString summary = FromStd(ManualPlainText(entry.summary));
        // Entries are ranked by title first, then by their plain-text summary, which also becomes
        // part of the note.
        ranked.Add(wanted, {EntryTitle(entry), PageUrl(folder, "reference.html", FromStd(ManualAnchor(entry))),
                            KindWord(entry.kind) + ": " + summary}, summary);
    }
    const std::vector<ManualHeading> headings =
        ReadManualFolderHeadings(folder.toStdString(), BuiltInReferenceHtml().toStdString());
    for (const ManualHeading& heading : headings)
        ranked.Add(wanted, {FromStd(heading.title), PageUrl(folder, FromStd(heading.page), FromStd(heading.anchor)),
                            "page " + FromStd(heading.page)}, QString());
    // Only entries and headings are ranked and capped; page hits are added afterwards in file-name
    // order.
    result.entries = ranked.Joined();
    AddPageHits(wanted, folder, result);
    return result;
}

QString SearchResultsHtml(const QString& query, const ManualSearchResult& result) {
    QString html = "<html><head><title>Search: " + Escaped(query) + "</title></head><body>\n<h1>Search: " +
                   Escaped(query) + "</h1>\n";
    if (result.entries.empty() && result.pages.empty()) return html + "<p>Nothing found.</p>\n</body></html>\n";
    auto list = [&](const std::vector<ManualHit>& hits) {
        html += "<ul>\n";
        for (const ManualHit& hit : hits)
            html += "<li><a href=\"" + Escaped(hit.url.toString(QUrl::FullyEncoded)) + "\">" + Escaped(hit.title) +
                    "</a> <span>" + Escaped(hit.note) + "</span></li>\n";
        html += "</ul>\n";
    };
    if (!result.entries.empty()) {
        html += "<h2>Statements, functions and headings</h2>\n";
        list(result.entries);
    }
    if (!result.pages.empty()) {
        html += "<h2>Pages that mention it</h2>\n";
        list(result.pages);
    }
    return html + "</body></html>\n";
}

}  // namespace tarnwick::ide
