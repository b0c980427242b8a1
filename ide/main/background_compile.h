// One compilation on a worker thread: the compiler's calls to its host are queued there and taken
// out by the window's thread, which shows them; the window stays responsive and can cancel.
#pragma once
#include <atomic>
#include <mutex>
#include <vector>

#include <QObject>
#include <QString>

#include <tarnwick/compiler.h>

class QThread;

namespace tarnwick::ide {

// One call of the compiler to its host, kept to be repeated on the window's thread.
struct HostCall {
    enum class Kind { CompileError, Message, AssemblerOutput, Diagnostic };
    Kind kind = Kind::Message;
    CompileError error;          // CompileError
    std::string caption;         // Message
    std::string text;            // Message, AssemblerOutput
    MessageIcon icon = MessageIcon::None;
    CompileDiagnostic diagnostic;  // Diagnostic

    // A call that shows a message box (it waits for the end of the compilation).
    bool AsksUser() const { return kind == Kind::CompileError || kind == Kind::Message; }
};

// Repeats a kept call on a host.
void Replay(const HostCall& call, CompileHost& host);

// The host the compiler sees on the worker thread: it keeps the calls and the latest status text,
// and answers StopRequested once Cancel was asked.
class QueuedHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override;
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    void SetStatus(const std::string& text) override;
    void ShowAssemblerOutput(const std::string& text) override;
    void ShowDiagnostic(const CompileDiagnostic& diagnostic) override;
    bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }

    void RequestStop() { stop_ = true; }
    std::string Status() const;
    // The kept calls in order, taken out; with untilAsking, only those before the first that asks.
    std::vector<HostCall> Take(bool untilAsking);

private:
    void Keep(HostCall call);

    mutable std::mutex lock_;
    std::vector<HostCall> calls_;
    std::string status_;
    std::atomic<bool> stop_{false};
};

class BackgroundCompile : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCompile(CompileRequest request, QObject* parent = nullptr);
    // Cancels a compilation still running and waits for its thread.
    ~BackgroundCompile() override;

    void Start();
    void Cancel() { host_.RequestStop(); }
    bool Cancelling() { return host_.StopRequested(); }
    // Blocks until the worker is done (the window's close); Finished still arrives through the loop.
    void Wait();
    QString Status() const { return QString::fromStdString(host_.Status()); }
    std::vector<HostCall> TakeCalls(bool untilAsking) { return host_.Take(untilAsking); }
    // The compilation's result, once Finished was signalled.
    const CompileResult& Result() const { return result_; }

signals:
    void Finished();

private:
    CompileRequest request_;
    CompileResult result_;
    QueuedHost host_;
    QThread* thread_ = nullptr;
};

}  // namespace tarnwick::ide
