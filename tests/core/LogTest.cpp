/*
 * Checks the program's log: which lines are written, how they look, which day's file they go to,
 * and what is heard. WriteLog takes a tag, a level and a text; the globals ModoLogging and
 * ModoBeep decide separately whether the line is written and whether a sound is played. Files are
 * made in a temporary program folder under a fake clock, so names and times are known exactly. The
 * longer tests tamper with the day's file before or between two calls, because the log keeps it
 * open and still has to notice.
 */
#include "core/Log.h"

#include "support/FakeClock.h"
#include "support/FakeSoundCue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Gives each test its own program folder and a clock at 09:08:07 on 4 May 2026. The two modes are
// globals, so TearDown puts them back to 1 for the tests that follow.
class LogTest : public testing::Test {
protected:
    void TearDown() override {
        ModoLogging = 1;
        ModoBeep = 1;
    }
    // Reads a day's log back as lines without their endings, or as an empty list when the file
    // cannot be opened. It splits on "\r\n" only, so a line ended any other way stays joined to
    // the next and fails the comparison.
    QStringList lines(const QDate& day) const {
        QFile f(logwriter::logFileFor(day));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // The ending of the last line leaves an empty piece after the split.
        out.removeAll(QString());
        return out;
    }
    TestFolder tmp;
    ScopedFakeClock time{QDateTime(QDate(2026, 5, 4), QTime(9, 8, 7))};
};

} // namespace

TEST_F(LogTest, ModeAndLevelDecideWhatIsWritten) {
    struct Case {
        int mode, level;
        bool written;
        const char* tag;
    };
    // Mode 0 writes nothing, mode 1 writes levels 1 to 3, and mode 2 also writes 4 and 5. Levels
    // without a meaning of their own, 0 and 6, are written in mode 2 as errors rather than
    // dropped.
    const Case cases[] = {
        {0, 1, false, ""},        {0, 3, false, ""},        {1, 1, true, ">ERRORE:"}, {1, 2, true, ">ERRORE:"},
        {1, 3, true, ">ALERTS:"}, {1, 4, false, ""},        {1, 5, false, ""},        {2, 4, true, ">STATUS:"},
        {2, 5, true, ">STATUS:"}, {2, 6, true, ">ERRORE:"}, {2, 0, true, ">ERRORE:"},
    };
    for (const Case& c : cases) {
        // Each case starts without a folder, so the single line found below belongs to this case.
        QDir(logwriter::logFolder()).removeRecursively();
        ModoLogging = static_cast<std::uint8_t>(c.mode);
        // With an empty tag the level picks it; a tag that is given replaces that choice.
        WriteLog({}, c.level, "X.Y() > text");
        const QStringList got = lines(time.clock.now().date());
        if (!c.written) {
            EXPECT_TRUE(got.isEmpty()) << c.mode << "/" << c.level;
            continue;
        }
        ASSERT_EQ(got.size(), 1) << c.mode << "/" << c.level;
        EXPECT_EQ(got[0], QStringLiteral("09:08:07 %1 X.Y() > text").arg(c.tag)) << c.mode << "/" << c.level;
    }
}

TEST_F(LogTest, FolderIsCreatedOnlyWhenALineIsWritten) {
    ModoLogging = 1;
    // Level 5 is not written in mode 1, and such a call must not leave an empty folder behind.
    WriteLog({}, 5, "nothing");
    EXPECT_FALSE(QDir(logwriter::logFolder()).exists());
    WriteLog({}, 2, "something");
    EXPECT_TRUE(QDir(logwriter::logFolder()).exists());
    EXPECT_EQ(logwriter::logFolder(), tmp.programDir() + "ErrorLog/");
}

TEST_F(LogTest, ShortTagsArePaddedLongTagsWrittenWhole) {
    ModoLogging = 2;
    WriteLog(">START:", 1, "a");
    WriteLog(">TENCHARS:", 1, "b");
    const QStringList got = lines(time.clock.now().date());
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], "09:08:07 >START:  a");
    EXPECT_EQ(got[1], "09:08:07 >TENCHARS: b");
    // Tags are padded to 8 characters and followed by a blank. After the 9 characters of the time,
    // the 7 of ">START:" put the text at 9 + 8 + 1 = 18, and the 10 of ">TENCHARS:" at 9 + 10 + 1
    // = 20.
    EXPECT_EQ(got[1].indexOf('b') - got[0].indexOf('a'), 2);
}

TEST_F(LogTest, MidnightStartsANewFile) {
    ModoLogging = 2;
    time.clock.set(QDateTime(QDate(2026, 5, 4), QTime(23, 59, 59)));
    WriteLog({}, 5, "late");
    // Two seconds later but on another date: the file kept open for 4 May must be left for that of
    // 5 May.
    time.clock.set(QDateTime(QDate(2026, 5, 5), QTime(0, 0, 1)));
    WriteLog({}, 5, "early");
    EXPECT_EQ(lines(QDate(2026, 5, 4)), QStringList{"23:59:59 >STATUS: late"});
    EXPECT_EQ(lines(QDate(2026, 5, 5)), QStringList{"00:00:01 >STATUS: early"});
    EXPECT_TRUE(QFile::exists(tmp.programDir() + "ErrorLog/20260505.log"));
}

TEST_F(LogTest, UnwritableFolderLosesTheLineQuietly) {
    ModoLogging = 2;
    QDir().mkpath(logwriter::logFolder());
    // The folder can be entered and listed, but no file can be created in it.
    QFile::setPermissions(logwriter::logFolder(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_NO_THROW(WriteLog({}, 2, "lost"));
    // Write permission comes back before the end, as the temporary folder could not be emptied
    // without it.
    QFile::setPermissions(logwriter::logFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores permission bits; then the line may have been written, which is fine too.
    EXPECT_LE(lines(time.clock.now().date()).size(), 1);
}

TEST_F(LogTest, FolderInPlaceOfAFileLosesTheLine) {
    ModoLogging = 2;
    // A folder where the day's file should be cannot be opened for appending, whoever runs the test.
    QDir().mkpath(logwriter::logFileFor(time.clock.now().date()));
    EXPECT_NO_THROW(WriteLog({}, 2, "lost"));
    // Level 2 has no sound of its own in beep mode 1, so the tone expected here is the one for the
    // line that could not be written.
    EXPECT_EQ(testSoundCue().played.last(), "tone 440 25");
}

// Another file that gets the day's log as a second name (a hard link), or the name turned into a
// link: no line ever reaches that file; the day's name becomes a fresh log, which says why.
TEST_F(LogTest, ADayFileWithAnotherNameIsReplacedNeverWrittenThrough) {
    ModoLogging = 2;
    const QString day = logwriter::logFileFor(time.clock.now().date());
    const QString other = tmp.file("altro.txt");
    // In the first case the day's name leads to the other file before the log opens it. In the
    // second the log already has the file open when it gains another name. In the third the day's
    // name is a symbolic link.
    enum class Planted { HardLinkBefore, HardLinkWhileOpen, SymbolicLink };
    for (const Planted planted : {Planted::HardLinkBefore, Planted::HardLinkWhileOpen, Planted::SymbolicLink}) {
        SCOPED_TRACE(int(planted));
        QDir(logwriter::logFolder()).removeRecursively();
        QFile::remove(other);
        {
            // The inner block closes the file, so its bytes are on disk before it is linked and
            // read.
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("di un altro\n");
        }
        QDir().mkpath(logwriter::logFolder());
        if (planted == Planted::HardLinkWhileOpen) {
            WriteLog({}, 2, "prima");
            // link() fails when the new name already exists, so the file made above has to go
            // first.
            QFile::remove(other);
            ASSERT_EQ(::link(QFile::encodeName(day).constData(), QFile::encodeName(other).constData()), 0);
        } else if (planted == Planted::HardLinkBefore) {
            ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(day).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::link(other, day));
        }
        QFile before(other);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // What must stay unchanged depends on the case: the "prima" line for HardLinkWhileOpen,
        // the planted text for the other two.
        const QByteArray bytesBefore = before.readAll();

        WriteLog({}, 2, "uno");
        // The second line shows that the replacement happens once: it joins the fresh log without
        // another notice, which makes three lines in all.
        WriteLog({}, 2, "due");

        QFile after(other);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytesBefore) << "nothing written into the other file";
        const QFileInfo info(day);
        // isFile() follows a symbolic link to its target, so it needs isSymLink() beside it to
        // prove that the name is a file itself.
        EXPECT_TRUE(info.isFile() && !info.isSymLink());
        const QStringList got = lines(time.clock.now().date());
        ASSERT_EQ(got.size(), 3) << got.join(" | ").toStdString();
        EXPECT_TRUE(got[0].startsWith("09:08:07 >ALERTS: WriteLog() > Il file \"" + day + "\" "));
        EXPECT_TRUE(got[0].endsWith(": è stato iniziato un file nuovo.")) << qPrintable(got[0]);
        EXPECT_EQ(got.mid(1), QStringList({"09:08:07 >ERRORE: uno", "09:08:07 >ERRORE: due"}));
    }
}

TEST_F(LogTest, CuesFollowLevelAndBeepMode) {
    // Nothing is written in this mode, yet the sounds are expected all the same: they don't depend
    // on the line reaching the file.
    ModoLogging = 0;
    struct Case {
        int beepMode, level;
        const char* cue;
    };
    // Beep mode 0 is silent, 1 plays tones and 2 plays system sounds. A null cue means silence, as
    // for level 2 in mode 1 and level 5 in mode 2.
    const Case cases[] = {
        {1, 1, "tone 440 25"},
        {1, 4, "tone 1760 5"},
        {1, 7, "tone 1000 10"},
        {1, 8, "tone 5000 3"},
        {1, 2, nullptr},
        {0, 1, nullptr},
        {2, 1, "system Stop"},
        {2, 4, "system Information"},
        {2, 7, "system Exclamation"},
        {2, 8, "system Default"},
        {2, 5, nullptr},
    };
    for (const Case& c : cases) {
        testSoundCue().played.clear();
        ModoBeep = static_cast<std::uint8_t>(c.beepMode);
        WriteLog({}, c.level, "x");
        if (c.cue)
            EXPECT_EQ(testSoundCue().played, QStringList{c.cue}) << c.beepMode << "/" << c.level;
        else
            EXPECT_TRUE(testSoundCue().played.isEmpty()) << c.beepMode << "/" << c.level;
    }
}

// The day's file stays open between lines; a line must still go to the file the day's name leads
// to when someone moved that file away, put another in its place or removed it.
TEST_F(LogTest, ALineFollowsTheDaysNameWhenItsFileWasMovedOrReplaced) {
    ModoLogging = 2;
    const QString day = logwriter::logFileFor(time.clock.now().date());
    const QString moved = tmp.file("spostato.log");
    enum class Change { MovedAway, Replaced, Removed };
    for (const Change change : {Change::MovedAway, Change::Replaced, Change::Removed}) {
        SCOPED_TRACE(int(change));
        QDir(logwriter::logFolder()).removeRecursively();
        QFile::remove(moved);
        // Makes the log open the day's file and keep it open, which is the state that the change
        // below has to upset.
        WriteLog({}, 2, "prima");
        if (change == Change::Removed) {
            ASSERT_TRUE(QFile::remove(day));
        } else {
            // An open file follows its rename, so a log that trusted its handle would put the next
            // line into the moved file.
            ASSERT_TRUE(QFile::rename(day, moved));
            if (change == Change::Replaced) {
                QFile fresh(day);
                ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
                fresh.write("09:00:00 >ERRORE: nuovo\r\n");
            }
        }
        WriteLog({}, 2, "dopo");
        // A file put in the old one's place is continued after its own line; otherwise a new file
        // starts, holding just the new line.
        const QStringList expected = change == Change::Replaced
                                         ? QStringList{"09:00:00 >ERRORE: nuovo", "09:08:07 >ERRORE: dopo"}
                                         : QStringList{"09:08:07 >ERRORE: dopo"};
        EXPECT_EQ(lines(time.clock.now().date()), expected);
        if (change != Change::Removed) {
            QFile old(moved);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("09:08:07 >ERRORE: prima\r\n"));
        }
    }
}

// A process killed inside a line's write can leave the day's file ending in the middle of a line:
// the next line, from this start or another, begins on a line of its own.
TEST_F(LogTest, ALineCutByAKillIsEndedBeforeTheNextLine) {
    ModoLogging = 2;
    const QString day = logwriter::logFileFor(time.clock.now().date());
    // The ending is completed, not just added: "ta" needs "\r\n", but "tagliata\r" needs only
    // "\n". A full ending there would leave "tagliata\r" as the line read back and fail the
    // comparison.
    const struct {
        QByteArray left;
        QStringList expected;
    } cases[] = {
        {"09:00:00 >ERRORE: ta", {"09:00:00 >ERRORE: ta", "09:08:07 >ERRORE: dopo"}},
        {"09:00:00 >ERRORE: tagliata\r", {"09:00:00 >ERRORE: tagliata", "09:08:07 >ERRORE: dopo"}},
        {"09:00:00 >ERRORE: intera\r\n", {"09:00:00 >ERRORE: intera", "09:08:07 >ERRORE: dopo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.constData());
        QDir(logwriter::logFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(logwriter::logFolder()));
        QFile left(day);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(c.left);
        // Closed by hand because the object lives on to the end of the loop body, and its bytes
        // must be on disk before WriteLog looks at how the file ends.
        left.close();
        WriteLog({}, 2, "dopo");
        EXPECT_EQ(lines(time.clock.now().date()), c.expected);
        QFile whole(day);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        // Looks at the raw bytes, since lines() drops the endings and would not show whether the
        // new line has its own.
        EXPECT_TRUE(whole.readAll().endsWith("ERRORE: dopo\r\n"));
    }
}
