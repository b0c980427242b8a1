// Where the IDE finds its settings, its tools and the folder compilations write into.
#pragma once
#include <QString>

namespace tarnwick::ide {

struct IdeEnvironment {
    QString applicationDirectory;  // folder of the running program (help file, icon, tool proposals)
    QString settingsPath;          // settings.ini
    QString workFolder;            // basic.s, images, out.bin of compilations and assembly
    QString assemblerPath;         // snasm68k beside the program
    QString dataHome;              // base folder for the desktop registration (XDG data home)
    QString programSearchPath;     // where emulator presets are looked for (folders joined by ":")
    QString sourceTreeFolder;      // the source tree the program was built from, when it is still there

    // The environment of the running program: settings in the user's configuration folder and the
    // work folder in the user's cache folder, or both beside the program in portable mode (a
    // settings.ini already stands there).
    static IdeEnvironment ForRunningProgram();
};

// The program's version as "major.minor.revision".
QString VersionText();

}  // namespace tarnwick::ide
