#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What an update's installer is here: the program's Debian package, named as Debian names its
// package files, "vantorigo_" + build + "_" + architecture + ".deb" (the build as the update
// checks write it, "1.99.016"; the architecture the program was built for, "amd64").
QString installerFileName(const QString& build);

// The build an installer's name carries; empty unless the whole name has exactly that form for
// this program's architecture. The name comes from the web and becomes a local file name.
QString installerBuild(const QString& fileName);

// The installer's name that starts exactly at `from` in `text`, or empty; whatever follows the
// name is left alone.
QString installerNameAt(const QString& text, qsizetype from);

// The Debian architecture the program was built for ("amd64").
QString packageArchitecture();

// A file mask that matches every installer in a folder and nothing else of the program's.
QString installerFileMask();

// Whether `file` is this program's package of exactly `build`: the package's own control data
// must name the package "vantorigo" and give `build` as its version. A signature covers a
// package's bytes, not the build they are: an older signed package under a newer name would
// otherwise be offered. Read with the system's dpkg-deb; false with the reason in Italian.
bool installerIsBuild(const QString& file, const QString& build, QString* error = nullptr);

// The name and version a package's own control data give; false with the reason in Italian.
bool readPackageFields(const QString& file, QString& name, QString& version, QString* error = nullptr);

// Whether Debian version `candidate` comes after `installed`, as dpkg orders them (false when
// either is no valid version).
bool isNewerPackageVersion(const QString& candidate, const QString& installed);

// The package's helper that installs an update as root (its own polkit action): it copies the
// package it is given into a folder of root's, verifies the copy there and only then has apt
// install it.
QString updateHelperPath();

// How a package is handed to the system's package installer: a shell that waits up to a minute
// for `programPid` to end, runs root's update helper on `package` behind the desktop's privilege
// prompt (pkexec), and then, when `restart` is not empty, runs it to start the program again
// (installed or not: a cancelled prompt or a refused package leaves the old program). The first
// entry is the program to start, the rest its arguments.
QStringList packageInstallCommand(const QString& package, qint64 programPid, const QString& restart);

} // namespace platform
