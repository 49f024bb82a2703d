// vt-backup: looks into, checks, makes and restores a school's full backups (".vtb") without the
// options window, with the same code the program uses.
#include "backup/BackupFiles.h"
#include "backup/BackupRestore.h"
#include "backup/VtbReader.h"
#include "backup/VtbWriter.h"
#include "core/InstallPaths.h"
#include "platform/SaveFile.h"
#include "platform/ToolArguments.h"
#include "startup/StartupSweep.h"
#include "students/StudentsListLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

QString uso() {
    return QStringLiteral(
        "Uso:\n"
        "  vt-backup list FILE.vtb                          i file del backup, le loro dimensioni e l'esito "
        "della verifica\n"
        "  vt-backup verify FILE.vtb                        esce con 0 solo se il ripristino lo accetterebbe\n"
        "  vt-backup create CARTELLA_ALLIEVI CARTELLA_SCHEDE FILE.vtb\n"
        "  vt-backup restore FILE.vtb CARTELLA_ALLIEVI CARTELLA_SCHEDE\n"
        "CARTELLA_ALLIEVI contiene l'elenco Allievi.rec, CARTELLA_SCHEDE gli archivi NQA/STS/VTK/STK.\n");
}

// A backup stopped from the terminal or by a shutdown fails as any other, its temporary removed.
volatile std::sig_atomic_t stopSignal = 0;

void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = [](int signal) { stopSignal = signal; };
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// The data folders become the program's, cleared of what a crash left there as the program's
// start clears them: a restore or a change of the list cut short is finished or undone first.
void useFolders(const QString& students, const QString& archives, QTextStream& err) {
    installPaths().PathStu = students;
    installPaths().PathAll = archives;
    const SweepReport report = sweepLeftovers({students, archives}, students, archives);
    for (const QString& line : report.restoreNotice)
        err << "vt-backup: " << line << "\n";
}

// The whole check a restore makes: the container, then the names.
bool verify(const QString& file, QList<VtbEntry>& entries, QString& error) {
    VtbReader reader;
    const bool read = reader.check(file);
    entries = reader.entries();
    if (!read) {
        error = reader.errorString();
        return false;
    }
    return BackupRestore::checkNames(entries, &error);
}

int list(const QString& file, QTextStream& out, QTextStream& err) {
    QList<VtbEntry> entries;
    QString error;
    const bool ok = verify(file, entries, error);
    for (const VtbEntry& e : entries)
        out << QStringLiteral("%1 %2 %3\n").arg(e.name, -16).arg(e.size, 10).arg(e.packedSize, 10);
    out << QStringLiteral("%1 file\n").arg(entries.size());
    if (ok) {
        out << "Verifica: backup integro\n";
        return kOk;
    }
    out.flush();
    err << "vt-backup: " << file << ": " << error << "\n";
    return kFailed;
}

int verifyCommand(const QString& file, QTextStream& out, QTextStream& err) {
    QList<VtbEntry> entries;
    QString error;
    if (!verify(file, entries, error)) {
        err << "vt-backup: " << file << ": " << error << "\n";
        return kFailed;
    }
    out << file << ": backup integro, " << entries.size() << " file\n";
    return kOk;
}

int create(const QString& students, const QString& archives, const QString& file, QTextStream& out, QTextStream& err) {
    useFolders(students, archives, err);
    // Only backups' own copies: the folder may be anyone's.
    platform::removeStaleTemporaries(QFileInfo(file).absolutePath(), {QStringLiteral("*.vtb")});
    const BackupFileList list = listBackupFiles(students, archives);
    for (const QString& skipped : list.skipped)
        err << "vt-backup: escluso dal backup: " << skipped << "\n";
    if (!list.hasStudentsList) {
        err << "vt-backup: l'elenco degli allievi Allievi.rec non c'è in " << students << "\n";
        return kFailed;
    }
    for (const QString& copy : list.missingCopies)
        err << "vt-backup: copia dell'elenco allievi non presente: " << copy << "\n";
    for (const QString& missing : list.missing)
        err << "vt-backup: file non presente, escluso dal backup: " << missing << "\n";
    VtbWriter writer;
    stopOnSignals();
    writer.stopRequested = [] { return stopSignal != 0; };
    if (!writer.write(file, list.files)) {
        err << "vt-backup: " << writer.errorString() << "\n";
        return kFailed;
    }
    out << file << ": " << writer.entriesWritten() << " file, " << list.students << " allievi\n";
    return kOk;
}

int restore(const QString& file, const QString& students, const QString& archives, QTextStream& out, QTextStream& err) {
    useFolders(students, archives, err);
    BackupRestore restore;
    if (!restore.check(file)) {
        err << "vt-backup: " << file << ": " << restore.errorString() << "\n";
        return kFailed;
    }
    StudentsListLock lock(students);
    if (!lock.acquire()) {
        err << "vt-backup: " << lock.errorString() << "\n";
        return kFailed;
    }
    if (!restore.restore(students, archives)) {
        err << "vt-backup: " << restore.errorString() << "\n";
        return kFailed;
    }
    out << file << ": " << restore.entries().size() << " file ripristinati\n";
    return kOk;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const std::optional<QStringList> given = platform::toolArguments(argc, argv, &error);
    if (!given) {
        err << "vt-backup: " << error << "\n";
        return kUsage;
    }
    const QStringList& args = *given;
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << uso();
        return kOk;
    }
    const QString command = args.value(0);
    if (command == QLatin1String("list") && args.size() == 2)
        return list(args[1], out, err);
    if (command == QLatin1String("verify") && args.size() == 2)
        return verifyCommand(args[1], out, err);
    if (command == QLatin1String("create") && args.size() == 4)
        return create(args[1], args[2], args[3], out, err);
    if (command == QLatin1String("restore") && args.size() == 4)
        return restore(args[1], args[2], args[3], out, err);
    err << uso();
    return kUsage;
}
