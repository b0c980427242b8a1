// Opening the colour picker, the options dialog and the About window.
#include <QAction>
#include <Qsci/qsciscintilla.h>

#include "dialogs/options_dialog.h"
#include "document/document_window.h"
#include "main/main_window.h"
#include "tools/about_window.h"
#include "tools/color_picker.h"
#include "tools/tool_window.h"

namespace tarnwick::ide {
namespace {

// A window the IDE keeps one of comes to the front with the keyboard focus.
void ShowInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// The picker starts at black every time it opens; it inserts only while a document is open.
void MainWindow::ShowColorPicker() {
    if (picker_) picker_->close();
    picker_ = new ColorPicker(items_["mnuMemory"]->isEnabled(), this);
    connect(picker_, &ColorPicker::ColourChosen, this, [this](const QString& literal) {
        if (DocumentWindow* document = ActiveDocument()) document->Editor()->replaceSelectedText(literal);
    });
    picker_->show();
    picker_->activateWindow();
}

// The dialog reads the settings file afresh at every opening.
void MainWindow::ShowOptions() {
    if (!options_) {
        options_ = new OptionsDialog(settingsFile_, env_, ui_, this);
        connect(options_, &OptionsDialog::EditorSettingsChanged, this, &MainWindow::ApplyEditorSettings);
    }
    options_->LoadFromSettings();
    options_->show();
    KeepInsideScreen(options_);
    ShowInFront(options_);
}

void MainWindow::ShowAbout() {
    if (!about_) about_ = new AboutWindow(this);
    ShowInFront(about_);
}

}  // namespace tarnwick::ide
