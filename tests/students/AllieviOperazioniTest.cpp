/*
 * Runs the student register's operations against real files and compares what is left on disk, in
 * the dialogs and in the log with what each operation promises. A test lays down a list of
 * fixed-size records, calls rkAllievi to insert, edit, delete, save or check, then reads the list
 * and the student's own files back. The fake archive engine records its requests and can be told
 * to fail, while the script collects the texts shown to the user. Refused or failed operations are
 * mostly checked by comparing the list byte for byte with a copy read before the call, so that
 * copy has to be taken first.
 */
#include "StudentsFixture.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/AllieviGrid.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "support/FakeClock.h"
#include "toolbox/ToolsText.h"

#include <QFileInfo>

#include <functional>

namespace {

// A filled-in detail panel whose values reach the edges of the record: a date that does not exist,
// a note longer than its field and a two-digit year. Each call gives a fresh copy, which matters
// because the insert writes the chosen code back into it.
DettaglioAllievo bianchi() {
    DettaglioAllievo d;
    d.Cognome = QStringLiteral("Bianchi");
    d.Nome = QStringLiteral("Luca");
    d.DataN = QStringLiteral("31/02/99"); // no such day: not kept
    d.CatPat = QStringLiteral("C1");
    d.ScadFr = QStringLiteral("30/06/26");
    d.Chiave = QStringLiteral("LUCA");
    d.Telefono = QStringLiteral("051 1234567");
    // The two pieces make 151 characters, so a stored note of 120 proves that the text was cut to
    // its field.
    d.Note = QStringLiteral("Una nota che va ben oltre i centoventi caratteri del campo delle note, ripetuta: ") +
             QStringLiteral("una nota che va ben oltre i centoventi caratteri del campo delle note.");
    // A choice by number, not a language value: 2 comes back from the custom record as liTedesco,
    // just as 1 comes back as liFrancese in the edit test.
    d.LinguaQuiz = 2;
    d.LinguaAudio = 3; // "NO Audio"
    return d;
}

// The logged-in student, whom no register operation on another student may touch.
void setSession() {
    // Code 9 belongs to none of the students inserted or edited by the tests that call this, so a
    // write that strays into the session shows up.
    studentSession().CodiceAllievo = 9;
    studentSession().IdLingua = 1;
    studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("CONNESSO");
    studentSession().InfoCustomAllievo.LinguaTxtDom = liFrancese;
    studentSession().InfoCustomAllievo.VolumeAuQuiz = 33;
}

// Repeats the values of setSession one by one, so it only makes sense after that call, and a value
// changed in one has to be changed in the other.
void expectSessionUntouched() {
    EXPECT_EQ(studentSession().CodiceAllievo, 9);
    EXPECT_EQ(studentSession().IdLingua, 1);
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, QStringLiteral("CONNESSO"));
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaTxtDom, liFrancese);
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeAuQuiz, 33);
}

// The log takes every level while it lives, status lines included.
struct FullLog {
    FullLog() { ModoLogging = 2; }
    // Puts back level 1 rather than the level found at construction, so two of these must not be
    // nested: the inner one would end full logging for the outer.
    ~FullLog() { ModoLogging = 1; }
};

} // namespace

using StudentsOperations = StudentsTest;

// An insert takes two calls on the same panel data: with false it only picks the code and stores
// it in d, with true it writes the record, has the archives built and fills the custom record.
TEST_F(StudentsOperations, InsertIntoAnEmptyListWritesRecordArchivesAndCustomRecord) {
    writeList({});
    setSession();
    DettaglioAllievo d = bianchi();

    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(false, mqNone, d), 1);
    EXPECT_EQ(d.Codice, QStringLiteral("0001"));
    EXPECT_TRUE(readList().isEmpty()); // only the code was chosen

    // The panel still carries the code 0001 chosen by the first call. As that call reserved
    // nothing in the list, the same number is given again.
    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqSuperC1, d), 1);
    const QList<REC_ALL> list = readList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Codice, QStringLiteral("0001"));
    EXPECT_EQ(list[0].Presenza, 'S');
    EXPECT_EQ(list[0].Cognome, QStringLiteral("Bianchi"));
    // 31 February is no date, so the field is stored empty while the rest of the record is still
    // accepted.
    EXPECT_EQ(list[0].DataN, QString());
    EXPECT_EQ(list[0].ScadFr, QStringLiteral("30/06/26"));
    EXPECT_EQ(list[0].Note.size(), 120);
    // Exactly one request: the first call, which only chose the code, must not have asked the
    // engine for anything.
    ASSERT_EQ(archives.fake.requests.size(), 1);
    EXPECT_EQ(archives.fake.requests[0], qMakePair(1, mqSuperC1));

    // Read from the new student's archive, not from the session, so these values show what the
    // insert itself stored there.
    const TInfoCustomAllievo info = customRecordOf(1);
    EXPECT_EQ(info.LinguaTxtDom, liTedesco);
    EXPECT_EQ(info.LinguaCommnt, LiNoAudio);
    EXPECT_EQ(info.VolumeAuQuiz, 80);
    EXPECT_EQ(info.VolumeMMedia, 2400);
    EXPECT_EQ(info.ModalitaQuiz, mqSuperC1);
    // The panel's 30/06/26 becomes a full date here, with 26 taken as 2026, while the list keeps
    // the text as typed.
    EXPECT_EQ(info.DtScadenzaFR.date(), QDate(2026, 6, 30));
    expectSessionUntouched();
    EXPECT_TRUE(script.shownTexts().isEmpty());
}

// The record is written before the archives are built, so a later failure has to undo both: the
// reused slot gets its old deleted record back and the new student's two files go. The same insert
// is then repeated with a working engine, to show that nothing of the failed attempt is in the
// way.
TEST_F(StudentsOperations, InsertThatCannotMakeTheStudentsFilesLeavesTheListAsItWas) {
    // Each way the step after the list's write can fail; the list has a deleted slot to reuse.
    struct Failure {
        const char* what;
        std::function<void(FakeStudentArchiveService&)> arrange;
    };
    // The first case fails in the engine itself. In the other two the build goes through and the
    // hook then spoils the archive, so only a check of the finished file can notice.
    const Failure failures[] = {
        {"archives not built", [](FakeStudentArchiveService& f) { f.fails = true; }},
        {"archive unreadable once built",
         [](FakeStudentArchiveService& f) {
             // Eight bytes of plain text take the place of the archive, which exists but cannot be
             // loaded.
             f.afterBuild = [](int codice) { writeFile(GetNameArkAllievo(codice), QByteArray("troncato")); };
         }},
        {"archive without records",
         [](FakeStudentArchiveService& f) {
             // This archive is well formed but has no record to hold the custom data, so being
             // able to open it is not enough.
             f.afterBuild = [](int codice) { FakeStudentArchiveService::writeArchive(GetNameArkAllievo(codice), 0); };
         }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Slot 2 is marked 'C', so the insert is expected to take code 2 and overwrite a record in
        // the middle instead of growing the file.
        writeList({student("0001"), student("0002", 'C'), student("0003")});
        const QByteArray before = readFile(listFile());
        // The engine is shared by all rounds of the loop, so both the flag and the hook must be
        // cleared or one failure would leak into the next case and into the retry.
        const auto freshEngine = [this] {
            archives.fake.fails = false;
            archives.fake.afterBuild = {};
        };
        freshEngine();
        failure.arrange(archives.fake);
        // The shown texts pile up over the rounds, so the check counts from here: one more box for
        // this failure.
        const qsizetype boxesBefore = script.shownTexts().size();
        DettaglioAllievo d = bianchi();

        EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqAuto, d), 0);
        // Equal bytes cover the deleted record too: its old contents must be back, not merely its
        // 'C' mark.
        EXPECT_EQ(readFile(listFile()), before);
        EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
        EXPECT_FALSE(QFile::exists(GetNameArkStorico(2)));
        ASSERT_EQ(script.shownTexts().size(), boxesBefore + 1);
        EXPECT_TRUE(script.shownTexts().last().startsWith(QStringLiteral(
            "Errore durante la creazione dell'archivio del nuovo allievo: l'inserimento è stato annullato.")));

        freshEngine();
        EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqAuto, d), 2); // the retry: one new student
        const QList<REC_ALL> list = readList();
        // Still three records: the retry took the deleted slot again and the failed attempt left
        // no extra one behind.
        ASSERT_EQ(list.size(), 3);
        EXPECT_EQ(list[1].Cognome, QStringLiteral("Bianchi"));
        EXPECT_TRUE(list[1].isAttivo());
        EXPECT_TRUE(QFile::exists(GetNameArkAllievo(2)));
        // The next round expects the files of code 2 to be absent after its failure, so those of
        // the successful retry have to go.
        QFile::remove(GetNameArkAllievo(2));
        QFile::remove(GetNameArkStorico(2));
    }
}

// A missing engine is not a failed one: the insert returns the new code and keeps the record,
// shows no box and simply leaves the archive unbuilt.
TEST_F(StudentsOperations, WithoutAnEngineTheStudentIsWrittenAndHisArchiveWaitsForHisLogin) {
    setStudentArchiveService(nullptr); // as in the command-line tools
    writeList({student("0001")});
    DettaglioAllievo d = bianchi();
    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqAuto, d), 2);
    EXPECT_EQ(readList().size(), 2);
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    EXPECT_TRUE(script.shownTexts().isEmpty());
}

TEST_F(StudentsOperations, InsertIsRefusedWhenNoCodeIsFree) {
    QByteArray full;
    // Fills each code that four digits can write, from 0001 to 9999, with records whose default
    // mark leaves no deleted slot to reuse.
    for (int codice = 1; codice <= 9999; ++codice)
        full += student(TrkToolsText::PadL0(codice, 4)).toBytes();
    writeFile(listFile(), full);
    DettaglioAllievo d = bianchi();
    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(false, mqAuto, d), 0);
    // The refusal comes in both steps, each with its own box, which is why two texts are expected
    // and the second can be read at index 1.
    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqAuto, d), 0);
    EXPECT_EQ(readFile(listFile()), full);
    EXPECT_TRUE(archives.fake.requests.isEmpty());
    ASSERT_EQ(script.shownTexts().size(), 2);
    EXPECT_TRUE(script.shownTexts()[1].startsWith(QStringLiteral(
        "Non ci sono più codici liberi per un nuovo allievo: i codici da 0001 a 9999 sono tutti in uso.")));
}

// No list is written beforehand, so the three operations find no file. Each must refuse, show one
// box and leave the file missing rather than create an empty one.
TEST_F(StudentsOperations, MissingListIsReportedAndNothingIsWritten) {
    DettaglioAllievo d = bianchi();
    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqAuto, d), 0);
    EXPECT_FALSE(rkAllievi.CancellaAllievo(QStringLiteral("0001")));
    EXPECT_FALSE(rkAllievi.SalvaModificheArchivio(true));
    EXPECT_EQ(script.shownTexts().size(), 3);
    // value(0) gives an empty string when nothing was shown, where an index would go out of range;
    // the count above is an EXPECT and does not stop the test.
    EXPECT_TRUE(script.shownTexts().value(0).startsWith(
        QStringLiteral("Attenzione, l'archivio degli allievi non è stato rilevato.")));
    EXPECT_FALSE(QFile::exists(listFile()));
    EXPECT_TRUE(archives.fake.requests.isEmpty());
}

// Deleting works in two stages: CancellaAllievo marks the record 'C' and removes the student's
// files at once, and the record itself leaves the list only with a compacting save.
TEST_F(StudentsOperations, DeleteThenSaveDropsTheStudentAndHisFiles) {
    writeList({student("0001"), student("0002", 'S', QStringLiteral("Verdi")), student("0003")});
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(2, mqAuto));
    // The neighbour gets files as well, to prove that deleting 0002 removes the files of that code
    // only.
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(3, mqAuto));

    EXPECT_FALSE(rkAllievi.CancellaAllievo(QStringLiteral("002")));  // not a 4-character code
    EXPECT_FALSE(rkAllievi.CancellaAllievo(QStringLiteral("0009"))); // nobody holds it
    EXPECT_EQ(readList().size(), 3);

    EXPECT_TRUE(rkAllievi.CancellaAllievo(QStringLiteral("0002")));
    // The record keeps its place at index 1 until the save, so the positions of the others do not
    // move yet.
    EXPECT_EQ(readList()[1].Presenza, 'C');
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    EXPECT_FALSE(QFile::exists(GetNameArkStorico(2)));
    EXPECT_TRUE(QFile::exists(GetNameArkAllievo(3)));

    // With true the save drops the records marked 'C': three records become two, in their former
    // order.
    EXPECT_TRUE(rkAllievi.SalvaModificheArchivio(true));
    const QList<REC_ALL> list = readList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Codice, QStringLiteral("0001"));
    EXPECT_EQ(list[1].Codice, QStringLiteral("0003"));
    EXPECT_TRUE(QFile::exists(installPaths().PathStu + QStringLiteral("Allievi.xxx")));
    // The safety copy is compared with the list after compaction, so it must hold the two
    // remaining records and not the three from before.
    EXPECT_EQ(readFile(installPaths().PathStu + QStringLiteral("Allievi1.rec")), readFile(listFile()));
    EXPECT_TRUE(script.shownTexts().isEmpty());
}

// With false the deleted record stays, both in the list and in Allievi1.rec, and Allievi.xxx does
// not appear because it belongs to the compacting save.
TEST_F(StudentsOperations, SaveWithoutCompactionOnlyRefreshesTheSafetyCopy) {
    writeList({student("0001"), student("0002", 'C')});
    const QByteArray before = readFile(listFile());
    EXPECT_TRUE(rkAllievi.SalvaModificheArchivio(false));
    EXPECT_EQ(readFile(listFile()), before);
    EXPECT_EQ(readFile(installPaths().PathStu + QStringLiteral("Allievi1.rec")), before);
    EXPECT_FALSE(QFile::exists(installPaths().PathStu + QStringLiteral("Allievi.xxx")));
}

TEST_F(StudentsOperations, FailedSaveLeavesTheListAsItWas) {
    // A folder where a file has to be written makes that write fail.
    for (const char* blocked : {"Allievi1.rec", "Allievi.xxx"}) {
        SCOPED_TRACE(blocked);
        writeList({student("0001"), student("0002", 'C'), student("0003")});
        const QByteArray before = readFile(listFile());
        const QString blocker = installPaths().PathStu + QString::fromLatin1(blocked);
        // A plain file of that name, such as one left by the previous round, would make mkpath
        // fail, so it goes first.
        QFile::remove(blocker);
        // The inner folder keeps the blocker from being empty, so a plain remove of the directory
        // cannot clear the way for the write.
        ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));

        // Compaction would drop 0002, so a list with unchanged bytes shows that the new contents
        // were not put in place.
        EXPECT_FALSE(rkAllievi.SalvaModificheArchivio(true));
        EXPECT_EQ(readFile(listFile()), before);
        ASSERT_FALSE(script.shownTexts().isEmpty());
        EXPECT_TRUE(script.shownTexts().last().startsWith(
            QStringLiteral("Errore durante il salvataggio del database della situazione allievi.")));
        // Unblocks this name, so that the next round fails on its own blocker alone.
        QDir(blocker).removeRecursively();
    }
}

TEST_F(StudentsOperations, DeleteReportsAPersonalFileThatCannotBeRemoved) {
    writeList({student("0001")});
    // A folder that is not empty stands where the archive should be, and removing it as a file
    // fails.
    ASSERT_TRUE(QDir().mkpath(GetNameArkAllievo(1) + QStringLiteral("/inside")));
    EXPECT_FALSE(rkAllievi.CancellaAllievo(QStringLiteral("0001")));
    ASSERT_EQ(script.shownTexts().size(), 1);
    EXPECT_TRUE(script.shownTexts()[0].startsWith(
        QStringLiteral("Errore durante la cancellazione dell'archivio dell'allievo.")));
}

// The deleted record comes first on purpose: the grid shows one student in row 1, and his record
// is the second in the list. Row, list position and code are separate arguments, and the edit has
// to bring the three together.
TEST_F(StudentsOperations, EditRewritesChangedFieldsGridRowAndCustomRecord) {
    writeList({student("0001", 'C'), student("0002", 'S', QStringLiteral("Neri"), QStringLiteral("Anna"))});
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(2, mqAuto));
    AllieviGrid grid;
    // One row loaded out of two records: the one marked 'C' is left out.
    ASSERT_EQ(rkAllievi.CaricaAllieviInGriglia(grid), 1);
    // Brings the student's languages from his archive into the row, which is why the archive is
    // built before this step.
    ASSERT_TRUE(rkAllievi.LeggiSlLinguaggi(QStringLiteral("0002"), 1, grid));
    setSession();

    // The detail panel as the register fills it from the row, then changed by the teacher.
    DettaglioAllievo d;
    // Fields not meant to change are copied from the row, so the edit can tell them from the
    // surname and expiry date typed here.
    d.Codice = grid.Cell(1, AllieviGrid::ColCodice);
    d.Cognome = QStringLiteral("Neri Rossi");
    d.Nome = grid.Cell(1, AllieviGrid::ColNome);
    d.CatPat = grid.Cell(1, AllieviGrid::ColCatPat);
    d.ScadFr = QStringLiteral("01/09/26");
    d.LinguaQuiz = 1;
    d.LinguaAudio = 0;
    // A position past the end falls back to the last record. Position 7 in a list of two therefore
    // lands on 0002, and the edit goes on because that record carries the requested code.
    EXPECT_TRUE(rkAllievi.EditRecordAllievo(1, 7, QStringLiteral("0002"), mqSuperD, d, grid)); // 7: beyond the end

    const QList<REC_ALL> list = readList();
    EXPECT_EQ(list[1].Cognome, QStringLiteral("Neri Rossi"));
    EXPECT_EQ(list[1].Nome, QStringLiteral("Anna")); // unchanged in the panel: left as stored
    EXPECT_EQ(list[1].ScadFr, QStringLiteral("01/09/26"));
    EXPECT_EQ(list[0].Presenza, 'C');
    EXPECT_EQ(grid.Cell(1, AllieviGrid::ColCognome), QStringLiteral("Neri Rossi"));
    // The combined column is rebuilt from the new surname, with the first name in capitals, while
    // the stored first name stays Anna.
    EXPECT_EQ(grid.Cell(1, AllieviGrid::ColCognomeNome), QStringLiteral("Neri Rossi ANNA"));
    EXPECT_EQ(grid.Cell(1, AllieviGrid::ColLinguaTesti), QStringLiteral("1"));

    const TInfoCustomAllievo info = customRecordOf(2);
    // Quiz language 1 is stored as liFrancese and audio language 0 as liItaliano, both in the
    // student's archive.
    EXPECT_EQ(info.LinguaTxtDom, liFrancese);
    EXPECT_EQ(info.LinguaCommnt, liItaliano);
    EXPECT_EQ(info.ModalitaQuiz, mqSuperD);
    EXPECT_EQ(info.DtScadenzaFR.date(), QDate(2026, 9, 1));
    expectSessionUntouched();
}

// The code in the record found at the position decides whether an edit may go on; without a match
// neither the list nor the custom record may change.
TEST_F(StudentsOperations, EditChangesNothingWithoutAMatchingRecord) {
    writeList({});
    AllieviGrid grid;
    DettaglioAllievo d = bianchi();
    EXPECT_FALSE(rkAllievi.EditRecordAllievo(1, 0, QStringLiteral("0001"), mqAuto, d, grid)); // empty list
    EXPECT_TRUE(readList().isEmpty());

    // The student has an archive: a position that does not carry his code still changes nothing.
    writeList({student("0001"), student("0002")});
    // Built with mqAuto while the edits below ask for mqAm, so a custom record written by mistake
    // would change the archive's bytes.
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(1, mqAuto));
    const QByteArray listBefore = readFile(listFile());
    const QByteArray archiveBefore = readFile(GetNameArkAllievo(1));
    ASSERT_EQ(rkAllievi.CaricaAllieviInGriglia(grid), 2);
    const qsizetype boxesBefore = script.shownTexts().size();
    // Position 9 falls back to the last record, 0002, which does not match 0001. Writing there
    // would overwrite another student.
    EXPECT_FALSE(rkAllievi.EditRecordAllievo(1, 9, QStringLiteral("0001"), mqAm, d, grid)); // last is 0002
    EXPECT_FALSE(rkAllievi.EditRecordAllievo(1, 0, QStringLiteral("1"), mqAm, d, grid));
    EXPECT_EQ(readFile(listFile()), listBefore);
    EXPECT_EQ(readFile(GetNameArkAllievo(1)), archiveBefore);
    ASSERT_EQ(script.shownTexts().size(), boxesBefore + 1); // the short code is refused before anything is read
    EXPECT_TRUE(script.shownTexts().last().startsWith(
        QStringLiteral("Errore durante di accesso al database della situazione allievi.")));
}

// Each check logs its outcome: a success as a status line, only a failure as an error.
TEST_F(StudentsOperations, CheckAndMakeRebuildsMissingOrUnreadableArchives) {
    // The log's file name depends on the day, so the clock is fixed before that name is worked
    // out.
    ScopedFakeClock time(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
    const FullLog fullLog;
    const QString logFile = logwriter::logFileFor(time.clock.now().date());
    // Lines left by an earlier run on the same file would upset the count of errors at the end.
    QFile::remove(logFile);
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(1, mqAuto));
    writeFile(GetNameArkAllievo(2), QByteArray("not a data set"));
    // Forgets the request made while preparing 0001, so the list compared below holds only what
    // the checks asked for.
    archives.fake.requests.clear();

    EXPECT_TRUE(rkAllievi.CheckAndMakeAllievo(QStringLiteral("0001"), mqAuto)); // opens: left alone
    EXPECT_TRUE(rkAllievi.CheckAndMakeAllievo(QStringLiteral("0002"), mqAm));   // unreadable: rebuilt
    EXPECT_TRUE(rkAllievi.CheckAndMakeAllievo(QStringLiteral("0003"), mqCapB)); // missing: built
    EXPECT_FALSE(rkAllievi.CheckAndMakeAllievo(QStringLiteral("0000"), mqAuto));
    // 0001 is absent because its archive opens. The two rebuilds appear in the order of the calls,
    // each with the quiz mode it was called with.
    const QList<QPair<int, TModalitaQuiz>> expected = {{2, mqAm}, {3, mqCapB}};
    EXPECT_EQ(archives.fake.requests, expected);
    ClientDataSet rebuilt;
    EXPECT_TRUE(rebuilt.LoadFromFile(GetNameArkAllievo(2)));

    const QString log = QString::fromUtf8(readFile(logFile));
    const QString check = QStringLiteral(" TrkAllievi.CheckAndMakeAllievo() > Check e Rebuild database allievo ");
    for (int code : {1, 2, 3})
        EXPECT_TRUE(log.contains(QStringLiteral(">STATUS:") + check + GetNameArkAllievo(code) + QStringLiteral(": True")))
            << code << "\n" << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral(">ERRORE:") + check + GetNameArkAllievo(0) + QStringLiteral(": False")))
        << qPrintable(log);
    // Counts only errors with the text of the check itself, so the single one belongs to 0000. A
    // line about a damaged archive kept aside has another text and does not count.
    EXPECT_EQ(log.count(QStringLiteral(">ERRORE:") + check), 1) << qPrintable(log);
}

// An archive that cannot be loaded may still hold something worth recovering, so it is renamed
// rather than overwritten. The card history goes with it, although intact, so that the kept pair
// stays together.
TEST_F(StudentsOperations, AnArchiveThatDoesNotLoadIsKeptAsideBeforeANewOneIsBuilt) {
    ScopedFakeClock time(QDateTime(QDate(2026, 5, 4), QTime(17, 30, 5)));
    const FullLog fullLog; // the rebuild's own line is a status line
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(12, mqAuto));
    QByteArray truncated = readFile(GetNameArkAllievo(12));
    // Cutting off the second half leaves a file that starts like a real archive but does not load.
    truncated.chop(truncated.size() / 2);
    writeFile(GetNameArkAllievo(12), truncated);
    const QByteArray history = readFile(GetNameArkStorico(12));

    EXPECT_TRUE(rkAllievi.CheckAndMakeAllievo(QStringLiteral("0012"), mqAuto));

    // The suffix comes from the fixed clock: 4 May 2026 at 17:30:05 gives 20260504-173005, the
    // same for both files.
    const QString keptArchive = GetNameArkAllievo(12) + QStringLiteral(".bad-20260504-173005");
    const QString keptHistory = GetNameArkStorico(12) + QStringLiteral(".bad-20260504-173005");
    EXPECT_EQ(readFile(keptArchive), truncated);
    EXPECT_EQ(readFile(keptHistory), history);
    ClientDataSet rebuilt;
    EXPECT_TRUE(rebuilt.LoadFromFile(GetNameArkAllievo(12)));
    const QString log = QString::fromUtf8(readFile(logwriter::logFileFor(time.clock.now().date())));
    EXPECT_TRUE(log.contains(QStringLiteral(">ERRORE: TrkAllievi.CheckAndMakeAllievo() > Archivio allievo non "
                                            "leggibile conservato come ") +
                             keptArchive + QStringLiteral(" - Storico schede conservato come ") + keptHistory));
    EXPECT_TRUE(log.contains(QStringLiteral("Check e Rebuild database allievo ") + GetNameArkAllievo(12) +
                             QStringLiteral(": True")));

    // Damaged again within the same second: the first kept pair stays, the second gets a number.
    writeFile(GetNameArkAllievo(12), truncated);
    EXPECT_TRUE(rkAllievi.CheckAndMakeAllievo(QStringLiteral("0012"), mqAuto));
    EXPECT_EQ(readFile(keptArchive + QStringLiteral("-2")), truncated);
    EXPECT_EQ(readFile(keptArchive), truncated);
}

// Insert, delete and save must each refuse a list that is a symbolic link, since writing through
// it would change a file outside the installation's folder.
TEST_F(StudentsOperations, AListThatIsALinkOutOfTheTreeIsNeverWrittenThrough) {
    TestFolder elsewhere;
    const QString outside = elsewhere.file(QStringLiteral("Allievi.rec"));
    // Holds a deleted slot and an active student, so each of the three operations would have
    // something to change here.
    writeFile(outside, bytesOf({student("0001"), student("0002", 'C')}));
    const QByteArray before = readFile(outside);
    ASSERT_TRUE(QFile::link(outside, listFile()));
    DettaglioAllievo d = bianchi();

    EXPECT_EQ(rkAllievi.addStudent(mqAuto, d), 0);
    EXPECT_FALSE(rkAllievi.CancellaAllievo(QStringLiteral("0001")));
    EXPECT_FALSE(rkAllievi.SalvaModificheArchivio(true));

    EXPECT_EQ(readFile(outside), before);
    // The link must still be a link: replacing it with a regular file would leave the outside file
    // unchanged too, yet lose the connection.
    EXPECT_EQ(QFileInfo(listFile()).symLinkTarget(), outside);
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    ASSERT_EQ(script.shownTexts().size(), 3);
    for (const QString& shown : script.shownTexts())
        EXPECT_TRUE(shown.contains(QStringLiteral("collegamento simbolico"))) << qPrintable(shown);
}

// addStudent inserts and then saves. Here the insert succeeds and the save fails on the safety
// copy, so the finished insert has to be undone, record and files together.
TEST_F(StudentsOperations, AConfirmedInsertWhoseSaveFailsIsTakenBackWithTheStudentsFiles) {
    writeList({student("0001"), student("0002", 'C', QStringLiteral("Verdi")), student("0003")});
    const QByteArray before = readFile(listFile());
    const QString safetyCopy = installPaths().PathStu + QStringLiteral("Allievi1.rec");
    ASSERT_TRUE(QDir().mkpath(safetyCopy + QStringLiteral("/dentro"))); // no file can be written there
    DettaglioAllievo d = bianchi();

    EXPECT_EQ(rkAllievi.addStudent(mqAuto, d), 0);
    // The slot had belonged to Verdi, and equal bytes mean that this deleted record was restored
    // in full.
    EXPECT_EQ(readFile(listFile()), before);
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    EXPECT_FALSE(QFile::exists(GetNameArkStorico(2)));
    ASSERT_FALSE(script.shownTexts().isEmpty());
    EXPECT_TRUE(script.shownTexts().last().startsWith(
        QStringLiteral("Errore durante il salvataggio del database della situazione allievi.")));

    QDir(safetyCopy).removeRecursively();
    EXPECT_EQ(rkAllievi.addStudent(mqAuto, d), 2);
    const QList<REC_ALL> list = readList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].Cognome, QStringLiteral("Bianchi"));
    EXPECT_TRUE(QFile::exists(GetNameArkAllievo(2)));
    // A safety copy equal to the list shows that the retry went through the save as well, not just
    // the insert.
    EXPECT_EQ(readFile(safetyCopy), readFile(listFile()));
}

// A code given again after its student was deleted: deleting the new student marks his record,
// not the older one, which would leave him listed without his files.
TEST_F(StudentsOperations, DeletingAReusedCodeMarksTheActiveRecord) {
    // Both records carry 0002, and the deleted one comes first, so a search that stopped at the
    // first matching code would pick the wrong one.
    writeList({student("0002", 'C', QStringLiteral("Neri")), student("0002", 'S', QStringLiteral("Verdi"))});
    ASSERT_TRUE(archives.fake.creaArchiviAllievo(2, mqAuto));

    EXPECT_TRUE(rkAllievi.CancellaAllievo(QStringLiteral("0002")));
    const QList<REC_ALL> list = readList();
    ASSERT_EQ(list.size(), 2);
    // Names are checked along with marks, to show that the two records kept their order and that
    // only the second one changed.
    EXPECT_EQ(list[0].Cognome, QStringLiteral("Neri"));
    EXPECT_TRUE(list[0].isCancellato());
    EXPECT_EQ(list[1].Cognome, QStringLiteral("Verdi"));
    EXPECT_TRUE(list[1].isCancellato());
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
}

// A file whose length is not a whole number of records still serves readers. The first operation
// that writes copies it aside as it was, then leaves only whole records in the list.
TEST_F(StudentsOperations, AListWhoseLastRecordIsCutIsKeptAsideBeforeAWriterDropsTheCut) {
    ScopedFakeClock time(QDateTime(QDate(2026, 5, 4), QTime(17, 30, 5)));
    // Three whole records followed by the first 100 bytes of a fourth.
    const QByteArray cut =
        bytesOf({student("0001"), student("0002"), student("0003")}) + student("0004").toBytes().left(100);
    writeFile(listFile(), cut);

    // Readers pass over the cut record and change nothing.
    EXPECT_EQ(REC_CercaAllievo(listFile(), TipoRicercaAllievo::PerCodice, QStringLiteral("3")).stato,
              EsitoRicercaAllievo::Stato::Trovato);
    EXPECT_EQ(readFile(listFile()), cut);

    EXPECT_TRUE(rkAllievi.CancellaAllievo(QStringLiteral("0002")));
    const QString kept = listFile() + QStringLiteral(".cut-20260504-173005");
    // The copy has to match the damaged file to the last byte, the 100 loose ones included, as the
    // list no longer holds them.
    EXPECT_EQ(readFile(kept), cut);
    const QList<REC_ALL> list = readList();
    // Three records exactly: the deletion only marks 0002, so the length shrinks by the cut piece
    // alone.
    EXPECT_EQ(readFile(listFile()).size(), 3 * REC_ALL::Size);
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[1].isCancellato());
    const QString log = QString::fromUtf8(readFile(logwriter::logFileFor(time.clock.now().date())));
    EXPECT_TRUE(log.contains(QStringLiteral("conservato com'era in ") + kept)) << qPrintable(log);

    // Whole again: the next writer keeps nothing more aside.
    EXPECT_TRUE(rkAllievi.SalvaModificheArchivio(true));
    // One name in the folder, the copy from the deletion, shows that the save found a list of
    // whole records and made no second copy.
    EXPECT_EQ(QDir(installPaths().PathStu).entryList({QStringLiteral("Allievi.rec.cut-*")}),
              QStringList({QFileInfo(kept).fileName()}));
}
