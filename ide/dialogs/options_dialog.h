// Options: tool paths, compiler options, output type and editor appearance, stored only on Ok.
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace tarnwick::ide {

class FrmMain;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(FrmMain* main);

    // Reads every control's value from the settings file (each opening starts afresh).
    void LoadFromSettings();
    void StoreAndApply();     // Ok
    void AssociateFiles();    // "Associate .TWK Files"

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* BuildPaths();
    QWidget* BuildCompilerOptions();
    QWidget* BuildOutputType();
    QWidget* BuildEditorProperties();
    void Browse(QLineEdit* target, const QString& title);
    void ChoosePreset(int index);
    void ScrollChanged(int colour, int component, int value);
    void UpdatePreview();
    int LabelValue(int colour, int component) const;
    void CloseWhenAnotherWindowIsActive();

    FrmMain* main_;
    QLineEdit* Text1_;   // emulator path
    QLineEdit* emulatorArguments_;  // the argument template, "%f" for the image
    QComboBox* presets_;
    QLineEdit* Text3_;   // tile editor path
    QCheckBox* checks_[6];
    QRadioButton* Option1_;
    QRadioButton* Option2_;
    QRadioButton* Option3_;
    QCheckBox* Check7_;
    QLineEdit* Text4_;
    QLineEdit* Text5_;
    QLineEdit* Text6_;
    QScrollBar* scroll_[3][2];   // [component red/green/blue][0 foreground, 1 background]
    QLabel* labels_[3][3];       // [component][0 name, 1 foreground value, 2 background value]
    QLineEdit* Text2_;           // sample text
};

}  // namespace tarnwick::ide
