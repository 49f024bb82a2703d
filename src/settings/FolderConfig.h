#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <QStringList>

#include <optional>

class TOpzioni;

// The folder configuration: the presets of the folder group, the candidates of the search for an
// existing installation and the derivation of every data folder from the three roots.
//
// Folder words are kept as typed: Windows style ("C:\Varisten\") for the fixed places, which the
// path map turns into Linux folders, or Linux paths for the desktop's special folders. A folder
// derived from a root uses the root's own separator.

// The three roots: database (students list and archives), contents (masters, media, backups) and
// program (the shared program folder).
struct TRootFolders {
    QString rdb;
    QString rdt;
    QString rpr;
    friend bool operator==(const TRootFolders&, const TRootFolders&) = default;
};

// The operating-mode switches of the options window after a preset: which of the two is shown
// (the SERVER/CLIENT one or the HOME/StandAlone one) and where it is set.
struct TModeSwitches {
    enum class Shown { Unchanged, ServerClient, HomeStandAlone };
    Shown shown = Shown::Unchanged;
    std::optional<bool> on; // empty: the shown switch keeps its position
};

// What choosing a word of the preset menu sets.
struct TFolderPreset {
    TRootFolders roots;
    std::optional<TOperateModes> mode; // empty: the operating mode stays
    TModeSwitches switches;
};

namespace folderconfig {

inline const QString PresetItem = QStringLiteral("PathTipePreset");
inline const QString AutoSetup = QStringLiteral("AUTO SETUP...");
inline const QString Precedenti = QStringLiteral("precedenti");
inline const QString Personalizzati = QStringLiteral("personalizzati");
inline const QString Seleziona = QStringLiteral("Seleziona...");

// The words of the preset menu, in menu order.
QStringList presetWords();

// "\\" and the machine name of the school server.
QString schoolServerPath();

// The roots, mode and switches of a fixed preset. "AUTO SETUP..." and "precedenti" depend on the
// machine and on the moment, so their callers decide them; any word that is not a fixed preset
// (that is "personalizzati") gives the default roots.
TFolderPreset fixedPreset(const QString& word);

// The folder with a trailing delimiter ("\" for Windows-style words, "/" for Linux paths).
QString withDelimiter(const QString& folder);
// The sub-folder `name` of a root, with the root's separator and a trailing delimiter.
QString subFolder(const QString& root, const QString& name);

// The folders where an installation of the mode may already be, best first.
QStringList autoPathCandidates(TOperateModes mode);
// The folder word names an existing folder (names matched ignoring case).
bool folderExists(const QString& word);

} // namespace folderconfig

// "Allinea paths": every derived folder of the folder group from the three roots, then the
// program-wide folder values from the group. Does nothing on a stick (omCustomKey).
void SyncPath(TOpzioni& opzioni);
