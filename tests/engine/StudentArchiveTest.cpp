/*
 * These tests create, open, rebuild and save students' archives on disk and compare the files
 * before and after. Opening loads the mode's master, compares the archive with it by fields and by
 * record count, and then keeps the archive, rebuilds it or refuses, depending on OperateMode. It
 * also opens the sheet history and writes the custom record, whose values are spread over the Data
 * and Info fields of the first records. Most tests therefore prepare files first, switch the
 * edition or the hooks next, and open the archive last, since the preparation must not be affected
 * by the condition under test.
 */
#include "EngineFixture.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"

#include "core/Log.h"
#include "support/FakeClock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>

namespace {

// An unreadable file gives an empty array, the same as an empty file, so callers compare the
// result with content they know is there.
QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file that cannot be opened gives no bytes, while an empty one gives a 32-byte digest, so a
// deleted archive never compares equal to one that was there before.
QByteArray digestOf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class StudentArchiveTest : public EngineTest {
protected:
    // Keeps the first `records` records of a student's archive file, as an archive of another
    // edition of the master would be.
    void truncateArchive(int code, int records) {
        // Works on the file and not on the session's dataset, so the archive has to be opened
        // afterwards for the cut to be seen. Deleting at the last record leaves the cursor on the
        // new last one, which lets the loop eat the archive from its end: from 1000 records to 977
        // takes 23 deletions. An archive that is already short enough is saved as it is.
        auto archive = loadFile(GetNameArkAllievo(code));
        archive->Last();
        while (archive->RecordCount() > records)
            archive->Delete();
        ASSERT_TRUE(archive->SaveToFile(GetNameArkAllievo(code)));
    }

    // Writes the student's archive in the layout of an older program: no TagSk and TagRc.
    void writeOldLayoutArchive(int code, int records) {
        ClientDataSet archive;
        archive.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
        archive.AddFieldDef(QStringLiteral("IdMaster"), FieldKind::Integer);
        archive.AddFieldDef(QStringLiteral("Data"), FieldKind::String, 4);
        archive.AddFieldDef(QStringLiteral("Info"), FieldKind::String, 20);
        ASSERT_TRUE(archive.CreateDataSet());
        for (int i = 1; i <= records; ++i) {
            // nRec is left out because an AutoInc field numbers itself; only IdMaster is filled,
            // and Data and Info stay null.
            archive.Append();
            archive.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(i);
            archive.Post();
        }
        ASSERT_TRUE(archive.SaveToFile(GetNameArkAllievo(code)));
    }

    // Searches all boxes shown since the test began, so a notice from an earlier step still
    // counts.
    static bool noticeShown(const DialogScript& boxes, const QString& words) {
        return !boxes.shownTexts().filter(words).isEmpty();
    }
};

TEST_F(StudentArchiveTest, NewArchiveHoldsOneEmptyRecordPerMasterStatement) {
    ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
    // Creating an archive only writes the file; the session has no open archive until
    // ApriArchivioAllievo is called.
    EXPECT_EQ(session.CdsAllievo(), nullptr);
    auto archive = loadFile(GetNameArkAllievo(7));

    const QStringList expectedFields = {"nRec",        "IdMaster",    "Blocco",  "Domanda", "Risposta",  "Capitolo",
                                        "Indice",      "Difficolta",  "Data",    "Info",    "dtNormali", "rsNormali",
                                        "dtDifficili", "rsDifficili", "dtEsame", "rsEsame", "dtDubbie",  "rsDubbie",
                                        "dtErrori",    "rsErrori",    "TagSk",   "TagRc"};
    QStringList fields;
    for (int i = 0; i < archive->FieldCount(); ++i)
        fields << archive->Fields(i).FieldName();
    EXPECT_EQ(fields, expectedFields);
    EXPECT_EQ(archive->FieldByName(QStringLiteral("Blocco")).Size(), 7);
    EXPECT_EQ(archive->FieldByName(QStringLiteral("Info")).Size(), 20);
    EXPECT_EQ(archive->FieldByName(QStringLiteral("nRec")).Kind(), FieldKind::AutoInc);

    ClientDataSet& master = session.CdsMaster();
    ASSERT_EQ(archive->RecordCount(), master.RecordCount());
    archive->First();
    master.First();
    EXPECT_EQ(archive->FieldByName(QStringLiteral("nRec")).AsInteger(), 1);
    EXPECT_EQ(archive->FieldByName(QStringLiteral("IdMaster")).AsInteger(),
              master.FieldByName(QStringLiteral("Id")).AsInteger());
    for (const char* copied : {"Blocco", "Capitolo", "Indice", "Difficolta"})
        EXPECT_EQ(archive->FieldByName(QLatin1String(copied)).AsString(),
                  master.FieldByName(QLatin1String(copied)).AsString());
    // The question number is an integer in the master and a string in the archive, so it is
    // compared as text.
    EXPECT_EQ(archive->FieldByName(QStringLiteral("Domanda")).AsString(),
              QString::number(master.FieldByName(QStringLiteral("Domanda")).AsInteger()));
    EXPECT_EQ(archive->FieldByName(QStringLiteral("Risposta")).AsBoolean(),
              master.FieldByName(QStringLiteral("Risposta")).AsBoolean());
    // Field 10 is dtNormali, the first of the answer fields. Data and Info, at 8 and 9, are left
    // out because they may carry the custom record and not answers.
    for (int i = 10; i < archive->FieldCount(); ++i)
        EXPECT_TRUE(archive->Fields(i).IsNull()) << archive->Fields(i).FieldName().toStdString();
}

TEST_F(StudentArchiveTest, OpeningReadsTheHistoryAndRewritesTheCustomRecord) {
    ASSERT_TRUE(openStudent(7, mqAuto));
    EXPECT_EQ(studentSession().CodiceAllievo, 7);
    ASSERT_NE(session.CdsStoricoSchede(), nullptr);
    EXPECT_TRUE(session.CdsStoricoSchede()->Active());
    EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(GetNameArkStorico(7)));
    EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqAuto);
    ClientDataSet& archive = *session.CdsAllievo();
    // The custom record keeps the quiz mode in the Data field of record 2, as its number in text
    // form.
    ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), 2));
    EXPECT_EQ(archive.FieldByName(QStringLiteral("Data")).AsString(), QString::number(mqAuto));
}

TEST_F(StudentArchiveTest, CountDifferenceOf23RebuildsTheArchive) {
    ASSERT_TRUE(demoTree->rewriteMaster(mqAuto, 1000));
    // A gap of 22 records is tolerated (1000 - 978) and one of 23 is not (1000 - 977). The
    // tolerated case has to come first: the boxes pile up over the test, and the notice of a
    // rebuild would make the check for no notice fail.
    const struct {
        int records;
        bool rebuilt;
    } cases[] = {{978, false}, {977, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        truncateArchive(7, c.records);
        ASSERT_TRUE(session.ApriArchivioAllievo(7, true, mqAuto));
        EXPECT_EQ(session.CdsAllievo()->RecordCount(), c.rebuilt ? 1000 : c.records);
        EXPECT_EQ(noticeShown(boxes, QStringLiteral("sarà automaticamente azzerato")), c.rebuilt);
    }
}

TEST_F(StudentArchiveTest, ARebuildForANewMasterKeepsTheOldArchiveAndHistoryAsideByteForByte) {
    // The names of the kept files end in the time of the rebuild, so the clock is held still to
    // make them predictable: 17:30:05 becomes 173005.
    ScopedFakeClock time(QDateTime(QDate(2026, 5, 4), QTime(17, 30, 5)));
    ASSERT_TRUE(openStudent(1, mqAuto));
    ClientDataSet& answers = *session.CdsAllievo();
    // One real answer goes into the archive, so the kept copy is proved to hold the student's work
    // and not just a newly made archive.
    answers.First();
    answers.Edit();
    answers.FieldByName(QStringLiteral("dtEsame")).SetAsDateTime(time.clock.now());
    answers.FieldByName(QStringLiteral("rsEsame")).SetAsBoolean(true);
    answers.Post();
    ASSERT_TRUE(session.SaveDatabaseAllievo());
    {
        // The sheets are written straight to the history file, behind the session's open history.
        // The next opening reads them from disk.
        auto history = loadFile(GetNameArkStorico(1));
        for (int sheet = 1; sheet <= 40; ++sheet) {
            history->Append();
            history->FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1);
            history->FieldByName(QStringLiteral("NumScheda")).SetAsInteger(sheet);
            history->Post();
        }
        ASSERT_TRUE(history->SaveToFile(GetNameArkStorico(1)));
    }
    // Both files are read after the last save and before the rebuild, so these are the bytes the
    // kept copies must match.
    const QByteArray archive = readAll(GetNameArkAllievo(1));
    const QByteArray history = readAll(GetNameArkStorico(1));
    // Forty more statements exceed the gap of 23 that forces a rebuild. The count used here is
    // that of the old master, still loaded; after the reopening below CdsMaster holds the new one.
    ASSERT_TRUE(demoTree->rewriteMaster(mqAuto, session.CdsMaster().RecordCount() + 40));

    ASSERT_TRUE(session.ApriArchivioAllievo(1, true, mqAuto));
    EXPECT_EQ(session.CdsAllievo()->RecordCount(), session.CdsMaster().RecordCount());
    EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), 0);
    const QString keptArchive = GetNameArkAllievo(1) + QStringLiteral(".old-20260504-173005");
    const QString keptHistory = GetNameArkStorico(1) + QStringLiteral(".old-20260504-173005");
    EXPECT_EQ(readAll(keptArchive), archive);
    EXPECT_EQ(readAll(keptHistory), history);
    EXPECT_EQ(loadFile(keptHistory)->RecordCount(), 40);
    // The log file is chosen by date, so it is looked up with the fake clock's day and not the
    // real one.
    const QString log = QString::fromUtf8(readAll(logwriter::logFileFor(time.clock.now().date())));
    EXPECT_TRUE(log.contains(QStringLiteral("Archivio allievo conservato come ") + keptArchive +
                             QStringLiteral(" - Storico schede conservato come ") + keptHistory))
        << qPrintable(log);
}

TEST_F(StudentArchiveTest, AnArchiveOrHistoryThatIsALinkOutOfTheTreeIsNeverWrittenThrough) {
    ASSERT_TRUE(openStudent(7, mqAuto));
    TestFolder elsewhere;
    const QString outside = elsewhere.file(QStringLiteral("documento"));
    QFile theirs(outside);
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("di un altro");
    theirs.close();
    // The open session still has its archive in memory, but both file names now lead to a document
    // outside the students' folder.
    for (const QString& name : {GetNameArkAllievo(7), GetNameArkStorico(7)}) {
        ASSERT_TRUE(QFile::remove(name));
        ASSERT_TRUE(QFile::link(outside, name));
    }

    EXPECT_FALSE(session.SaveDatabaseAllievo());
    EXPECT_FALSE(session.CreaNuovoStorico(7));
    EXPECT_EQ(readAll(outside), QByteArray("di un altro"));
    // The save must not replace the link with a regular file either: the links still point to the
    // same target, and the target keeps its text.
    EXPECT_EQ(QFileInfo(GetNameArkAllievo(7)).symLinkTarget(), outside);
    EXPECT_EQ(QFileInfo(GetNameArkStorico(7)).symLinkTarget(), outside);
}

TEST_F(StudentArchiveTest, ClientLeavesTheResetToTheServer) {
    ASSERT_TRUE(demoTree->rewriteMaster(mqAuto, 1000));
    ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
    truncateArchive(7, 977);
    const QByteArray before = digestOf(GetNameArkAllievo(7));
    // The edition changes only after the short archive is prepared. With the same gap of 23 a
    // client refuses to open, tells the student and leaves the file as it was, because the reset
    // belongs to the server.
    OperateMode = omVtScClient;
    EXPECT_FALSE(session.ApriArchivioAllievo(7, true, mqAuto));
    EXPECT_TRUE(noticeShown(boxes, QStringLiteral("è pertanto necessario azzerarlo dal server")));
    EXPECT_FALSE(session.CdsAllievo()->Active());
    EXPECT_EQ(digestOf(GetNameArkAllievo(7)), before);
}

TEST_F(StudentArchiveTest, OldLayoutIsRebuiltEvenOnAClient) {
    OperateMode = omVtScClient;
    ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqAuto));
    // The record count equals the master's, so the missing fields are the only reason left for a
    // rebuild. Unlike a difference in count, an old layout is not left to the server.
    writeOldLayoutArchive(7, session.CdsMaster().RecordCount());
    ASSERT_TRUE(session.ApriArchivioAllievo(7, true, mqAuto));
    EXPECT_NE(session.CdsAllievo()->FindField(QStringLiteral("TagSk")), nullptr);
    EXPECT_EQ(session.CdsAllievo()->RecordCount(), session.CdsMaster().RecordCount());
}

TEST_F(StudentArchiveTest, StickArchiveWithFewRecordsIsKept) {
    // In the stick edition an archive cut to 30 records opens as it stands, where the count tests
    // above act on a gap of 23.
    OperateMode = omCustomKey;
    ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
    truncateArchive(7, 30);
    ASSERT_TRUE(session.ApriArchivioAllievo(7, false, mqAuto));
    EXPECT_EQ(session.CdsAllievo()->RecordCount(), 30);
}

TEST_F(StudentArchiveTest, FailedRebuildKeepsTheOldArchiveAndHistory) {
    // On a stick whose student gives up reconnecting nothing can be written.
    OperateMode = omCustomKey;
    ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqAuto));
    // The old layout is what makes the opening attempt a rebuild. Archive and history are both
    // written before the hook below starts refusing, since nothing could be saved after it.
    writeOldLayoutArchive(7, 40);
    ASSERT_TRUE(session.CreaNuovoStorico(7));
    const QByteArray archive = digestOf(GetNameArkAllievo(7));
    const QByteArray history = digestOf(GetNameArkStorico(7));
    session.hooks.checkDriveConnect = [] { return false; };
    EXPECT_FALSE(session.ApriArchivioAllievo(7, false, mqAuto));
    // A failed rebuild also has to leave the session without an open archive, so that no later
    // step takes the old file for a usable one.
    EXPECT_FALSE(studentSession().ArchivioAllievoAperto);
    EXPECT_EQ(digestOf(GetNameArkAllievo(7)), archive);
    EXPECT_EQ(digestOf(GetNameArkStorico(7)), history);
}

TEST_F(StudentArchiveTest, CqcFromTheOldCategoryIsRebuiltAsGoodsCqc) {
    // An old-layout archive of mqCqcC is not rebuilt in its own mode: the opening moves to
    // mqCqc1M. The current mode, the loaded master, the new archive's record count and the stored
    // custom record must all follow, or the archive would be tied to statements of another master.
    studentSession().InfoCustomAllievo.ModalitaQuiz = mqCqcC;
    ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqCqcC));
    writeOldLayoutArchive(7, 10);
    ASSERT_TRUE(session.ApriArchivioAllievo(7, true, mqCqcC));
    EXPECT_EQ(studentSession().ModoQuiz, mqCqc1M);
    EXPECT_EQ(QFileInfo(session.CdsMaster().FileName()).fileName(), QStringLiteral("QQM2021.1.RKD"));
    EXPECT_EQ(session.CdsAllievo()->RecordCount(), session.CdsMaster().RecordCount());
    EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqCqc1M);
}

TEST_F(StudentArchiveTest, ArchiveIsNotBuiltOnTheMasterOfAnotherMode) {
    // The master of mqAuto is loaded first on purpose. When the file for mqCig is missing,
    // creation has to fail and not fill the archive with the statements still in memory.
    ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqAuto));
    QFile::remove(demoTree->masterFile(mqCig));
    EXPECT_FALSE(session.CreaNuovoAllievo(7, mqCig));
    EXPECT_FALSE(QFileInfo::exists(GetNameArkAllievo(7)));
}

TEST_F(StudentArchiveTest, XmlCopyBesideABinarySave) {
    // With this switch a save writes two files: the binary archive and an XML copy next to it.
    // Five bytes are enough to tell them apart, as "<?xml" is five characters long.
    DbInXml = true;
    ASSERT_TRUE(openStudent(7, mqAuto));
    ASSERT_TRUE(session.SaveDatabaseAllievo());
    const QString binary = GetNameArkAllievo(7);
    const QString copy = installPaths().PathAll + QStringLiteral("NQA0007.XML");
    QFile rkd(binary);
    ASSERT_TRUE(rkd.open(QIODevice::ReadOnly));
    EXPECT_FALSE(rkd.read(5).startsWith("<?xml"));
    QFile xml(copy);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.read(5).startsWith("<?xml"));
    EXPECT_EQ(loadFile(copy)->RecordCount(), session.CdsAllievo()->RecordCount());

    // An archive kept in XML form is written once, in that form.
    const QString xmlArchive = installPaths().PathAll + QStringLiteral("nqa0008.xml");
    ASSERT_TRUE(session.MakeDataSet(xmlArchive, &session.CdsMaster(), true));
    // The name filter ignores case, so an extra copy called NQA0008.XML would appear in this list
    // too.
    EXPECT_EQ(QDir(installPaths().PathAll).entryList({QStringLiteral("nqa0008*")}, QDir::Files),
              QStringList{QStringLiteral("nqa0008.xml")});
}

TEST_F(StudentArchiveTest, HomeEditionRebuildsAMissingArchiveWhenAsked) {
    OperateMode = omVtHome;
    studentSession().ModoQuiz = mqAuto;
    // The same call is made twice: without the option a missing archive is refused, and with
    // -rebuild on the command line both the archive and the history are created.
    EXPECT_FALSE(session.ApriArchivioAllievo(7, false, mqAuto));
    commandLine = {QStringLiteral("-rebuild")};
    ASSERT_TRUE(session.ApriArchivioAllievo(7, false, mqAuto));
    EXPECT_TRUE(QFileInfo::exists(GetNameArkAllievo(7)));
    EXPECT_TRUE(QFileInfo::exists(GetNameArkStorico(7)));
}

// Record 4 keeps the comment language in its Data field, and "4" is how LiNoAudio is stored there.
// Both modes must end up with it after opening.
TEST_F(StudentArchiveTest, ThreeStatementModesHaveNoCommentAudio) {
    for (TModalitaQuiz mode : {mqCig, mqCapB}) {
        ASSERT_TRUE(openStudent(7, mode));
        EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaCommnt, LiNoAudio);
        ClientDataSet& archive = *session.CdsAllievo();
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), 4));
        EXPECT_EQ(archive.FieldByName(QStringLiteral("Data")).AsString(), QStringLiteral("4"));
    }
}

// Every cell of an archive by record number and field; a null cell reads "(null)".
QMap<QString, QString> cellsOf(const QString& fileName) {
    ClientDataSet archive;
    EXPECT_TRUE(archive.LoadFromFile(fileName)) << archive.ErrorString().toStdString();
    QMap<QString, QString> cells;
    for (archive.First(); !archive.Eof(); archive.Next()) {
        const QString record = archive.FieldByName(QStringLiteral("nRec")).AsString();
        for (int f = 0; f < archive.FieldCount(); ++f) {
            const Field& field = archive.Fields(f);
            cells.insert(record + QLatin1Char('.') + field.FieldName(),
                         field.IsNull() ? QStringLiteral("(null)") : field.AsString());
        }
    }
    return cells;
}

// A login opens the archive and writes its custom record back. Saved after it, the archive holds
// the bytes it had where the record already said what the login writes, and the login's values
// where it said something else.
TEST_F(StudentArchiveTest, ALoginChangesTheSavedArchiveOnlyWhereTheCustomRecordDiffered) {
    using Cells = QMap<QString, QString>;
    struct Case {
        const char* name;
        TOperateModes operate;
        TModalitaQuiz mode;
        // Runs after the first login has already written its custom record, so a case that does
        // nothing here starts from an archive that agrees with the login.
        std::function<void(ClientDataSet&)> before; // on the archive as the last session left it
        Cells changed;                              // "nRec.field" -> the text after the login
    };
    // Builds a step that changes one cell of one record; a null text clears the cell instead of
    // storing an empty string. Everything is captured by value because the step runs later, from
    // the table of cases.
    const auto set = [](int nRec, const char* field, const char* text) {
        return [=](ClientDataSet& archive) {
            ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), nRec));
            if (text)
                archive.FieldByName(QLatin1String(field)).SetAsString(QLatin1String(text));
            else
                archive.FieldByName(QLatin1String(field)).Clear();
            archive.Post();
        };
    };
    // Answers records 3, 6, 9 and so on. Only the answer fields are touched, so the next login has
    // nothing to correct and the bytes must stay the same.
    const auto answered = [](ClientDataSet& archive) {
        for (archive.First(); !archive.Eof(); archive.Next()) {
            if (archive.RecNo() % 3 == 0) {
                archive.FieldByName(QStringLiteral("dtNormali"))
                    .SetAsDateTime(QDateTime(QDate(2026, 1, 10), QTime(11, 0)));
                archive.FieldByName(QStringLiteral("rsNormali")).SetAsString(QStringLiteral("V"));
                archive.Post();
            }
        }
    };
    // The last four cases each spoil one value of the custom record and name the single cell the
    // login must put right: the mode in 2.Data, the comment language in 4.Data, the surname in
    // 1.Info and the volume in 5.Data. An unreadable volume such as "abc" falls back to 80.
    const Case cases[] = {
        {"fresh", omVtScServer, mqAuto, [](ClientDataSet&) {}, {}},
        {"answered", omVtScServer, mqAuto, answered, {}},
        {"stick", omCustomKey, mqAuto, answered, {}},
        {"no comment audio", omVtScServer, mqCig, [](ClientDataSet&) {}, {}},
        {"another mode", omVtScServer, mqAuto, set(2, "Data", "3"), {{"2.Data", QString::number(mqAuto)}}},
        {"comment audio in a mode without it", omVtScServer, mqCig, set(4, "Data", "1"), {{"4.Data", "4"}}},
        {"surname null", omVtScServer, mqAuto, set(1, "Info", nullptr), {{"1.Info", ""}}},
        {"volume unreadable", omVtScServer, mqAuto, set(5, "Data", "abc"), {{"5.Data", "80"}}},
    };
    int code = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a student of its own, from 11 upwards, so no archive or history carries
        // over from the case before.
        ++code;
        OperateMode = c.operate;
        ASSERT_TRUE(openStudent(code, c.mode));
        c.before(*session.CdsAllievo());
        // This save sets the baseline. It includes the change made by the case, so a difference
        // found later comes from the second login and save.
        ASSERT_TRUE(session.SaveDatabaseAllievo());
        const QByteArray bytesBefore = readAll(GetNameArkAllievo(code));
        const Cells cellsBefore = cellsOf(GetNameArkAllievo(code));
        // Closing makes the next opening start from the saved file and not from the records in
        // memory.
        session.CdsAllievo()->Close();

        ASSERT_TRUE(session.ApriArchivioAllievo(code, false, c.mode));
        ASSERT_TRUE(session.SaveDatabaseAllievo());
        const Cells cellsAfter = cellsOf(GetNameArkAllievo(code));
        Cells differing;
        // Walks the cells after the login and looks each one up in the earlier map. A cell that
        // vanished would not be met here, which is why the sizes are compared as well.
        for (auto it = cellsAfter.cbegin(); it != cellsAfter.cend(); ++it)
            if (cellsBefore.value(it.key()) != it.value())
                differing.insert(it.key(), it.value());
        EXPECT_EQ(differing, c.changed);
        EXPECT_EQ(cellsAfter.size(), cellsBefore.size());
        // Equal cells alone would not prove that the file is unchanged, so where no change is
        // expected the bytes are compared too. Where a value was corrected, they have to differ.
        if (c.changed.isEmpty()) {
            EXPECT_EQ(readAll(GetNameArkAllievo(code)), bytesBefore);
        }
        session.CdsAllievo()->Close();
    }
}

// Two states are covered: a session in which no archive was opened yet, and one whose archive was
// opened and then closed. Both saves return false without a message box, and the second leaves the
// saved file as it was.
TEST_F(StudentArchiveTest, ClosedOrMissingArchiveIsNeverWritten) {
    EXPECT_FALSE(session.SaveDatabaseAllievo());
    ASSERT_TRUE(openStudent(7, mqAuto));
    const QByteArray saved = digestOf(GetNameArkAllievo(7));
    session.CdsAllievo()->Close();
    EXPECT_FALSE(session.SaveDatabaseAllievo());
    EXPECT_EQ(digestOf(GetNameArkAllievo(7)), saved);
    EXPECT_TRUE(boxes.shownTexts().isEmpty());
}

} // namespace
