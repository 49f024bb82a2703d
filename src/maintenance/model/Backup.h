#pragma once

#include "backup/BackupFiles.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QObject;

enum TBackupStatus { bsNull, bsDafare, bsInCorso, bsFatto, bsErrore };

// What the backups ask of the windows. Every member may stay empty: no bar, no balloon, the
// register page not shown, the login window visible, no other operation running but the one
// AppOperation names.
struct TBackupHooks {
    std::function<void(int maximum)> progressRange; // the backup bar runs from 0 to maximum
    std::function<void(int position)> progressPosition;
    // The options window shows the register page: a backup without question says so in a balloon.
    std::function<bool()> registerPageShown;
    std::function<void(const QString& title, const QString& text)> showBalloon;
    std::function<bool()> loginWindowVisible;
    // True (after its own notice) when another administrative operation is running.
    std::function<bool()> operazioniAttive;
    // The backup page's labels (AggiornaInfoBakUpd), after an automatic backup.
    std::function<void()> refreshInfo;
    // The window the message boxes belong to.
    QObject* messageSender = nullptr;
};

// The full backups of the students' data: the students list and every student's question archive
// and exam-sheet history packed into one ".vtb" file, the restore of such a file, and the automatic
// backups of a school server into a cycle of numbered files in the backup folder. The folders are
// PathStu, PathAll and PathBak; the options are those of the backup group.
class TrkBackup {
public:
    explicit TrkBackup(TBackupStatus St) : Status(St) {}

    TBackupStatus Status;
    bool PrimoBackupOk = false; // an automatic backup has succeeded in this run
    TBackupHooks hooks;
    // Files packed or restored at once; the number of processors by default.
    int workers = 0;

    bool EseguiFullBackup(const QString& NomeFile);
    // Replaces none of the school's files unless the whole backup is sound and written beside them.
    bool RipristinoFullBakup(const QString& NomeFile);
    // Stores now as the date of the last backup: that key alone in the settings file.
    bool SaveLastBackupDateTime();
    // One automatic backup when one is due; True when it was made and its date saved.
    bool AutoBackup();

    // The next name of the automatic cycle of N + 1 names "00-..." to "NN-...".
    static QString ProssimoNomeBackup(const QString& Nome, int N);
    // Of the automatic backups "??-" + LabelBak + "*.vtb" in Directory, the one written last;
    // empty when there is none.
    static QString FindLastFileBak(const QString& Directory, const QString& LabelBak);
    // The name proposed for a backup made by hand at that moment.
    static QString NomeBackupManuale(const QDateTime& When);
    // Whether an automatic backup is due: once per run when enabled, else every OreImpostate
    // hours (0: never) but never within an hour of the last one.
    static bool BackupDovuto(bool Abilitato, bool PrimoBackupOk, int OreImpostate, const QDateTime& UltimoBackup,
                             const QDateTime& Adesso);

    static QString autoBackupLabel() { return QStringLiteral("Vantorigo"); }

private:
    void setProgressRange(int maximum);
    void setProgress(int position);
    bool confirmed(const QString& NomeFile);
    bool restoreConfirmed(const QString& NomeFile, const BackupSummary& summary);
    QString nomeAutoBackup() const;
};

extern TrkBackup rkBackup;
