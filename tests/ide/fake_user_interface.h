// A scripted stand-in for the IDE's dialogs: tests queue the answers and read what was shown.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QUrl>
#include <QWidget>

#include "app/user_interface.h"

namespace tarnwick::ide::test {

// One record per MessageBox call; they are appended to `messages` in call order, so tests can
// check both what was shown and in what sequence.
struct ShownMessage {
    QString text;
    QString title;
    BoxIcon icon;
    BoxButtons buttons;
};

// Each override first records what it was asked and then answers from the matching queue, so a
// test queues its answers before it acts and reads the records afterwards.
class FakeUserInterface : public UserInterface {
public:
    BoxAnswer MessageBox(QWidget*, const QString& text, const QString& title, BoxIcon icon,
                         BoxButtons buttons) override {
        messages.push_back({text, title, icon, buttons});
        // The hook runs after the message is recorded but before any queued answer is taken.
        if (onMessage) onMessage(messages.back());
        // OK-only boxes never consume a queued answer, so `answers` only has to hold replies to
        // real questions.
        if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
        // With nothing queued, a Yes/No box answers No and any other box answers Cancel.
        if (answers.empty()) return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
        BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> OpenFileName(QWidget*, const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return Next(openNames);
    }
    std::optional<QString> SaveFileName(QWidget*, const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return Next(saveNames);
    }
    // The two int arguments are ignored; the reply comes only from `lineNumbers`.
    std::optional<int> AskLineNumber(QWidget*, int, int) override { return Next(lineNumbers); }
    void WaitWhileVisible(QWidget* window) override {
        // A null window is recorded as an empty name, and any other window is closed at once, so
        // the call does not block.
        waitedFor.push_back(window ? window->objectName() : QString());
        if (window) window->close();
    }
    bool OpenUrl(const QUrl& url) override {
        urls.push_back(url);
        return true;
    }

    std::deque<BoxAnswer> answers;                  // for Yes/No(/Cancel) questions
    // A queued nullopt and an empty queue both count as a cancelled dialog.
    std::deque<std::optional<QString>> openNames;   // nullopt: the dialog is cancelled
    std::deque<std::optional<QString>> saveNames;
    std::deque<std::optional<int>> lineNumbers;
    std::vector<ShownMessage> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<QString> waitedFor;
    std::vector<QUrl> urls;
    std::function<void(const ShownMessage&)> onMessage;

private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
        // An exhausted queue reads as cancelled rather than failing.
        if (queue.empty()) return std::nullopt;
        std::optional<T> value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace tarnwick::ide::test
