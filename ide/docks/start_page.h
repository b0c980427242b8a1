// The start page: what a new user can do first (a new program, an example, the manual) and the
// files opened last, docked beside the documents.
#pragma once
#include <vector>

#include <QDockWidget>

#include "app/examples.h"

class QListWidget;
class QListWidgetItem;

namespace tarnwick::ide {

class StartPage : public QDockWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent);

    void SetExamples(const std::vector<Example>& examples);
    void SetRecentFiles(const QStringList& files);
    QListWidget* ExampleList() const { return examples_; }
    QListWidget* RecentList() const { return recent_; }

signals:
    void NewRequested();
    void OpenRequested();
    // A page of the manual ("index.html", "tutorial.html").
    void ManualRequested(const QString& page);
    void ExampleRequested(const QString& path);
    void RecentRequested(const QString& path);

private:
    QListWidget* NewList(const char* name);

    QListWidget* examples_;
    QListWidget* recent_;
};

}  // namespace tarnwick::ide
