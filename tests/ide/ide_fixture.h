// A main window over a private application folder, its settings file and a scripted dialog stand-in.
#pragma once
#include <memory>

#include <QAction>
#include <QString>
#include <QTemporaryDir>

#include "fake_user_interface.h"
#include "main/main_window.h"

namespace tarnwick::ide::test {

class IdeFixture {
public:
    // seenSplash: the About window was already shown for this version, so start-up does not show it.
    explicit IdeFixture(bool seenSplash = true, const QStringList& commandLine = {}, bool load = true);
    ~IdeFixture();

    QString Path(const QString& name) const { return folder.filePath(name); }
    QString Setting(const char* section, const char* key) const;
    void SetSetting(const char* section, const char* key, const QString& value) const;
    QString WriteFile(const QString& name, const QByteArray& content) const;
    QAction* Item(const char* name) const;
    DocumentWindow* Active() const { return main->ActiveDocument(); }
    QString ActiveText() const;
    void Type(const QString& text) const;
    // Compile (the menu item), then waits for the compilation's end.
    void Compile() const;

    QTemporaryDir folder;
    IdeEnvironment env;
    FakeUserInterface ui;
    std::unique_ptr<MainWindow> main;
};

}  // namespace tarnwick::ide::test
