#pragma once

class TFormOpzioni;

// Lends the options window and the login window to the backups (rkBackup.hooks).
void linkBackupToWindows(TFormOpzioni* form);
