// The manual's pages in a text browser: the HTML files of the manual's folder, the reference page
// from the program's own data when the folder is missing, and the help window's search results.
#pragma once
#include <QTextBrowser>

namespace tarnwick::ide {

class ManualBrowser : public QTextBrowser {
    Q_OBJECT
public:
    // The scheme of a search results page: "tarnwick-search:WORDS".
    static constexpr const char* kSearchScheme = "tarnwick-search";

    ManualBrowser(const QString& manualFolder, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;
    static QUrl SearchUrl(const QString& query);

signals:
    // A link out of the manual: a web address, or a file that is no manual page.
    void ExternalLinkActivated(const QUrl& url);
    // A link to a source file (an example): the IDE opens it.
    void SourceLinkActivated(const QString& path);

private:
    void Follow(const QUrl& url);

    QString folder_;
};

// Qt's text browser finds an anchor by the id of a heading, not of a section around it: each
// section's id moves onto the heading that opens it.
QString WithHeadingAnchors(QString html);

}  // namespace tarnwick::ide
