#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RegularFile, OnlyRegularFilesAreReadAndNeverPastTheLimit) {
    TestFolder tmp;
    writeFile(tmp.file("dieci.bin"), QByteArray(10, 'x'));
    writeFile(tmp.file("vuoto.bin"), {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.file("coda")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(tmp.file("dieci.bin"), tmp.file("collegamento.bin")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), tmp.file("zeri.bin")));
    QDir(tmp.path()).mkdir(QStringLiteral("cartella"));

    EXPECT_EQ(platform::readRegularFile(tmp.file("dieci.bin"), 10), QByteArray(10, 'x'));
    EXPECT_EQ(platform::readRegularFile(tmp.file("collegamento.bin"), 10), QByteArray(10, 'x'));
    EXPECT_EQ(platform::readRegularFile(tmp.file("vuoto.bin"), 0), QByteArray());

    struct Case {
        const char* name;
        qint64 limit;
        const char* error;
    };
    const Case refused[] = {
        {"dieci.bin", 9, "supera i 9 byte"},          {"coda", 100, "non è un file ordinario"},
        {"zeri.bin", 100, "non è un file ordinario"}, {"cartella", 100, "non è un file ordinario"},
        {"assente.bin", 100, "non esiste"},
    };
    QElapsedTimer timer;
    timer.start();
    for (const Case& c : refused) {
        QString error;
        EXPECT_FALSE(platform::readRegularFile(tmp.file(c.name), c.limit, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error)) && error.contains(QString::fromUtf8(c.name)))
            << c.name << ": " << error.toStdString();
    }
    EXPECT_LT(timer.elapsed(), 2000) << "a FIFO must not wait for a writer";
    QString error;
    EXPECT_FALSE(platform::readRegularFile(QStringLiteral("/dev/zero"), 1 << 20, &error));
}

TEST(SaveFile, StaleTemporaryCopiesOfAnInterruptedSaveAreRemovedFreshOnesKept) {
    TestFolder tmp;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    const QStringList stale = {"Allievi.rec.Ab12Cd", "NQA0001.RKD.x9Y8z7"};
    const QStringList kept = {"Allievi.rec",     "Allievi1.rec",      "Allievi.rec.bak", "Allievi.rec.Ab12C",
                              "Note.txt.Ab12Cd", "NQA0002.RKD.q1w2e3" /* fresh: a station may be saving it now */};
    for (const QString& name : stale + kept) {
        writeFile(tmp.file(name), "dati personali");
        if (name != QLatin1String("NQA0002.RKD.q1w2e3")) {
            QFile file(tmp.file(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    const QStringList removed =
        platform::removeStaleTemporaries(tmp.path(), {QStringLiteral("*.rec"), QStringLiteral("*.rkd")});
    EXPECT_EQ(QSet<QString>(removed.begin(), removed.end()), QSet<QString>(stale.begin(), stale.end()));
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(tmp.file(name))) << name.toStdString();
}

TEST(SaveFile, ACommittedSaveReplacesTheFile) {
    TestFolder tmp;
    writeFile(tmp.file("elenco.rec"), "vecchio");
    QSaveFile file(tmp.file("elenco.rec"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nuovo");
    ASSERT_TRUE(platform::commitDurably(file));
    EXPECT_EQ(platform::readRegularFile(tmp.file("elenco.rec"), 100), QByteArray("nuovo"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"elenco.rec"}));
}
