// vt-backup: looks into, checks, makes and restores a school's full backups (".vtb") without the
// options window, with the same code the program uses.
#include "backup/BackupFiles.h"
#include "backup/BackupRestore.h"
#include "backup/RestoreJournal.h"
#include "backup/VtbReader.h"
#include "backup/VtbWriter.h"
#include "platform/SaveFile.h"
#include "platform/ToolArguments.h"
#include "startup/ToolStart.h"
#include "students/StudentsListLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>

namespace {

// A script can tell apart a command that was understood but failed or was answered no (1) and a
// command line that fits none of the forms in the usage (2).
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
        "  vt-backup restore [--yes] FILE.vtb CARTELLA_ALLIEVI CARTELLA_SCHEDE\n"
        "                                                   chiede conferma prima di sostituire i dati, "
        "salvo con --yes\n"
        "  vt-backup abandon CARTELLA_ALLIEVI CARTELLA_SCHEDE\n"
        "                                                   rinuncia a un ripristino interrotto che non si "
        "conclude, lasciando tutti i file come sono\n"
        "CARTELLA_ALLIEVI contiene l'elenco Allievi.rec, CARTELLA_SCHEDE gli archivi NQA/STS/VTK/STK.\n");
}

// A backup stopped from the terminal or by a shutdown fails as any other, its temporary removed.
volatile std::sig_atomic_t stopSignal = 0;

// The handler only stores the signal's number, since little else is allowed inside one; the writer
// learns of it by calling stopRequested. Of the commands here, create alone installs it.
void stopOnSignals() {
    // The braces leave sa_flags at zero, so SA_RESTART is off: a slow system call cut short by a
    // signal fails with EINTR instead of starting again.
    struct sigaction action {};
    action.sa_handler = [](int signal) { stopSignal = signal; };
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}


// The whole check a restore makes: the container, then the names.
bool verify(const QString& file, QList<VtbEntry>& entries, QString& error) {
    VtbReader reader;
    const bool read = reader.check(file);
    // The entries are taken before the result is looked at, so that list can still show what the
    // reader gathered from a backup that fails the check.
    entries = reader.entries();
    if (!read) {
        error = reader.errorString();
        return false;
    }
    // The names are looked at only once the container has passed; here checkNames fills in the
    // error itself.
    return BackupRestore::checkNames(entries, &error);
}

// The table is printed for a failed backup too; the verdict is in the last line and in the exit
// status.
int list(const QString& file, QTextStream& out, QTextStream& err) {
    QList<VtbEntry> entries;
    QString error;
    const bool ok = verify(file, entries, error);
    // The name is padded on the right to 16 characters and the sizes on the left to 10, so 2048
    // gets six spaces of padding. A longer value pushes the line out and is not cut.
    for (const VtbEntry& e : entries)
        out << QStringLiteral("%1 %2 %3\n").arg(e.name, -16).arg(e.size, 10).arg(e.packedSize, 10);
    out << QStringLiteral("%1 file\n").arg(entries.size());
    if (ok) {
        out << "Verifica: backup integro\n";
        return kOk;
    }
    // Both streams are buffered and main destroys err before out: without this flush the reason
    // would reach a terminal ahead of the table it refers to.
    out.flush();
    err << "vt-backup: " << file << ": " << error << "\n";
    return kFailed;
}

// The same check as list without the table: one line on out for a good backup, one on err for a
// bad one.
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

// A missing Allievi.rec refuses the backup before anything is written to the file. Skipped files,
// missing copies of the list and other missing files are only reported, and the backup goes on
// without them.
int create(const QString& students, const QString& archives, const QString& file, QTextStream& out, QTextStream& err) {
    startToolOnFolders(QStringLiteral("vt-backup"), students, archives, err);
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
    // The signals are caught just before the write, because nothing earlier in this function reads
    // stopSignal and a Ctrl+C would go unheeded until then.
    stopOnSignals();
    // Any stored signal counts as a stop: SIGINT leaves 2, for example. The lambda needs no
    // capture, as stopSignal outlives the writer.
    writer.stopRequested = [] { return stopSignal != 0; };
    if (!writer.write(file, list.files)) {
        err << "vt-backup: " << writer.errorString() << "\n";
        return kFailed;
    }
    // studentCount works from the names inside the backup, while the number of files comes from
    // what the writer says it wrote.
    QStringList names;
    for (const VtbSource& source : list.files)
        names << source.name;
    out << file << ": " << writer.entriesWritten() << " file, " << studentCount(names) << " allievi\n";
    return kOk;
}

// Shared by the question and the closing line of a restore, so both give the backup's time in the
// same form, day first and to the minute.
QString madeOn(const BackupSummary& summary) {
    return summary.made.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Everything saved since the backup is lost: only "s" goes on, and a script says --yes.
bool restoreConfirmed(const QString& file, const BackupSummary& summary, QTextStream& out) {
    out << QString::fromUtf8("Il backup \"%1\" del %2 contiene gli archivi di %3 allievi.\n")
               .arg(file, madeOn(summary))
               .arg(summary.students)
        << QString::fromUtf8("Tutti i dati degli allievi salvati dopo quel momento (risposte, schede d'esame, allievi "
                             "nuovi o modificati) saranno sostituiti da quelli del backup e andranno persi.\n")
        << "Ripristinare il backup? [s/N] ";
    // The question ends without a newline and sits in the buffer; unflushed, the program would
    // wait for an answer to a question nobody has seen.
    out.flush();
    QTextStream in(stdin);
    // At the end of the input readLine gives a null string, which matches no accepted answer, so a
    // closed stdin counts as a no. Spaces and case are ignored: " S " is a yes.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("s") || answer == QLatin1String("si") || answer == QString::fromUtf8("sì");
}

// The backup is checked before the question, so nobody is asked about a file that cannot be
// restored. A refused question returns kFailed, so that a script does not take it for a restore
// done.
int restore(const QString& file, const QString& students, const QString& archives, bool yes, QTextStream& out,
            QTextStream& err) {
    startToolOnFolders(QStringLiteral("vt-backup"), students, archives, err);
    BackupRestore restore;
    if (!restore.check(file)) {
        err << "vt-backup: " << file << ": " << restore.errorString() << "\n";
        return kFailed;
    }
    // Worked out once, before any file is replaced, and used both in the question and in the
    // closing message.
    const BackupSummary summary = summarizeBackup(file, restore.entries());
    // With --yes the second half is not evaluated, so nothing is asked and stdin is not read.
    if (!yes && !restoreConfirmed(file, summary, out)) {
        err << "vt-backup: ripristino annullato, nessun file modificato\n";
        return kFailed;
    }
    // Taken after the answer, so the list is not held while a person thinks, and before the first
    // file is replaced.
    StudentsListLock lock(students);
    if (!lock.acquire()) {
        err << "vt-backup: " << lock.errorString() << "\n";
        return kFailed;
    }
    if (!restore.restore(students, archives)) {
        err << "vt-backup: " << restore.errorString() << "\n";
        return kFailed;
    }
    out << file << ": " << restore.entries().size() << " file ripristinati, gli archivi di " << summary.students
        << " allievi sono quelli del backup del " << madeOn(summary) << "\n";
    return kOk;
}

// A restore whose journal names files that are neither the old nor the new ones blocks every
// other restore; the teacher gives it up, and nothing but the journal moves.
int abandon(const QString& students, const QString& archives, QTextStream& out, QTextStream& err) {
    // The lock comes before the look at the journal, so that another program taking the same lock
    // cannot change it between the look and the abandoning.
    startToolOnFolders(QStringLiteral("vt-backup"), students, archives, err);
    StudentsListLock lock(students);
    if (!lock.acquire()) {
        err << "vt-backup: " << lock.errorString() << "\n";
        return kFailed;
    }
    // QFileInfo::exists follows links and says no for one whose target is gone; the second test
    // catches that case. Only when nothing bears the journal's name is there nothing to give up,
    // which counts as success, so the command can be repeated.
    if (!QFileInfo::exists(RestoreJournal::fileName(students)) &&
        !QFileInfo(RestoreJournal::fileName(students)).isSymLink()) {
        out << "Nessun ripristino interrotto da abbandonare.\n";
        return kOk;
    }
    RestoreJournal journal(students, archives);
    // An empty list means failure, with the reason in errorString; otherwise it holds the folders
    // to show the user.
    const QStringList kept = journal.abandon();
    if (kept.isEmpty()) {
        err << "vt-backup: " << journal.errorString() << "\n";
        return kFailed;
    }
    out << QString::fromUtf8("Ripristino abbandonato, nessun file modificato. Il suo registro e i file che aveva messo "
                             "da parte sono in:\n");
    for (const QString& folder : kept)
        out << "  " << folder << "\n";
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
    // Help wins wherever it stands, even in an otherwise complete restore command, which is then
    // not run.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << uso();
        return kOk;
    }
    // With no arguments value(0) gives an empty string instead of reading past the end, and
    // control falls through to the usage.
    const QString command = args.value(0);
    // The counts include the command itself: 2 is the command and one file.
    if (command == QLatin1String("list") && args.size() == 2)
        return list(args[1], out, err);
    if (command == QLatin1String("verify") && args.size() == 2)
        return verifyCommand(args[1], out, err);
    if (command == QLatin1String("create") && args.size() == 4)
        return create(args[1], args[2], args[3], out, err);
    if (command == QLatin1String("restore")) {
        // The option may stand anywhere after the command, and more than once. A mistyped one is
        // left in place: "--y" with the three paths makes four arguments, and the usage is printed
        // instead of a restore begun.
        QStringList rest = args.mid(1);
        const bool yes = rest.removeAll(QStringLiteral("--yes")) > 0;
        if (rest.size() == 3)
            return restore(rest[0], rest[1], rest[2], yes, out, err);
    }
    if (command == QLatin1String("abandon") && args.size() == 3)
        return abandon(args[1], args[2], out, err);
    // A known command with the wrong number of arguments ends here too, with the usage on err.
    err << uso();
    return kUsage;
}
