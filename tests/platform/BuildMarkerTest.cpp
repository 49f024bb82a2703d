/*
 * Checks how a program's version is found as a text marker inside its bytes, and how a station
 * folder is given a file that carries the running build's marker. The search is first fed from
 * memory in pieces of chosen size, then from real paths, where anything but a regular file is
 * refused. The last test publishes into a folder and reads both that file and the test program
 * back through the same reader.
 */
#include "platform/BuildMarker.h"

#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Two literals joined at run time keep this constant from putting a whole prefix into the test
// program, which is itself searched for its version below.
const QByteArray kPrefix = QByteArrayLiteral("VANTORIGO-") + QByteArrayLiteral("FILEVERSION:");

std::optional<platform::FileVersion> versionIn(const QByteArray& bytes, qint64 pieceSize) {
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    return platform::findFileVersion(file, pieceSize);
}

} // namespace

TEST(BuildMarker, TheFirstValidMarkerIsFoundWhereverThePiecesCutIt) {
    const QByteArray program = "ELF" + QByteArray(30, '\0') + kPrefix + "1.2.3\0" + kPrefix + "70000.1.1.1\0" +
                               kPrefix + "1.99.9.15" + QByteArray(1, '\0') + kPrefix + "5.5.5.5\0";
    // A piece of 1 byte cuts the marker at each character, and the last size reads the program
    // whole, so a match must survive any cut between pieces.
    for (qint64 piece = 1; piece <= program.size(); ++piece) {
        const auto version = versionIn(program, piece);
        ASSERT_TRUE(version) << "pieces of " << piece;
        EXPECT_EQ(version->minor, 99) << "pieces of " << piece;
        EXPECT_EQ(version->build, 15) << "pieces of " << piece;
    }
    EXPECT_FALSE(versionIn("search text " + kPrefix, 4));
    EXPECT_FALSE(versionIn(kPrefix + "1.2.3.4.5", 1 << 20)) << "a fifth number is no version";
}

TEST(BuildMarker, OnlyARegularFileIsSearched) {
    TestFolder tmp;
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.file("Vantorigo")).constData(), 0600), 0);
    EXPECT_FALSE(platform::readFileVersion(tmp.file("Vantorigo"))) << "a FIFO with no writer is refused, not waited on";
    EXPECT_FALSE(platform::readFileVersion(QStringLiteral("/dev/zero"))) << "a device never ends";
    QFile program(tmp.file("Vantorigo.bin"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // Here a newline ends the marker, where the program above has a zero byte.
    program.write(kPrefix + "2.0.1.7\n");
    program.close();
    const auto version = platform::readFileVersion(program.fileName());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 2);
    EXPECT_EQ(version->build, 7);
}

TEST(BuildMarker, AStationFolderNamesTheRunningBuild) {
    TestFolder tmp;
    const QString folder = tmp.path();
    const QString named = folder + platform::stationBuildFileName();
    ASSERT_TRUE(platform::publishStationBuild(folder));
    const auto published = platform::readFileVersion(named);
    const auto running = platform::readFileVersion(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(published && running);
    EXPECT_EQ(published->build, running->build);
    EXPECT_EQ(published->minor, running->minor);

    // A file an older build wrote is replaced; the same one is left alone.
    QFile old(named);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kPrefix + "0.0.0.1" + QByteArray(1, '\0'));
    old.close();
    EXPECT_TRUE(platform::publishStationBuild(folder));
    EXPECT_EQ(platform::readFileVersion(named)->build, running->build);
    // Taken after the replacement, so the comparison at the end shows whether a later call wrote
    // again.
    const QDateTime written = QFileInfo(named).lastModified();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(platform::publishStationBuild(folder)) << "nothing to write in a folder it may only read";
    EXPECT_FALSE(platform::publishStationBuild(folder + "manca/"));
    // The write permission comes back before the test ends, since files cannot be deleted from a
    // folder that is read-only.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QFileInfo(named).lastModified(), written);
}
