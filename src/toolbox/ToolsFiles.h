#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What AccessToRegistry does with the value.
enum TRegModes { ramRead, ramWrite, ramAdd, ramRemove };

// Roots of the store behind AccessToRegistry, by their customary numbers; 0 also means the
// current user.
inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr quint32 HKEY_USERS = 0x80000003u;

// The keys CtrlKeyPressed answers for (the modifier keys, either side or one side).
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12; // Alt
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;

// The toolbox's files, folders, processes, registry and system facts; what needs a window (folder
// dialog, progress window, installer exit) is in toolbox/ui/WindowActions.h.
//
// Paths may be given Windows style, as the settings hold them, or as Linux paths; names are
// matched ignoring case (see LocalPath.h). Paths handed back are Linux paths. Everything that
// would change the machine goes through the platform facilities, which only act in real mode.
class TrkToolsFiles {
public:
    // --- Processes ----------------------------------------------------------------------------
    // Other processes are only ever ended when they are other copies of this program run by the
    // same user: same executable path, never this process itself.
    bool TaskExists(const QString& ExeFileName);
    // Ends the other copies whose executable path is str; True when one was ended.
    bool KillExe(const QString& str);
    // Ends the other copies whose executable name is ExeFileName; non-zero when one was ended.
    int KillTask(const QString& ExeFileName);

    // --- Files and folders --------------------------------------------------------------------
    bool rkFileExists(const QString& FileName);
    // True when another program holds the file locked, or it cannot be opened for writing.
    bool IsFileInUse(const QString& fName);
    // False (and a log line) on any failure; the destination is replaced atomically.
    bool sFileCopy(const QString& FSrc, const QString& FDst);
    qint64 GetFileSize(const QString& S); // of the first file matching S; 0 when none
    bool FileDeleteRaw(const QString& fww);
    bool FileDeleteRB(const QString& AFileName); // to the desktop's wastebasket
    qint64 FolderSize(const QString& Folder);
    void GetFilesFromDirectory(const QString& ADirectory, QStringList& AFileList, qint64& ATotalSize);
    // Deletes the files of the mask dated AOlderThanDays calendar days before today or earlier;
    // the count handled. With AFailOnError the first failure stops it with -1 and a log line.
    int PurgeFiles(const QString& AFileMask, int AOlderThanDays, bool AFailOnError);
    bool CopyDir(const QString& fromDir, const QString& toDir);
    bool MoveDir(const QString& fromDir, const QString& toDir);
    // Deletes the folder with its content, for good. Refuses anything outside the data folders.
    bool DelDir(const QString& dir);
    // The special folders, without a trailing "/": the user's data and configuration folders
    // (XDG) for the local and roaming application data, and for the all-users documents and
    // application data the folders the path map gives "C:\Users\Public\Documents" and
    // "C:\ProgramData".
    QString GetNoRoamLocalAppDataPath();
    QString GetRoamingUserAppDataPath();
    QString GetAllUsersComDocDataPath();
    QString GetAllUsersComAppDataPath();

    // --- Registry -----------------------------------------------------------------------------
    // Empty result: success for the writing modes; for ramRead the value (empty when missing).
    // The current user's autorun key holds the desktop's autostart entries.
    QString AccessToRegistry(TRegModes Mode, quint32 root, const QString& key, const QString& valueName,
                             const QString& valueData);
    void SetKeyDrivesAutoRun(bool Enable);

    // --- System, account and input ------------------------------------------------------------
    bool RkExitWindows(int mode); // mode 0: power off
    bool isVistaOr7() const { return true; }
    bool isWin8() const { return true; }
    QString IsAdmin();
    bool RunningAsAdministrator();
    QString TipoAccount();
    static QString CleanCPUname(const QString& CpuName);
    qint64 GetDiskFreeSpace(const QString& DriveLetter);
    QString GetVersionDirectX() const { return QStringLiteral("Non rilevata"); }
    QString GetComputerNetName();
    void SvuotaCodaMousekey();
    bool CtrlKeyPressed(int Key);
    bool IsConnectedToInternet();
    bool TestPageSite(const QString& url, QString& sResult);
    // "1.99.015" for version 1.9.9.15; empty when the file carries no version.
    QString GetBuildInfoV(const QString& NomeExe, quint16& V1, quint16& V2, quint16& V3, quint16& V4);

    // Ends the program the normal way and then starts the installer, so that the installer finds
    // the desktop put back and the program's files closed. An installer that is not a plain file
    // is refused with a message and the program goes on.
    void EsciEdInstalla(const QString& FileDaInstallare);
    // The program's normal end (windows hidden, student saved, desktop put back, ">STOP:" logged,
    // event loops told to leave), lent by the login window; without it the process ends at once.
    void SetProgramEnd(std::function<void()> end) { m_programEnd = std::move(end); }

private:
    std::function<void()> m_programEnd;
    QList<qint64> otherCopies(const std::function<bool(const QString& path, const QString& name)>& matches);
};
