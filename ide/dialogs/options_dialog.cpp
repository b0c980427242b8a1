// The options dialog: every control is bound to one key of the settings file.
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
#include <tarnwick/settings.h>

#include "app/editor_settings.h"
#include "app/user_interface.h"
#include "dialogs/file_association.h"
#include "main/frm_main.h"

namespace tarnwick::ide {
namespace {

// The compiler check boxes in the order the dialog shows them.
struct CheckRow {
    const char* name;
    const char* caption;
    const char* key;
};
const CheckRow kChecks[] = {
    {"Check5", "After Compilation, run the ROM/ISO in an emulator", "CoMpIlEnRuN"},
    {"Check4", "Copy output file to project's directory and rename", "BinToFolder"},
    {"Check1", "Disable Begining Line Number/Label Checks", "MessedUpCompilation"},
    {"Check2", "Enable SEGAOPTZ.EXE for Assembly Optimization", "Optimizer"},
    {"Check3", "Output Assembly Source", "AsmOutput"},
    {"Check6", "Ignore any Sega CD Options/Commands", "IgnoreSCD"},
};
// The order in which Ok writes them.
const char* const kCheckWriteOrder[] = {"MessedUpCompilation", "Optimizer", "AsmOutput",
                                        "BinToFolder", "IgnoreSCD", "CoMpIlEnRuN"};

const char* const kDestinations[] = {"MGDCARTRIDGE", "SEGACDBOOTISO", "TRANSFERSUITE"};
// Programs on Linux carry no extension: the browse dialogs show every file.
const char kProgramFilter[] = "All Files (*)|*";

QString Read(const QString& file, const char* section, const char* key) {
    return QString::fromStdString(ReadSetting(file.toStdString(), section, key));
}

void Write(const QString& file, const char* section, const char* key, const QString& value) {
    WriteSetting(file.toStdString(), section, key, value.toStdString());
}

QLabel* Named(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}

}  // namespace

OptionsDialog::OptionsDialog(FrmMain* main) : QDialog(main), main_(main) {
    setObjectName("Options");
    setWindowTitle("Options...");
    setModal(false);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Command1");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Command2");
    auto* associate = new QPushButton("Associate .TWK Files", this);
    associate->setObjectName("Command3");
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::StoreAndApply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(associate, &QPushButton::clicked, this, &OptionsDialog::AssociateFiles);

    auto* grid = new QGridLayout(this);
    grid->addWidget(BuildPaths(), 0, 0, 1, 2);
    grid->addWidget(BuildCompilerOptions(), 1, 0);
    grid->addWidget(BuildOutputType(), 2, 0);
    grid->addWidget(BuildEditorProperties(), 1, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(associate);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    LoadFromSettings();
}

QWidget* OptionsDialog::BuildPaths() {
    auto* frame = new QGroupBox("Paths", this);
    frame->setObjectName("Frame4");
    Text1_ = new QLineEdit(frame);
    Text1_->setObjectName("Text1");
    emulatorArguments_ = new QLineEdit(frame);
    emulatorArguments_->setObjectName("TextEmulatorArguments");
    emulatorArguments_->setToolTip("The emulator's arguments; %f stands for the image");
    presets_ = new QComboBox(frame);
    presets_->setObjectName("cboEmulatorPresets");
    presets_->addItem("Emulator presets...");
    const std::string searchPath = main_->Environment().programSearchPath.toStdString();
    for (const EmulatorPreset& preset : kEmulatorPresets) {
        bool installed = !FindProgram(std::string(preset.program), searchPath).empty();
        presets_->addItem(QString("%1: %2 %3%4")
                              .arg(QString::fromUtf8(preset.name.data(), preset.name.size()),
                                   QString::fromUtf8(preset.program.data(), preset.program.size()),
                                   QString::fromUtf8(preset.arguments.data(), preset.arguments.size()),
                                   installed ? "" : " (not installed)"));
    }
    connect(presets_, &QComboBox::activated, this, &OptionsDialog::ChoosePreset);
    Text3_ = new QLineEdit(frame);
    Text3_->setObjectName("Text3");
    auto* emulator = new QPushButton("Emulator Path", frame);
    emulator->setObjectName("Command4");
    auto* tiles = new QPushButton("Tile Editor Path", frame);
    tiles->setObjectName("Command5");
    connect(emulator, &QPushButton::clicked, this, [this] { Browse(Text1_, "Find Emulator..."); });
    connect(tiles, &QPushButton::clicked, this, [this] { Browse(Text3_, "Find Tile Editor..."); });
    auto* arguments = new QHBoxLayout;
    auto* argumentsLabel = new QLabel("Arguments (%f = image):", frame);
    argumentsLabel->setObjectName("lblEmulatorArguments");
    arguments->addWidget(argumentsLabel);
    arguments->addWidget(emulatorArguments_, 1);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(Text1_, 0, 0);
    grid->addWidget(emulator, 0, 1);
    grid->addLayout(arguments, 1, 0);
    grid->addWidget(presets_, 1, 1);
    grid->addWidget(Text3_, 2, 0);
    grid->addWidget(tiles, 2, 1);
    return frame;
}

// A preset fills in the program (its full path when it is installed) and the argument template.
void OptionsDialog::ChoosePreset(int index) {
    if (index < 1 || index > int(kEmulatorPresets.size())) return;
    const EmulatorPreset& preset = kEmulatorPresets[index - 1];
    std::string program(preset.program);
    std::string found = FindProgram(program, main_->Environment().programSearchPath.toStdString());
    Text1_->setText(QString::fromStdString(found.empty() ? program : found));
    emulatorArguments_->setText(QString::fromUtf8(preset.arguments.data(), preset.arguments.size()));
    presets_->setCurrentIndex(0);
}

QWidget* OptionsDialog::BuildCompilerOptions() {
    auto* frame = new QGroupBox("Compiler Options", this);
    frame->setObjectName("Frame3");
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < 6; ++i) {
        checks_[i] = new QCheckBox(kChecks[i].caption, frame);
        checks_[i]->setObjectName(kChecks[i].name);
        layout->addWidget(checks_[i]);
    }
    return frame;
}

QWidget* OptionsDialog::BuildOutputType() {
    auto* frame = new QGroupBox("Compiler Output Type", this);
    frame->setObjectName("Frame1");
    Option1_ = new QRadioButton("Compile as a ROM file for cartridges", frame);
    Option1_->setObjectName("Option1");
    Option2_ = new QRadioButton("Compile as a BOOT ISO file for Sega CD", frame);
    Option2_->setObjectName("Option2");
    Option3_ = new QRadioButton("Compile as a Sega CD Program", frame);
    Option3_->setObjectName("Option3");
    auto* layout = new QVBoxLayout(frame);
    for (QRadioButton* option : {Option1_, Option2_, Option3_}) layout->addWidget(option);
    return frame;
}

QWidget* OptionsDialog::BuildEditorProperties() {
    auto* frame = new QGroupBox("Editor Properties", this);
    frame->setObjectName("Frame2");
    auto* grid = new QGridLayout(frame);
    Check7_ = new QCheckBox("Use A Bold Font", frame);
    Check7_->setObjectName("Check7");
    grid->addWidget(Check7_, 0, 0, 1, 4);
    QLineEdit** texts[] = {&Text4_, &Text5_, &Text6_};
    const char* captions[] = {"Font Size:", "BASIC Tabs:", "ASM Tabs:"};
    for (int i = 0; i < 3; ++i) {
        *texts[i] = new QLineEdit(frame);
        (*texts[i])->setObjectName(QString("Text%1").arg(i + 4));
        (*texts[i])->setMaximumWidth(60);
        (*texts[i])->setValidator(new QIntValidator(0, 999, *texts[i]));  // digits only
        grid->addWidget(new QLabel(captions[i], frame), 1 + i, 0, 1, 2);
        grid->addWidget(*texts[i], 1 + i, 2);
    }
    grid->addWidget(new QLabel("Fore/Back-Ground Colors", frame), 4, 0, 1, 4);
    // The two columns of scroll bars: text colour, then background colour.
    auto* textColumn = Named(new QLabel("Text", frame), "lblTextColumn");
    auto* backgroundColumn = Named(new QLabel("Background", frame), "lblBackgroundColumn");
    grid->addWidget(textColumn, 5, 1, 1, 2);
    grid->addWidget(backgroundColumn, 5, 3, 1, 2);
    const char* componentNames[] = {"RED", "GREEN", "BLUE"};
    const char* labelNames[] = {"Label2", "Label4", "Label5"};
    for (int c = 0; c < 3; ++c) {
        labels_[c][0] = Named(new QLabel(componentNames[c], frame), QString("%1_0").arg(labelNames[c]));
        grid->addWidget(labels_[c][0], 6 + c, 0);
        for (int which = 0; which < 2; ++which) {
            QScrollBar* bar = new QScrollBar(Qt::Horizontal, frame);
            bar->setObjectName(QString("HScroll%1_%2").arg(c + 1).arg(which));
            bar->setRange(0, 255);
            bar->setMinimumWidth(110);
            scroll_[c][which] = bar;
            labels_[c][which + 1] = Named(new QLabel(frame), QString("%1_%2").arg(labelNames[c]).arg(which + 1));
            labels_[c][which + 1]->setMinimumWidth(22);
            grid->addWidget(bar, 6 + c, 1 + which * 2);
            grid->addWidget(labels_[c][which + 1], 6 + c, 2 + which * 2);
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, c, which](int value) { ScrollChanged(c, which, value); });
        }
    }
    Text2_ = new QLineEdit("Sample Text", frame);
    Text2_->setObjectName("Text2");
    Text2_->setReadOnly(true);
    grid->addWidget(Text2_, 9, 0, 1, 5);
    return frame;
}

void OptionsDialog::LoadFromSettings() {
    const QString& file = main_->Environment().settingsPath;
    // A missing emulator shows what a build would use: the first installed preset.
    EmulatorSetting emulator =
        ReadEmulatorSetting(file.toStdString(), main_->Environment().programSearchPath.toStdString());
    Text1_->setText(QString::fromStdString(emulator.program));
    emulatorArguments_->setText(emulator.program.empty() ? QString(kImagePlaceholder.data())
                                                         : QString::fromStdString(emulator.arguments));
    Text3_->setText(Read(file, "Paths", "TileEidtor"));
    for (int i = 0; i < 6; ++i) checks_[i]->setChecked(IsYes(Read(file, "CompileOps", kChecks[i].key)));
    QString destination = Read(file, "CompileOps", "Destination608");
    QRadioButton* options[] = {Option1_, Option2_, Option3_};
    options[0]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        if (destination == kDestinations[i]) options[i]->setChecked(true);

    EditorSettings defaults;
    QString fgText = Read(file, "Editor", "Foreground");
    QString bgText = Read(file, "Editor", "Background");
    std::uint32_t colours[2] = {
        fgText.isEmpty() ? defaults.foreground : static_cast<std::uint32_t>(static_cast<qint64>(SettingNumber(fgText))),
        bgText.isEmpty() ? defaults.background : static_cast<std::uint32_t>(static_cast<qint64>(SettingNumber(bgText)))};
    for (int which = 0; which < 2; ++which) {
        std::uint32_t value = colours[which];
        std::uint32_t components[3] = {value & 255, (value / 256) & 255, value / 65536};
        for (int c = 0; c < 3; ++c) {
            labels_[c][which + 1]->setText(HexText(components[c]));
            QSignalBlocker quiet(scroll_[c][which]);
            scroll_[c][which]->setValue(LabelValue(c, which + 1));
        }
    }
    UpdatePreview();

    QString fontSize = Read(file, "Editor", "FontSize");
    QString basicTabs = Read(file, "Editor", "BASICTabSize");
    QString asmTabs = Read(file, "Editor", "ASMTabSize");
    Text4_->setText(fontSize.isEmpty() ? "8" : fontSize);
    Text5_->setText(basicTabs.isEmpty() ? "4" : basicTabs);
    Text6_->setText(asmTabs.isEmpty() ? "8" : asmTabs);
    Check7_->setChecked(IsYes(Read(file, "Editor", "UseBoldFont")));
}

int OptionsDialog::LabelValue(int component, int index) const {
    return labels_[component][index]->text().toInt(nullptr, 16);
}

void OptionsDialog::ScrollChanged(int component, int which, int value) {
    labels_[component][which + 1]->setText(HexText(static_cast<std::uint32_t>(value)));
    UpdatePreview();
}

void OptionsDialog::UpdatePreview() {
    QColor text = ColourFromValue(ColourValue(LabelValue(0, 1), LabelValue(1, 1), LabelValue(2, 1)));
    QColor back = ColourFromValue(ColourValue(LabelValue(0, 2), LabelValue(1, 2), LabelValue(2, 2)));
    Text2_->setStyleSheet(QString("color: %1; background-color: %2;").arg(text.name(), back.name()));
}

void OptionsDialog::Browse(QLineEdit* target, const QString& title) {
    FileDialogRequest request;
    request.title = title;
    request.filter = kProgramFilter;
    request.filterIndex = 1;
    request.mustExist = true;
    if (std::optional<QString> path = main_->Ui().OpenFileName(this, request)) target->setText(*path);
}

void OptionsDialog::StoreAndApply() {
    const QString& file = main_->Environment().settingsPath;
    Write(file, "Paths", "Emulator", Text1_->text());
    Write(file, "Paths", "EmulatorArguments", emulatorArguments_->text());
    Write(file, "Paths", "TileEidtor", Text3_->text());
    for (const char* key : kCheckWriteOrder)
        for (int i = 0; i < 6; ++i)
            if (QString(kChecks[i].key) == key) Write(file, "CompileOps", key, YesNoText(checks_[i]->isChecked()));
    int destination = Option2_->isChecked() ? 1 : Option3_->isChecked() ? 2 : 0;
    Write(file, "CompileOps", "Destination608", kDestinations[destination]);
    Write(file, "Editor", "Foreground", ColourSettingText(LabelValue(0, 1), LabelValue(1, 1), LabelValue(2, 1)));
    Write(file, "Editor", "Background", ColourSettingText(LabelValue(0, 2), LabelValue(1, 2), LabelValue(2, 2)));
    Write(file, "Editor", "FontSize", Text4_->text());
    Write(file, "Editor", "BASICTabSize", Text5_->text());
    Write(file, "Editor", "ASMTabSize", Text6_->text());
    Write(file, "Editor", "UseBoldFont", YesNoText(Check7_->isChecked()));

    EditorSettings settings;
    settings.useBoldFont = Check7_->isChecked();
    settings.foreground = ColourValue(LabelValue(0, 1), LabelValue(1, 1), LabelValue(2, 1));
    settings.background = ColourValue(LabelValue(0, 2), LabelValue(1, 2), LabelValue(2, 2));
    settings.fontSize = static_cast<int>(SettingNumber(Text4_->text()));
    settings.basicTabSize = static_cast<int>(SettingNumber(Text5_->text()));
    settings.asmTabSize = static_cast<int>(SettingNumber(Text6_->text()));
    main_->ApplyEditorSettings(settings);
    hide();
}

void OptionsDialog::AssociateFiles() {
    const IdeEnvironment& env = main_->Environment();
    AssociationRequest request;
    request.programPath = QCoreApplication::applicationFilePath();
    QString icon = env.applicationDirectory + "/basicicon.ico";
    if (QFileInfo(icon).isFile()) request.iconReference = icon;
    request.dataHome = env.dataHome;
    QStringList failures = CreateFileAssociation(request);
    for (const QString& failure : failures) main_->Ui().MessageBox(this, failure, QString(), BoxIcon::None);
    // Success is claimed only when every step succeeded.
    if (failures.isEmpty())
        main_->Ui().MessageBox(this, "Association Created Successfully!\r\n.twk files now open with the Tarnwick IDE",
                               "File Association", BoxIcon::Information);
}

// Activating another of the IDE's windows discards the dialog's changes, like Cancel.
void OptionsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &OptionsDialog::CloseWhenAnotherWindowIsActive);
    QDialog::changeEvent(event);
}

void OptionsDialog::CloseWhenAnotherWindowIsActive() {
    QWidget* active = QApplication::activeWindow();
    if (!isVisible() || !active || active == this || isAncestorOf(active) || QApplication::activeModalWidget())
        return;
    hide();
}

}  // namespace tarnwick::ide
