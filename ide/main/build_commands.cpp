// Build and run commands: compile (and run), memory report, Sega CD list, assemble, emulator, tile editor.
#include <cmath>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/emulator.h>
#include <tarnwick/process.h>

#include "app/user_interface.h"
#include "docks/output_pane.h"
#include "main/background_compile.h"
#include "document/document_window.h"
#include "main/main_window.h"
#include "tools/assembler_output_window.h"
#include "tools/cd_programs_window.h"
#include "tools/memory_window.h"

namespace tarnwick::ide {
namespace {

BoxIcon FromCompilerIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical: return BoxIcon::Critical;
    case MessageIcon::Exclamation: return BoxIcon::Exclamation;
    case MessageIcon::Information: return BoxIcon::Information;
    case MessageIcon::None: break;
    }
    return BoxIcon::None;
}

void SetTextColour(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
    box->repaint();
}

bool IsBasicFileName(const QString& name) {
    return name.endsWith(".twk", Qt::CaseInsensitive) || name.endsWith(".bas", Qt::CaseInsensitive);
}

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

// The compiler's messages become lines of the output pane and message boxes (a successful build's
// report goes to the status bar instead, unless the settings ask for its box), its progress the
// position box text.
class IdeCompileHost : public CompileHost {
public:
    struct Parts {
        UserInterface& ui;
        QWidget* owner;
        QLineEdit* positionBox;
        AssemblerOutputWindow* output;
        OutputPane* pane;
        QStatusBar* statusBar;
        bool successBox;  // a successful build's report in a message box too
        std::function<QString(const std::string&)> placeOf;
    };
    explicit IdeCompileHost(Parts parts) : parts_(std::move(parts)) {}

    void ShowCompileError(const CompileError& error) override {
        ShowDiagnostic(DiagnosticKind::Error, error.sourceFile, error.line, error.message);
        parts_.ui.MessageBox(parts_.owner, QString::fromStdString(error.boxText), "Compile Error", BoxIcon::Critical);
    }
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override {
        parts_.pane->AddText(QString::fromStdString(caption + ": " + text));
        const bool report = icon == MessageIcon::None || icon == MessageIcon::Information;
        if (report && !parts_.successBox) {
            if (icon == MessageIcon::None) parts_.statusBar->showMessage(QString::fromStdString(text).replace("\r\n", " "));
            return;
        }
        parts_.ui.MessageBox(parts_.owner, QString::fromStdString(text), QString::fromStdString(caption),
                             FromCompilerIcon(icon));
    }
    void SetStatus(const std::string& text) override {
        parts_.positionBox->setText(QString::fromStdString(text));
        parts_.positionBox->repaint();
    }
    void Yield() override { QApplication::processEvents(); }
    void ShowAssemblerOutput(const std::string& text) override {
        parts_.output->SetText(QString::fromStdString(text));
        parts_.pane->AddText(QString::fromStdString(text));
    }
    // An error, warning or note at a place of the program (the compiler's notes and warnings
    // come here too).
    void ShowDiagnostic(DiagnosticKind kind, const std::string& file, int line, const std::string& message) {
        parts_.pane->AddDiagnostic(
            {kind, parts_.placeOf(file), line, QString::fromStdString(message).replace("\r\n", " ")});
    }
    void ShowDiagnostic(const CompileDiagnostic& diagnostic) override {
        const DiagnosticKind kind =
            diagnostic.kind == tarnwick::DiagnosticKind::Warning ? DiagnosticKind::Warning : DiagnosticKind::Note;
        ShowDiagnostic(kind, diagnostic.sourceFile, diagnostic.line, diagnostic.message);
    }

private:
    Parts parts_;
};

QString NumberText(double value) {
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.startsWith("0.")) digits.remove(0, 1);
    return (value < 0 ? "-" : " ") + digits;
}

void MainWindow::SetPositionBoxBusy(bool busy) { SetTextColour(positionBox_, busy ? QColor(255, 0, 0) : QColor(0, 0, 0)); }

// The request for the active document; the pane and marks of the last build are cleared.
CompileRequest MainWindow::PrepareCompilation(bool checkOnly) {
    DocumentWindow* document = ActiveDocument();
    CompileRequest request;
    request.documentText = document->TextBytes().toStdString();
    request.fileName = document->fileName.toStdString();
    request.uniqueFileName = document->hasFileName;
    request.checkOnly = checkOnly;
    request.workFolder = env_.workFolder.toStdString();
    request.settingsPath = env_.settingsPath.toStdString();
    request.assemblerPath = env_.assemblerPath.toStdString();
    request.optimize = IsYes(settingsFile_.ValueOrDefault(setting::kOptimizeCode));
    assemblerOutput_->hide();  // each compilation starts without the previous assembler output
    StartBuildOutput();
    // An untitled document is compiled under a stand-in path (the assembler's, so that INCLUDE
    // reads beside the program); its messages name the document's window instead.
    compiledName_ = document->fileName;
    untitledStandIn_ = document->hasFileName ? QString()
                                                : QFileInfo(env_.assemblerPath).absoluteFilePath();
    return request;
}

std::unique_ptr<IdeCompileHost> MainWindow::NewCompileHost() {
    return std::make_unique<IdeCompileHost>(IdeCompileHost::Parts{
        ui_, this, positionBox_, assemblerOutput_, output_, statusBar(),
        IsYes(settingsFile_.ValueOrDefault(setting::kSuccessBox)),
        [this](const std::string& file) { return PlaceOfError(file); }});
}

// A check-only compilation in the window's thread (the memory report and the CD program list).
CompileResult MainWindow::RunCompilation(bool checkOnly) {
    CompileRequest request = PrepareCompilation(checkOnly);
    std::unique_ptr<IdeCompileHost> host = NewCompileHost();
    CompileResult result = CompileProgram(request, *host);
    lastCompilation_ = result;
    return result;
}

// The caret goes to the failing line: in the compiled document, or in the included file's window.
void MainWindow::PlaceCaretOnError(const CompileError& error) {
    if (error.line >= 1) OpenLocation(PlaceOfError(error.sourceFile), error.line);
}

QString MainWindow::PlaceOfError(const std::string& sourceFile) const {
    QString file = QString::fromStdString(sourceFile);
    if (file.isEmpty() || (!untitledStandIn_.isEmpty() && SameFile(file, untitledStandIn_))) return compiledName_;
    return file;
}

DocumentWindow* MainWindow::DocumentOf(const QString& file) const {
    for (DocumentWindow* open : Documents())
        if (open->fileName == file || SameFile(open->fileName, file)) return open;
    return nullptr;
}

DocumentWindow* MainWindow::OpenLocation(const QString& file, int line) {
    DocumentWindow* document = DocumentOf(file);
    if (!document && QFileInfo(file).isFile()) {
        document = NewDocument();
        QString reason;
        if (!document->OpenFile(file, &reason)) {
            ui_.MessageBox(this, "Cannot open file:\r\n" + file + "\r\n" + reason, "Open", BoxIcon::Critical);
            return nullptr;
        }
        document->fileName = QFileInfo(file).absoluteFilePath();
        document->SetCaption(document->fileName);
        document->hasFileName = true;
        ConfigureOne(document);
    }
    if (!document) return nullptr;
    mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
    QsciScintilla* edit = document->Editor();
    int target = qBound(0, line - 1, qMax(0, edit->lines() - 1));
    edit->setCursorPosition(target, 0);
    edit->ensureLineVisible(target);
    edit->setFocus();
    return document;
}

// A build starts with an empty pane and no error marks left from the one before.
void MainWindow::StartBuildOutput() {
    for (DocumentWindow* document : Documents()) document->ClearErrorMarks();
    output_->StartBuild(env_.workFolder);
    output_->show();
}

// Every error line of the pane that lies in an open document gets its margin mark.
void MainWindow::MarkErrorLines() {
    for (const Diagnostic& place : output_->Diagnostics()) {
        if (place.kind != DiagnosticKind::Error) continue;
        if (DocumentWindow* document = DocumentOf(place.file)) document->MarkErrorLine(place.line - 1);
    }
}

// The assembler's error log, when one was written, replaces the output window's text; then it goes.
void MainWindow::ShowErrorsLog() {
    QString log = env_.workFolder + "/errors.log";
    QFile file(log);
    if (assemblerOutput_->isVisible() && file.open(QIODevice::ReadOnly)) {
        assemblerOutput_->SetText(QString::fromLocal8Bit(file.readAll()));
        file.close();
    }
    QFile::remove(log);
}

// The Cancel button beside the position box, shown while a compilation runs, and the status bar
// that takes a successful build's report.
void MainWindow::BuildCompileControls() {
    cancelCompile_ = toolbar_->addAction("Cancel");
    cancelCompile_->setObjectName("actCancelCompile");
    cancelCompile_->setToolTip("Stop the compilation");
    cancelCompile_->setVisible(false);
    connect(cancelCompile_, &QAction::triggered, this, &MainWindow::CancelCompile);
    compileProgress_ = new QTimer(this);
    compileProgress_->setInterval(50);
    connect(compileProgress_, &QTimer::timeout, this, &MainWindow::ShowCompileProgress);
    emulatorWatch_ = new QTimer(this);
    emulatorWatch_->setInterval(200);
    connect(emulatorWatch_, &QTimer::timeout, this, &MainWindow::WatchEmulators);
    statusBar()->setObjectName("statusBar");
}

// The compilation runs on a worker thread: the window stays usable, the position box counts the
// lines and Cancel stops it.
void MainWindow::Compile() {
    DocumentWindow* document = ActiveDocument();
    if (!document || busy_) return;
    busy_ = true;
    SetPositionBoxBusy(true);
    positionBox_->setText("Compiling Code....");
    statusBar()->clearMessage();
    compile_ = new BackgroundCompile(PrepareCompilation(false), this);
    connect(compile_, &BackgroundCompile::Finished, this, &MainWindow::FinishCompile);
    cancelCompile_->setEnabled(true);
    cancelCompile_->setVisible(true);
    compileProgress_->start();
    compile_->Start();
}

void MainWindow::CancelCompile() {
    if (!compile_) return;
    compile_->Cancel();
    cancelCompile_->setEnabled(false);
}

// The latest line count, and the pane's lines so far (message boxes wait for the end).
void MainWindow::ShowCompileProgress() {
    if (!compile_) return;
    QString status = compile_->Status();
    if (!status.isEmpty()) positionBox_->setText(status);
    std::vector<HostCall> calls = compile_->TakeCalls(true);
    if (calls.empty()) return;
    std::unique_ptr<IdeCompileHost> host = NewCompileHost();
    for (const HostCall& call : calls) Replay(call, *host);
}

void MainWindow::FinishCompile() {
    if (!compile_) return;  // already finished by WaitForCompilation
    compileProgress_->stop();
    cancelCompile_->setVisible(false);
    std::unique_ptr<BackgroundCompile> done(compile_.data());
    compile_ = nullptr;
    std::unique_ptr<IdeCompileHost> host = NewCompileHost();
    for (const HostCall& call : done->TakeCalls(false)) Replay(call, *host);
    const CompileResult result = done->Result();
    lastCompilation_ = result;
    SetPositionBoxBusy(false);
    if (DocumentWindow* active = ActiveDocument()) active->UpdateCursor();
    busy_ = false;
    if (result.cancelled) {
        output_->AddText("Compile...: Compile cancelled.");
        statusBar()->showMessage("Compile cancelled.");
    }
    if (!result.compileSucceeded && !result.compileFailed && !assemblerOutput_->Text().isEmpty()) assemblerOutput_->show();
    ShowErrorsLog();
    if (DocumentWindow* active = ActiveDocument()) active->Editor()->setFocus();
    if (result.compileFailed) PlaceCaretOnError(result.firstError);
    MarkErrorLines();
    if (result.compileSucceeded) lastImage_ = QString::fromStdString(result.runTarget.string());
    if (IsYes(settingsFile_.ValueOrDefault(setting::kRunAfterCompile)) && result.compileSucceeded)
        StartEmulator(lastImage_, true);
    emit CompileFinished();
}

void MainWindow::WaitForCompilation() {
    if (!compile_) return;
    compile_->Wait();
    FinishCompile();
}

void MainWindow::MemoryReport() { ShowCheckedWindow(memory_); }

void MainWindow::SegaCdList() { ShowCheckedWindow(cdPrograms_); }

// Runs a check-only compilation, then closes the tool window and shows it anew over its tables.
template <typename Window>
void MainWindow::ShowCheckedWindow(QPointer<Window>& window) {
    if (!ActiveDocument() || busy_) return;
    busy_ = true;
    SetPositionBoxBusy(true);
    CompileResult result = RunCompilation(true);
    SetPositionBoxBusy(false);
    busy_ = false;
    if (result.compileFailed) PlaceCaretOnError(result.firstError);
    MarkErrorLines();
    if (window) window->close();
    window = new Window(lastCompilation_, this);
    window->show();
}

// Assembles the active document as a stand-alone program into out.bin in the work folder.
void MainWindow::Assemble() {
    DocumentWindow* document = ActiveDocument();
    if (!document || busy_) return;
    if (document->hasFileName && IsBasicFileName(document->fileName)) {
        ui_.MessageBox(this,
                       "Assemble turns a 68000 assembly source (.asm, .s) into out.bin.\r\n"
                       "This document is a BASIC program: use Compile (F5) to build it.",
                       "Assemble...", BoxIcon::Information);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const QString folder = env_.workFolder;
    if (!QFileInfo(env_.assemblerPath).isFile()) {
        ui_.MessageBox(this, QString::fromStdString(AssemblerMissingText()), kAssemblerMissingCaption,
                       BoxIcon::Critical);
        QFile::remove(folder + "/errors.log");
        return;
    }
    busy_ = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StartBuildOutput();
    QFile source(folder + "/basic.s");
    bool written = source.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   source.write(document->TextBytes() + "\r\n") >= 0;
    source.close();
    // A stale image from an earlier run must not pass for this run's result.
    QFile::remove(folder + "/out.bin");
    QFile::remove(folder + "/out.map");
    CapturedRun run;
    if (written) {
        run = RunCaptured({env_.assemblerPath.toStdString(), "-p", "-dmax", "18", "basic.s,out.bin,out.map"},
                          folder.toStdString(), [] { QApplication::processEvents(); });
    }
    assemblerOutput_->SetText(QString::fromStdString(run.output));
    // basic.s is the document's text line for line: its messages point into the document.
    for (QString line : QString::fromStdString(run.output).split("\r\n")) {
        std::optional<Diagnostic> place = ParseDiagnostic(line);
        if (place && QFileInfo(place->file).fileName() == "basic.s") {
            place->file = document->fileName;
            output_->AddDiagnostic(*place);
        } else {
            output_->AddText(line);
        }
    }
    QApplication::restoreOverrideCursor();
    QFileInfo image(folder + "/out.bin");
    if (!image.isFile()) {
        setEnabled(true);
        output_->AddText("Compile...: UnSuccessfully Assembled :( !");
        MarkErrorLines();
        ui_.MessageBox(this, "UnSuccessfully Assembled :( !\r\nHave a nice day", "Compile...", BoxIcon::Critical);
        assemblerOutput_->show();
    } else {
        double elapsed = std::round(clock.elapsed() / 100.0) / 10.0;
        setEnabled(true);
        QString report = "Successfully Assembled!\r\nOut.bin -" + NumberText(static_cast<double>(image.size())) +
                         " bytes\r\nCompilation Time:" + NumberText(elapsed) + " Seconds";
        output_->AddText("Assemble...: Successfully Assembled! " + image.absoluteFilePath() + " -" +
                         NumberText(static_cast<double>(image.size())) + " bytes");
        ui_.MessageBox(this, report, "Assemble...", BoxIcon::None);
    }
    busy_ = false;
    ShowErrorsLog();
}

// The emulator of the settings for the image's medium (or the first installed preset for it) with
// its argument template; the image replaces "%f". Whatever goes wrong, the user learns what to install.
void MainWindow::EmulateGame(const QString& file) { StartEmulator(file, false); }

// With replaceLast, the emulator started last is ended first, so Compile and Run never stacks a
// second one.
void MainWindow::StartEmulator(const QString& file, bool replaceLast) {
    const std::string searchPath = env_.programSearchPath.toStdString();
    const ImageMedium medium = MediumOfImage(file.toStdString());
    const QString hint = QString::fromStdString(EmulatorInstallHint(medium));
    EmulatorSetting setting = ReadEmulatorSetting(env_.settingsPath.toStdString(), searchPath, medium);
    if (setting.program.empty()) {
        ui_.MessageBox(this, "No emulator was found.\r\n" + hint + "\r\nOr choose an emulator in Tools > Options.",
                       "Emulate...", BoxIcon::Critical);
        return;
    }
    std::string found = FindProgram(setting.program, searchPath);
    if (!found.empty()) setting.program = found;
    std::vector<std::string> command = EmulatorCommand(setting, file.toStdString());
    QString program = QString::fromStdString(setting.program);
    if (replaceLast && !emulators_.empty()) {
        emulators_.back().program->Stop();  // ended by us: not a failure to report
        emulators_.pop_back();
    }
    std::unique_ptr<WatchedProgram> started;
    if (!found.empty()) started = WatchedProgram::Start(command, QFileInfo(program).absolutePath().toStdString());
    if (!started) {
        ui_.MessageBox(this, "Emulator Does Not Exist!\r\n" + program + "\r\n" + hint, "Emulate...", BoxIcon::Critical);
        return;
    }
    emulators_.push_back({std::move(started), program});
    emulatorWatch_->start();
}

// An emulator that ended with an error status says so in the output pane, with its last lines.
void MainWindow::WatchEmulators() {
    constexpr std::size_t kShownLines = 8;
    for (auto it = emulators_.begin(); it != emulators_.end();) {
        WatchedProgram& emulator = *it->program;
        std::optional<int> status = emulator.ExitCode();
        if (!status) {
            ++it;
            continue;
        }
        const QString& program = it->name;
        if (*status != 0) {
            output_->AddText(QString("Emulate...: %1 ended with exit status %2").arg(program).arg(*status));
            for (const std::string& line : emulator.LastLines(kShownLines))
                output_->AddText("  " + QString::fromLocal8Bit(line.c_str()));
            output_->show();
            statusBar()->showMessage(QString("The emulator ended with exit status %1").arg(*status));
        }
        it = emulators_.erase(it);
    }
    if (emulators_.empty()) emulatorWatch_->stop();
}

// The tile editor of the settings, started in its own folder with no argument.
void MainWindow::RunTileEditor() {
    QString program = settingsFile_.ValueOrDefault(setting::kTileEditor);
    if (program.isEmpty()) {
        ui_.MessageBox(this, "No tile editor is set.\r\nChoose one in Tools > Options (Tile Editor Path).",
                       "Tile Edit...", BoxIcon::Information);
        return;
    }
    if (!StartDetached({program.toStdString()}, QFileInfo(program).absolutePath().toStdString()))
        ui_.MessageBox(this, "Tile Editor Does Not Exist!", "Tile Edit...", BoxIcon::Critical);
}

}  // namespace tarnwick::ide
