// The manual browser: pages read from files, links followed inside it or handed to the IDE.
#include "docks/manual_browser.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "docks/manual_search.h"

namespace tarnwick::ide {
namespace {

// The files a link may open in an editor rather than in the browser.
bool IsSourceFile(const QString& path) {
    static const QStringList kSuffixes{"twk", "bas", "s", "asm", "h", "inc", "txt"};
    return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

bool IsPage(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "html" || suffix == "htm";
}

QString MissingPageHtml(const QString& path) {
    return "<html><body><h1>Page not found</h1><p>The help file cannot be found:</p><p><code>" + path.toHtmlEscaped() +
           "</code></p></body></html>";
}

}  // namespace

QString WithHeadingAnchors(QString html) {
    static const QRegularExpression section(R"re(<section([^>]*?) id="([^"]+)">(\s*)<h(\d))re");
    return html.replace(section, R"(<section\1>\3<h\4 id="\2")");
}

ManualBrowser::ManualBrowser(const QString& manualFolder, QWidget* parent) : QTextBrowser(parent), folder_(manualFolder) {
    setObjectName("helpBrowser");
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &ManualBrowser::Follow);
}

QUrl ManualBrowser::SearchUrl(const QString& query) {
    QUrl url;
    url.setScheme(kSearchScheme);
    url.setPath(query.trimmed());
    return url;
}

// Pages and pictures of the manual, and search results, stay in the browser; web addresses and
// other files go to the IDE.
void ManualBrowser::Follow(const QUrl& url) {
    if (url.scheme() == kSearchScheme) {
        setSource(url);
        return;
    }
    if (!url.isLocalFile()) {
        emit ExternalLinkActivated(url);
        return;
    }
    const QString path = url.toLocalFile();
    if (IsPage(path)) setSource(url);
    else if (IsSourceFile(path) && QFileInfo(path).isFile()) emit SourceLinkActivated(path);
    else emit ExternalLinkActivated(url);
}

QVariant ManualBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == kSearchScheme) return SearchResultsHtml(name.path(), SearchManual(name.path(), folder_));
    if (!name.isLocalFile()) return QTextBrowser::loadResource(type, name);
    const QString path = name.toLocalFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (type != QTextDocument::HtmlResource) return {};
        return QFileInfo(path).fileName() == "reference.html" ? WithHeadingAnchors(BuiltInReferenceHtml())
                                                             : MissingPageHtml(path);
    }
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::HtmlResource) return WithHeadingAnchors(QString::fromUtf8(bytes));
    return bytes;
}

}  // namespace tarnwick::ide
