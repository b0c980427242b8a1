// Every modal question the IDE asks goes through UserInterface, so tests can answer it.
#pragma once
#include <optional>

#include <QString>
#include <QUrl>

class QWidget;

namespace tarnwick::ide {

enum class BoxIcon { None, Critical, Exclamation, Information };
enum class BoxButtons { Ok, YesNoCancel, YesNo };
enum class BoxAnswer { Ok, Yes, No, Cancel };

// An open or save dialog. The filter lists description and pattern pairs separated by "|".
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialName;
    QString folder;  // where the dialog starts when initialName names no folder
    QString defaultExtension;
    bool mustExist = false;
    bool overwritePrompt = false;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual BoxAnswer MessageBox(QWidget* owner, const QString& text, const QString& title, BoxIcon icon,
                                 BoxButtons buttons = BoxButtons::Ok) = 0;
    virtual std::optional<QString> OpenFileName(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
    // Go To Line: the 1-based line the user asks for.
    virtual std::optional<int> AskLineNumber(QWidget* owner, int currentLine, int lineCount) = 0;
    // Keeps the window system going until the window is no longer visible (the start-up About window).
    virtual void WaitWhileVisible(QWidget* window) = 0;
    virtual bool OpenUrl(const QUrl& url) = 0;
};

// Real dialogs and message boxes.
class QtUserInterface : public UserInterface {
public:
    BoxAnswer MessageBox(QWidget* owner, const QString& text, const QString& title, BoxIcon icon,
                         BoxButtons buttons) override;
    std::optional<QString> OpenFileName(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> SaveFileName(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<int> AskLineNumber(QWidget* owner, int currentLine, int lineCount) override;
    void WaitWhileVisible(QWidget* window) override;
    bool OpenUrl(const QUrl& url) override;
};

// "BASIC Files (*.twk;*.bas)|*.twk;*.bas|..." as Qt's name filter list.
QStringList QtNameFilters(const QString& filter);

}  // namespace tarnwick::ide
