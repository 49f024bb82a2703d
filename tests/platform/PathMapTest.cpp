/*
 * Checks how paths written for Windows are turned into Linux ones and how names are then found on
 * a disk that tells case apart. The PathMap tests go from pure text (drive letters, server names,
 * slashes, dot segments) to drives tied to a mount folder and to names matched against the disk.
 * The FolderNames tests ask one folder object for spellings, sizes and removals. Expected disk
 * paths are built from a TestFolder, below which PathMap::root() lies as well.
 */
#include "platform/PathMap.h"

#include "platform/AppDirs.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::PathMap;

TEST(PathMap, WindowsValuesLandBelowTheRoot) {
    TestFolder tmp;
    const QString root = PathMap::root();
    EXPECT_TRUE(root.startsWith(tmp.path()));
    struct Case {
        QString in, out;
    };
    // The drive letter becomes a capital folder below the root, so c: and C: meet in one place,
    // and a server's share goes below net/. A closing separator is kept, and a relative value only
    // has its slashes turned.
    const Case cases[] = {
        {"C:\\Users\\Public\\Vantorigo\\", root + "C/Users/Public/Vantorigo/"},
        {"c:\\Users\\Public\\Vantorigo\\Program", root + "C/Users/Public/Vantorigo/Program"},
        {"\\\\SERVER\\Varisten\\Allievi\\", root + "net/SERVER/Varisten/Allievi/"},
        {"/srv/vantorigo/", "/srv/vantorigo/"},
        {"Signal\\Fig1.jpg", "Signal/Fig1.jpg"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathMap::toLocal(c.in), c.out) << c.in.toStdString();
    // Unlike toLocal, folder adds the closing slash when the value has none.
    EXPECT_EQ(PathMap::folder("C:\\Vantorigo"), root + "C/Vantorigo/");
}

TEST(PathMap, ALinuxPathIsTakenAsItIsOnlyWhenAlreadyClean) {
    // Dots count only as a whole segment: .vantorigo and a..b are plain names, while
    // /srv/old/../vantorigo/ loses old/. The last row is unclean only for being relative, so
    // toLocal still leaves its text alone.
    const struct {
        const char* in;
        const char* local; // what toLocal gives
        bool clean;
    } cases[] = {
        {"/srv/vantorigo/", "/srv/vantorigo/", true},
        {"/srv/vantorigo/Allievo.dat", "/srv/vantorigo/Allievo.dat", true},
        {"/", "/", true},
        {"/srv/.vantorigo/a..b", "/srv/.vantorigo/a..b", true},
        {"/srv//vantorigo/", "/srv/vantorigo/", false},
        {"/srv/./vantorigo", "/srv/vantorigo", false},
        {"/srv/old/../vantorigo/", "/srv/vantorigo/", false},
        {"/srv/vantorigo/.", "/srv/vantorigo", false},
        {"/srv/vantorigo/..", "/srv", false},
        {"/srv\\vantorigo\\", "/srv/vantorigo/", false},
        {"/srv/vantorigo/ ", "/srv/vantorigo/", false},
        {"srv/vantorigo", "srv/vantorigo", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathMap::isCleanAbsolute(QString::fromUtf8(c.in)), c.clean) << c.in;
        EXPECT_EQ(PathMap::toLocal(QString::fromUtf8(c.in)), QString::fromUtf8(c.local)) << c.in;
    }
}

TEST(PathMap, TheExecutablesFolderIsWhatLeadsToItsName) {
    TestFolder tmp;
    EXPECT_EQ(platform::executableDir(), tmp.programDir());
    // A program directly below the root gives "/", not an empty folder; the others show dot
    // segments and doubled slashes taken out of the answer.
    for (const auto& [executable, folder] :
         {std::pair{"/Vantorigo", "/"}, std::pair{"/opt/./vt//Vantorigo", "/opt/vt/"},
          std::pair{"/opt/vt/bin/../Vantorigo", "/opt/vt/"}}) {
        platform::setExecutablePathForTesting(QString::fromUtf8(executable));
        EXPECT_EQ(platform::executableDir(), QString::fromUtf8(folder)) << executable;
    }
}

TEST(PathMap, RegisteredDrivesMapToTheirMountFolder) {
    TestFolder tmp;
    // Registered as e, asked for as E: the letter's case does not matter, and driveOf answers with
    // the capital.
    PathMap::setDriveFolder('e', tmp.path() + "media/STICK");
    EXPECT_EQ(PathMap::toLocal("E:\\Vantorigo\\Allievo.dat"), tmp.path() + "media/STICK/Vantorigo/Allievo.dat");
    EXPECT_EQ(PathMap::driveOf(tmp.path() + "media/STICK/Vantorigo/"), QChar('E'));
    EXPECT_EQ(PathMap::driveOf(PathMap::root() + "C/x"), QChar('C'));
    EXPECT_TRUE(PathMap::driveOf("/usr/lib").isNull());
    // The registration belongs to no object of this test, so it is given an empty folder here
    // rather than left on a temporary one.
    PathMap::setDriveFolder('E', {});
}

TEST(PathMap, ResolvesExistingNamesIgnoringCaseAndKeepsNewSpelling) {
    TestFolder tmp;
    QDir().mkpath(tmp.path() + "Data/SIGNAL");
    QFile f(tmp.path() + "Data/SIGNAL/Fig12.JPG");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(PathMap::resolveFile(tmp.path() + "data/signal", "fig12.jpg"), tmp.path() + "Data/SIGNAL/Fig12.JPG");
    // Only the parts that exist take the disk's spelling: data/signal becomes Data/SIGNAL, while
    // New.jpg, not there yet, stays as asked.
    EXPECT_EQ(PathMap::resolve(tmp.path() + "data/signal/New.jpg"), tmp.path() + "Data/SIGNAL/New.jpg");
    EXPECT_EQ(PathMap::resolve(tmp.path() + "data/other/"), tmp.path() + "Data/other/");
}

TEST(FolderNames, OneReadingSpellsAndStampsEachName) {
    TestFolder tmp;
    QDir().mkpath(tmp.path() + "Stick/Sub");
    // Two names differing only in case hold 3 and 5 bytes, so a stamp's size tells which of them
    // was found.
    for (const auto& [name, bytes] : {std::pair{"Fig12.JPG", 3}, std::pair{"fig12.jpg", 5}, std::pair{"Data.rkd", 7},
                                      std::pair{"Città.rkd", 9}}) {
        QFile f(tmp.path() + "Stick/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    }
    // Given in another case, the folder is found as spelt on the disk.
    const platform::FolderNames folder(tmp.path() + "stick");
    ASSERT_TRUE(folder.exists());
    const QString at = tmp.path() + "Stick/";
    EXPECT_EQ(folder.folder(), at);
    // Plain code order puts capitals first, so Sub comes before fig12.jpg. This call has the
    // entries read, which the lookups through this object below rely on.
    EXPECT_EQ(folder.entries(), QStringList({"Città.rkd", "Data.rkd", "Fig12.JPG", "Sub", "fig12.jpg"}));
    const struct {
        const char* asked;
        QString path;
        qint64 size;
    } cases[] = {
        {"fig12.jpg", at + "fig12.jpg", 5}, // spelt as given first
        {"FIG12.jpg", at + "Fig12.JPG", 3}, // else the first spelling in plain order
        {"DATA.RKD", at + "Data.rkd", 7},
        {"Città.rkd", at + "Città.rkd", 9},
        {"CITTÀ.RKD", at + "Città.rkd", 9},
        {"Sub", at + "Sub", -1},               // a folder has no file stamp
        {"Nuovo.dat", at + "Nuovo.dat", -1},   // missing: the name as given
    };
    for (const auto& c : cases) {
        // Looked at by name before the entries are read, and through them once they are.
        for (const platform::FileStamp& stamp :
             {platform::FolderNames(tmp.path() + "Stick").stamp(c.asked), folder.stamp(c.asked)}) {
            EXPECT_EQ(stamp.path, c.path) << c.asked;
            EXPECT_EQ(stamp.size, c.size) << c.asked;
        }
        EXPECT_EQ(folder.path(c.asked), c.path) << c.asked;
    }
    // A file made after the reading is not among its names.
    QFile later(at + "Dopo.dat");
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    EXPECT_FALSE(folder.contains("Dopo.dat"));
    EXPECT_FALSE(platform::FolderNames(tmp.path() + "Missing").exists());
}

TEST(FolderNames, RemovesANameInsideTheFolderNotWhatALinkPointsAt) {
    TestFolder tmp;
    QDir().mkpath(tmp.path() + "Stick");
    QDir().mkpath(tmp.path() + "Other");
    for (const char* name : {"Stick/Allievo.dat", "Other/Allievo.dat"}) {
        QFile f(tmp.path() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The link bears a name inside Stick but leads to Other: removing it must take the link and
    // leave the file.
    ASSERT_TRUE(QFile::link(tmp.path() + "Other/Allievo.dat", tmp.path() + "Stick/VTK0002.RKD"));
    const platform::FolderNames folder(tmp.path() + "Stick");
    EXPECT_TRUE(folder.remove("Allievo.dat"));
    EXPECT_TRUE(folder.remove("VTK0002.RKD"));
    EXPECT_FALSE(folder.remove("Allievo.dat")) << "already gone";
    EXPECT_FALSE(folder.remove("../Other/Allievo.dat")) << "only a name inside the folder";
    EXPECT_EQ(QDir(tmp.path() + "Stick").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "Other/Allievo.dat"));
    EXPECT_FALSE(platform::FolderNames(tmp.path() + "Missing").remove("Allievo.dat"));
}
