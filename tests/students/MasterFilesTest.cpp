/*
 * Runs InitMasterFilesForModeQuiz on a demo folder tree and checks which files it asks for, what
 * it returns and which pages it leaves in the book. Recording loaders stand in for the quiz form,
 * so a test reads the requested paths from loaded and the pages from libro. Both keep their
 * content between calls within one test; several tests rely on this by calling, altering the disk
 * or a global, then calling again. The globals are reset before and after each test, so changed
 * paths and modes do not leak.
 */
#include "students/MasterFiles.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "packages/JfPkgImages.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records which files the quiz form was asked to load.
class MasterFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        installPaths().PathPrg = folder.programDir();
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        // A fatal failure here makes the framework skip the test body, so no test runs on a
        // half-built tree; TearDown still runs.
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        // The path is recorded before the existence check, so a request for an absent file shows
        // up in the list too. The file's content is never read.
        loaders.caricaMaster = [this](const QString& file) {
            loaded << file;
            return QFile::exists(file);
        };
        // The copy captures the same fixture, so masters and topics land in one list in the order
        // they were requested.
        loaders.caricaArgomenti = loaders.caricaMaster;
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    // Keeps order and duplicates and drops the folders: a path ending in "/NQM2016.RKD" gives
    // "NQM2016.RKD". Use loaded itself where the folder matters.
    QStringList names() const {
        QStringList out;
        for (const QString& file : loaded)
            out << file.section(QLatin1Char('/'), -1);
        return out;
    }

    // Declared before demoTree, which is built on it: members are destroyed in reverse order, so
    // the folder outlives the tree.
    TestFolder folder;
    std::unique_ptr<DemoTreeFixture> demoTree;
    MasterFileLoaders loaders;
    QStringList loaded;
    TJfPkgImages libro;
};

struct ModeFiles {
    TModalitaQuiz mode;
    const char* master;
    const char* topics;
};

} // namespace

TEST_F(MasterFilesTest, EachModeLoadsItsMasterAndTopics) {
    const ModeFiles cases[] = {
        {mqAuto, "NQM2016.RKD", "ARG2013.XML"},      {mqSuperC0, "SQM2014.2.RKD", "ARGCDE2.XML"},
        {mqOld3M, "QQM2019.3.RKD", "ARG2019.3.XML"}, {mqCqc5B, "QQM2021.5.RKD", "ARGCQC5.XML"},
        {mqRevP, "QRV2016.2.RKD", "ARGRVQ2.XML"},    {mqCqcC, "QQM2021.1.RKD", "ARGCQC1.XML"},
        {mqCig, "CQM2011.RKD", "ARGCIGC.XML"},
    };
    for (const ModeFiles& c : cases) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        // Without this the second mode would be compared with four names instead of two.
        loaded.clear();
        InitMasterFilesForModeQuiz(c.mode, loaders, libro);
        EXPECT_EQ(names(), QStringList({QLatin1String(c.master), QLatin1String(c.topics)}));
    }
}

TEST_F(MasterFilesTest, ModesWithoutFilesLoadNothing) {
    // The list needs no clearing between the two modes, since it must stay empty throughout.
    for (const TModalitaQuiz mode : {mqNone, mqAdr}) {
        EXPECT_FALSE(InitMasterFilesForModeQuiz(mode, loaders, libro));
        EXPECT_TRUE(loaded.isEmpty());
    }
}

TEST_F(MasterFilesTest, MasterMissingInTheMastersFolderIsTakenFromTheProgramFolder) {
    // A move, not a copy: the master now exists only in the program folder, so finding it proves
    // the fallback.
    ASSERT_TRUE(QFile::rename(demoTree->masterFile(mqAuto), installPaths().PathPrg + QStringLiteral("NQM2016.RKD")));
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_EQ(loaded.first(), installPaths().PathPrg + QStringLiteral("NQM2016.RKD"));
    // The choice of folder is made per file: the topics were not moved and still come from the
    // masters folder.
    EXPECT_TRUE(loaded.last().startsWith(installPaths().PathMst));
}

TEST_F(MasterFilesTest, MissingMastersFolderFails) {
    // Only the path changes; the demo files stay where they were. The empty list shows the refusal
    // comes before either loader is called.
    installPaths().PathMst = folder.path() + QStringLiteral("nowhere/");
    EXPECT_FALSE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_TRUE(loaded.isEmpty());
}

// The steps build on each other: both books stay deleted once removed, and libro carries over from
// call to call.
TEST_F(MasterFilesTest, BookIsLoadedAndItsAbsenceRefusedOnlyWhereTheModeHasOne) {
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_GT(libro.Images()->Count(), 0);

    // A licence kind without a book works, and does not keep the previous kind's pages.
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqCig, loaders, libro));
    EXPECT_EQ(libro.Images()->Count(), 0);

    ASSERT_TRUE(QFile::remove(installPaths().PathLib + QStringLiteral("BKM2013.PIM")));
    EXPECT_FALSE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    // Where the book is only a help, its absence is no failure.
    ASSERT_TRUE(QFile::remove(installPaths().PathLib + QStringLiteral("BKQ2015.PIM")));
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqCqc1M, loaders, libro));
    // The same mode with the same book missing failed a few lines above; the operating mode alone
    // turns the absence into a success.
    OperateMode = omVtHome;
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
}

TEST_F(MasterFilesTest, BookFoundInTheProgramFolder) {
    ASSERT_TRUE(QFile::rename(installPaths().PathLib + QStringLiteral("BKM2013.PIM"),
                              installPaths().PathPrg + QStringLiteral("BKM2013.PIM")));
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_GT(libro.Images()->Count(), 0);
}

TEST_F(MasterFilesTest, DamagedBookIsRefusedWithoutHarm) {
    QFile book(installPaths().PathLib + QStringLiteral("BKM2013.PIM"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly | QIODevice::Truncate));
    book.write(QByteArray(64, '\x7f'));
    // Closing flushes the 64 filler bytes to disk before the loader opens the file.
    book.close();
    EXPECT_FALSE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_EQ(libro.Images()->Count(), 0);
}

// With n pages in the demo book, the counts run n, n + 1 after the marker page, n + 2 after the
// rewritten file is read, n + 3 after the last marker, and n + 2 once the file is read again.
TEST_F(MasterFilesTest, AnUnchangedBookIsKeptAndARewrittenOneReadAgain) {
    const QString file = installPaths().PathLib + QStringLiteral("BKM2013.PIM");
    ASSERT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    const int pages = libro.Images()->Count();
    constexpr int kSpare = 9000; // ids no demo book uses
    // A page only the book in memory has tells whether the file was read again.
    ASSERT_NE(libro.Images()->Add(kSpare), nullptr);
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_EQ(libro.Images()->Count(), pages + 1) << "the unchanged file was read again";

    // A separate book object does the rewriting, so libro can learn of the two new pages only from
    // the disk.
    TJfPkgImages edited;
    QString error;
    ASSERT_TRUE(edited.LoadFromFile(file, &error)) << error.toStdString();
    ASSERT_NE(edited.Images()->Add(kSpare), nullptr);
    ASSERT_NE(edited.Images()->Add(kSpare + 1), nullptr);
    ASSERT_TRUE(edited.SaveToFile(file, &error)) << error.toStdString();
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_EQ(libro.Images()->Count(), pages + 2) << "the rewritten file was not read";

    // Pages loaded from elsewhere belong to no file.
    QFile stream(file);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // The stream holds the very content of the file, yet the next call must still read the file,
    // which drops the page added below.
    ASSERT_TRUE(libro.LoadFromStream(stream, &error)) << error.toStdString();
    ASSERT_NE(libro.Images()->Add(kSpare + 2), nullptr);
    EXPECT_TRUE(InitMasterFilesForModeQuiz(mqAuto, loaders, libro));
    EXPECT_EQ(libro.Images()->Count(), pages + 2);
}
