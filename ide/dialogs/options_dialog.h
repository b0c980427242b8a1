// Options: tool paths, compiler options, output type and editor appearance, stored only on Ok.
#pragma once
#include <QDialog>

#include <tarnwick/targets.h>

#include "app/editor_settings.h"
#include "app/ide_environment.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace tarnwick::ide {

class SettingsFile;
class UserInterface;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(SettingsFile& settings, const IdeEnvironment& environment, UserInterface& ui,
                  QWidget* parent = nullptr);

    // Reads every control's value from the settings file (each opening starts afresh).
    void LoadFromSettings();
    void StoreAndApply();     // Ok
    void AssociateFiles();    // "Associate .TWK Files"

signals:
    // Ok stored new editor settings: every open document takes them.
    void EditorSettingsChanged(const EditorSettings& settings);

protected:
    void changeEvent(QEvent* event) override;

private:
    enum ColourColumn { TextColour, BackgroundColour };
    QWidget* BuildPaths();
    QWidget* BuildCompilerOptions();
    QWidget* BuildOutputType();
    QWidget* BuildEditorProperties();
    QWidget* BuildSegaCd();
    void BuildColourRows(QGridLayout* grid, QWidget* frame);
    void Browse(QLineEdit* target, const QString& title);
    void AddEmulatorRows(QGridLayout* grid, int row, ImageMedium medium);
    void ChoosePreset(ImageMedium medium, int index);
    void ShowColour(ColourColumn column, std::uint32_t value);
    void ScrollChanged(int component, ColourColumn column, int value);
    void UpdatePreview();
    int ComponentValue(int component, ColourColumn column) const;
    std::uint32_t ColourOf(ColourColumn column) const;
    QString ColourText(ColourColumn column) const;
    EditorSettings ChosenEditorSettings() const;
    void CloseWhenAnotherWindowIsActive();

    SettingsFile& settings_;
    IdeEnvironment env_;
    UserInterface& ui_;
    // Per medium (cartridge, disc): the emulator, its argument template ("%f" for the image), presets.
    struct EmulatorFields {
        QLineEdit* program = nullptr;
        QLineEdit* arguments = nullptr;
        QComboBox* presets = nullptr;
    };
    EmulatorFields emulators_[2];
    QLineEdit* tileEditorPath_;
    QLineEdit* securityCodePath_;  // the user's Sega CD security-code file
    QCheckBox* compileChecks_[8];   // in the order of setting::kCompileChecks
    QRadioButton* outputTypes_[3];  // cartridge, boot disc, Sega CD program: kDestinationChoices
    QCheckBox* boldFontCheck_;
    QLineEdit* fontSizeBox_;
    QLineEdit* basicTabsBox_;
    QLineEdit* asmTabsBox_;
    QScrollBar* colourBars_[3][2];      // [component red/green/blue][ColourColumn]
    QLabel* componentNames_[3];
    QLabel* componentValues_[3][2];     // [component][ColourColumn], hexadecimal
    QLineEdit* sampleText_;
};

}  // namespace tarnwick::ide
