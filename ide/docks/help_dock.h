// The help window docked beside the documents: the manual inside the IDE, with back and forward,
// the contents, a search box and the way out to the web browser.
#pragma once
#include <QDockWidget>
#include <QUrl>

class QAction;
class QLineEdit;

namespace tarnwick::ide {

class ManualBrowser;

class HelpDock : public QDockWidget {
    Q_OBJECT
public:
    // manualFolder: where the manual's pages are (may be missing); contents: the first page.
    HelpDock(const QString& manualFolder, const QUrl& contents, QWidget* parent);

    void ShowContents();
    void SetContents(const QUrl& contents) { contents_ = contents; }
    // A page of the manual's folder ("tutorial.html").
    void ShowPage(const QString& page);
    // The reference entry with that anchor ("kw-PRINT"), or the top of the reference page.
    void ShowReference(const QString& anchor);
    void ShowSearch(const QString& query);
    // The page shown (with its anchor); empty before the first.
    QUrl CurrentPage() const;
    ManualBrowser* Browser() const { return browser_; }

signals:
    // "Open in Browser": the page shown, or the contents when nothing is shown yet.
    void OpenInBrowserRequested(const QUrl& page);
    void ExternalLinkActivated(const QUrl& url);
    void SourceLinkActivated(const QString& path);

private:
    void Present(const QUrl& url);
    QWidget* BuildToolbar();

    QString folder_;
    QUrl contents_;
    ManualBrowser* browser_;
    QLineEdit* search_ = nullptr;
};

}  // namespace tarnwick::ide
