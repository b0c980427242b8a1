// Build and run commands: compile (and run), memory report, Sega CD list, assemble, emulator, tile editor.
#include <cmath>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/process.h>
#include <tarnwick/settings.h>

#include "app/user_interface.h"
#include "document/frm_document.h"
#include "main/frm_main.h"
#include "tools/assembler_output.h"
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

// The compiler's messages become message boxes, its progress the position box text.
class IdeCompileHost : public CompileHost {
public:
    IdeCompileHost(UserInterface& ui, QWidget* owner, QLineEdit* positionBox, AssemblerOutput* output)
        : ui_(ui), owner_(owner), positionBox_(positionBox), output_(output) {}

    void ShowCompileError(const CompileError& error) override {
        QApplication::restoreOverrideCursor();
        ui_.MessageBox(owner_, QString::fromStdString(error.boxText), "Compile Error", BoxIcon::Critical);
    }
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override {
        ui_.MessageBox(owner_, QString::fromStdString(text), QString::fromStdString(caption), FromCompilerIcon(icon));
    }
    void SetStatus(const std::string& text) override {
        positionBox_->setText(QString::fromStdString(text));
        positionBox_->repaint();
    }
    void Yield() override { QApplication::processEvents(); }
    void ShowAssemblerOutput(const std::string& text) override { output_->SetText(QString::fromStdString(text)); }
    // Notes and warnings go to the output window as gcc-style lines.
    void ShowDiagnostic(const CompileDiagnostic& d) override {
        const QString line = QString("%1:%2: %3: %4\n")
                                 .arg(QString::fromStdString(d.sourceFile)).arg(d.line)
                                 .arg(d.kind == DiagnosticKind::Warning ? "warning" : "note")
                                 .arg(QString::fromStdString(d.message));
        output_->SetText(output_->Text() + line);
        output_->show();
    }

private:
    UserInterface& ui_;
    QWidget* owner_;
    QLineEdit* positionBox_;
    AssemblerOutput* output_;
};

void SetTextColour(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
    box->repaint();
}

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

QString NumberText(double value) {
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.startsWith("0.")) digits.remove(0, 1);
    return (value < 0 ? "-" : " ") + digits;
}

AssemblerOutput* FrmMain::Form3() const { return form3_; }

void FrmMain::SetPositionBoxBusy(bool busy) { SetTextColour(Text1_, busy ? QColor(255, 0, 0) : QColor(0, 0, 0)); }

CompileResult FrmMain::RunCompilation(bool checkOnly) {
    FrmDocument* document = ActiveDocument();
    CompileRequest request;
    request.documentText = document->txtEdit()->text().toStdString();
    request.fileName = document->sFileName.toStdString();
    request.uniqueFileName = document->UniqueFileName;
    request.checkOnly = checkOnly;
    request.workFolder = env_.workFolder.toStdString();
    request.settingsPath = env_.settingsPath.toStdString();
    request.assemblerPath = env_.assemblerPath.toStdString();
    form3_->hide();  // each compilation starts without the previous assembler output
    IdeCompileHost host(ui_, this, Text1_, form3_);
    CompileResult result = CompileProgram(request, host);
    lastCompilation_ = result;
    return result;
}

// The caret goes to the failing line: in the compiled document, or in the included file's window.
void FrmMain::PlaceCaretOnError(const CompileError& error) {
    FrmDocument* document = ActiveDocument();
    QString source = QString::fromStdString(error.sourceFile);
    if (!source.isEmpty() && document && !SameFile(source, document->sFileName) && document->UniqueFileName) {
        document = nullptr;
        for (FrmDocument* open : Documents())
            if (SameFile(open->sFileName, source)) document = open;
        if (!document && QFileInfo(source).isFile()) {
            document = NewDocument();
            QString reason;
            if (document->OpenFile(source, &reason)) {
                document->sFileName = QFileInfo(source).absoluteFilePath();
                document->SetCaption(document->sFileName);
                document->UniqueFileName = true;
                ConfigureOne(document);
            }
        }
        if (!document) return;
        mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
    }
    if (!document || error.line < 1) return;
    document->txtEdit()->setCursorPosition(error.line - 1, 0);
    document->txtEdit()->ensureLineVisible(error.line - 1);
    document->txtEdit()->setFocus();
}

// The assembler's error log, when one was written, replaces the output window's text; then it goes.
void FrmMain::ShowErrorsLog() {
    QString log = env_.workFolder + "/errors.log";
    QFile file(log);
    if (form3_->isVisible() && file.open(QIODevice::ReadOnly)) {
        form3_->SetText(QString::fromLocal8Bit(file.readAll()));
        file.close();
    }
    QFile::remove(log);
}

void FrmMain::Compile() {
    FrmDocument* document = ActiveDocument();
    if (!document || busy_) return;
    busy_ = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetPositionBoxBusy(true);
    Text1_->setText("Compiling Code....");
    Text1_->repaint();
    CompileResult result = RunCompilation(false);
    SetPositionBoxBusy(false);
    if (FrmDocument* active = ActiveDocument()) active->UpdateCursor();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    busy_ = false;
    if (!result.compileSucceeded && !result.compileFailed && !form3_->Text().isEmpty()) form3_->show();
    ShowErrorsLog();
    if (FrmDocument* active = ActiveDocument()) active->txtEdit()->setFocus();
    if (result.compileFailed) PlaceCaretOnError(result.firstError);
    if (IsYes(QString::fromStdString(ReadSetting(env_.settingsPath.toStdString(), "CompileOps", "CoMpIlEnRuN"))) &&
        result.compileSucceeded)
        EmulateGame(QString::fromStdString(result.runTarget.string()));
}

void FrmMain::MemoryReport() { ShowCheckedWindow(memory_); }

void FrmMain::SegaCdList() { ShowCheckedWindow(form5_); }

// Runs a check-only compilation, then closes the tool window and shows it anew over its tables.
template <typename Window>
void FrmMain::ShowCheckedWindow(QPointer<Window>& window) {
    if (!ActiveDocument() || busy_) return;
    busy_ = true;
    SetPositionBoxBusy(true);
    CompileResult result = RunCompilation(true);
    SetPositionBoxBusy(false);
    busy_ = false;
    if (result.compileFailed) PlaceCaretOnError(result.firstError);
    if (window) window->close();
    window = new Window(lastCompilation_, this);
    window->show();
}

// Assembles the active document as a stand-alone program into out.bin in the work folder.
void FrmMain::Assemble() {
    FrmDocument* document = ActiveDocument();
    if (!document || busy_) return;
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
    QFile source(folder + "/basic.s");
    bool written = source.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   source.write(document->txtEdit()->text().toUtf8() + "\r\n") >= 0;
    source.close();
    // A stale image from an earlier run must not pass for this run's result.
    QFile::remove(folder + "/out.bin");
    QFile::remove(folder + "/out.map");
    CapturedRun run;
    if (written) {
        run = RunCaptured({env_.assemblerPath.toStdString(), "-p", "-dmax", "18", "basic.s,out.bin,out.map"},
                          folder.toStdString(), [] { QApplication::processEvents(); });
    }
    form3_->SetText(QString::fromStdString(run.output));
    QApplication::restoreOverrideCursor();
    QFileInfo image(folder + "/out.bin");
    if (!image.isFile()) {
        setEnabled(true);
        ui_.MessageBox(this, "UnSuccessfully Assembled :( !\r\nHave a nice day", "Compile...", BoxIcon::Critical);
        form3_->show();
    } else {
        double elapsed = std::round(clock.elapsed() / 100.0) / 10.0;
        setEnabled(true);
        ui_.MessageBox(this,
                       "Successfully Assembled!\r\nOut.bin -" + NumberText(static_cast<double>(image.size())) +
                           " bytes\r\nCompilation Time:" + NumberText(elapsed) + " Seconds",
                       "Assemble...", BoxIcon::None);
    }
    busy_ = false;
    ShowErrorsLog();
}

// Starts a tool named in section "Paths" in its own folder; no path set means nothing to start.
bool FrmMain::StartTool(const char* key, const QStringList& arguments, const QString& failure, const QString& title) {
    QString program = QString::fromStdString(ReadSetting(env_.settingsPath.toStdString(), "Paths", key));
    if (program.isEmpty()) return false;
    std::vector<std::string> argv = {program.toStdString()};
    for (const QString& argument : arguments) argv.push_back(argument.toStdString());
    // A bare program name is looked up on the PATH by StartDetached; a path starts in its own folder.
    bool started = StartDetached(argv, QFileInfo(program).absolutePath().toStdString());
    if (!started) ui_.MessageBox(this, failure, title, BoxIcon::Critical);
    return started;
}

void FrmMain::EmulateGame(const QString& file) {
    StartTool("Emulator", file.isEmpty() ? QStringList() : QStringList{file}, "Emulator Does Not Exist!", "Emulate...");
}

void FrmMain::RunTileEditor() { StartTool("TileEidtor", {}, "Tile Editor Does Not Exist!", "Tile Edit..."); }

}  // namespace tarnwick::ide
