// Opening the colour picker, the options dialog and the About window.
#include "dialogs/options_dialog.h"
#include "main/frm_main.h"
#include "tools/about_window.h"
#include "tools/color_picker.h"
#include "tools/tool_window.h"

namespace tarnwick::ide {

// The picker starts at black every time it opens.
void FrmMain::ShowColorPicker() {
    if (form4_) form4_->close();
    form4_ = new ColorPicker(this);
    form4_->show();
    form4_->activateWindow();
}

// The dialog reads the settings file afresh at every opening.
void FrmMain::ShowOptions() {
    if (!options_) options_ = new OptionsDialog(this);
    options_->LoadFromSettings();
    options_->show();
    KeepInsideScreen(options_);
    options_->raise();
    options_->activateWindow();
}

void FrmMain::ShowAbout() {
    if (!form2_) form2_ = new AboutWindow(this);
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

}  // namespace tarnwick::ide
