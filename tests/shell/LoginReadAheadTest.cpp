/*
 * Checks that a student's archive and sheet history can be read while the code is being typed, and
 * that such a copy is used only while the file on disk is the one read. The path is codeTyped,
 * readNow, then take for the archive and takeHistory for the history, each giving its table once.
 * The tests change files between reading and taking, or log in through shell.vTLogin and tell the
 * copy from the file by a change saved in between. They share the global archiveReadAhead(), which
 * the fixture replaces before and after each test.
 */
#include "LoginShellFixture.h"
#include "dataset/ClientDataSet.h"
#include "students/ArchiveReadAhead.h"

#include <QDateTime>
#include <QFile>

#include <functional>

namespace {

QString archiveOf(int code) {
    return GetNameArkAllievo(code);
}

// Saves the archive of `code` again the way every writer does, through a temporary renamed into
// place; marked, with one record's index "ZZZ".
void saveAgain(int code, bool marked) {
    ClientDataSet archive;
    ASSERT_TRUE(archive.LoadFromFile(archiveOf(code))) << archive.ErrorString().toStdString();
    // Unmarked, the same data is written back, so the file is a new one although its contents did
    // not change.
    if (marked) {
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), 5));
        ASSERT_TRUE(archive.Edit());
        archive.FieldByName(QStringLiteral("Indice")).SetAsString(QStringLiteral("ZZZ"));
        ASSERT_TRUE(archive.Post());
    }
    ASSERT_TRUE(archive.SaveToFile(archiveOf(code))) << archive.ErrorString().toStdString();
}

// Saves the sheets' history of `code` again with one record more.
void addHistoryRecord(int code) {
    ClientDataSet history;
    ASSERT_TRUE(history.LoadFromFile(GetNameArkStorico(code))) << history.ErrorString().toStdString();
    // The record stays blank, because the tests only count the records of the history.
    ASSERT_TRUE(history.Append());
    ASSERT_TRUE(history.Post());
    ASSERT_TRUE(history.SaveToFile(GetNameArkStorico(code))) << history.ErrorString().toStdString();
}

// Leaves a file that exists and can be opened but no longer holds a whole archive.
void truncateHalf(int code) {
    QFile file(archiveOf(code));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
}

// Walks the whole table and leaves its cursor at the end.
int markedRecords(ClientDataSet& archive) {
    int marked = 0;
    for (archive.First(); !archive.Eof(); archive.Next())
        marked += archive.FieldByName(QStringLiteral("Indice")).AsString() == QLatin1String("ZZZ");
    return marked;
}

} // namespace

class LoginReadAheadTest : public LoginShellTest {
protected:
    void SetUp() override {
        LoginShellTest::SetUp();
        // A fresh object also drops the stampOf and alsoAhead hooks, not just the tables read.
        archiveReadAhead() = ArchiveReadAhead{};
        // Student 9 is the one with a key, which the test of failed logins relies on.
        writeStudents({{"0007", "", "B", 'S'}, {"0008", "", "B", 'S'}, {"0009", "CHIAVE9", "B", 'S'}});
        for (const int code : {7, 8, 9})
            ASSERT_TRUE(session.CreaNuovoAllievo(code, mqAuto));
    }
    void TearDown() override {
        // One test's alsoAhead hook refers to a local variable that is gone by now, so the hook
        // must not outlive the test.
        archiveReadAhead() = ArchiveReadAhead{};
        LoginShellTest::TearDown();
    }

    // Does both steps at once: codeTyped tells what the field holds, and readNow reads for that
    // code without waiting.
    static void readAhead(const QString& codeText) {
        archiveReadAhead().codeTyped(codeText);
        archiveReadAhead().readNow();
    }

    // One change made between reading and taking; `takenFor` is the student then asked for, and
    // `taken` tells whether a table is expected.
    struct ChangeBeforeReturn {
        const char* what;
        std::function<void()> between; // after the reading, before Return
        int takenFor;
        bool taken;
    };
};

// The real file system: what tells a file unchanged since it was read.
TEST_F(LoginReadAheadTest, WhatWasReadIsGivenOnlyWhileTheArchiveIsTheOneRead) {
    const ChangeBeforeReturn cases[] = {
        {"unchanged", [] {}, 7, true},
        {"saved again, same bytes", [] { saveAgain(7, false); }, 7, false},
        {"saved with a change", [] { saveAgain(7, true); }, 7, false},
        {"touched",
         [] {
             QFile file(archiveOf(7));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // A full minute ahead, so the time differs even where the file system keeps coarse
             // times.
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
         },
         7, false},
        {"truncated", [] { truncateHalf(7); }, 7, false},
        {"deleted", [] { QFile::remove(archiveOf(7)); }, 7, false},
        {"another code typed", [] { readAhead(QStringLiteral("8")); }, 7, false},
        {"the field cleared", [] { archiveReadAhead().codeTyped(QString()); }, 7, false},
        {"asked for another student", [] {}, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases changed or deleted the archive, so each one starts from a new file.
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        // The leading blank is meant: the text still stands for student 7.
        readAhead(QStringLiteral(" 7"));
        c.between();
        std::optional<datapacket::ReadTable> table = archiveReadAhead().take(archiveOf(c.takenFor));
        ASSERT_EQ(table.has_value(), c.taken);
        if (table) {
            ClientDataSet fromDisk;
            ASSERT_TRUE(fromDisk.LoadFromFile(archiveOf(7)));
            EXPECT_EQ(table->records.recordCount(), fromDisk.RecordCount());
        }
        // Given once only.
        EXPECT_FALSE(archiveReadAhead().take(archiveOf(c.takenFor)));
    }
}

TEST_F(LoginReadAheadTest, OnlyAnActiveStudentsReadableArchiveIsReadAhead) {
    // Archive 7 is whole, so only the student's state keeps it from being read; student 8 has the
    // right state but a damaged file.
    writeStudents({{"0007", "", "B", 'C'}, {"0008", "", "B", 'S'}});
    truncateHalf(8);
    for (const char* typed : {"7", "8", "CHIAVE9", "0", "12x"}) {
        SCOPED_TRACE(typed);
        readAhead(QLatin1String(typed));
        // toInt gives 0 for "CHIAVE9" and "12x", so for these the archive of code 0 is asked for.
        const int code = QString::fromLatin1(typed).toInt();
        EXPECT_FALSE(archiveReadAhead().take(archiveOf(code)));
    }
}

// Which copy the login opens shows through a change saved after the reading ahead. A stamp that
// never sees the change stands in for a file that did not change, so the copy read ahead is used.
TEST_F(LoginReadAheadTest, TheLoginOpensTheCopyReadAheadOnlyWhileTheFileIsUnchanged) {
    for (const bool stampSeesTheChange : {false, true}) {
        SCOPED_TRACE(stampSeesTheChange);
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        // Taken after the archive is created and before it is saved again, so the frozen stamp
        // describes the file that is read ahead.
        const platform::FileStamp readStamp = platform::FileStamp::of(archiveOf(7));
        if (!stampSeesTheChange)
            archiveReadAhead().stampOf = [readStamp](const QString&) { return readStamp; };
        readAhead(QStringLiteral("7"));
        saveAgain(7, true);
        statuses.clear();
        ASSERT_TRUE(shell.vTLogin(QStringLiteral("7"), QString()));
        ASSERT_NE(session.CdsAllievo(), nullptr);
        // The copy read ahead is older than the mark and shows 0 marked records; the file on disk
        // shows 1.
        EXPECT_EQ(markedRecords(*session.CdsAllievo()), stampSeesTheChange ? 1 : 0);
        EXPECT_EQ(statuses,
                  QStringList({"  Rilevazione utenti...", "  Ricerca allievo...", "  Caricamento allievo..."}));
        // Also removes the frozen stampOf, which would otherwise hide the change in the next
        // round.
        archiveReadAhead() = ArchiveReadAhead{};
    }
}

// A damaged archive takes the same path whether it was damaged before or after the reading ahead,
// and the same as with no reading ahead at all.
TEST_F(LoginReadAheadTest, ADamagedArchiveFailsTheLoginAsWithoutReadingAhead) {
    const struct {
        const char* what;
        bool readBefore;
        // The case without reading ahead has to stay first, since its statuses become the measure
        // for the other two.
        bool readAfter;
    } cases[] = {{"no reading ahead", false, false}, {"damaged after", true, false}, {"damaged before", false, true}};
    QStringList firstStatuses;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        if (c.readBefore)
            readAhead(QStringLiteral("7"));
        // Reading before this line gets a whole archive whose file then changes; reading after it
        // meets the damaged one. The login must fail alike in both cases.
        truncateHalf(7);
        if (c.readAfter)
            readAhead(QStringLiteral("7"));
        statuses.clear();
        menuFor.clear();
        EXPECT_FALSE(shell.vTLogin(QStringLiteral("7"), QString()));
        EXPECT_TRUE(menuFor.isEmpty());
        EXPECT_FALSE(studentSession().ArchivioAllievoAperto);
        EXPECT_TRUE(logContains(QStringLiteral("Accesso negato all'archivio: ") + archiveOf(7)));
        if (firstStatuses.isEmpty())
            firstStatuses = statuses;
        EXPECT_EQ(statuses, firstStatuses);
        archiveReadAhead() = ArchiveReadAhead{};
    }
}

TEST_F(LoginReadAheadTest, AFailedLoginDropsWhatWasRead) {
    const struct {
        const char* what;
        std::function<void()> failure;
        const char* user;
    } cases[] = {
        {"the key is missing", [] {}, "9"},
        {"the masters folder is gone", [this] { installPaths().PathMst = folder.path() + QStringLiteral("nowhere/"); },
         "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readAhead(QLatin1String(c.user));
        c.failure();
        EXPECT_FALSE(shell.vTLogin(QLatin1String(c.user), QString()));
        const int code = QString::fromLatin1(c.user).toInt();
        // The archive was not changed after the reading, so a changed stamp cannot be why nothing
        // is given.
        EXPECT_FALSE(archiveReadAhead().take(archiveOf(code)));
    }
}

// What else is read ahead is read once for each code typed, like the archive.
TEST_F(LoginReadAheadTest, WhatElseIsReadAheadIsReadOncePerCode) {
    int reads = 0;
    archiveReadAhead().alsoAhead = [&reads] { ++reads; };
    readAhead(QStringLiteral("7"));
    // The same code is still typed, so this second call reads nothing and the count stays at 1. A
    // new code raises it to 2, and an empty field leaves it there.
    archiveReadAhead().readNow();
    EXPECT_EQ(reads, 1);
    readAhead(QStringLiteral("8"));
    EXPECT_EQ(reads, 2);
    readAhead(QStringLiteral(""));
    EXPECT_EQ(reads, 2);
}

// The history is taken by the opening after the archive: taking the archive leaves it waiting.
TEST_F(LoginReadAheadTest, TheHistoryReadAheadIsGivenOnlyWhileItIsTheOneRead) {
    const ChangeBeforeReturn cases[] = {
        {"unchanged", [] {}, 7, true},
        {"saved with a sheet more", [] { addHistoryRecord(7); }, 7, false},
        {"deleted", [] { QFile::remove(GetNameArkStorico(7)); }, 7, false},
        {"another code typed", [] { readAhead(QStringLiteral("8")); }, 7, false},
        {"the login ended", [] { archiveReadAhead().drop(); }, 7, false},
        {"asked for another student", [] {}, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        ASSERT_TRUE(session.CreaNuovoStorico(7));
        // The new history is empty, so with this one the copy read ahead holds exactly 1 record.
        addHistoryRecord(7);
        readAhead(QStringLiteral("7"));
        c.between();
        // Called for its effect alone: the history must still be there after the archive was
        // taken.
        archiveReadAhead().take(archiveOf(c.takenFor));
        std::optional<datapacket::ReadTable> table = archiveReadAhead().takeHistory(GetNameArkStorico(c.takenFor));
        ASSERT_EQ(table.has_value(), c.taken);
        if (table) {
            EXPECT_EQ(table->records.recordCount(), 1);
        }
        EXPECT_FALSE(archiveReadAhead().takeHistory(GetNameArkStorico(c.takenFor)));
        // Clears what a case left untaken, so it cannot reach the next one.
        archiveReadAhead().drop();
    }
}

// As with the archive, a stamp that never sees the change stands in for an unchanged history.
TEST_F(LoginReadAheadTest, TheLoginOpensTheHistoryReadAheadOnlyWhileTheFileIsUnchanged) {
    for (const bool stampSeesTheChange : {false, true}) {
        SCOPED_TRACE(stampSeesTheChange);
        ASSERT_TRUE(session.CreaNuovoAllievo(7, mqAuto));
        ASSERT_TRUE(session.CreaNuovoStorico(7));
        const platform::FileStamp readStamp = platform::FileStamp::of(GetNameArkStorico(7));
        // Only the history's stamp is frozen; other paths get their true stamp, so the archive is
        // still judged by its own file.
        if (!stampSeesTheChange)
            archiveReadAhead().stampOf = [readStamp](const QString& path) {
                return path == readStamp.path ? readStamp : platform::FileStamp::of(path);
            };
        readAhead(QStringLiteral("7"));
        addHistoryRecord(7);
        ASSERT_TRUE(shell.vTLogin(QStringLiteral("7"), QString()));
        ASSERT_NE(session.CdsStoricoSchede(), nullptr);
        // The history was read ahead while empty and a record was added afterwards: 0 means the
        // early copy was opened, 1 the file on disk.
        EXPECT_EQ(session.CdsStoricoSchede()->RecordCount(), stampSeesTheChange ? 1 : 0);
        archiveReadAhead() = ArchiveReadAhead{};
    }
}
