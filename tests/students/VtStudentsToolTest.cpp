/*
 * Runs the command-line students tool as a separate process and checks its exit code, its two
 * output streams and what it leaves on disk. vtStudents starts the tool and gathers the results in
 * a ToolRun. Tests either let the tool build the data tree or first lay down a list, an archive or
 * an interrupted restore themselves, then run a command and compare files, or ask the tool's own
 * list command for the stored state. Many cases are refusals, where the point is that nothing on
 * disk has changed.
 */
#include "backup/RestoreJournal.h"
#include "students/InfoCustomRecord.h"
#include "students/RecAll.h"
#include "support/FakeStudentArchiveService.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>

namespace {

// The -1 remains when the tool does not start or does not end in time, so such a run cannot pass
// for one that exited with 0, 1 or 2.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun vtStudents(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VT_STUDENTS_TOOL), args);
    ToolRun run;
    // Returning early destroys the QProcess, which kills a child that is still running, so a hung
    // tool does not outlive its test.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    // Decoded as UTF-8 because the messages hold accented letters that the tests compare.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A students list of these records, as an older program or the demo writes it, in the tree's
// folder of the list; the archives' folder beside it.
void writeList(const QString& tree, const QList<QStringList>& students) {
    QByteArray bytes;
    // Each inner list needs all three entries in this order: code, surname, category. The first
    // name stays unset, so it is listed as an empty column.
    for (const QStringList& s : students) {
        REC_ALL rec;
        rec.Codice = s[0];
        rec.Cognome = s[1];
        rec.CatPat = s[2];
        rec.Presenza = 'S';
        bytes += rec.toBytes();
    }
    QDir().mkpath(tree + QStringLiteral("/Schede"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/Allievi")));
    QFile list(tree + QStringLiteral("/Allievi/Allievi.rec"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly) && list.write(bytes) == bytes.size());
}

} // namespace

TEST(VtStudentsTool, AddsTwoStudentsToAnEmptyTreeAndListsThem) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));

    // Neither the tree nor a list exists yet, so this add has to create them. Its standard output
    // is the new code alone.
    const ToolRun first = vtStudents({"add", tree, "--cognome", "Rossi", "--nome", "Mario", "--categoria", "B"});
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.err);
    EXPECT_EQ(first.out, QStringLiteral("0001\n"));
    // This call uses the --name=value form and a lower-case category, which the listing below
    // shows stored as AM.
    const ToolRun second = vtStudents({"add", tree, "--cognome=Ferrari", "--nome=Giulia", "--categoria=am"});
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.err);
    EXPECT_EQ(second.out, QStringLiteral("0002\n"));

    const ToolRun list = vtStudents({"list", tree + QStringLiteral("/Allievi/Allievi.rec")});
    EXPECT_EQ(list.exitCode, 0) << qPrintable(list.err);
    EXPECT_EQ(list.out, QStringLiteral("0001\tS\tRossi\tMario\tB\n0002\tS\tFerrari\tGiulia\tAM\n"));
}

// The languages live in the student's own archive: asked for a student who has none yet (a new
// one, or one whose new category replaces his archives) they are refused with nothing written,
// never dropped; for a student with an archive they are stored there.
TEST(VtStudentsTool, LanguagesAreStoredInTheArchiveOrRefusedWithNothingWritten) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    ASSERT_EQ(vtStudents({"add", tree, "--cognome", "Rossi", "--categoria", "B"}).exitCode, 0);
    const auto listBytes = [&listFile] {
        QFile f(listFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    const QList<QStringList> refused = {
        {"add", tree, "--cognome", "Bruno", "--categoria", "B", "--lingua-quiz", "1"},
        {"edit", tree, "1", "--lingua-audio", "2"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QByteArray before = listBytes();
        const ToolRun run = vtStudents(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("archivio personale")) << qPrintable(run.err);
        // Comparing the whole file also catches an add that stored its student before refusing the
        // language.
        EXPECT_EQ(listBytes(), before);
    }

    const QString archive = tree + QStringLiteral("/Schede/NQA0001.RKD");
    // The tool is another process, which a fake service installed in this one would not reach, so
    // the archive is put on disk as a file. Its name carries the student's code: 0001 gives
    // NQA0001.RKD.
    ASSERT_TRUE(FakeStudentArchiveService::writeArchive(archive));
    const QByteArray before = listBytes();
    // The archive exists now, but moving from B to A in the same command takes it out of use. The
    // two options are refused together: the category must not be stored while the language is
    // dropped.
    const ToolRun newCategory = vtStudents({"edit", tree, "1", "--categoria", "A", "--lingua-quiz", "2"});
    EXPECT_EQ(newCategory.exitCode, 2) << "the new category's archive is made at the first login";
    EXPECT_EQ(listBytes(), before);

    const ToolRun german = vtStudents({"edit", tree, "1", "--lingua-quiz", "2"});
    EXPECT_EQ(german.exitCode, 0) << qPrintable(german.err);
    TInfoCustomAllievo info;
    // Read back from the archive itself, since the listing has no language column. The option
    // value 2 must arrive there as liTedesco.
    ASSERT_EQ(LeggiInfoCustomDaFile(archive, info, nullptr), LetturaInfoCustom::Letta);
    EXPECT_EQ(info.LinguaTxtDom, liTedesco);
}

TEST(VtStudentsTool, EditsAndDeletesByCode) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    ASSERT_EQ(vtStudents({"add", tree, "--cognome", "Rossi", "--categoria", "B"}).exitCode, 0);
    ASSERT_EQ(vtStudents({"add", tree, "--cognome", "Bruno", "--categoria", "C"}).exitCode, 0);

    // The code may be typed without its zeros: 1 reaches 0001. The surname is not among the
    // options and so stays Rossi.
    const ToolRun edit = vtStudents({"edit", tree, "1", "--nome", "Paolo", "--categoria", "KB"});
    EXPECT_EQ(edit.exitCode, 0) << qPrintable(edit.err);
    const ToolRun removal = vtStudents({"delete", tree, "2"});
    EXPECT_EQ(removal.exitCode, 0) << qPrintable(removal.err);
    EXPECT_EQ(vtStudents({"list", listFile}).out, QStringLiteral("0001\tS\tRossi\tPaolo\tKB\n"));

    struct Refused {
        QStringList args;
        int exitCode;
    };
    // In this table 2 marks a command line refused as written, and 1 a well-formed request whose
    // target is not there: 7 is a possible code that no student has, and manca.rec does not exist.
    const Refused refused[] = {
        {{"add", tree, "--nome", "Senza"}, 2},                        // no surname
        {{"add", tree, "--cognome", "Neri", "--categoria", "ZZ"}, 2}, // unknown category
        {{"add", tree, "--cognome", "Neri", "--colore", "blu"}, 2},   // unknown option
        {{"delete", tree, "7"}, 1},                                   // nobody with that code
        // Codes that once reached another student: 10001 meant 0001, x1y meant 0001.
        {{"delete", tree, "10001"}, 2},
        {{"delete", tree, "x1y"}, 2},
        {{"delete", tree, "1.4"}, 2},
        {{"delete", tree, "-1"}, 2},
        {{"delete", tree, "0"}, 2},
        {{"edit", tree, " 1", "--nome", "Ugo"}, 2},
        {{"list", folder.file(QStringLiteral("manca.rec"))}, 1},
        {{"rename", tree}, 2},
    };
    for (const Refused& r : refused) {
        const ToolRun run = vtStudents(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << qPrintable(r.args.join(' '));
        EXPECT_FALSE(run.err.isEmpty()) << qPrintable(r.args.join(' '));
    }
    // One listing after the whole table is enough to show that no refused command added, renamed
    // or removed anybody.
    EXPECT_EQ(vtStudents({"list", listFile}).out, QStringLiteral("0001\tS\tRossi\tPaolo\tKB\n"));
}

// An edit keeps the student's own category, one the register still offers or not ("AB" of older
// lists and of the demo, the moped "CG"); a new category, or a new student's, must be one the
// register offers.
TEST(VtStudentsTool, AnEditKeepsTheStudentsOwnCategoryAndANewOneIsOneTheRegisterOffers) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    writeList(tree, {{"0001", "Rossi", "AB"}, {"0002", "Verdi", "CG"}});
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    // The steps build on one another, so their order matters, and list is the state after each.
    // Once student 1 has moved from AB to B, AB is no longer his own category and the last step
    // refuses it, though the second accepted it. The telephone step leaves the text unchanged
    // because the listing has no column for it.
    const struct {
        QStringList args;
        int exitCode;
        const char* list; // afterwards
    } steps[] = {
        {{"edit", tree, "1", "--nome", "Paolo"}, 0, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "1", "--categoria", "ab"}, 0, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "2", "--telefono", "051 1234567"}, 0, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "1", "--categoria", "ZZ"}, 2, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "1", "--categoria", "CG"}, 2, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "1", "--categoria", ""}, 2, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"add", tree, "--cognome", "Neri", "--categoria", "AB"}, 2, "0001\tS\tRossi\tPaolo\tAB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "1", "--categoria", "b"}, 0, "0001\tS\tRossi\tPaolo\tB\n0002\tS\tVerdi\t\tCG\n"},
        {{"edit", tree, "1", "--categoria", "AB"}, 2, "0001\tS\tRossi\tPaolo\tB\n0002\tS\tVerdi\t\tCG\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args.join(' ').toStdString());
        const ToolRun run = vtStudents(step.args);
        EXPECT_EQ(run.exitCode, step.exitCode) << qPrintable(run.err);
        if (step.exitCode != 0) {
            // An empty category is refused with the same text as an unknown one, and the text
            // tells the user which values to choose from.
            EXPECT_TRUE(run.err.contains("sconosciuta; valori ammessi: AM A B C1")) << qPrintable(run.err);
        }
        // Checked after refused steps too, where the text must equal that of the step before.
        EXPECT_EQ(vtStudents({"list", listFile}).out, QLatin1String(step.list));
    }
}

// A restore killed while it put its files in place left the list moved aside and the new one not
// yet in its place: the list is read as the program's start leaves the tree, the restore finished.
TEST(VtStudentsTool, AListOfATreeWhoseRestoreWasCutShortShowsTheRestoreFinished) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    writeList(tree, {{"0001", "Rossi", "B"}});
    const QString stu = tree + QStringLiteral("/Allievi/");
    const QString listFile = stu + QStringLiteral("Allievi.rec");
    QByteArray restored;
    for (const char* name : {"Rossi", "Bianchi"}) {
        REC_ALL rec;
        // The code comes from the records built so far: with 0 bytes it is 0 + 1, padded to 0001,
        // and after one whole record 0002.
        rec.Codice = QStringLiteral("%1").arg(restored.size() / REC_ALL::Size + 1, 4, 10, QLatin1Char('0'));
        rec.Cognome = QLatin1String(name);
        rec.CatPat = QStringLiteral("B");
        rec.Presenza = 'S';
        restored += rec.toBytes();
    }
    RestoreJournal journal(stu, tree + QStringLiteral("/Schede/"));
    const RestoreJournal::File file{BackupFolder::Students, QStringLiteral("Allievi.rec"), true,
                                    quint64(restored.size())};
    // From here the test rebuilds by hand what an interrupted restore leaves: the new list
    // complete under its staged name, a journal that names it with its size, and the old list
    // moved aside.
    QFile staged(RestoreJournal::stagedName(journal.pathOf(file)));
    ASSERT_TRUE(staged.open(QIODevice::WriteOnly) && staged.write(restored) == restored.size());
    // Closed first, so that the buffered bytes are in the file before the journal records its
    // size.
    staged.close();
    ASSERT_TRUE(journal.record({file})) << qPrintable(journal.errorString());
    // After this rename nothing stands under the list's own name, so a tool that just opened it
    // would find no file.
    ASSERT_TRUE(QFile::rename(listFile, RestoreJournal::asideName(listFile)));

    const ToolRun list = vtStudents({"list", listFile});
    EXPECT_EQ(list.exitCode, 0) << qPrintable(list.err);
    EXPECT_EQ(list.out, QStringLiteral("0001\tS\tRossi\t\tB\n0002\tS\tBianchi\t\tB\n"));
    // The notice goes to the error stream although the command succeeds, so standard output holds
    // nothing but the records.
    EXPECT_TRUE(list.err.startsWith("vt-students: Il ripristino del backup era stato interrotto ed è stato completato"))
        << qPrintable(list.err);
    // With the journal and the old list both gone, a later start finds no restore left to finish.
    EXPECT_FALSE(QFileInfo::exists(RestoreJournal::fileName(stu)));
    EXPECT_FALSE(QFileInfo::exists(RestoreJournal::asideName(listFile)));
}

TEST(VtStudentsTool, AListThatIsNoRegularFileIsRefusedAtOnce) {
    TestFolder folder;
    const QString fifo = folder.file(QStringLiteral("Allievi.rec"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Neither would ever end if simply read: opening the FIFO waits for a writer, and /dev/zero
    // has no end. A tool that tried would run into the time limit and give -1 instead of 1.
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        const ToolRun run = vtStudents({"list", file});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(file);
        EXPECT_TRUE(run.err.contains(QStringLiteral("non è un file ordinario"))) << qPrintable(run.err);
    }
}

// The list's name as someone with the shared folder's rights could leave it: add refuses it, the
// name stays what it was and what it points at keeps its bytes.
TEST(VtStudentsTool, AddLeavesAListThatIsNoRegularFileAsItIs) {
    TestFolder folder;
    // The targets of the links live outside the tree, so a write that follows a link shows up
    // here.
    TestFolder elsewhere;
    const QString tree = folder.file(QStringLiteral("dati"));
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    const QString outside = elsewhere.file(QStringLiteral("documento.txt"));
    const QString fifo = elsewhere.file(QStringLiteral("coda"));
    const QString device = elsewhere.file(QStringLiteral("dispositivo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A device of our own with the null device's numbers, where the system lets us make one.
    const bool hasDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/Allievi")));

    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The actions run one at a time in the loop, because all five put something under the same
    // name. Where no device could be made, the third case links to the FIFO instead.
    const Case cases[] = {
        {"link to a file outside the tree", [&] { QFile::link(outside, listFile); }},
        {"link to a FIFO", [&] { QFile::link(fifo, listFile); }},
        {"link to a device", [&] { QFile::link(hasDevice ? device : fifo, listFile); }},
        {"FIFO", [&] { ::mkfifo(QFile::encodeName(listFile).constData(), 0600); }},
        {"folder", [&] { QDir().mkpath(listFile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten for each case, so the bytes compared below do not depend on what an earlier
        // case did.
        QFile out(outside);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("non un elenco di allievi");
        out.close();
        c.make();
        struct stat before {};
        // lstat describes a link itself, where stat would describe its target and miss a link
        // replaced by a file.
        ASSERT_EQ(::lstat(QFile::encodeName(listFile).constData(), &before), 0);
        const QString pointsAt = QFileInfo(listFile).symLinkTarget();

        QElapsedTimer timer;
        timer.start();
        const ToolRun run = vtStudents({"add", tree, "--cognome", "Rossi", "--categoria", "B"});
        // Well below the 60 seconds vtStudents allows, so a slow refusal fails here even when the
        // tool does end.
        EXPECT_LT(timer.elapsed(), 20000) << "a FIFO must not wait for a peer";
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.out);
        EXPECT_TRUE(run.err.contains(QStringLiteral("un file ordinario"))) << qPrintable(run.err);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(listFile).constData(), &after), 0);
        // Only the bits for the kind of file are compared; permissions and times do not matter
        // here.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(QFileInfo(listFile).symLinkTarget(), pointsAt);
        QFile target(outside);
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), QByteArray("non un elenco di allievi"));
        EXPECT_EQ(
            QDir(tree + QStringLiteral("/Allievi")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("Allievi.rec")}))
            << "nothing written beside it";

        // The name must be free for the next case. isDir() follows links, hence the second check,
        // and QFile::remove takes away a link without touching its target.
        if (QFileInfo(listFile).isDir() && !QFileInfo(listFile).isSymLink())
            QDir().rmdir(listFile);
        else
            QFile::remove(listFile);
    }
}

TEST(VtStudentsTool, AnAddWhoseSafetyCopyCannotBeWrittenIsTakenBackAndTheRetryAddsOne) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    const QString safetyCopy = tree + QStringLiteral("/Allievi/Allievi1.rec");
    // A deleted record in the middle: the new student takes its slot.
    QByteArray before;
    // The C marks the deleted record, which the listing leaves out and whose place a new student
    // can take.
    for (const auto& [codice, presenza, cognome] :
         {std::tuple{"0001", 'S', "Rossi"}, std::tuple{"0002", 'C', "Verdi"}, std::tuple{"0003", 'S', "Neri"}}) {
        REC_ALL rec;
        rec.Codice = QString::fromLatin1(codice);
        rec.Presenza = presenza;
        rec.Cognome = QString::fromLatin1(cognome);
        rec.CatPat = QStringLiteral("B");
        before += rec.toBytes();
    }
    // The path also creates the list's folder on the way. The inner folder keeps the outer one
    // from being empty, so a plain rmdir cannot clear the name either.
    ASSERT_TRUE(QDir().mkpath(safetyCopy + QStringLiteral("/dentro"))); // no file can be written there
    QFile list(listFile);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(before);
    list.close();

    const ToolRun failed = vtStudents({"add", tree, "--cognome", "Bianchi", "--categoria", "B"});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_FALSE(failed.err.isEmpty());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Byte equality means that slot two holds the deleted Verdi again, so an insertion that had
    // already reached the list must have been undone.
    EXPECT_EQ(list.readAll(), before);
    list.close();

    QDir(safetyCopy).removeRecursively();
    // The retry gets 0002, the place of the deleted record. Had the failed add kept its student,
    // that slot would be taken and Bianchi would be listed twice.
    const ToolRun retry = vtStudents({"add", tree, "--cognome", "Bianchi", "--categoria", "B"});
    EXPECT_EQ(retry.exitCode, 0) << qPrintable(retry.err);
    EXPECT_EQ(retry.out, QStringLiteral("0002\n"));
    EXPECT_EQ(vtStudents({"list", listFile}).out,
              QStringLiteral("0001\tS\tRossi\t\tB\n0002\tS\tBianchi\t\tB\n0003\tS\tNeri\t\tB\n"));
}

// On a real full disk an edit exits with an error that names the write and its cause, and the
// list and the student's archive stay byte for byte as they were, with nothing left beside them.
TEST(VtStudentsTool, AnEditOnAFullDiskChangesNeitherListNorArchive) {
    SmallFileSystem disk(512);
    // A machine that cannot mount the small disk reports the test as skipped, with the reason, and
    // not as failed.
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.skipReason());
    const QString tree = disk.path() + QStringLiteral("dati");
    ASSERT_EQ(vtStudents({"add", tree, "--cognome", "Rossi", "--categoria", "B"}).exitCode, 0);
    const QString archive = tree + QStringLiteral("/Schede/NQA0001.RKD");
    ASSERT_TRUE(FakeStudentArchiveService::writeArchive(archive, 400)); // a few pages: larger than the list
    // Takes a picture of both folders as name=hex entries, or name=? for a file that cannot be
    // opened. Hidden and system files are included so that leftover locks and temporary files
    // show, and entryList sorts by name, so two pictures compare directly.
    const auto contents = [&tree] {
        QStringList files;
        for (const QString& folder : {QStringLiteral("/Allievi/"), QStringLiteral("/Schede/")})
            for (const QString& name : QDir(tree + folder).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
                QFile file(tree + folder + name);
                files << name + QLatin1Char('=') + (file.open(QIODevice::ReadOnly) ? file.readAll().toHex() : "?");
            }
        return files;
    };
    const QStringList before = contents();
    // Guards the final comparison: two pictures without the archive would also be equal and prove
    // nothing.
    ASSERT_TRUE(before.join('\n').contains("NQA0001.RKD="));
    disk.fill(8192); // room for the list's lock and a new list, not for the archive

    // One command that changes both files: the name belongs to the list, the language to the
    // archive. The list has room and the archive does not, so a list changed alone would be a
    // half-done edit.
    const ToolRun edit = vtStudents({"edit", tree, "1", "--nome", "Paolo", "--lingua-quiz", "1"});

    EXPECT_EQ(edit.exitCode, 1);
    EXPECT_TRUE(edit.err.contains(QStringLiteral("scrittura")) && edit.err.contains("spazio su disco esaurito"))
        << qPrintable(edit.err);
    // The user must be told of the failed write, not of a reading problem that would point to a
    // damaged list.
    EXPECT_FALSE(edit.err.contains(QStringLiteral("lettura del database"))) << qPrintable(edit.err);
    // Written as a plain == so that a failure prints this short text and not the hex of the files.
    EXPECT_TRUE(contents() == before) << "list and archive changed";
}
