/*
 * Checks TCheckFiles, which decides whether the program may start for a student, and the texts of
 * its report. SetUp builds a complete installation on disk, so that each test can take away or
 * alter one thing and see the verdict change. The last argument of CheckFilesNeedful selects the
 * quiet form, which gives only a result; the other form also builds the HTML report. OperateMode
 * and the install paths are global and decide which files are looked at, so they are set before
 * the check runs.
 */
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "demo/DemoInstallation.h"
#include "settings/Opzioni.h"
#include "shell/CheckFilesNeedful.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"
#include "toolbox/XmlCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The small demo tree with a CAP-B master of exactly the least size the check asks, student 1's
// archive as large, the local settings file and every optional folder.
class CheckFilesTest : public testing::Test {
protected:
    static constexpr int kCapBMinimum = 1545;

    // The order matters: the reset comes before the paths are set, and the demo tree must exist
    // before its master can be resized and copied.
    void SetUp() override {
        ResetGlobalsForTesting();
        installPaths().PathPrg = folder.programDir();
        OperateMode = omStandAlone;
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        setMasterSize(kCapBMinimum);
        QFile settings(installPaths().PathPrg + QFileInfo(TOpzioni::settingsFileName()).fileName());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("<?xml version=\"1.0\"?>\n<Opzioni/>\n");
        settings.close();
        // These folders stay empty; it is enough that they exist.
        for (QString* path : {&installPaths().PathFot, &installPaths().PathCrs, &installPaths().PathVid,
                              &installPaths().PathAud, &installPaths().PathBak}) {
            *path = folder.path() + QStringLiteral("optional%1/").arg(quintptr(path) % 97);
            ASSERT_TRUE(QDir().mkpath(*path));
        }
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    // School stations also check the students list.
    void writeStudentsList() {
        QString error;
        ASSERT_TRUE(QDir().mkpath(installPaths().PathStu));
        ASSERT_TRUE(demo::writeStudentsList(installPaths().PathStu + QStringLiteral("Allievi.rec"), &error))
            << error.toStdString();
    }

    // Gives the master this many records and makes student 1's archive a fresh copy of it, so both
    // have the same size. Calling it again also restores an archive that a test has removed.
    void setMasterSize(int records) {
        ASSERT_TRUE(demoTree->rewriteMaster(mqCapB, records)) << demoTree->error().toStdString();
        QDir().mkpath(installPaths().PathAll);
        // QFile::copy does not overwrite, so the old archive has to go first.
        QFile::remove(GetNameArkAllievo(1));
        ASSERT_TRUE(QFile::copy(demoTree->masterFile(mqCapB), GetNameArkAllievo(1)));
    }

    // Declared before the demo tree built in it, so it is destroyed after the tree.
    TestFolder folder;
    std::unique_ptr<DemoTreeFixture> demoTree;
    TCheckFiles check;
};

} // namespace

TEST_F(CheckFilesTest, TableRowsFollowTheLicenceKind) {
    EXPECT_EQ(CheckFilesRowFor(mqCqcC).master, QStringLiteral("NQM2016.RKD"));
    EXPECT_EQ(CheckFilesRowFor(mqCqcC).minRecords, 7144);
    EXPECT_EQ(CheckFilesRowFor(mqCig).master, QStringLiteral("CQM2015.RKD"));
    EXPECT_EQ(CheckFilesRowFor(mqCig).book, QStringLiteral("BKC2014.PIM"));
    EXPECT_TRUE(CheckFilesRowFor(mqCapB).book.isEmpty());
    EXPECT_EQ(CheckFilesRowFor(mqSuperDx).title, QStringLiteral("Dx..."));
}

TEST_F(CheckFilesTest, QuietCheckPassesWithEverythingInPlaceAndWritesNoReport) {
    // The hook fails the test if it is called at all.
    check.hooks.progress = [](const QString&) { ADD_FAILURE() << "the quiet check reports nothing"; };
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, true));
}

TEST_F(CheckFilesTest, TooSmallMasterOrArchiveOrMissingFilesFail) {
    // 1544 records, one below the limit. The archive is a copy and so is too small as well.
    setMasterSize(kCapBMinimum - 1);
    EXPECT_FALSE(check.CheckFilesNeedful(1, mqCapB, true));

    // Back to the full size, so the removed archive is the only thing wrong in the next check.
    setMasterSize(kCapBMinimum);
    ASSERT_TRUE(QFile::remove(GetNameArkAllievo(1)));
    EXPECT_FALSE(check.CheckFilesNeedful(1, mqCapB, true));

    setMasterSize(kCapBMinimum);
    // This time the full form runs, because the wording of the refusal is checked too.
    ASSERT_TRUE(QFile::remove(installPaths().PathPrg + QFileInfo(TOpzioni::settingsFileName()).fileName()));
    EXPECT_FALSE(check.CheckFilesNeedful(1, mqCapB, false));
    EXPECT_TRUE(check.html().contains(QStringLiteral("Files e percorsi non accessibili, esecuzione non consentita.")));
}

TEST_F(CheckFilesTest, ReportListsEachCheckAndTheVerdict) {
    QStringList progress;
    check.hooks.progress = [&](const QString& html) { progress << html; };
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, false));
    EXPECT_EQ(check.title(), QStringLiteral("    Check files e percorsi CAP-B..."));
    const QString html = check.html();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<FONT face=\"Lucida Sans Typewriter\"><IMG src=\"idx:1\" "
                                               "align=\"middle\">   Db.Master [")));
    // In the report, picture idx:1 marks an entry that was found and idx:0 a missing one.
    for (const char* label : {"Argomenti [", "DbAllievo [", "Lc.Option [", "Dir.Photo [", "Dir.Backp ["})
        EXPECT_TRUE(html.contains(QStringLiteral("idx:1\" align=\"middle\">   ") + QLatin1String(label))) << label;
    // A single station has no students list to check, so its row is left out.
    EXPECT_FALSE(html.contains(QStringLiteral("Lista.All")));
    EXPECT_FALSE(html.contains(QStringLiteral("idx:0")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("Files e percorsi OK, esecuzione di Vantorigo consentita.</FONT>")));
    // The hook is called again and again while the report grows, not just once at the end.
    EXPECT_GE(progress.size(), 10);
}

TEST_F(CheckFilesTest, MissingOptionalContentsNeverBlock) {
    QDir(installPaths().PathFot).removeRecursively();
    QDir(installPaths().PathBak).removeRecursively();
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, true));
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, false));
    // The check may pass and still have something missing: the result says whether the program can
    // run, missing() whether anything was not found.
    EXPECT_TRUE(check.missing());
    EXPECT_TRUE(check.html().contains(QStringLiteral("idx:0\" align=\"middle\">   Dir.Photo [")));
    EXPECT_TRUE(check.html().contains(QStringLiteral("Esecuzione consentita, ma con alcuni contenuti non accessibili."
                                                     "<br>Verificare la correttezza dei dati inseriti e riprovare.")));
}

TEST_F(CheckFilesTest, SchoolClientUsesTheSharedSettingsAndSkipsTheBackupFolder) {
    OperateMode = omVtScClient;
    writeStudentsList();
    installPaths().PathVrp = folder.path() + QStringLiteral("server/");
    ASSERT_TRUE(QDir().mkpath(installPaths().PathVrp));
    // A client looks for the settings in the server's folder, so they are copied there. The row is
    // then called Gl.Option instead of Lc.Option.
    ASSERT_TRUE(QFile::copy(installPaths().PathPrg + QFileInfo(TOpzioni::settingsFileName()).fileName(),
                            installPaths().PathVrp + QFileInfo(TOpzioni::settingsFileName()).fileName()));
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, false)) << check.html().toStdString();
    EXPECT_TRUE(check.html().contains(QStringLiteral("Gl.Option [") + installPaths().PathVrp));
    EXPECT_TRUE(check.html().contains(QStringLiteral("Lista.All [")));
    EXPECT_FALSE(check.html().contains(QStringLiteral("Dir.Backp")));
}

TEST_F(CheckFilesTest, VerdictTable) {
    // With the first argument false and the second true, the third chooses the reason: true for
    // files that can only be read, false for files that cannot be reached.
    EXPECT_EQ(CheckFilesVerdict(false, true, true),
              QStringLiteral("Accesso ai files allievo a sola lettura, esecuzione non consentita."));
    EXPECT_EQ(CheckFilesVerdict(false, true, false),
              QStringLiteral("Alcuni files necesssari non accessibili, esecuzione non consentita."));
}

TEST_F(CheckFilesTest, QuietCheckOnAServerPreparesTheRegisterOnce) {
    OperateMode = omVtScServer;
    writeStudentsList();
    bool ready = false;
    int prepared = 0;
    // The register starts out not ready, and preparing it makes it ready. The first check
    // therefore prepares it, the second finds it done, and the count stays at 1.
    check.hooks.registerReady = [&] { return ready; };
    check.hooks.prepareRegister = [&]() -> std::optional<QString> {
        ++prepared;
        ready = true;
        return QStringLiteral("Elenco allievi: 6 in totale");
    };
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, true));
    EXPECT_TRUE(check.CheckFilesNeedful(1, mqCapB, true));
    EXPECT_EQ(prepared, 1);
}

// The settings file read while the login waits is the one the check after Return tests: this
// station's, or the server's on a client.
TEST_F(CheckFilesTest, TheSettingsFileReadAheadIsTheOneTheCheckTests) {
    const QString name = QFileInfo(TOpzioni::settingsFileName()).fileName();
    installPaths().PathVrp = folder.path() + QStringLiteral("server/");
    ASSERT_TRUE(QDir().mkpath(installPaths().PathVrp));
    ASSERT_TRUE(QFile::copy(installPaths().PathPrg + name, installPaths().PathVrp + name));
    for (const TOperateModes mode : {omStandAlone, omVtScClient}) {
        SCOPED_TRACE(mode == omVtScClient ? "client" : "station");
        OperateMode = mode;
        // The same file name exists in both folders; the mode decides which one is tested and
        // which must be left alone.
        const QString tested = (mode == omVtScClient ? installPaths().PathVrp : installPaths().PathPrg) + name;
        const QString other = (mode == omVtScClient ? installPaths().PathPrg : installPaths().PathVrp) + name;
        // Written again, so that nothing is kept for either file.
        for (const QString& file : {tested, other}) {
            ASSERT_TRUE(QFile::remove(file));
            // The contents are a copy of the master, which is not XML, so testing the file must
            // give a bad result.
            ASSERT_TRUE(QFile::copy(demoTree->masterFile(mqCapB), file));
        }
        TCheckFiles::CheckSettingsAhead();
        // Three answers are possible: true or false for a file already tested, and nullopt for one
        // never looked at. Here false proves that the right file was read, and nullopt that the
        // other was not.
        EXPECT_EQ(xmlcheck::remembered(tested), false);
        EXPECT_EQ(xmlcheck::remembered(other), std::nullopt);
    }
}
