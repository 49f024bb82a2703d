#include "shell/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QString lockName = folder.filePath(QStringLiteral("runtime/copy.lock"));
};

// Another copy is another process: the lock must hold across processes, and be let go when its
// holder dies without a word, as a crashed copy does.
TEST_F(InstanceLockTest, AnotherProcessHoldsItUntilItIsKilled) {
    QDir().mkpath(folder.filePath(QStringLiteral("runtime")));
    QProcess holder;
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--nonblock"), QStringLiteral("--no-fork"), lockName, QStringLiteral("sh"),
                  QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60")});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "flock(1) is part of util-linux";

    InstanceLock second(lockName);
    EXPECT_FALSE(second.tryLock());

    // The holder is the process itself (no fork): killed, it holds nothing any more.
    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(second.tryLock());
}

TEST_F(InstanceLockTest, IsHeldUntilUnlockedAndCanBeTakenAgain) {
    InstanceLock first(lockName);
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()) << "asking again keeps it";
    InstanceLock second(lockName);
    EXPECT_FALSE(second.tryLock());
    first.unlock();
    EXPECT_TRUE(second.tryLock());
    // Older copies read a process number first: a live one keeps them out.
    QFile file(lockName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readLine().trimmed(), QByteArray::number(qint64(::getpid())));
}

// A link, a pipe or a folder in the lock's place is not followed, not waited on and not changed.
TEST_F(InstanceLockTest, RefusesWhatIsNotAPlainFile) {
    QDir().mkpath(folder.filePath(QStringLiteral("runtime")));
    const QString target = folder.filePath(QStringLiteral("precious.txt"));
    {
        QFile precious(target);
        ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
        precious.write("untouched");
    }
    const QString link = folder.filePath(QStringLiteral("runtime/link.lock"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString pipe = folder.filePath(QStringLiteral("runtime/pipe.lock"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString dir = folder.filePath(QStringLiteral("runtime/dir.lock"));
    ASSERT_TRUE(QDir().mkpath(dir));

    for (const QString& place : {link, pipe, dir}) {
        InstanceLock lock(place);
        EXPECT_FALSE(lock.tryLock()) << place.toStdString();
    }
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), QByteArray("untouched"));
}

} // namespace
