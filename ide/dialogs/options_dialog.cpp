// The options dialog: every control is bound to one row of the settings table.
#include "dialogs/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <tarnwick/emulator.h>

#include "app/settings_file.h"
#include "app/user_interface.h"
#include "dialogs/file_association.h"
#include "tools/tool_window.h"

namespace tarnwick::ide {
namespace {

// A control's Qt object name and caption.
struct Control {
    // Set as the widget's object name through Named; caption is the visible text.
    const char* objectName;
    const char* caption;
};

// The compile-option check boxes in the order the dialog shows them, each with its row.
const std::pair<Control, const SettingKey*> kCompileChecks[] = {
    {{"Check5", "After Compilation, run the ROM/ISO in an emulator"}, &setting::kRunAfterCompile},
    {{"Check4", "Copy output file to project's directory and rename"}, &setting::kImageToProjectFolder},
    {{"Check1", "Disable Begining Line Number/Label Checks"}, &setting::kSkipLabelChecks},
    {{"Check2", "Enable SEGAOPTZ.EXE for Assembly Optimization"}, &setting::kOptimizer},
    {{"Check3", "Output Assembly Source"}, &setting::kAsmOutput},
    {{"Check6", "Ignore any Sega CD Options/Commands"}, &setting::kIgnoreSegaCd},
    {{"CheckOptimizeCode", "Optimize the generated code (faster programs)"}, &setting::kOptimizeCode},
    {{"CheckSuccessBox", "Show a message box after a successful compile"}, &setting::kSuccessBox},
};
// Only the count is checked. Each row of setting::kCompileChecks must also appear here by address,
// or CheckIndexOf cannot find it when Ok stores the boxes.
static_assert(std::size(kCompileChecks) == setting::kCompileChecks.size());

// The output types in the order of kDestinationChoices.
const Control kOutputTypes[] = {
    {"Option1", "Compile as a ROM file for cartridges"},
    {"Option2", "Compile as a BOOT ISO file for Sega CD"},
    {"Option3", "Compile as a Sega CD Program"},
};
// Radio button i stands for kDestinationChoices[i]. LoadFromSettings and StoreAndApply both
// translate by that shared index.
static_assert(std::size(kOutputTypes) == kDestinationChoices.size());

// Programs on Linux carry no extension: the browse dialogs show every file.
const char kProgramFilter[] = "All Files (*)|*";

// A string_view need not end in a zero, so the length is passed explicitly.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Sets the object name and hands back the same typed pointer, so a new widget can be named inside
// the expression that creates it.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The place in kCompileChecks of a row of setting::kCompileChecks.
int CheckIndexOf(const SettingKey& row) {
    // Rows are matched by address, not by content. A row that is not in the dialog's list gives
    // -1.
    for (int i = 0; i < int(std::size(kCompileChecks)); ++i)
        if (kCompileChecks[i].second == &row) return i;
    return -1;
}

}  // namespace

// settings and ui are used through references, so both must outlive the dialog; ui is abstract and
// cannot be held by value.
OptionsDialog::OptionsDialog(SettingsFile& settings, const IdeEnvironment& environment, UserInterface& ui,
                             QWidget* parent)
    : QDialog(parent), settings_(settings), env_(environment), ui_(ui) {
    setObjectName("Options");
    setWindowTitle("Options...");
    // The dialog is modeless; changeEvent hides it when another of the IDE's windows takes over.
    setModal(false);
    auto* ok = Named(new QPushButton("Ok", this), "Command1");
    auto* cancel = Named(new QPushButton("Cancel", this), "Command2");
    auto* associate = Named(new QPushButton("Associate .TWK Files", this), "Command3");
    // Ok stores every control and then hides; Cancel only hides and writes nothing.
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::StoreAndApply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(associate, &QPushButton::clicked, this, &OptionsDialog::AssociateFiles);

    // Row 0 holds the paths across both columns. Rows 1-2 hold compiler options and output type on
    // the left, with editor properties spanning both rows on the right. Row 3 holds Sega CD, and
    // row 4 the buttons.
    auto* grid = new QGridLayout(this);
    grid->addWidget(BuildPaths(), 0, 0, 1, 2);
    grid->addWidget(BuildCompilerOptions(), 1, 0);
    grid->addWidget(BuildOutputType(), 2, 0);
    grid->addWidget(BuildEditorProperties(), 1, 1, 2, 1);
    grid->addWidget(BuildSegaCd(), 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(associate);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Must come after every Build call, because it writes into the controls those calls create.
    LoadFromSettings();
}

// The controls of one medium's emulator: object names and captions, then its settings keys.
struct EmulatorControls {
    // int(medium) indexes both kEmulatorControls and emulators_, so the table's order must follow
    // the enum: Cartridge first, then Disc.
    ImageMedium medium;
    const char* program;    // the line edit of the program
    const char* browse;     // its browse button
    const char* browseCaption;
    const char* arguments;  // the line edit of the argument template
    const char* argumentsLabel;
    const char* presets;    // the presets box
    const char* dialogTitle;
};
// Entry 0 belongs to the cartridge and entry 1 to the disc, matching the int(medium) lookups.
const EmulatorControls kEmulatorControls[] = {
    {ImageMedium::Cartridge, "Text1", "Command4", "Emulator Path", "TextEmulatorArguments", "lblEmulatorArguments",
     "cboEmulatorPresets", "Find Emulator..."},
    {ImageMedium::Disc, "TextDiscEmulator", "CommandDiscEmulator", "Sega CD Emulator Path",
     "TextDiscEmulatorArguments", "lblDiscEmulatorArguments", "cboDiscEmulatorPresets", "Find Sega CD Emulator..."},
};

// The cartridge emulator takes grid rows 0-1 and the disc emulator rows 2-3; the tile editor
// follows on row 4.
QWidget* OptionsDialog::BuildPaths() {
    auto* frame = Named(new QGroupBox("Paths", this), "Frame4");
    auto* grid = new QGridLayout(frame);
    AddEmulatorRows(grid, 0, ImageMedium::Cartridge);
    AddEmulatorRows(grid, 2, ImageMedium::Disc);
    tileEditorPath_ = Named(new QLineEdit(frame), "Text3");
    auto* tiles = Named(new QPushButton("Tile Editor Path", frame), "Command5");
    // The lambda reads tileEditorPath_ when clicked, after the member has been assigned on the
    // line above.
    connect(tiles, &QPushButton::clicked, this, [this] { Browse(tileEditorPath_, "Find Tile Editor..."); });
    grid->addWidget(tileEditorPath_, 4, 0);
    grid->addWidget(tiles, 4, 1);
    return frame;
}

// Two rows: the program with its browse button, the arguments with the medium's presets.
void OptionsDialog::AddEmulatorRows(QGridLayout* grid, int row, ImageMedium medium) {
    const EmulatorControls& names = kEmulatorControls[int(medium)];
    // Both the fields and the names come from the same medium index, so the widgets created here
    // are the ones later read by LoadFromSettings and StoreAndApply.
    EmulatorFields& fields = emulators_[int(medium)];
    QWidget* frame = grid->parentWidget();
    fields.program = Named(new QLineEdit(frame), names.program);
    fields.arguments = Named(new QLineEdit(frame), names.arguments);
    fields.arguments->setToolTip("The emulator's arguments; %f stands for the image");
    fields.presets = Named(new QComboBox(frame), names.presets);
    // Item 0 is a caption carrying no data. Each preset item carries its index in
    // kEmulatorPresets, because filtering by medium makes box positions differ from table
    // positions. For example, if presets 0 and 2 are for cartridges, items 1 and 2 carry 0 and 2.
    fields.presets->addItem("Emulator presets...");
    const std::string searchPath = env_.programSearchPath.toStdString();
    for (int i = 0; i < int(kEmulatorPresets.size()); ++i) {
        const EmulatorPreset& preset = kEmulatorPresets[i];
        if (preset.medium != medium) continue;
        // Installation is checked once, while the dialog is built, against the environment's
        // search path. A program that is not found still gets its entry, marked "(not installed)".
        bool installed = !FindProgram(std::string(preset.program), searchPath).empty();
        fields.presets->addItem(QString("%1: %2 %3%4")
                                    .arg(FromView(preset.name), FromView(preset.program), FromView(preset.arguments),
                                         installed ? "" : " (not installed)"),
                                i);
    }
    // activated fires only on user choice, so ChoosePreset's own setCurrentIndex(0) does not call
    // it again.
    connect(fields.presets, &QComboBox::activated, this, [this, medium](int index) { ChoosePreset(medium, index); });
    auto* browse = Named(new QPushButton(names.browseCaption, frame), names.browse);
    // The line edit pointer and a copy of the title are captured by value; the names table entry
    // is not needed after this call.
    QLineEdit* program = fields.program;
    const QString title = names.dialogTitle;
    connect(browse, &QPushButton::clicked, this, [this, program, title] { Browse(program, title); });
    auto* arguments = new QHBoxLayout;
    arguments->addWidget(Named(new QLabel("Arguments (%f = image):", frame), names.argumentsLabel));
    arguments->addWidget(fields.arguments, 1);
    grid->addWidget(fields.program, row, 0);
    grid->addWidget(browse, row, 1);
    grid->addLayout(arguments, row + 1, 0);
    grid->addWidget(fields.presets, row + 1, 1);
}

// The security-code file a boot disc needs (the build names this setting when it is missing).
QWidget* OptionsDialog::BuildSegaCd() {
    auto* frame = Named(new QGroupBox("Sega CD", this), "FrameSegaCd");
    securityCodePath_ = Named(new QLineEdit(frame), "TextSecurityCode");
    securityCodePath_->setToolTip("Your Sega CD security code (68000 code), copied into every boot disc "
                                  "(setting CompileOps/SecurityCode)");
    auto* browse = Named(new QPushButton("Security Code File", frame), "CommandSecurityCode");
    connect(browse, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.title = "Find Security Code...";
        // Security code files have no fixed extension, so every file is offered.
        request.filter = "All Files (*)|*";
        request.mustExist = true;
        // A cancelled dialog leaves the box as it was.
        if (std::optional<QString> path = ui_.OpenFileName(this, request)) securityCodePath_->setText(*path);
    });
    auto* row = new QHBoxLayout(frame);
    row->addWidget(Named(new QLabel("Security code file for boot discs:", frame), "lblSecurityCode"));
    row->addWidget(securityCodePath_, 1);
    row->addWidget(browse);
    return frame;
}

// A preset fills in the program (its full path when it is installed) and the argument template.
void OptionsDialog::ChoosePreset(ImageMedium medium, int index) {
    EmulatorFields& fields = emulators_[int(medium)];
    const QVariant row = fields.presets->itemData(index);
    // The caption item at index 0 has no data and returns here without changing anything.
    if (index < 1 || !row.isValid()) return;
    const EmulatorPreset& preset = kEmulatorPresets[row.toInt()];
    std::string program(preset.program);
    // When the program is on the search path its full path is written; otherwise the bare name
    // from the preset is used.
    std::string found = FindProgram(program, env_.programSearchPath.toStdString());
    fields.program->setText(QString::fromStdString(found.empty() ? program : found));
    fields.arguments->setText(FromView(preset.arguments));
    // The box goes back to its caption after each choice, so it never shows a preset as if it were
    // a stored setting.
    fields.presets->setCurrentIndex(0);
}

QWidget* OptionsDialog::BuildCompilerOptions() {
    auto* frame = Named(new QGroupBox("Compiler Options", this), "Frame3");
    auto* layout = new QVBoxLayout(frame);
    // compileChecks_ follows the display order of kCompileChecks, not the table order of
    // setting::kCompileChecks; CheckIndexOf translates between the two.
    for (int i = 0; i < int(std::size(kCompileChecks)); ++i) {
        const Control& control = kCompileChecks[i].first;
        compileChecks_[i] = Named(new QCheckBox(control.caption, frame), control.objectName);
        layout->addWidget(compileChecks_[i]);
    }
    return frame;
}

QWidget* OptionsDialog::BuildOutputType() {
    auto* frame = Named(new QGroupBox("Compiler Output Type", this), "Frame1");
    auto* layout = new QVBoxLayout(frame);
    // Radio buttons sharing one group box are auto-exclusive, so checking one unchecks the others.
    for (int i = 0; i < int(std::size(kOutputTypes)); ++i) {
        outputTypes_[i] = Named(new QRadioButton(kOutputTypes[i].caption, frame), kOutputTypes[i].objectName);
        layout->addWidget(outputTypes_[i]);
    }
    return frame;
}

QWidget* OptionsDialog::BuildEditorProperties() {
    auto* frame = Named(new QGroupBox("Editor Properties", this), "Frame2");
    auto* grid = new QGridLayout(frame);
    boldFontCheck_ = Named(new QCheckBox("Use A Bold Font", frame), "Check7");
    grid->addWidget(boldFontCheck_, 0, 0, 1, 4);
    // The array holds the addresses of the three members, so the loop assigns them. The boxes are
    // named Text4, Text5 and Text6.
    QLineEdit** numberBoxes[] = {&fontSizeBox_, &basicTabsBox_, &asmTabsBox_};
    const char* captions[] = {"Font Size:", "BASIC Tabs:", "ASM Tabs:"};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = *numberBoxes[i] = Named(new QLineEdit(frame), QString("Text%1").arg(i + 4));
        box->setMaximumWidth(60);
        // QIntValidator rejects non-digits, but it treats an empty text as intermediate, so a box
        // can still be left empty.
        box->setValidator(new QIntValidator(0, 999, box));  // digits only
        grid->addWidget(new QLabel(captions[i], frame), 1 + i, 0, 1, 2);
        grid->addWidget(box, 1 + i, 2);
    }
    grid->addWidget(new QLabel("Fore/Back-Ground Colors", frame), 4, 0, 1, 4);
    BuildColourRows(grid, frame);
    sampleText_ = Named(new QLineEdit("Sample Text", frame), "Text2");
    sampleText_->setReadOnly(true);
    // The sample spans all five grid columns below the colour rows, which occupy grid rows 6-8.
    grid->addWidget(sampleText_, 9, 0, 1, 5);
    return frame;
}

// The two columns of scroll bars, text colour then background colour, one row per component.
void OptionsDialog::BuildColourRows(QGridLayout* grid, QWidget* frame) {
    // Each column's bar sits at grid column 1 + column*2, with its hex label just to the right;
    // the two headers above each span that pair.
    grid->addWidget(Named(new QLabel("Text", frame), "lblTextColumn"), 5, 1, 1, 2);
    grid->addWidget(Named(new QLabel("Background", frame), "lblBackgroundColumn"), 5, 3, 1, 2);
    const char* componentNames[] = {"RED", "GREEN", "BLUE"};
    const char* labelNames[] = {"Label2", "Label4", "Label5"};
    for (int c = 0; c < 3; ++c) {
        componentNames_[c] = Named(new QLabel(componentNames[c], frame), QString("%1_0").arg(labelNames[c]));
        grid->addWidget(componentNames_[c], 6 + c, 0);
        for (ColourColumn column : {TextColour, BackgroundColour}) {
            QScrollBar* bar = Named(new QScrollBar(Qt::Horizontal, frame), QString("HScroll%1_%2").arg(c + 1).arg(column));
            // One byte per colour component.
            bar->setRange(0, 255);
            bar->setMinimumWidth(110);
            colourBars_[c][column] = bar;
            // Value labels are named Label2_, Label4_ or Label5_ followed by column + 1. The
            // component name label in grid column 0 takes the _0 suffix.
            QLabel* value = Named(new QLabel(frame), QString("%1_%2").arg(labelNames[c]).arg(column + 1));
            value->setMinimumWidth(22);
            componentValues_[c][column] = value;
            grid->addWidget(bar, 6 + c, 1 + column * 2);
            grid->addWidget(value, 6 + c, 2 + column * 2);
            // The component and column are captured by value, so each bar reports its own slot.
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, c, column](int v) { ScrollChanged(c, column, v); });
        }
    }
}

void OptionsDialog::LoadFromSettings() {
    // A missing emulator shows what a build would use: the first installed preset for the medium.
    for (ImageMedium medium : {ImageMedium::Cartridge, ImageMedium::Disc}) {
        // ReadEmulatorSetting reads the file at the settings path directly, with the environment's
        // search path. This lets it supply what a build would use when no emulator is stored.
        EmulatorSetting emulator =
            ReadEmulatorSetting(settings_.Path().toStdString(), env_.programSearchPath.toStdString(), medium);
        const EmulatorFields& fields = emulators_[int(medium)];
        fields.program->setText(QString::fromStdString(emulator.program));
        // With no program, the arguments box shows the table default for that medium's arguments
        // key rather than any stored text.
        fields.arguments->setText(emulator.program.empty() ? FromView(KeyOf(EmulatorKeysOf(medium).arguments).fallback)
                                                           : QString::fromStdString(emulator.arguments));
    }
    tileEditorPath_->setText(settings_.ValueOrDefault(setting::kTileEditor));
    securityCodePath_->setText(settings_.ValueOrDefault(setting::kSecurityCode));
    for (int i = 0; i < int(std::size(kCompileChecks)); ++i)
        compileChecks_[i]->setChecked(IsYes(settings_.ValueOrDefault(*kCompileChecks[i].second)));
    QString destination = settings_.ValueOrDefault(setting::kDestination);
    // The first button is checked before the loop, so an unrecognised destination falls back to
    // the first output type. A match checks its own button, and exclusivity clears the first.
    outputTypes_[0]->setChecked(true);
    for (int i = 0; i < int(kDestinationChoices.size()); ++i)
        if (destination == FromView(kDestinationChoices[i])) outputTypes_[i]->setChecked(true);

    // ShowColour blocks the bars' signals, so the preview is refreshed once afterwards instead of
    // once per component.
    ShowColour(TextColour, SettingColour(settings_.ValueOrDefault(setting::kForeground)));
    ShowColour(BackgroundColour, SettingColour(settings_.ValueOrDefault(setting::kBackground)));
    UpdatePreview();

    fontSizeBox_->setText(settings_.ValueOrDefault(setting::kFontSize));
    basicTabsBox_->setText(settings_.ValueOrDefault(setting::kBasicTabSize));
    asmTabsBox_->setText(settings_.ValueOrDefault(setting::kAsmTabSize));
    boldFontCheck_->setChecked(IsYes(settings_.ValueOrDefault(setting::kUseBoldFont)));
}

void OptionsDialog::ShowColour(ColourColumn column, std::uint32_t value) {
    // Red is the low byte, green the next byte, and blue everything from bit 16 up. For example,
    // 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
    std::uint32_t components[3] = {value & 255, (value / 256) & 255, value / 65536};
    for (int c = 0; c < 3; ++c) {
        // The hex label is written first, and the bar then takes its value back from that label,
        // so both show the same number.
        componentValues_[c][column]->setText(HexText(components[c]));
        // Without blocking, setValue would fire ScrollChanged, which rewrites the label and
        // redraws the preview for each component.
        QSignalBlocker quiet(colourBars_[c][column]);
        colourBars_[c][column]->setValue(ComponentValue(c, column));
    }
}

int OptionsDialog::ComponentValue(int component, ColourColumn column) const {
    // The labels hold the colour; the bars only mirror them. Text that does not parse as hex reads
    // as 0.
    return componentValues_[component][column]->text().toInt(nullptr, 16);
}

std::uint32_t OptionsDialog::ColourOf(ColourColumn column) const {
    // Rebuilds the colour from the three hex labels of one column.
    return ColourValue(ComponentValue(0, column), ComponentValue(1, column), ComponentValue(2, column));
}

QString OptionsDialog::ColourText(ColourColumn column) const {
    // Gives the text form stored under the colour keys, built from the same three labels.
    return ColourSettingText(ComponentValue(0, column), ComponentValue(1, column), ComponentValue(2, column));
}

void OptionsDialog::ScrollChanged(int component, ColourColumn column, int value) {
    // A bar move writes its value to the label first, so the preview reads the new component
    // through ComponentValue.
    componentValues_[component][column]->setText(HexText(static_cast<std::uint32_t>(value)));
    UpdatePreview();
}

void OptionsDialog::UpdatePreview() {
    QColor text = ColourFromValue(ColourOf(TextColour));
    QColor back = ColourFromValue(ColourOf(BackgroundColour));
    // QColor::name() gives "#rrggbb", which the style sheet accepts for both colours.
    sampleText_->setStyleSheet(QString("color: %1; background-color: %2;").arg(text.name(), back.name()));
}

void OptionsDialog::Browse(QLineEdit* target, const QString& title) {
    FileDialogRequest request;
    request.title = title;
    // QtNameFilters turns this into the single filter "All Files (*)".
    request.filter = kProgramFilter;
    request.filterIndex = 1;
    request.mustExist = true;
    if (std::optional<QString> path = ui_.OpenFileName(this, request)) target->setText(*path);
}

EditorSettings OptionsDialog::ChosenEditorSettings() const {
    EditorSettings settings;
    settings.useBoldFont = boldFontCheck_->isChecked();
    settings.foreground = ColourOf(TextColour);
    settings.background = ColourOf(BackgroundColour);
    // The numbers come from the current box texts through SettingNumber, the same texts that
    // StoreAndApply writes.
    settings.fontSize = static_cast<int>(SettingNumber(fontSizeBox_->text()));
    settings.basicTabSize = static_cast<int>(SettingNumber(basicTabsBox_->text()));
    settings.asmTabSize = static_cast<int>(SettingNumber(asmTabsBox_->text()));
    return settings;
}

// Each Store stands alone. A refused write returns false, which is not checked here; the
// SettingsFile signals only the first refusal, and the remaining writes are still attempted.
void OptionsDialog::StoreAndApply() {
    for (ImageMedium medium : {ImageMedium::Cartridge, ImageMedium::Disc}) {
        const EmulatorKeys& keys = EmulatorKeysOf(medium);
        settings_.Store(KeyOf(keys.program), emulators_[int(medium)].program->text());
        settings_.Store(KeyOf(keys.arguments), emulators_[int(medium)].arguments->text());
    }
    settings_.Store(setting::kTileEditor, tileEditorPath_->text());
    // An empty box leaves a missing key missing: confirming the dialog unchanged changes nothing.
    if (!securityCodePath_->text().isEmpty() || !settings_.Value(setting::kSecurityCode).isEmpty())
        settings_.Store(setting::kSecurityCode, securityCodePath_->text());
    for (const SettingKey& row : setting::kCompileChecks)
        settings_.Store(row, YesNoText(compileChecks_[CheckIndexOf(row)]->isChecked()));
    // With no button checked the first choice is stored. With several checked, the last one wins.
    int destination = 0;
    for (int i = 0; i < int(std::size(outputTypes_)); ++i)
        if (outputTypes_[i]->isChecked()) destination = i;
    settings_.Store(setting::kDestination, FromView(kDestinationChoices[destination]));
    settings_.Store(setting::kForeground, ColourText(TextColour));
    settings_.Store(setting::kBackground, ColourText(BackgroundColour));
    settings_.Store(setting::kFontSize, fontSizeBox_->text());
    settings_.Store(setting::kBasicTabSize, basicTabsBox_->text());
    settings_.Store(setting::kAsmTabSize, asmTabsBox_->text());
    settings_.Store(setting::kUseBoldFont, YesNoText(boldFontCheck_->isChecked()));
    // The new settings are built from the controls, not re-read from the file, so they are emitted
    // even when the file refused the writes.
    emit EditorSettingsChanged(ChosenEditorSettings());
    hide();
}

void OptionsDialog::AssociateFiles() {
    AssociationRequest request;
    request.programPath = QCoreApplication::applicationFilePath();
    QString icon = env_.applicationDirectory + "/basicicon.ico";
    // The icon is passed only when basicicon.ico exists as a file in the program's folder.
    // Otherwise the registration carries no icon.
    if (QFileInfo(icon).isFile()) request.iconReference = icon;
    request.dataHome = env_.dataHome;
    QStringList failures = CreateFileAssociation(request);
    // Each failed step gets its own untitled box without an icon, in the order the steps ran.
    for (const QString& failure : failures) ui_.MessageBox(this, failure, QString(), BoxIcon::None);
    // Success is claimed only when every step succeeded.
    if (failures.isEmpty())
        ui_.MessageBox(this, "Association Created Successfully!\r\n.twk files now open with the Tarnwick IDE",
                       "File Association", BoxIcon::Information);
}

// Activating another of the IDE's windows discards the dialog's changes, like Cancel.
void OptionsDialog::changeEvent(QEvent* event) {
    // The check is deferred through the event loop, so activation has settled before
    // AnotherIdeWindowIsActive looks at which window is active.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &OptionsDialog::CloseWhenAnotherWindowIsActive);
    // The base class still handles every change event, including this one.
    QDialog::changeEvent(event);
}

void OptionsDialog::CloseWhenAnotherWindowIsActive() {
    // Merely losing activation does not hide the dialog; it hides only when
    // AnotherIdeWindowIsActive says so.
    if (AnotherIdeWindowIsActive(this)) hide();
}

}  // namespace tarnwick::ide
