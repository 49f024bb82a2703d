#pragma once

#include <QString>

// The installation's folders, each with a trailing "/" once set; PathPrg is the program's own
// folder. They are set at start from the options (and again when the options change them) and
// read everywhere a file is opened.
struct InstallPaths {
    QString PathRdb; // database root
    QString PathPrg;
    QString PathMst; // masters and topic lists
    QString PathAll; // per-student archives
    QString PathStu; // students list
    QString PathSgn; // figures
    QString PathFot; // photos
    QString PathLib; // books
    QString PathCrs; // crossroads
    QString PathVid; // videos
    QString PathVrp; // the school server's program folder
    QString PathAud; // audio
    QString PathHtm; // HTML
    QString PathBak; // backups
};

// The program's one set of folders.
InstallPaths& installPaths();
