// File commands of the main window: new, open, open recent, save, save as, close.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <Qsci/qsciscintilla.h>

#include "app/user_interface.h"
#include "document/document_window.h"
#include "main/main_window.h"
#include "main/toolbar_icons.h"

namespace tarnwick::ide {
namespace {

const char kOpenFilter[] =
    "BASIC Files (*.twk;*.bas)|*.twk;*.bas|Library Assembly File (*.s)|*.s|Library Header File (*.h)|*.h|"
    "Stand-alone Assembly File (*.asm)|*.asm|All Files (*.*)|*.*";
const char kSaveFilter[] =
    "Tarnwick BASIC Files (*.twk)|*.twk|BASIC Files (*.bas)|*.bas|Library Assembly File (*.s)|*.s|"
    "Library Header File (*.h)|*.h|Stand-alone Assembly File (*.asm)|*.asm|All Files (*.*)|*.*";

FileDialogRequest SaveRequest(const QString& title, const QString& initialName, const QString& folder) {
    FileDialogRequest request;
    request.folder = folder;
    request.title = title;
    request.filter = kSaveFilter;
    request.filterIndex = 1;
    request.initialName = initialName;
    request.defaultExtension = "twk";
    request.overwritePrompt = true;
    return request;
}

}  // namespace

// currentSubWindow still names the last active window while the application lacks focus, so menu
// and toolbar commands reach it; activeSubWindow is only the fallback. A sub-window whose widget
// is not a DocumentWindow gives null, so every caller checks the result before use.
DocumentWindow* MainWindow::ActiveDocument() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub) sub = mdi_->activeSubWindow();
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

// The list keeps the area's subWindowList order, and GoToDefinitionElsewhere searches in that
// order. Sub-windows holding any other widget are skipped, so the list can be shorter than the
// area's.
std::vector<DocumentWindow*> MainWindow::Documents() const {
    std::vector<DocumentWindow*> documents;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* document = qobject_cast<DocumentWindow*>(sub->widget())) documents.push_back(document);
    return documents;
}

// NewDocument calls this once for each new document. A second call would connect every signal
// again, and each caret report, save or shortcut would then run twice.
void MainWindow::ConnectDocument(DocumentWindow* document) {
    connect(document, &DocumentWindow::CursorReported, this, [this](int line, int column) {
        caretLine_ = line;
        caretColumn_ = column;
        // The document reports zero-based positions and the box shows them one-based: a report of
        // (0, 4) reads "Line: 1, Col: 5".
        positionBox_->setText(QString("Line: %1, Col: %2").arg(line + 1).arg(column + 1));
    });
    connect(document, &DocumentWindow::ItemsChanged, this, &MainWindow::UpdateItems);
    connect(document, &DocumentWindow::Unloaded, this, &MainWindow::DocumentUnloaded);
    connect(document, &DocumentWindow::DefinitionWanted, this, &MainWindow::GoToDefinitionElsewhere);
    // The editor's registered shortcuts arrive as ids and go to the same handlers as the menu
    // items. Any other id is ignored.
    connect(document, &DocumentWindow::RegisteredCommandFired, this, [this](int id) {
        switch (id) {
        case kCmdSaveFile: SaveActiveDocument(); break;
        case kCmdOpenFile: OpenWithDialog(); break;
        case kCmdSelectAllShortcut: SelectAll(); break;
        case kCmdRedoShortcut: Redo(); break;
        case kCmdNewFile: NewConfiguredDocument(); break;
        default: break;
        }
    });
    // A save the document asks for itself never forces the dialog. An untitled document is still
    // asked for a name, because SaveDocument checks hasFileName.
    document->SetSaveHandler([this](DocumentWindow* target) { SaveDocument(target, false); });
}

// documentCount_ counts the live documents, and the first one turns the document-only items back
// on. untitledCounter_ only grows, so names stay unique after closing: with Untitled1 and
// Untitled2 closed, the next one is Untitled3.
DocumentWindow* MainWindow::NewDocument() {
    if (documentCount_ == 0) SetDocumentsOpen(true);
    ++untitledCounter_;
    ++documentCount_;
    auto* document = new DocumentWindow(ui_, search_);
    ConnectDocument(document);
    document->ApplyAppearance(appearance_);
    document->fileName = QString("Untitled%1.twk").arg(untitledCounter_);
    document->SetCaption(document->fileName);
    document->hasFileName = false;
    QMdiSubWindow* sub = mdi_->addSubWindow(document);
    sub->setWindowIcon(ToolbarPicture("Basic"));
    // Two thirds of the document area, never more than the area itself.
    QSize area = mdi_->viewport()->size();
    // Before layout the viewport can report a tiny size. Three quarters of the main window then
    // stands in as the area, with the same limits as PlaceInsideArea.
    if (area.width() < 200 || area.height() < 150) area = size() * 3 / 4;  // not laid out yet
    // For a 900x600 area: width min(900, max(300, 600)) = 600 and height min(600, max(200, 400)) =
    // 400. For a 240x160 area the minimums 300 and 200 are capped to 240x160.
    sub->resize(qMin(area.width(), qMax(300, area.width() * 2 / 3)), qMin(area.height(), qMax(200, area.height() * 2 / 3)));
    document->show();
    // The window is placed after it is shown and sized, since the area picks its position on show.
    PlaceInsideArea(sub);
    mdi_->setActiveSubWindow(sub);
    document->Editor()->setFocus();
    document->UpdateCursor();
    UpdateItems();
    return document;
}

// The area's own placement steps each new window further down and right, past the visible part
// after a few; a window that would leave it starts again at the top left corner.
void MainWindow::PlaceInsideArea(QMdiSubWindow* sub) {
    const QRect visible = mdi_->viewport()->rect();
    // The window is left where it is while the area is still too small to be laid out, or when it
    // already fits entirely.
    if (visible.width() < 200 || visible.height() < 150 || visible.contains(sub->geometry())) return;
    QPoint origin = sub->pos();
    // Each axis is reset on its own. In an 800-wide view (right() is 799), a 700-wide window at x
    // = 300 reaches 1000, so x becomes 0, while its y is kept if it fits.
    if (origin.x() + sub->width() > visible.right() || origin.x() < 0) origin.setX(0);
    if (origin.y() + sub->height() > visible.bottom() || origin.y() < 0) origin.setY(0);
    sub->move(origin);
    // After the move, the window shrinks only when it is still larger than the space from its new
    // origin.
    sub->resize(qMin(sub->width(), visible.width() - origin.x()), qMin(sub->height(), visible.height() - origin.y()));
}

// Reaching zero hides the position box and disables the document-only items; NewDocument turns
// them back on for the next document.
void MainWindow::DocumentUnloaded(DocumentWindow*) {
    --documentCount_;
    if (documentCount_ == 0) SetDocumentsOpen(false);
}

void MainWindow::ConfigureDocument() {
    if (DocumentWindow* document = ActiveDocument()) ConfigureOne(document);
}

// Tab width, colouring and icon by the caption's extension.
void MainWindow::ConfigureOne(DocumentWindow* document) {
    document->ConfigureForCaption();
    // Assembly names get the "Shadow" picture and every other name gets "Basic", the same picture
    // NewDocument starts with.
    QIcon icon = ToolbarPicture(DocumentWindow::IsAssemblyName(document->Caption()) ? "Shadow" : "Basic");
    document->setWindowIcon(icon);
    // The sub-window frame carries its own icon, set in NewDocument, so it is updated along with
    // the document's.
    if (QWidget* sub = document->parentWidget()) sub->setWindowIcon(icon);
}

void MainWindow::OpenWithDialog() {
    FileDialogRequest request;
    request.filter = kOpenFilter;
    request.filterIndex = 1;
    request.mustExist = true;
    request.folder = DialogFolder();
    // No value comes back when the dialog is cancelled, and then nothing else happens.
    std::optional<QString> path = ui_.OpenFileName(this, request);
    if (!path) return;
    RememberDialogFolder(*path);
    // The folder is remembered even when the user then refuses to open a binary-looking file.
    if (!ApproveOpening(*path)) return;
    // The recent list and its menu are updated before the file is read, so a file that then fails
    // to open still heads the list.
    RememberRecent(*path);
    LoadRecentList();
    OpenInDocument(*path);
}

void MainWindow::OpenRecent(int index) {
    // value() gives an empty path for an index past the list, which isFile rejects. Unlike
    // OpenWithDialog, an opened file keeps its place in the recent list.
    QString path = RecentFiles().value(index);
    if (!QFileInfo(path).isFile()) {
        ui_.MessageBox(this, "File: " + path + "\r\nNo Longer Exists", "Open Recent", BoxIcon::Critical);
        return;
    }
    if (ApproveOpening(path)) OpenInDocument(path);
}

// A fresh, unmodified untitled document takes the file; otherwise a new window does.
DocumentWindow* MainWindow::OpenInDocument(const QString& path) {
    DocumentWindow* target = ActiveDocument();
    // A document is reused only when it is untitled and unmodified. Any other case, or no active
    // document, gets a new window.
    if (!target || target->hasFileName || target->Editor()->isModified()) target = NewDocument();
    QString error;
    // If the read fails, a window just made for it stays open as an empty untitled document.
    if (!target->OpenFile(path, &error)) {
        ui_.MessageBox(this, "Cannot open file:\r\n" + path + "\r\n" + error, "Open", BoxIcon::Critical);
        return nullptr;
    }
    // The name, caption and file flag change only after a successful read, so a failed open leaves
    // a reused untitled document as it was.
    target->fileName = path;
    target->SetCaption(path);
    target->hasFileName = true;
    ConfigureOne(target);
    return target;
}

void MainWindow::SaveActiveDocument() {
    if (DocumentWindow* document = ActiveDocument()) SaveDocument(document, false);
}

void MainWindow::SaveAs() {
    if (DocumentWindow* document = ActiveDocument()) SaveDocument(document, true);
}

// Save asks for a name only for an untitled document; Save As always asks. A failed write keeps the
// document's name and modified mark, so nothing pretends the text is safe.
void MainWindow::SaveDocument(DocumentWindow* document, bool askName) {
    // path starts as the current name and is written to directly unless a name has to be chosen.
    QString path = document->fileName;
    const bool nameChosen = askName || !document->hasFileName;
    if (nameChosen) {
        std::optional<QString> chosen =
            ui_.SaveFileName(this, SaveRequest(askName ? "Save As..." : "Save", document->fileName, DialogFolder()));
        if (!chosen) return;
        path = *chosen;
        // The dialog folder is remembered as soon as a name is chosen, before the write that may
        // fail.
        RememberDialogFolder(path);
    }
    QString error;
    if (!document->SaveFile(path, &error)) {
        ui_.MessageBox(this, "The file could not be saved:\r\n" + path + "\r\n" + error, "Save",
                       BoxIcon::Critical);
        return;
    }
    // ConfigureOne runs again because the extension may have changed: a .twk text saved as .asm
    // switches to assembly settings and icon.
    document->hasFileName = true;
    document->fileName = path;
    document->SetCaption(path);
    ConfigureOne(document);
    if (nameChosen) {  // a file made or renamed here is one to come back to
        RememberRecent(path);
        LoadRecentList();
    }
}

bool MainWindow::ApproveOpening(const QString& path) {
    // A text file opens without a question. Only the answer Yes opens a binary-looking one.
    if (!DocumentWindow::LooksBinary(path)) return true;
    return ui_.MessageBox(this,
                          "The file " + path + " looks like a binary file (an image, an archive), not a "
                          "program's text.\r\nOpen it anyway?",
                          "Open", BoxIcon::Exclamation, BoxButtons::YesNo) == BoxAnswer::Yes;
}

void MainWindow::CloseActiveDocument() {
    // Closing goes through the sub-window, the same path as its title bar button.
    if (QMdiSubWindow* sub = mdi_->currentSubWindow()) sub->close();
}

void MainWindow::ApplyEditorSettings(const EditorSettings& settings) {
    // The settings are kept so that documents made later get them in NewDocument.
    appearance_ = settings;
    for (DocumentWindow* document : Documents()) document->ApplyAppearance(appearance_);
}

}  // namespace tarnwick::ide
