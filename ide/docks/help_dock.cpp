// The help window: a toolbar over the manual browser.
#include "docks/help_dock.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "docks/manual_browser.h"

namespace tarnwick::ide {

HelpDock::HelpDock(const QString& manualFolder, const QUrl& contents, QWidget* parent)
    : QDockWidget("Help", parent), folder_(manualFolder), contents_(contents), browser_(new ManualBrowser(manualFolder, this)) {
    setObjectName("dockHelp");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildToolbar());
    layout->addWidget(browser_);
    setWidget(body);
    // The browser's link signals are forwarded unchanged, so users of the dock need not reach into
    // the browser.
    connect(browser_, &ManualBrowser::ExternalLinkActivated, this, &HelpDock::ExternalLinkActivated);
    connect(browser_, &ManualBrowser::SourceLinkActivated, this, &HelpDock::SourceLinkActivated);
}

QWidget* HelpDock::BuildToolbar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("helpToolbar");
    bar->setIconSize(QSize(16, 16));
    // Each toolbar action gets a standard style icon, an object name, and a tooltip equal to its
    // text.
    auto add = [&](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        QAction* action = bar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(name);
        action->setToolTip(text);
        return action;
    };
    QAction* back = add("helpBack", "Back", QStyle::SP_ArrowBack);
    QAction* forward = add("helpForward", "Forward", QStyle::SP_ArrowForward);
    QAction* contents = add("helpContents", "Contents", QStyle::SP_DirHomeIcon);
    // Back and Forward start disabled; the browser's backwardAvailable and forwardAvailable
    // signals enable them once there is history.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(contents, &QAction::triggered, this, &HelpDock::ShowContents);
    // search_ stays null until this point, and ShowSearch writes into it, so the toolbar must
    // exist before any search is shown.
    search_ = new QLineEdit(bar);
    search_->setObjectName("helpSearch");
    search_->setPlaceholderText("Search the manual");
    search_->setClearButtonEnabled(true);
    bar->addWidget(search_);
    // Enter runs the query; ShowSearch ignores a blank one.
    connect(search_, &QLineEdit::returnPressed, this, [this] { ShowSearch(search_->text()); });
    QAction* external = add("helpOpenInBrowser", "Open in Browser", QStyle::SP_DesktopIcon);
    connect(external, &QAction::triggered, this, [this] {
        // CurrentPage is empty before the first page is loaded, so the contents URL is sent
        // instead.
        emit OpenInBrowserRequested(CurrentPage().isEmpty() ? contents_ : CurrentPage());
    });
    return bar;
}

void HelpDock::Present(const QUrl& url) {
    // The dock is shown and raised before loading, so a hidden or covered help window appears with
    // the page.
    show();
    raise();
    browser_->setSource(url);
}

void HelpDock::ShowContents() { Present(contents_); }

void HelpDock::ShowPage(const QString& page) { Present(QUrl::fromLocalFile(QDir(folder_).filePath(page))); }

void HelpDock::ShowReference(const QString& anchor) {
    QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath("reference.html"));
    // With an empty anchor the URL has no fragment, so the reference page opens at its top.
    if (!anchor.isEmpty()) url.setFragment(anchor);
    Present(url);
}

void HelpDock::ShowSearch(const QString& query) {
    if (query.trimmed().isEmpty()) return;
    // The query is written back into the box, so a search started elsewhere appears there;
    // SearchUrl trims it for the search itself.
    search_->setText(query);
    Present(ManualBrowser::SearchUrl(query));
}

QUrl HelpDock::CurrentPage() const { return browser_->source(); }

}  // namespace tarnwick::ide
