// File commands of the main window: new, open, open recent, save, save as, close.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/settings.h>

#include "app/user_interface.h"
#include "document/frm_document.h"
#include "main/frm_main.h"
#include "main/toolbar_icons.h"

namespace tarnwick::ide {
namespace {

const char kOpenFilter[] =
    "BASIC Files (*.twk;*.bas)|*.twk;*.bas|Library Assembly File (*.s)|*.s|Library Header File (*.h)|*.h|"
    "Stand-alone Assembly File (*.asm)|*.asm|All Files (*.*)|*.*";
const char kSaveFilter[] =
    "Tarnwick BASIC Files (*.twk)|*.twk|BASIC Files (*.bas)|*.bas|Library Assembly File (*.s)|*.s|"
    "Library Header File (*.h)|*.h|Stand-alone Assembly File (*.asm)|*.asm|All Files (*.*)|*.*";

FileDialogRequest SaveRequest(const QString& title, const QString& initialName) {
    FileDialogRequest request;
    request.title = title;
    request.filter = kSaveFilter;
    request.filterIndex = 1;
    request.initialName = initialName;
    request.defaultExtension = "twk";
    request.overwritePrompt = true;
    return request;
}

}  // namespace

FrmDocument* FrmMain::ActiveDocument() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub) sub = mdi_->activeSubWindow();
    return sub ? qobject_cast<FrmDocument*>(sub->widget()) : nullptr;
}

std::vector<FrmDocument*> FrmMain::Documents() const {
    std::vector<FrmDocument*> documents;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* document = qobject_cast<FrmDocument*>(sub->widget())) documents.push_back(document);
    return documents;
}

void FrmMain::ConnectDocument(FrmDocument* document) {
    connect(document, &FrmDocument::CursorReported, this, [this](int line, int column) {
        caretLine_ = line;
        caretColumn_ = column;
        Text1_->setText(QString("Line: %1, Col: %2").arg(line + 1).arg(column + 1));
    });
    connect(document, &FrmDocument::ItemsChanged, this, &FrmMain::UpdateItems);
    connect(document, &FrmDocument::Unloaded, this, &FrmMain::DocumentUnloaded);
    connect(document, &FrmDocument::RegisteredCommandFired, this, [this](int id) {
        switch (id) {
        case kCmdSaveFile: mnuFileSave_Click(); break;
        case kCmdOpenFile: mnuFileOpen_Click(); break;
        case kCmdSelectAllShortcut: mnuSelectAll_Click(); break;
        case kCmdRedoShortcut: mnuRedo_Click(); break;
        case kCmdNewFile: NewDocument(); ConfigureDocument(); break;
        default: break;
        }
    });
    document->SetSaveHandler([this](FrmDocument* target) { SaveDocument(target, false); });
}

FrmDocument* FrmMain::NewDocument() {
    if (lDocumentCount_ == 0) SetDocumentsOpen(true);
    ++untitledCounter_;
    ++lDocumentCount_;
    auto* document = new FrmDocument(ui_, search_);
    ConnectDocument(document);
    document->ApplyAppearance(settings_);
    document->sFileName = QString("Untitled%1.twk").arg(untitledCounter_);
    document->SetCaption(document->sFileName);
    document->UniqueFileName = false;
    QMdiSubWindow* sub = mdi_->addSubWindow(document);
    sub->setWindowIcon(ToolbarPicture("Basic"));
    // Two thirds of the document area, never more than the area itself.
    QSize area = mdi_->viewport()->size();
    if (area.width() < 200 || area.height() < 150) area = size() * 3 / 4;  // not laid out yet
    sub->resize(qMin(area.width(), qMax(300, area.width() * 2 / 3)), qMin(area.height(), qMax(200, area.height() * 2 / 3)));
    document->show();
    mdi_->setActiveSubWindow(sub);
    document->txtEdit()->setFocus();
    document->UpdateCursor();
    UpdateItems();
    return document;
}

void FrmMain::DocumentUnloaded(FrmDocument*) {
    --lDocumentCount_;
    if (lDocumentCount_ == 0) SetDocumentsOpen(false);
}

void FrmMain::ConfigureDocument() {
    if (FrmDocument* document = ActiveDocument()) ConfigureOne(document);
}

// Tab width, colouring and icon by the caption's extension.
void FrmMain::ConfigureOne(FrmDocument* document) {
    document->ConfigureForCaption();
    QIcon icon = ToolbarPicture(FrmDocument::IsAssemblyName(document->Caption()) ? "Shadow" : "Basic");
    document->setWindowIcon(icon);
    if (QWidget* sub = document->parentWidget()) sub->setWindowIcon(icon);
}

void FrmMain::mnuFileOpen_Click() {
    FileDialogRequest request;
    request.filter = kOpenFilter;
    request.filterIndex = 1;
    request.mustExist = true;
    std::optional<QString> path = ui_.OpenFileName(this, request);
    if (!path) return;
    RememberRecent(*path);
    LoadRecentList();
    OpenInDocument(*path);
}

void FrmMain::OpenRecent(int index) {
    QString path = RecentFiles().value(index);
    if (!QFileInfo(path).isFile()) {
        ui_.MessageBox(this, "File: " + path + "\r\nNo Longer Exists", "Open Recent", BoxIcon::Critical);
        return;
    }
    OpenInDocument(path);
}

// A fresh, unmodified untitled document takes the file; otherwise a new window does.
FrmDocument* FrmMain::OpenInDocument(const QString& path) {
    FrmDocument* target = ActiveDocument();
    if (!target || target->UniqueFileName || target->txtEdit()->isModified()) target = NewDocument();
    QString error;
    if (!target->OpenFile(path, &error)) {
        ui_.MessageBox(this, "Cannot open file:\r\n" + path + "\r\n" + error, "Open", BoxIcon::Critical);
        return nullptr;
    }
    target->sFileName = path;
    target->SetCaption(path);
    target->UniqueFileName = true;
    ConfigureOne(target);
    return target;
}

void FrmMain::mnuFileSave_Click() {
    if (FrmDocument* document = ActiveDocument()) SaveDocument(document, false);
}

void FrmMain::SaveAs() {
    if (FrmDocument* document = ActiveDocument()) SaveDocument(document, true);
}

// Save asks for a name only for an untitled document; Save As always asks. A failed write keeps the
// document's name and modified mark, so nothing pretends the text is safe.
void FrmMain::SaveDocument(FrmDocument* document, bool askName) {
    QString path = document->sFileName;
    if (askName || !document->UniqueFileName) {
        std::optional<QString> chosen =
            ui_.SaveFileName(this, SaveRequest(askName ? "Save As..." : "Save", document->sFileName));
        if (!chosen) return;
        path = *chosen;
    }
    QString error;
    if (!document->SaveFile(path, &error)) {
        ui_.MessageBox(this, "The file could not be saved:\r\n" + path + "\r\n" + error, "Save",
                       BoxIcon::Critical);
        return;
    }
    document->UniqueFileName = true;
    document->sFileName = path;
    document->SetCaption(path);
    ConfigureOne(document);
}

void FrmMain::CloseActiveDocument() {
    if (QMdiSubWindow* sub = mdi_->currentSubWindow()) sub->close();
}

void FrmMain::ApplyEditorSettings(const EditorSettings& settings) {
    settings_ = settings;
    for (FrmDocument* document : Documents()) document->ApplyAppearance(settings_);
}

}  // namespace tarnwick::ide
