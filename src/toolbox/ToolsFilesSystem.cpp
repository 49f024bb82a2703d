// TrkToolsFiles: processes, registry, system facts and input.
#include "toolbox/ToolsFiles.h"

#include "core/LocalPath.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/AppDirs.h"
#include "platform/Autostart.h"
#include "platform/BuildMarker.h"
#include "platform/Drives.h"
#include "platform/Input.h"
#include "platform/NetworkBackend.h"
#include "platform/NetworkModule.h"
#include "platform/PathMap.h"
#include "platform/Power.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemFacts.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Also the key AccessToRegistry uses when it is given none. The leading backslash does no harm in
// comparisons, since normalisedKey strips it.
const QString kRunKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// Limits for TestPageSite: 15 seconds, and a page of at most 1048576 bytes.
constexpr int kPageTimeoutMs = 15000;
constexpr qint64 kLargestPage = 1 << 20;

// Resolves links and relative parts so that two ways of writing one path compare equal. Qt returns
// an empty string for a path that does not exist, and then the path is kept as given.
QString canonicalOrSame(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// For comparing keys only, never for storing: "/Software/Microsoft/" and "software\\microsoft"
// both become the lower-case form without outer backslashes.
QString normalisedKey(const QString& key) {
    QString k = QString(key).replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (k.startsWith(QLatin1Char('\\')))
        k.remove(0, 1);
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    return k.toLower();
}

// A root not listed gives no hive, and AccessToRegistry must test for that before it dereferences
// the result.
std::optional<platform::Registry::Hive> hiveOf(quint32 root) {
    switch (root) {
    case 0:
    case HKEY_CURRENT_USER:
        return platform::Registry::Hive::CurrentUser;
    case HKEY_CLASSES_ROOT:
        return platform::Registry::Hive::ClassesRoot;
    case HKEY_LOCAL_MACHINE:
        return platform::Registry::Hive::LocalMachine;
    case HKEY_USERS:
        return platform::Registry::Hive::Users;
    default:
        return std::nullopt;
    }
}

} // namespace

// --- Processes ------------------------------------------------------------------------------------

QList<qint64> TrkToolsFiles::otherCopies(const std::function<bool(const QString&, const QString&)>& matches) {
    // The one place that decides which processes may be ended. A process must differ from this
    // one, belong to the same user and run the same executable before the caller's own test is
    // even asked, so matches can narrow the choice but not widen it.
    auto& procs = platform::processes();
    // Links are resolved here because the comparison below is exact, case included.
    const QString ownPath = canonicalOrSame(platform::executablePath());
    QList<qint64> pids;
    for (const auto& p : procs.list())
        if (p.pid != procs.ownPid() && p.userId == procs.ownUserId() && p.executablePath == ownPath &&
            matches(p.executablePath, p.name))
            pids << p.pid;
    return pids;
}

// Looks at the whole process list, with no filter for user, path or this process itself. True
// therefore does not mean that KillTask would find something to end.
bool TrkToolsFiles::TaskExists(const QString& ExeFileName) {
    for (const auto& p : platform::processes().list())
        if (QFileInfo(p.executablePath).fileName().compare(ExeFileName, Qt::CaseInsensitive) == 0 ||
            p.name.compare(ExeFileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TrkToolsFiles::KillExe(const QString& str) {
    // Since otherCopies accepts only this program's own path, any other path in str ends nothing.
    const QString wanted = canonicalOrSame(localPath(str));
    bool ended = false;
    const auto pids = otherCopies(
        [&wanted](const QString& path, const QString&) { return path.compare(wanted, Qt::CaseInsensitive) == 0; });
    // terminate() stands to the left of ||, so each copy is still asked to end after one has
    // succeeded; the other way round the loop would skip the rest.
    for (const qint64 pid : pids)
        ended = platform::processes().terminate(pid) || ended;
    return ended;
}

int TrkToolsFiles::KillTask(const QString& ExeFileName) {
    int result = 0;
    // Either the file name of the executable or the process name may match, ignoring case. The
    // name only selects among copies of this program; another program's name finds nothing.
    const auto pids = otherCopies([&ExeFileName](const QString& path, const QString& name) {
        return QFileInfo(path).fileName().compare(ExeFileName, Qt::CaseInsensitive) == 0 ||
               name.compare(ExeFileName, Qt::CaseInsensitive) == 0;
    });
    for (const qint64 pid : pids)
        result = platform::processes().terminate(pid) ? 1 : 0;
    return result;
}

// --- Registry -------------------------------------------------------------------------------------

QString TrkToolsFiles::AccessToRegistry(TRegModes Mode, quint32 root, const QString& key, const QString& valueName,
                                        const QString& valueData) {
    // An empty key means the autorun key, and an empty value name means this program's file name
    // without its last extension, so a call with both empty deals with the program's own autorun
    // entry.
    const QString k = key.isEmpty() ? kRunKey : key;
    const QString name = valueName.isEmpty() ? QFileInfo(platform::executablePath()).completeBaseName() : valueName;
    const auto hive = hiveOf(root);
    // Any spelling of the autorun key is recognised, with either slash and in any case. Such
    // requests go to the desktop's autostart entries instead of the store. An unknown root
    // compares unequal here, so it never counts as autostart.
    const bool autostart = hive == platform::Registry::Hive::CurrentUser && normalisedKey(k) == normalisedKey(kRunKey);
    auto& store = platform::registry();
    auto& entries = platform::autostart();
    switch (Mode) {
    case ramRead:
        // An unknown root reads as empty, just like a missing value; the reader cannot tell them
        // apart.
        if (!hive)
            return {};
        return autostart ? entries.command(name) : store.value(*hive, k, name).toString();
    case ramWrite:
        // hive is tested first, so *hive is never evaluated without a value. An unknown root ends
        // in the same message as a refused write.
        if (hive && (autostart ? entries.install(name, valueData) : store.setValue(*hive, k, name, valueData)))
            return {};
        return QStringLiteral("Accesso negato (write) alla chiave: ") + k;
    case ramAdd: {
        // The desktop starts an installed program through its launcher, which sets up the
        // station's folders before it runs the program.
        const QString program = autostart ? platform::startCommand() : platform::executablePath();
        // Registers the program itself: valueData plays no part in this mode.
        if (hive && (autostart ? entries.install(name, program) : store.setValue(*hive, k, name, program)))
            return {};
        return QStringLiteral("Accesso negato (add) alla chiave: ") + k;
    }
    case ramRemove:
        if (hive && (autostart ? entries.remove(name) : store.removeValue(*hive, k, name)))
            return {};
        return QStringLiteral("Accesso negato (Delete) alla chiave: ") + k;
    }
    return {};
}

void TrkToolsFiles::SetKeyDrivesAutoRun(bool Enable) {
    // Kept in the program's store only: the desktop's own handling of sticks is left alone.
    const char policy = static_cast<char>(Enable ? 0x91 : 0x95);
    // The value is stored as four bytes, the policy byte first and then three zeros. The explicit
    // length 1 is needed because policy is a single char with no terminating zero.
    platform::registry().setValue(platform::Registry::Hive::CurrentUser,
                                  QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"),
                                  QStringLiteral("NoDriveTypeAutoRun"), QByteArray{&policy, 1} + QByteArray(3, '\0'));
}

// --- System, account and input --------------------------------------------------------------------

bool TrkToolsFiles::RkExitWindows(int mode) {
    // Only powering off is offered. Any other mode is logged and refused, so a wrong number cannot
    // switch the station off.
    if (mode != 0) {
        WriteLog(QString(), 2, QStringLiteral("UrkUtils/RkExitWindows() > Modo non previsto: %1").arg(mode));
        return false;
    }
    return platform::power().powerOff();
}

QString TrkToolsFiles::IsAdmin() {
    // Tells what kind of account it is, not what this process may do now; RunningAsAdministrator
    // answers that.
    return platform::systemFacts().isAdministratorAccount() ? QStringLiteral("Amministratore")
                                                            : QStringLiteral("Utente");
}

bool TrkToolsFiles::RunningAsAdministrator() {
    return platform::systemFacts().isElevated();
}

QString TrkToolsFiles::TipoAccount() {
    // Joins the two answers, which can differ: an administrator's account running without raised
    // rights reads "Amministratore (user)".
    return IsAdmin() + (RunningAsAdministrator() ? QStringLiteral(" (admin)") : QStringLiteral(" (user)"));
}

// The marks go first, as taking them out can bring blanks together.
QString TrkToolsFiles::CleanCPUname(const QString& CpuName) {
    QString name = CpuName;
    // The comparison heeds case, hence both spellings of the trade mark sign.
    for (const char* mark : {"(R)", "(TM)", "(tm)"})
        name.remove(QLatin1String(mark));
    // Blanks are removed in groups of three, then of two, and not reduced to one: two or three in
    // a row vanish, four leave one. Single blanks stay.
    name.remove(QStringLiteral("   "));
    name.remove(QStringLiteral("  "));
    return name;
}

qint64 TrkToolsFiles::GetDiskFreeSpace(const QString& DriveLetter) {
    const QString trimmed = DriveLetter.trimmed().toUpper();
    // Only the first character counts, so "d", "D:" and "D:\\" all mean drive D. An empty text
    // gives the null character, which sorts before 'A'.
    const QChar letter = trimmed.isEmpty() ? QChar() : trimmed.at(0);
    QString folder;
    // Anything before 'A', such as a digit or the "/" of a Linux path, asks about the current
    // folder. A character after 'Z' leaves folder empty and ends in -1.
    if (letter < QLatin1Char('A'))
        folder = QDir::currentPath();
    else if (letter <= QLatin1Char('Z'))
        folder = platform::PathMap::driveFolder(letter);
    // The system disk is there even before anything was stored on it; any other letter is a
    // drive only while its folder exists.
    if (folder.isEmpty() || (letter != QLatin1Char('C') && !QFileInfo(folder).isDir()))
        return -1;
    return platform::drives().freeBytes(folder);
}

QString TrkToolsFiles::GetComputerNetName() {
    // Longer names are cut to 256 characters.
    return platform::systemFacts().computerName().left(256);
}

void TrkToolsFiles::SvuotaCodaMousekey() {
    platform::input().purgePendingInput();
}

bool TrkToolsFiles::CtrlKeyPressed(int Key) {
    // The modifiers do not say which side is held, so the left, right and general codes of a key
    // all get the same answer.
    const Qt::KeyboardModifiers held = platform::input().keyboardModifiers();
    switch (Key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        return held.testFlag(Qt::ShiftModifier);
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        return held.testFlag(Qt::ControlModifier);
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        return held.testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

bool TrkToolsFiles::IsConnectedToInternet() {
    return platform::systemFacts().isConnected();
}

bool TrkToolsFiles::TestPageSite(const QString& url, QString& sResult) {
    QByteArray body;
    QString error;
    platform::NetworkBackend* network = platform::networkBackend();
    // Without a network backend the comma expression stores the module's reason in error and
    // yields false, so the text below still says why the test failed.
    const bool ok = network ? network->fetchPage(url, kPageTimeoutMs, kLargestPage, body, error)
                            : (error = platform::networkModuleError(), false);
    const QString text = QString::fromUtf8(body);
    // url and text go into one arg() call on purpose: they are put in together, so a "%20" in the
    // address is not taken for a placeholder, as it would be with chained calls.
    sResult = ok ? QStringLiteral("Test %1 OK || Res %2").arg(url, text)
                 : QStringLiteral("Test %1 KO || Res.%2 -  Error: %3").arg(url, text, error);
    return ok;
}

QString TrkToolsFiles::GetBuildInfoV(const QString& NomeExe, quint16& V1, quint16& V2, quint16& V3, quint16& V4) {
    const auto version = platform::readFileVersion(localPath(NomeExe));
    // All four numbers are written on every call, with 0 when no version is found. Only the empty
    // result tells that case from a real 0.0.0.0.
    V1 = version ? version->major : 0;
    V2 = version ? version->minor : 0;
    V3 = version ? version->release : 0;
    V4 = version ? version->build : 0;
    return version ? platform::buildText(*version) : QString();
}

void TrkToolsFiles::EsciEdInstalla(const QString& FileDaInstallare) {
    const QFileInfo installer(localPath(FileDaInstallare));
    // The link test is needed because isFile() follows links and would accept a link to a file.
    // Nothing has been ended yet at this point, so returning leaves the program running as before.
    if (installer.isSymLink() || !installer.isFile()) {
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils\\EsciEdInstalla() > Errore: impossibile avviare l'installazione - File: ") +
                     FileDaInstallare);
        messages().vTShowMessage(nullptr,
                                 {QString::fromUtf8("È avvenuto un errore durante l'esecuzione di files esterni."),
                                  QStringLiteral("UrkUtils\\EsciEdInstalla() - Impossibile avviare "
                                                 "l'installazione - File: ") +
                                      FileDaInstallare});
        return;
    }
    // Runs before the installer starts, so that the files are closed and the desktop is back by
    // then. It has to return to this method, or the installer would not be started.
    if (m_programEnd)
        m_programEnd();
    // A failed start is only logged: the normal end has already been set going and is not taken
    // back.
    if (!platform::shell().runInstaller(installer.filePath()))
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils\\EsciEdInstalla() > Errore: installazione non avviata - File: ") +
                     FileDaInstallare);
    // Without a lent end nothing else would stop the program. This must come last, since nothing
    // after it would run.
    if (!m_programEnd)
        platform::processes().endOwnProcess(0);
}
