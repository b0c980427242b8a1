// Registers ".twk" with the desktop so that opening such a file starts the IDE with it.
#pragma once
#include <QString>
#include <QStringList>

namespace tarnwick::ide {

struct AssociationRequest {
    QString extension = ".twk";
    QString programPath;                       // the IDE's executable
    QString documentType = "twk_doc";
    QString description = "Tarnwick Basic File";
    QString iconReference;                     // an icon file, or empty
    QString dataHome;                          // Linux: the user's XDG data folder
};

// The messages of the failed steps ("Error: Creating Key!", "Error Setting String Value!"), in order;
// empty when every step succeeded.
QStringList CreateFileAssociation(const AssociationRequest& request);

// The desktop entry's Exec value for a program path: quoted as desktop entries require, then %F.
QString DesktopExecLine(const QString& programPath);

inline constexpr char kTwkMimeType[] = "text/x-tarnwick-basic";

}  // namespace tarnwick::ide
