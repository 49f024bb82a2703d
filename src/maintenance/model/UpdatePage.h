#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The entry of the update page that brings the running build to the newest one.
struct TVoceAggiornamento {
    QString buildPagina; // the build the entry applies to
    QString file;        // the installer's file name: the new build's package (platform::installerFileName)
    QString versione;    // the new build, as the teacher is shown it
};

// The first entry "Vantorigo_" + build in the page, followed by one separator and the installer's
// name. The name comes from the web and becomes a local file name: only the exact shape of an
// installer's name for this program (platform/InstallerPackage.h) is taken; whatever follows it on
// the page is ignored.
std::optional<TVoceAggiornamento> CercaAggiornamento(const QString& pagina, const QString& build);

// Whether `candidate` is a later build than `running`, both as the update checks write them
// ("1.99.016": major, minor and release, build), compared number by number. A build that does not
// read is never later: only a newer program is offered, never an older one signed long ago.
bool isNewerBuild(const QString& candidate, const QString& running);

// A page of 10 characters or fewer is an error page, not the list of updates.
constexpr int kPaginaMinima = 11;
constexpr qint64 kPaginaMassima = 1024 * 1024;

// Whether the automatic check is due. oreImpostate 0: once per program run until a check
// succeeds; otherwise every so many hours. After a stop or a postponed installation the teacher
// is left alone for half an hour from the last update date.
bool AggiornamentoDovuto(bool abilitato, bool primoUpdateOk, int oreImpostate, bool inAttesa,
                         const QDateTime& ultimoUpdate, const QDateTime& adesso);
