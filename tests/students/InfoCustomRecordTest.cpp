/*
 * Compares two ways of reading a student's custom record: from the head of the archive file, and
 * from the archive loaded whole. The demo installation supplies real archives, which the tests
 * read as they are, reshape, damage or cut short. Where the whole load succeeds, its answer is the
 * reference for the quick reader; where the file is unusable, the quick reader must name the right
 * kind of failure. A separate test writes dates into an archive held in memory and reads them back
 * under several locales.
 */
#include "core/Globals.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoRegister.h"
#include "demo/DemoStudentWork.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Puts eight fields of the record into one line, so a single comparison covers them and a mismatch
// prints both records in readable form.
std::string describe(const TInfoCustomAllievo& i) {
    return QStringLiteral("schede %1, modo %2, testi %3, login %4, audio %5, volumi %6/%7, scadenza %8")
        .arg(i.NumSchedeEsa)
        .arg(int(i.ModalitaQuiz))
        .arg(int(i.LinguaTxtDom))
        .arg(i.LastAppLogin.toString(Qt::ISODate))
        .arg(int(i.LinguaCommnt))
        .arg(i.VolumeAuQuiz)
        .arg(i.VolumeMMedia)
        .arg(i.DtScadenzaFR.toString(Qt::ISODate))
        .toStdString();
}

// False when the file does not open or takes fewer bytes than given. The file is closed on return,
// so a reader called next finds the contents in place.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the whole archive's load says of the custom record; nullopt when it does not load.
std::optional<TInfoCustomAllievo> fromWholeArchive(const QString& file) {
    ClientDataSet archive;
    // Starts from the same initial record as fromHead, so an item that neither reader finds in the
    // archive cannot make the two results differ.
    TInfoCustomAllievo info = InfoCustomIniziale(mqAuto);
    if (!archive.LoadFromFile(file) || !LeggiInfoCustom(archive, info))
        return std::nullopt;
    return info;
}

// Builds a demo installation in a temporary folder for each test. Members are constructed in the
// order declared, which counts here: the globals are reset before the tree redirects the program's
// folders, and the folder must exist before the tree is built in it.
class CustomRecordFromFile : public testing::Test {
protected:
    // The demo register's students, answered as the demo installation answers them.
    void SetUp() override {
        ASSERT_TRUE(tree.built()) << tree.error().toStdString();
        OperateMode = omVtScServer;
        QString error;
        // The second step runs only if the first succeeds, so the error text printed belongs to
        // the step that failed.
        ASSERT_TRUE(demo::writeStudentArchives(tree.root(), &error) && demo::writeStudentFiles(&error))
            << error.toStdString();
    }
    // Runs before the members are destroyed, so the globals are reset while the tree and its
    // folder still exist.
    void TearDown() override { ResetGlobalsForTesting(); }

    // The custom record read by the archive's head, expected to be read.
    TInfoCustomAllievo fromHead(const QString& file) {
        TInfoCustomAllievo info = InfoCustomIniziale(mqAuto);
        QString error;
        EXPECT_EQ(LeggiInfoCustomDaFile(file, info, &error), LetturaInfoCustom::Letta) << error.toStdString();
        return info;
    }

    // Made first: the tree points the program-wide folders at itself.
    int reset = (ResetGlobalsForTesting(), 0);
    TestFolder folder;
    DemoTreeFixture tree{folder};
    DialogScript noPerson; // a failure is reported by the test, never waited for
};

TEST_F(CustomRecordFromFile, EveryDemoArchiveGivesWhatItsWholeLoadGives) {
    QString error;
    ASSERT_TRUE(demo::writeStudentWork(tree.root(), 90, demo::demoStudentWork(),
                                       QDateTime(QDate(2026, 11, 30), QTime(10, 0)), &error))
        << error.toStdString();
    const QStringList archives = QDir(installPaths().PathAll).entryList({QStringLiteral("NQA*.RKD")}, QDir::Files);
    // Without a minimum count an empty folder would let the loop below pass without comparing
    // anything.
    ASSERT_GE(archives.size(), 9);
    for (const QString& name : archives) {
        const QString file = installPaths().PathAll + name;
        const std::optional<TInfoCustomAllievo> whole = fromWholeArchive(file);
        ASSERT_TRUE(whole) << name.toStdString();
        EXPECT_EQ(describe(fromHead(file)), describe(*whole)) << name.toStdString();
        // The shorter reader, which returns just the two languages, must agree with the whole load
        // on the same file.
        LingueAllievo lingue;
        EXPECT_EQ(LeggiLingueDaFile(file, lingue, &error), LetturaInfoCustom::Letta);
        EXPECT_EQ(lingue.testi, whole->LinguaTxtDom) << name.toStdString();
        EXPECT_EQ(lingue.commenti, whole->LinguaCommnt) << name.toStdString();
    }
}

// The quick reader looks among the first records, and these files do not have the custom record
// there in the usual form. It must still report the record as read and give the same values as the
// whole load.
TEST_F(CustomRecordFromFile, AnArchiveOfAnotherShapeIsReadAsItsWholeLoadReadsIt) {
    const QString model = GetNameArkAllievo(2);
    ClientDataSet archive;
    ASSERT_TRUE(archive.LoadFromFile(model));
    const QString xml = installPaths().PathAll + QStringLiteral("forma.XML");
    ASSERT_TRUE(archive.SaveToFile(xml));
    // Without item 4, and with item 3 moved to the end, the custom record is not whole among the
    // first records: the whole load tells.
    ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), 4));
    ASSERT_TRUE(archive.Delete());
    const QString senzaVoce = installPaths().PathAll + QStringLiteral("senza-voce.RKD");
    ASSERT_TRUE(archive.SaveToFile(senzaVoce));
    // Works on the data set already without item 4, so the last file lacks that item and also has
    // item 3 out of place.
    ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), 3));
    ASSERT_TRUE(archive.Delete());
    archive.Append();
    // The number is set by hand so that the new record counts as item 3 although it stands last.
    ASSERT_TRUE(archive.FieldByName(QStringLiteral("nRec")).SetAsInteger(3));
    ASSERT_TRUE(archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("2")));
    ASSERT_TRUE(archive.Post());
    const QString inFondo = installPaths().PathAll + QStringLiteral("in-fondo.RKD");
    ASSERT_TRUE(archive.SaveToFile(inFondo));
    // The value 2 given to the moved item reads as liTedesco, which proves that the reference
    // itself found item 3 at the end.
    ASSERT_EQ(fromWholeArchive(inFondo)->LinguaTxtDom, liTedesco);
    for (const QString& file : {xml, senzaVoce, inFondo}) {
        const std::optional<TInfoCustomAllievo> whole = fromWholeArchive(file);
        ASSERT_TRUE(whole) << file.toStdString();
        EXPECT_EQ(describe(fromHead(file)), describe(*whole)) << file.toStdString();
    }
}

// Each kind of unusable archive has its own result: unreadable bytes, a valid file without
// records, or records without the Data field.
TEST_F(CustomRecordFromFile, DamagedEmptyOrForeignArchivesAreReportedAsSuch) {
    QFile model(GetNameArkAllievo(1));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    const QByteArray bytes = model.readAll();
    ClientDataSet empty;
    ASSERT_TRUE(empty.LoadFromFile(model.fileName()));
    // Drops the records but keeps the fields, so the saved file is a proper archive that happens
    // to be empty.
    empty.EmptyDataSet();
    ClientDataSet withoutData;
    withoutData.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
    withoutData.AddFieldDef(QStringLiteral("Info"), FieldKind::Memo);
    ASSERT_TRUE(withoutData.CreateDataSet());
    // One record is needed here: without it the file would count as empty before the missing field
    // came into play.
    withoutData.Append();
    ASSERT_TRUE(withoutData.Post());
    const QString target = installPaths().PathAll + QStringLiteral("NQA0099.RKD");
    // The writers capture by reference the data prepared above and run only inside the loop, where
    // that data is still alive.
    const struct {
        const char* what;
        std::function<bool()> write;
        LetturaInfoCustom read;
    } cases[] = {
        {"cut inside its first records", [&] { return writeBytes(target, bytes.left(400)); },
         LetturaInfoCustom::ArchivioIllegibile},
        {"noise", [&] { return writeBytes(target, QByteArray(5000, '\x96')); },
         LetturaInfoCustom::ArchivioIllegibile},
        {"empty file", [&] { return writeBytes(target, {}); }, LetturaInfoCustom::ArchivioIllegibile},
        {"no record", [&] { return empty.SaveToFile(target); }, LetturaInfoCustom::ArchivioVuoto},
        {"no Data field", [&] { return withoutData.SaveToFile(target); }, LetturaInfoCustom::SenzaCampoData},
    };
    for (const auto& c : cases) {
        // Each case must write its own file; a leftover from the previous one could otherwise be
        // read in its place.
        QFile::remove(target);
        ASSERT_TRUE(c.write()) << c.what;
        TInfoCustomAllievo info = InfoCustomIniziale(mqAuto);
        QString error;
        EXPECT_EQ(LeggiInfoCustomDaFile(target, info, &error), c.read) << c.what;
        if (c.read == LetturaInfoCustom::ArchivioIllegibile) {
            // For an unreadable archive the message has to name the file, so that the user can
            // tell which one is damaged.
            EXPECT_TRUE(error.contains(target)) << c.what << ": " << error.toStdString();
        }
    }
}

// The program's two empty dates are written with a two-digit year under most desktops: they read
// back as themselves, not as 1 January 2000 (a permit long expired) or 30 December 2099, and a real
// date of those years still reads as written.
TEST(CustomRecordDates, EmptyDatesReadBackEmptyUnderEveryDesktopsLocale) {
    // The default locale belongs to the whole process. A destructor puts it back even when an
    // ASSERT leaves the test early, so later tests are not affected.
    struct RestoreLocale {
        QLocale saved;
        ~RestoreLocale() { QLocale::setDefault(saved); }
    } restore{QLocale()};
    // The last two dates are the very ones an empty date could be mistaken for. With them in the
    // list, a reader that turned each such short year into an empty date would fail as well.
    const QDateTime dates[] = {DataNulla, zeroDateTime(), QDateTime(QDate(2027, 6, 15), QTime(0, 0)),
                               QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 30), QTime(9, 30))};
    for (const QLocale& locale : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c(),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const QDateTime& date : dates) {
            SCOPED_TRACE(locale.name().toStdString() + " " + date.toString(Qt::ISODate).toStdString());
            ClientDataSet archive;
            archive.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
            archive.AddFieldDef(QStringLiteral("Data"), FieldKind::String, 4);
            archive.AddFieldDef(QStringLiteral("Info"), FieldKind::String, 20);
            ASSERT_TRUE(archive.CreateDataSet());
            // The custom record is spread over numbered records, one item in each, so seven blank
            // ones are appended before it is written.
            for (int n = 1; n <= 7; ++n)
                ASSERT_TRUE(archive.Append() && archive.Post());
            TInfoCustomAllievo written = InfoCustomIniziale(mqAuto);
            written.LastAppLogin = date;
            written.DtScadenzaFR = date;
            ASSERT_TRUE(ScriviInfoCustom(archive, written));
            TInfoCustomAllievo read;
            // Clears both dates first: if the reader left one alone, its text would be empty and
            // could not match the date written.
            read.LastAppLogin = read.DtScadenzaFR = QDateTime();
            ASSERT_TRUE(LeggiInfoCustom(archive, read));
            EXPECT_EQ(read.DtScadenzaFR.toString(Qt::ISODate).toStdString(), date.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(read.LastAppLogin.toString(Qt::ISODate).toStdString(), date.toString(Qt::ISODate).toStdString());
        }
    }
}

// Only the head is read: a fault further on shows when the archive is opened, not in the register.
TEST_F(CustomRecordFromFile, AFaultAfterTheFirstRecordsIsLeftToTheArchivesOpening) {
    QFile model(GetNameArkAllievo(1));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    const QByteArray bytes = model.readAll();
    const std::optional<TInfoCustomAllievo> whole = fromWholeArchive(model.fileName());
    ASSERT_TRUE(whole);
    const QString cut = installPaths().PathAll + QStringLiteral("NQA0099.RKD");
    // Only the last ten bytes are missing, so the first records are still complete in the file.
    ASSERT_TRUE(writeBytes(cut, bytes.left(bytes.size() - 10)));
    // Confirms that the cut really damages the archive; otherwise the comparison below would prove
    // nothing.
    EXPECT_FALSE(fromWholeArchive(cut));
    EXPECT_EQ(describe(fromHead(cut)), describe(*whole));
}

} // namespace
