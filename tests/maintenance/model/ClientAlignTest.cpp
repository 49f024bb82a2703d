/*
 * Checks how a client station finds a newer program in the server's shared folders and offers it.
 * The tests lay out three things there: the server's program with a version marker, an installer
 * in the backup folder and its signature beside it. TestAlignServer compares and verifies them,
 * then either shows a balloon or, when its first argument is true, asks and starts the installer.
 * The tests spoil one condition at a time, or change the shared file while the question is open,
 * and read the effect from recorded balloons, boxes and requests.
 */
#include "UpdateFixture.h"

#include "core/InstallPaths.h"
#include "maintenance/model/ClientAlign.h"
#include "platform/BuildMarker.h"
#include "support/FakeMessages.h"

#include <QCoreApplication>
#include <QFileInfo>

// A client station whose shared tree holds the server's program folder and backup folder.
class ClientAlignTest : public UpdateTest {
protected:
    ClientAlignTest() {
        OperateMode = omVtScClient;
        // Both paths end with a slash because file names are appended to them directly.
        installPaths().PathVrp = tmp.path() + QStringLiteral("server/Programma/");
        installPaths().PathRdb = tmp.path() + QStringLiteral("server/Dati/");
        QDir().mkpath(installPaths().PathVrp);
        QDir().mkpath(installPaths().PathRdb + QStringLiteral("Backup"));
        align.hooks.windowShown = [] { return true; };
        align.hooks.buttonCaption = [] { return QStringLiteral("Aggiornamento client / server"); };
        // Balloons are collected as "title: text", so one comparison covers their number and their
        // words.
        align.hooks.balloon = [this](QPoint, const QString& title, const QString& text, int) {
            balloons << title + QStringLiteral(": ") + text;
        };
    }

    static QString serverExe() {
        // The server's program is looked for under the file name of the running one, which here is
        // the test program's.
        return installPaths().PathVrp + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
    static QByteArray marker(const QString& version) {
        // The zero byte ends the version. It is added as a QByteArray of length one, since a zero
        // inside a plain literal would end the text there and the bytes behind it would be lost.
        return "ELF....VANTORIGO-FILEVERSION:" + version.toLatin1() + QByteArray(1, '\0') + "....";
    }
    static QString runningVersion() {
        const auto v = platform::readFileVersion(QCoreApplication::applicationFilePath());
        // All four parts are kept, in the form that marker takes, so the running build can be
        // written into a server file. The result is empty if the program carries no version.
        return v ? QStringLiteral("%1.%2.%3.%4").arg(v->major).arg(v->minor).arg(v->release).arg(v->build) : QString();
    }
    // The server updated to 9.99.999 and its installer, signed, in the shared backup folder.
    void updatedServer() {
        put(serverExe(), marker("9.9.9.999"));
        put(installer(), setup());
        put(installer() + ".sig", FakeNetworkBackend::sign(setup(), key()));
    }
    static QString installer() { return installPaths().PathRdb + "Backup/" + newer(); }
    static QString olderInstaller() {
        return installPaths().PathRdb + "Backup/" + platform::installerFileName("0.99.999");
    }

    TClientAlign align;
    bool notified = false;
};

TEST_F(ClientAlignTest, NewerSignedServerProgramIsOfferedWithOneBalloon) {
    updatedServer();
    EXPECT_TRUE(align.TestAlignServer(false, notified));
    // The second call still reports the update but gives no second balloon: notified, passed by
    // reference, carries that from call to call.
    EXPECT_TRUE(align.TestAlignServer(false, notified));
    EXPECT_EQ(balloons, QStringList({"Vantorigo client update: È stato rilevato un aggiornamento sul server, premendo "
                                     "il tasto \"Aggiornamento client / server\" si potrà installare."}));
    EXPECT_TRUE(notified);
    EXPECT_TRUE(script.shownTexts().isEmpty());
    EXPECT_EQ(AppOperation, opNone);
}

TEST_F(ClientAlignTest, OnlyANewerBuildWithASignedInstallerCounts) {
    // Without a version of its own the "same build" case would turn into the case of a server
    // program without a version.
    ASSERT_FALSE(runningVersion().isEmpty());
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"same build",
         [&] {
             updatedServer();
             put(serverExe(), marker(runningVersion()));
         }},
        {"older build, its installer signed",
         [&] {
             updatedServer();
             put(serverExe(), marker("0.9.9.999"));
             // Installer and signature are renamed together, so the signature still fits and the
             // age of the build is the one thing left to refuse.
             QFile::rename(installer(), olderInstaller());
             QFile::rename(installer() + ".sig", olderInstaller() + ".sig");
         }},
        {"no signature",
         [&] {
             updatedServer();
             QFile::remove(installer() + ".sig");
         }},
        {"foreign signature",
         [&] {
             updatedServer();
             // A well-formed signature of the right bytes, made with another key of 32 bytes.
             put(installer() + ".sig", FakeNetworkBackend::sign(setup(), QByteArray(32, 'k')));
         }},
        {"installer missing",
         [&] {
             updatedServer();
             QFile::remove(installer());
         }},
        {"installer is a folder",
         [&] {
             updatedServer();
             QFile::remove(installer());
             QDir().mkpath(installer());
         }},
        {"installer is a link",
         [&] {
             updatedServer();
             // The link leads to the genuine bytes and the signature stays beside it, so the
             // refusal is due to the link itself.
             QFile::rename(installer(), installer() + ".real");
             QFile::link(installer() + ".real", installer());
         }},
        {"no program on the server",
         [&] {
             updatedServer();
             QFile::remove(serverExe());
         }},
        {"server program without a version",
         [&] {
             updatedServer();
             put(serverExe(), "ELF senza versione");
         }},
        {"not a client",
         [&] {
             updatedServer();
             OperateMode = omVtScServer;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case turns the station into a server, so the mode is set again for each case.
        // The backup folder is emptied too, or files left by one case could satisfy the next.
        OperateMode = omVtScClient;
        QDir(installPaths().PathRdb + "Backup").removeRecursively();
        QDir().mkpath(installPaths().PathRdb + "Backup");
        c.arrange();
        EXPECT_FALSE(align.TestAlignServer(false, notified));
        // Also asked as the button does it: nothing to install must mean no box either.
        EXPECT_FALSE(align.TestAlignServer(true, notified));
        EXPECT_TRUE(script.shownTexts().isEmpty());
        EXPECT_TRUE(balloons.isEmpty());
        EXPECT_FALSE(notified);
        EXPECT_TRUE(shell.fake.requests.isEmpty());
    }
    EXPECT_TRUE(logged("Installazione del server non più recente di questa postazione, ignorata - ServerUpdFile: " +
                       olderInstaller()));
}

TEST_F(ClientAlignTest, TheButtonRunsTheCopyVerifiedBeforeTheQuestion) {
    updatedServer();
    FakeMessages boxes;
    // The first answer belongs to the first call and declines, the second belongs to the call
    // after it and accepts.
    boxes.answers = {MessageService::mrCancel, MessageService::mrOk};
    // The result says that an update was found, not that it was installed, so it is true even when
    // the teacher cancels.
    EXPECT_TRUE(align.TestAlignServer(true, notified));
    EXPECT_TRUE(shell.fake.requests.isEmpty());
    EXPECT_TRUE(QDir(platform::installerCopiesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "a declined copy does not stay";

    // Another station puts its own file in the shared folder while the teacher reads the question.
    boxes.whileAsking = [](const FakeMessages::Shown&) { put(installer(), "un altro programma"); };
    EXPECT_TRUE(align.TestAlignServer(true, notified));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].lines.mid(1, 2),
              QStringList({"È stato rilevato l'aggiornamento sul server: \"" + newer() + "\"",
                           "Si desidera procedere con l'installazione?"}));
    // The started file must hold the signed bytes, although the shared installer now holds others.
    expectStartedCopyOf(installer(), setup());
    EXPECT_EQ(processes.fake.requests, QStringList({"end 0"}));
    EXPECT_FALSE(balloons.size()) << "the button gives no balloon";
}

// An installed server runs from the package's files and names its build in its program folder;
// a copy an older installation ran there may still lie beside it, and does not count.
TEST_F(ClientAlignTest, TheServerFolderNamesItsBuildBesideAStaleCopy) {
    updatedServer();
    const QString named = installPaths().PathVrp + platform::stationBuildFileName();
    // Both files are present with different builds. The offer shows that the one named by
    // stationBuildFileName is read and the program beside it is not.
    put(serverExe(), marker(runningVersion()));
    put(named, marker("9.9.9.999"));
    EXPECT_TRUE(align.TestAlignServer(false, notified));
    EXPECT_EQ(TClientAlign::filesOnServer().serverExe, named);

    // The builds change places. The balloon was already given, so the return value is what tells.
    put(serverExe(), marker("9.9.9.999"));
    put(named, marker(runningVersion()));
    EXPECT_FALSE(align.TestAlignServer(false, notified));
}
