#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QObject;

// What the options window lends to the client update; members may stay empty.
struct TClientAlignHooks {
    std::function<bool()> windowShown;
    std::function<QString()> buttonCaption; // the caption of "Aggiornamento client / server"
    std::function<void(QPoint where, const QString& title, const QString& text, int msDelay)> balloon;
    QObject* messageSender = nullptr;
};

// A client station runs its own installation but shares the server's data tree. Once the server
// has been updated, the program in the shared program folder carries another build, and the
// installer the server downloaded lies in the shared backup folder: the client offers it. The
// installer comes from a folder other stations can write to, so only a signed one counts, and the
// client verifies and runs a private copy of it. Only a newer build is offered.
class TClientAlign {
public:
    // The files of one check; empty names when the server's program is missing or unstamped.
    struct Files {
        QString serverExe;     // PathVrp + "Vantorigo.build", else + this program's own file name
        QString serverBuild;   // its build ("1.99.016")
        QString installerName; // the package of the server's build (platform::installerFileName)
        QString installer;     // PathRdb + "Backup/" + installerName
    };
    static Files filesOnServer();

    TClientAlignHooks hooks;

    // True when the server's program is a newer build and its signed installer is there (an
    // older one is logged once and never offered); with Execute the installer is copied into a
    // folder of this station only and verified there, the teacher is asked and "Si" installs the
    // copy. The first True of a run with the options window shown gives one balloon, recorded in
    // ClientUpdNotify.
    bool TestAlignServer(bool Execute, bool& ClientUpdNotify);

private:
    QString m_olderLogged; // the older installer already named in the log
};
