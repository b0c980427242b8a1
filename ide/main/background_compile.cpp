// The worker thread of a compilation and the queue between it and the window's thread.
#include "main/background_compile.h"

#include <QThread>

namespace tarnwick::ide {

// SetStatus is not replayed: the status text is kept apart from the queued calls, and only its
// latest value is stored.
void Replay(const HostCall& call, CompileHost& host) {
    switch (call.kind) {
    case HostCall::Kind::CompileError: host.ShowCompileError(call.error); break;
    case HostCall::Kind::Message: host.ShowMessage(call.caption, call.text, call.icon); break;
    case HostCall::Kind::AssemblerOutput: host.ShowAssemblerOutput(call.text); break;
    case HostCall::Kind::Diagnostic: host.ShowDiagnostic(call.diagnostic); break;
    }
}

// The worker thread appends here while the window's thread takes calls out, so both sides hold the
// lock.
void QueuedHost::Keep(HostCall call) {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.push_back(std::move(call));
}

void QueuedHost::ShowCompileError(const CompileError& error) {
    HostCall call;
    call.kind = HostCall::Kind::CompileError;
    call.error = error;
    Keep(std::move(call));
}

void QueuedHost::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
    HostCall call;
    call.kind = HostCall::Kind::Message;
    call.caption = caption;
    call.text = text;
    call.icon = icon;
    Keep(std::move(call));
}

void QueuedHost::SetStatus(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    status_ = text;
}

void QueuedHost::ShowAssemblerOutput(const std::string& text) {
    HostCall call;
    call.kind = HostCall::Kind::AssemblerOutput;
    call.text = text;
    Keep(std::move(call));
}

void QueuedHost::ShowDiagnostic(const CompileDiagnostic& diagnostic) {
    HostCall call;
    call.kind = HostCall::Kind::Diagnostic;
    call.diagnostic = diagnostic;
    Keep(std::move(call));
}

std::string QueuedHost::Status() const {
    std::lock_guard<std::mutex> guard(lock_);
    return status_;
}

// For example, with Diagnostic, AssemblerOutput, Message, Diagnostic queued, untilAsking takes 2
// calls. The Message stays first in the queue until Take(false), so its message box waits for the
// end of the compilation.
std::vector<HostCall> QueuedHost::Take(bool untilAsking) {
    std::lock_guard<std::mutex> guard(lock_);
    std::size_t count = calls_.size();
    if (untilAsking)
        for (std::size_t i = 0; i < calls_.size(); ++i)
            if (calls_[i].AsksUser()) {
                count = i;
                break;
            }
    std::vector<HostCall> taken(std::make_move_iterator(calls_.begin()),
                                std::make_move_iterator(calls_.begin() + std::ptrdiff_t(count)));
    // Moving and erasing under one lock keeps calls from being lost or taken twice.
    calls_.erase(calls_.begin(), calls_.begin() + std::ptrdiff_t(count));
    return taken;
}

BackgroundCompile::BackgroundCompile(CompileRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request)) {}

BackgroundCompile::~BackgroundCompile() {
    // Cancel comes first so the compiler sees StopRequested and stops early, instead of Wait
    // blocking until a full compilation ends.
    Cancel();
    Wait();
}

void BackgroundCompile::Start() {
    // result_ is written only on the worker thread, which is why Result is read once Finished has
    // arrived. Parenting the thread to this object ties its deletion to this object.
    thread_ = QThread::create([this] { result_ = CompileProgram(request_, host_); });
    thread_->setParent(this);
    // Emitted by the thread object, which lives on the window's thread: delivered there.
    connect(thread_, &QThread::finished, this, &BackgroundCompile::Finished);
    thread_->start();
}

void BackgroundCompile::Wait() {
    // If Start was never called, there is no thread to wait for.
    if (thread_) thread_->wait();
}

}  // namespace tarnwick::ide
