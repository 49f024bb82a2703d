#pragma once

enum TBackupStatus { bsNull, bsDafare, bsInCorso, bsFatto, bsErrore };

// The school's backups.
class TrkBackup {
public:
    explicit TrkBackup(TBackupStatus St) : Status(St) {}

    TBackupStatus Status;
    // True when an automatic backup was written; none is written yet.
    bool AutoBackup() { return false; }
};

extern TrkBackup rkBackup;
