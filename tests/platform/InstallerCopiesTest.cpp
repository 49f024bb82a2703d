/*
 * Checks the private copies made of an installer before it is run. A copy takes the installer and
 * its signature into a fresh folder under one common folder, and fails with a reason when the
 * source is unsuitable. Copies go away either one at a time by name or in bulk by age. The common
 * folder is shared by the tests, so each starts and ends by emptying it.
 */
#include "platform/InstallerCopies.h"
#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text tells a file that cannot be opened from one that is empty.
QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// lstat describes a link itself and not its target. The mask drops the file type and keeps the
// permission bits, and -1 means the path could not be examined.
int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList copies() {
    return QDir(platform::installerCopiesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// No copy of an earlier test stays in the way.
struct CleanCopies {
    CleanCopies() { QDir(platform::installerCopiesFolder()).removeRecursively(); }
    ~CleanCopies() { QDir(platform::installerCopiesFolder()).removeRecursively(); }
};

} // namespace

TEST(InstallerCopies, TheCopyLiesInAFolderOfItsOwnThatOnlyTheUserEnters) {
    CleanCopies clean;
    TestFolder shared;
    writeFile(shared.file("vantorigo_9.99.999_amd64.deb"), "setup");
    writeFile(shared.file("vantorigo_9.99.999_amd64.deb.sig"), "firma");

    QString error;
    // The limit of 100 bytes leaves room for the 5 bytes of this installer.
    const QString copy = platform::copyInstallerPrivately(shared.file("vantorigo_9.99.999_amd64.deb"), 100, &error);
    ASSERT_FALSE(copy.isEmpty()) << qPrintable(error);
    const QString folder = QFileInfo(copy).absolutePath();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), platform::installerCopiesFolder());
    EXPECT_EQ(QFileInfo(copy).fileName(), "vantorigo_9.99.999_amd64.deb");
    EXPECT_EQ(readFile(copy), "setup");
    EXPECT_EQ(readFile(copy + ".sig"), "firma");
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(platform::installerCopiesFolder()), 0700);

    platform::removeInstallerCopy(shared.file("vantorigo_9.99.999_amd64.deb"));
    EXPECT_TRUE(QFileInfo::exists(shared.file("vantorigo_9.99.999_amd64.deb"))) << "only a copy's folder is removed";
    platform::removeInstallerCopy(copy);
    EXPECT_TRUE(copies().isEmpty());
}

TEST(InstallerCopies, WhatIsNotAPlainInstallerLeavesNoCopy) {
    CleanCopies clean;
    TestFolder shared;
    const QString fifo = shared.file("vantorigo_9.99.999_amd64.deb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    writeFile(fifo + ".sig", "firma");
    // One byte over the limit of 100 used below.
    writeFile(shared.file("grande.deb"), QByteArray(101, 'x'));
    writeFile(shared.file("grande.deb.sig"), "firma");
    writeFile(shared.file("senza_firma.deb"), "setup");

    QElapsedTimer timer;
    timer.start();
    // Each name has a single flaw: the FIFO has a signature, the large file has one too, and the
    // last is small enough but unsigned.
    for (const QString& name : {fifo, shared.file("grande.deb"), shared.file("senza_firma.deb")}) {
        QString error;
        EXPECT_TRUE(platform::copyInstallerPrivately(name, 100, &error).isEmpty()) << qPrintable(name);
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_LT(timer.elapsed(), 5000) << "a FIFO is refused, not waited on";
    EXPECT_TRUE(copies().isEmpty());

    // A folder of the copies that is a link goes nowhere.
    QTemporaryDir elsewhere;
    // A link cannot be created where a folder already stands.
    QDir(platform::installerCopiesFolder()).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere.path(), platform::installerCopiesFolder()));
    // The higher limit admits the 101 bytes and the signature exists, so the link is the one
    // reason left to refuse.
    EXPECT_TRUE(platform::copyInstallerPrivately(shared.file("grande.deb"), 1000).isEmpty());
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // This removes the link and not the folder it points to.
    QFile::remove(platform::installerCopiesFolder());
}

TEST(InstallerCopies, TheStartRemovesOnlyCopiesOldEnoughToHaveRun) {
    CleanCopies clean;
    TestFolder shared;
    writeFile(shared.file("vantorigo_9.99.999_amd64.deb"), "setup");
    writeFile(shared.file("vantorigo_9.99.999_amd64.deb.sig"), "firma");
    // Copying the same installer twice has to give two folders, or the removal of one would take
    // the other with it.
    const QString old = platform::copyInstallerPrivately(shared.file("vantorigo_9.99.999_amd64.deb"), 100);
    const QString fresh = platform::copyInstallerPrivately(shared.file("vantorigo_9.99.999_amd64.deb"), 100);
    ASSERT_FALSE(old.isEmpty());
    ASSERT_FALSE(fresh.isEmpty());
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
    // Set after the copy, because creating files in a folder renews its time. Only the folder is
    // made older, so its time and not the file's has to decide: 7200 seconds against a limit of
    // 3600.
    ASSERT_TRUE(setFileTimes(QFileInfo(old).absolutePath(), twoHoursAgo, twoHoursAgo));

    EXPECT_EQ(platform::removeStaleInstallerCopies(3600), QStringList({QFileInfo(old).absolutePath()}));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(fresh));
}
