#include "platform/PathMap.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::PathMap;

TEST(PathMap, WindowsValuesLandBelowTheRoot) {
    TestFolder tmp;
    const QString root = PathMap::root();
    EXPECT_TRUE(root.startsWith(tmp.path()));
    struct Case {
        QString in, out;
    };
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
    EXPECT_EQ(PathMap::folder("C:\\Vantorigo"), root + "C/Vantorigo/");
}

TEST(PathMap, RegisteredDrivesMapToTheirMountFolder) {
    TestFolder tmp;
    PathMap::setDriveFolder('e', tmp.path() + "media/STICK");
    EXPECT_EQ(PathMap::toLocal("E:\\Vantorigo\\Allievo.dat"), tmp.path() + "media/STICK/Vantorigo/Allievo.dat");
    EXPECT_EQ(PathMap::driveOf(tmp.path() + "media/STICK/Vantorigo/"), QChar('E'));
    EXPECT_EQ(PathMap::driveOf(PathMap::root() + "C/x"), QChar('C'));
    EXPECT_TRUE(PathMap::driveOf("/usr/lib").isNull());
    PathMap::setDriveFolder('E', {});
}

TEST(PathMap, ResolvesExistingNamesIgnoringCaseAndKeepsNewSpelling) {
    TestFolder tmp;
    QDir().mkpath(tmp.path() + "Data/SIGNAL");
    QFile f(tmp.path() + "Data/SIGNAL/Fig12.JPG");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(PathMap::resolveFile(tmp.path() + "data/signal", "fig12.jpg"), tmp.path() + "Data/SIGNAL/Fig12.JPG");
    EXPECT_EQ(PathMap::resolve(tmp.path() + "data/signal/New.jpg"), tmp.path() + "Data/SIGNAL/New.jpg");
    EXPECT_EQ(PathMap::resolve(tmp.path() + "data/other/"), tmp.path() + "Data/other/");
}
