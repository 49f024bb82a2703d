/*
 * Checks reading, saving and naming files in folders that other stations may change meanwhile.
 * Reading is tried for its byte limit, for things that are not regular files, for short answers
 * and for a file replaced while open. Saving writes a temporary beside the target and puts it in
 * place on commit, after looking again at what the name has become. RequestLog and ShortReads make
 * the reads visible or short, and WriteTargets builds the links, FIFO and folder that a save must
 * refuse. The last tests cover command-line names in another encoding and one sync for several
 * folders.
 */
#include "platform/DiskSync.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/ToolArguments.h"

#include "ShortReads.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Opening with WriteOnly empties an existing file but keeps it the same file, which the
// growing-file test needs. The bytes are flushed when the QFile is destroyed on return. A failed
// ASSERT here ends only this helper, not the test that called it.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A device that keeps the largest read it was asked for; a sequential one cannot tell its size.
class RequestLog : public QIODevice {
public:
    // Unbuffered, so that QIODevice hands each request to readData as it was asked, and the
    // recorded sizes are the reader's own rather than a buffer's.
    RequestLog(const QByteArray& bytes, bool sequential) : m_bytes(bytes), m_sequential(sequential) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return m_sequential ? 0 : m_bytes.size(); }
    qint64 largest = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        largest = qMax(largest, maxSize);
        // A sequential QIODevice keeps pos() at 0, so the stream counts its own position; the
        // other kind uses pos(), which follows seek.
        const qint64 from = m_sequential ? m_read : pos();
        // Never more than the rest: from 90 of 100 bytes, a request for 101 gives 10, and the next
        // gives 0, which ends the reading.
        const qint64 count = qBound<qint64>(0, m_bytes.size() - from, maxSize);
        std::copy_n(m_bytes.constData() + from, count, data);
        m_read = from + count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_sequential;
    qint64 m_read = 0;
};

} // namespace

TEST(RegularFile, AStreamIsReadInPiecesNoLargerThanItsRestAndOneBytePastTheLimit) {
    const QByteArray bytes(100, 'x');
    struct Case {
        qint64 from, limit;
        qsizetype read;
    };
    // The limit is no error here: 100 bytes with limit 40 give 41, and the one byte too many is
    // how a caller tells a longer file from one that just fits, as 100 with limit 100 gives 100.
    for (const Case c : {Case{0, 1000, 100}, Case{0, 40, 41}, Case{90, 1000, 10}, Case{0, 100, 100}}) {
        RequestLog device(bytes, false);
        device.seek(c.from);
        EXPECT_EQ(platform::readAtMost(device, c.limit).size(), c.read) << c.from << " " << c.limit;
        EXPECT_LE(device.largest, 101) << "a short device asks for no buffer of the limit's size";
    }
    const QByteArray stream(300 * 1024, 'y');
    RequestLog sequential(stream, true);
    // With no size to go by, the reader must not set aside the whole 256 MiB limit: 300 KiB in
    // requests of at most 64 KiB takes five reads or more.
    EXPECT_TRUE(platform::readAtMost(sequential, 256LL * 1024 * 1024) == stream);
    EXPECT_LE(sequential.largest, 64 * 1024);
}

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
    // An empty file fits a limit of 0 and gives an empty value; a refusal would give no value,
    // which does not compare equal.
    EXPECT_EQ(platform::readRegularFile(tmp.file("vuoto.bin"), 0), QByteArray());
    // Larger than one read's piece; and one of the system's files, which announce no size at all.
    QByteArray grande(5 * 512 * 1024 + 7, 'g');
    // The last of the 2,621,447 bytes differs, so a lost tail shows.
    grande[grande.size() - 1] = 'z';
    writeFile(tmp.file("grande.bin"), grande);
    EXPECT_EQ(platform::readRegularFile(tmp.file("grande.bin"), grande.size()), grande);
    const std::optional<QByteArray> stato = platform::readRegularFile(QStringLiteral("/proc/self/status"), 1 << 20);
    ASSERT_TRUE(stato);
    EXPECT_TRUE(stato->contains("Pid:")) << stato->size();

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
    // Opening a FIFO to read normally waits for a writer, so the time taken by all five refusals
    // is measured together.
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

TEST(RegularFile, AReaderStampsTheFileItReadsNotWhatTheNameLaterLeadsTo) {
    TestFolder tmp;
    writeFile(tmp.file("storico.rkd"), "vecchio");
    writeFile(tmp.file("nuovo.tmp"), "nuovo, salvato nel frattempo");
    platform::RegularFileReader reader;
    ASSERT_TRUE(reader.open(tmp.file("storico.rkd")));
    EXPECT_TRUE(reader.stamp().matches(platform::FileStamp::of(tmp.file("storico.rkd"))));
    // Another station saves the file (through a temporary) while it is being read.
    ASSERT_EQ(::rename(QFile::encodeName(tmp.file("nuovo.tmp")).constData(),
                       QFile::encodeName(tmp.file("storico.rkd")).constData()),
              0);
    // The rename gives the name to another file, while the open one stays readable until it is
    // closed, so both content and stamp remain those of the old file.
    EXPECT_EQ(reader.readAll(100), QByteArray("vecchio"));
    EXPECT_FALSE(reader.stamp().matches(platform::FileStamp::of(tmp.file("storico.rkd"))));

    platform::RegularFileReader missing;
    EXPECT_FALSE(missing.open(tmp.file("assente.rkd")));
    EXPECT_TRUE(missing.missing());
    // The stamp of a file that was not there does not even match itself, so two missing files
    // cannot pass for one unchanged file.
    EXPECT_FALSE(missing.stamp().matches(missing.stamp()));
    EXPECT_FALSE(missing.readAll(100));
}

// A file one byte past the limit is refused however it arrives: in many pieces of a size the limit
// is a multiple of (a file announced as empty when it was opened and written since, a stream that
// tells no size), the reader goes one byte past the limit and never hands over the file cut to it.
TEST(RegularFile, AFileOneBytePastTheLimitIsRefusedWhenItArrivesInManyPieces) {
    constexpr qint64 piece = 64 * 1024;
    // 16 pieces of 64 KiB make 1,048,576 bytes, the figure in the message below. A reader that
    // stopped at the limit would find the 1,048,577-byte file cut to just that size and take it
    // for whole.
    constexpr qint64 limit = 16 * piece;
    for (const qint64 size : {limit, limit + 1}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'p');
        TestFolder tmp;
        writeFile(tmp.file("crescente.rkd"), {});
        platform::RegularFileReader reader;
        ASSERT_TRUE(reader.open(tmp.file("crescente.rkd")));
        // Written after the open and into the same file, so the size seen at opening was 0 while
        // the bytes are now there to read.
        writeFile(tmp.file("crescente.rkd"), bytes);
        QString error;
        const std::optional<QByteArray> read = reader.readAll(limit, &error);
        EXPECT_EQ(read.has_value(), size <= limit) << (read ? read->size() : -1);
        if (size > limit) {
            EXPECT_TRUE(error.contains("supera i 1048576 byte")) << error.toStdString();
        }

        RequestLog stream(bytes, true);
        EXPECT_EQ(platform::readAtMost(stream, limit).size(), size);
    }
}

// A network share may answer a read with fewer bytes than asked long before the file's end: the
// reader goes on to the size the file announced.
TEST(RegularFile, AFileWhoseReadsComeBackShortIsReadWholeUpToItsAnnouncedSize) {
    TestFolder tmp;
    QByteArray bytes(300 * 1024 + 7, Qt::Uninitialized);
    // The values repeat every 251 bytes, which divides none of the piece sizes, so a piece lost,
    // doubled or out of place changes the result.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    writeFile(tmp.file("storico.rkd"), bytes);
    for (const qint64 piece : {1, 1000, 4096, 64 * 1024}) {
        SCOPED_TRACE(piece);
        const ShortReads share(piece);
        EXPECT_TRUE(platform::readRegularFile(tmp.file("storico.rkd"), bytes.size()) == bytes);
    }
}

// The shortened reads stand for a share's answers in parts: like the system's read of a pipe fed
// in pieces, each brings at most a piece, in order, and the next goes on where it stopped.
TEST(RegularFile, ShortenedReadsAnswerAsTheSystemReadsAPipeFedInPieces) {
    TestFolder tmp;
    const QByteArray bytes = "abcdefghij";
    writeFile(tmp.file("dieci.bin"), bytes);
    constexpr qint64 piece = 4;
    const auto readAll = [](int fd, const std::function<void()>& beforeEachRead) {
        QList<QByteArray> answers;
        for (;;) {
            beforeEachRead();
            // Larger than the ten bytes, so a short answer was cut by the source and not by the
            // buffer.
            char buffer[64];
            iovec whole{buffer, sizeof buffer};
            const ssize_t got = ::readv(fd, &whole, 1);
            if (got <= 0)
                return answers;
            answers << QByteArray(buffer, got);
        }
    };

    const int file = ::open(QFile::encodeName(tmp.file("dieci.bin")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    QList<QByteArray> shortened;
    {
        const ShortReads share(piece);
        shortened = readAll(file, [] {});
    }
    ::close(file);

    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    qsizetype fed = 0;
    const QList<QByteArray> system = readAll(pipe[0], [&] {
        // Pieces of 4, 4 and then 2 bytes go in, one before each read, so a read finds only that
        // piece. The fourth call closes the writing end; with it open and the pipe empty, the read
        // would wait for ever.
        if (fed < bytes.size()) {
            const QByteArray next = bytes.mid(fed, piece);
            ASSERT_EQ(::write(pipe[1], next.constData(), size_t(next.size())), next.size());
            fed += next.size();
        } else if (pipe[1] >= 0) {
            ::close(pipe[1]);
            pipe[1] = -1;
        }
    });
    ::close(pipe[0]);

    EXPECT_EQ(shortened, (QList<QByteArray>{"abcd", "efgh", "ij"}));
    EXPECT_EQ(shortened, system);
}

TEST(SaveFile, StaleTemporaryCopiesOfAnInterruptedSaveAreRemovedFreshOnesKept) {
    TestFolder tmp;
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    // A temporary is a name that fits a pattern, then a dot and six more characters:
    // Allievi.rec.Ab12C has five and stays, and Note.txt.Ab12Cd fits neither pattern. NQA0001.RKD
    // is matched by *.rkd, so case does not count.
    const QStringList stale = {"Allievi.rec.Ab12Cd", "NQA0001.RKD.x9Y8z7"};
    const QStringList kept = {"Allievi.rec",     "Allievi1.rec",      "Allievi.rec.bak", "Allievi.rec.Ab12C",
                              "Note.txt.Ab12Cd", "NQA0002.RKD.q1w2e3" /* fresh: a station may be saving it now */};
    for (const QString& name : stale + kept) {
        writeFile(tmp.file(name), "dati personali");
        // Every other file is made ten minutes old, so those kept are kept for their name; only
        // this one is kept for its age.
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

// The names a writer meets in a shared folder, each next to the file it would reach.
class WriteTargets {
public:
    // EXPECT is used here because GoogleTest's ASSERT macros return from the function and cannot
    // stand in a constructor.
    WriteTargets() {
        writeFile(outside, "di un altro");
        QDir().mkpath(tmp.file("altrove"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(tmp.file("coda")).constData(), 0600), 0);
        EXPECT_TRUE(QFile::link(outside, tmp.file("al_file")));
        EXPECT_TRUE(QFile::link(tmp.file("coda"), tmp.file("alla_coda")));
        EXPECT_TRUE(QFile::link(tmp.file("altrove"), tmp.file("alla_cartella")));
        EXPECT_TRUE(QFile::link(tmp.file("manca"), tmp.file("a_niente")));
        // A device of our own (the null device's numbers), where the system lets us make one.
        hasDevice = ::mknod(QFile::encodeName(tmp.file("dispositivo")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }

    // A name and the reason its refusal gives.
    struct Case {
        const char* name;
        const char* reason;
    };
    // A link is refused for being one, whatever it leads to, even a FIFO, a folder or nothing. The
    // device is listed only if it could be made, since making one usually needs privileges.
    QList<Case> cases() const {
        QList<Case> all = {{"al_file", "collegamento simbolico"},
                           {"alla_coda", "collegamento simbolico"},
                           {"alla_cartella", "collegamento simbolico"},
                           {"a_niente", "collegamento simbolico"},
                           {"coda", "coda FIFO"},
                           {"altrove", "cartella"}};
        if (hasDevice)
            all.append(Case{"dispositivo", "dispositivo"});
        return all;
    }
    // What the folder holds: each name with its kind and, for a link, where it points.
    QStringList snapshot() const {
        QStringList entries;
        // System brings in what is neither file nor folder, such as FIFOs, devices and broken
        // links; without it a change among them would go unseen.
        for (const QFileInfo& e :
             QDir(tmp.path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            struct stat info {};
            ::lstat(QFile::encodeName(e.absoluteFilePath()).constData(), &info);
            entries << QStringLiteral("%1 %2 %3").arg(e.fileName()).arg(info.st_mode & S_IFMT).arg(e.symLinkTarget());
        }
        return entries;
    }

    TestFolder tmp;
    TestFolder other;
    // Initialised from the member above, which must stay declared before it.
    QString outside = other.file("fuori.txt");
    bool hasDevice = false;
};

TEST(SaveFile, NothingButARegularFileIsWrittenAndWhatIsThereStaysAsItWas) {
    WriteTargets targets;
    const QStringList before = targets.snapshot();
    for (const platform::Durability durability : {platform::Durability::Synced, platform::Durability::Unsynced})
        for (const WriteTargets::Case& c : targets.cases()) {
            const QString name = targets.tmp.file(QString::fromLatin1(c.name));
            QString error;
            EXPECT_FALSE(platform::saveFile(name, "nuovo", &error, durability)) << c.name;
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason)) && error.contains(name)) << error.toStdString();
            // The check alone gives the same text as the failed save, so a caller can ask before
            // writing and show one message.
            EXPECT_EQ(platform::refusalToWrite(name), error) << c.name;
        }
    EXPECT_EQ(targets.snapshot(), before) << "no name replaced, no temporary left";
    // The snapshot holds names, kinds and targets but no content, so the file behind the link is
    // read as well.
    EXPECT_EQ(platform::readRegularFile(targets.outside, 100), QByteArray("di un altro"));

    // A file changed in place is refused the same way behind a link, and a log is never appended
    // through one.
    QFile file;
    EXPECT_FALSE(platform::openRegularFileForUpdate(file, targets.tmp.file("al_file")));
    EXPECT_FALSE(platform::openRegularFileForAppend(file, targets.tmp.file("al_file")));
    // Opening to append normally creates a missing file, here the link's target, so manca must not
    // appear.
    EXPECT_FALSE(platform::openRegularFileForAppend(file, targets.tmp.file("a_niente")));
    EXPECT_FALSE(QFile::exists(targets.tmp.file("manca")));
    EXPECT_EQ(platform::readRegularFile(targets.outside, 100), QByteArray("di un altro"));
}

TEST(SaveFile, ALinkPlantedWhileTheFileIsWrittenIsNeitherFollowedNorReplaced) {
    WriteTargets targets;
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "over a regular file" : "over a missing name");
        const QString name = targets.tmp.file("elenco.rec");
        // Takes away the link left by the round before, without touching its target.
        QFile::remove(name);
        if (existed)
            writeFile(name, "vecchio");
        platform::SaveFile save(name);
        ASSERT_TRUE(save.open()) << qPrintable(save.errorString());
        ASSERT_TRUE(save.write("nuovo"));
        // The name changes after open and write have passed, so commit must look at it again: what
        // open found no longer holds.
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(targets.outside, name));

        EXPECT_FALSE(save.commit());
        EXPECT_TRUE(save.errorString().contains("collegamento simbolico")) << qPrintable(save.errorString());
        EXPECT_EQ(QFileInfo(name).symLinkTarget(), targets.outside);
        EXPECT_EQ(platform::readRegularFile(targets.outside, 100), QByteArray("di un altro"));
        EXPECT_EQ(QDir(targets.tmp.path()).entryList({"elenco.rec.*"}, QDir::AllEntries | QDir::System), QStringList())
            << "the temporary is gone";
    }
}

TEST(SaveFile, ACommittedSaveReplacesTheFileAndKeepsItsPermissions) {
    TestFolder tmp;
    const QString name = tmp.file("elenco.rec");
    writeFile(name, "vecchio");
    // 0640 differs from the 0600 and 0644 that new files commonly get, so the result shows that
    // the old file's mode was carried over.
    ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(platform::saveFile(name, "nuovo"));
    EXPECT_EQ(platform::readRegularFile(name, 100), QByteArray("nuovo"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    ASSERT_TRUE(platform::saveFile(tmp.file("nuovo.rec"), "primo", nullptr, platform::Durability::Unsynced));
    EXPECT_EQ(platform::readRegularFile(tmp.file("nuovo.rec"), 100), QByteArray("primo"));
    {
        // Destroyed without a commit, the save takes its temporary with it and the name never
        // appears; the listing below would show either.
        platform::SaveFile dropped(tmp.file("abbandonato.rec"));
        ASSERT_TRUE(dropped.open());
        dropped.write("mai scritto");
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files, QDir::Name), QStringList({"elenco.rec", "nuovo.rec"}));
}

// A restore's journal puts its staged files in place itself, across a crash: once handed over, a
// staged file outlives its save.
TEST(SaveFile, AWrittenFileHandedOverStaysWhereTheSaveWouldHaveRemovedIt) {
    TestFolder tmp;
    const QString name = tmp.file("NQA0001.RKD");
    writeFile(name, "vecchio");
    {
        // The second argument is what the staged file's name adds to the target's:
        // NQA0001.RKD.vtbrst. The block makes the destructor run, which after handOver must leave
        // that file alone.
        platform::SaveFile save(name, ".vtbrst", platform::Durability::Unsynced);
        ASSERT_TRUE(save.open());
        ASSERT_TRUE(save.write("nuovo"));
        ASSERT_TRUE(save.handOver()) << qPrintable(save.errorString());
    }
    EXPECT_EQ(platform::readRegularFile(name, 100), QByteArray("vecchio"));
    EXPECT_EQ(platform::readRegularFile(name + ".vtbrst", 100), QByteArray("nuovo"));
}

TEST(ToolArguments, ANameInAnotherEncodingIsUsedAsGivenOrRefusedNeverAnother) {
    TestFolder tmp;
    const QByteArray folder = QFile::encodeName(tmp.path());
    // A lone E0 or E8 byte is not valid UTF-8, and Qt's file names, encoded as UTF-8, cannot spell
    // it. So the folder is made, and the file below renamed, with plain system calls.
    ASSERT_EQ(::mkdir((folder + "cartell\xE0").constData(), 0700), 0);
    writeFile(tmp.file("vecchio"), "dati");
    ASSERT_EQ(::rename(QFile::encodeName(tmp.file("vecchio")).constData(), (folder + "esistent\xE8").constData()), 0);

    QList<QByteArray> given = {"testo", folder + "cartell\xE0/nuovo.rkd", folder + "esistent\xE8"};
    QList<char*> argv = {const_cast<char*>("strumento")};
    // The pointers lead into the arrays' own buffers, so the list must outlive the call and stay
    // unchanged until then.
    for (QByteArray& a : given)
        argv << a.data();
    QString error;
    const std::optional<QStringList> args = platform::toolArguments(int(argv.size()), argv.data(), &error);
    ASSERT_TRUE(args) << qPrintable(error);
    ASSERT_EQ(args->size(), 3);
    EXPECT_EQ(args->at(0), QStringLiteral("testo"));
    // Here the odd byte is in a folder that exists and the new file's name is plain, so saving is
    // possible; the file is then opened by its raw bytes to prove where it went.
    ASSERT_TRUE(platform::saveFile(args->at(1), "scritto"));
    const int fd = ::open((folder + "cartell\xE0/nuovo.rkd").constData(), O_RDONLY);
    ASSERT_GE(fd, 0) << "written under the very name given";
    ::close(fd);
    EXPECT_EQ(platform::readRegularFile(args->at(2), 100), QByteArray("dati"));
    EXPECT_FALSE(platform::saveFile(args->at(2), "altro"))
        << "an existing name read through its handle is not replaced";

    // Here the odd byte is in the name of a file that does not exist, so nothing on the disk can
    // stand for it, and the whole call is refused rather than a changed name used.
    QByteArray missing = folder + "nuov\xE8.rkd";
    argv = {const_cast<char*>("strumento"), missing.data()};
    EXPECT_FALSE(platform::toolArguments(int(argv.size()), argv.data(), &error));
    EXPECT_TRUE(error.contains("UTF-8")) << qPrintable(error);
    EXPECT_EQ(QDir(tmp.path()).entryList({"nuov*"}), QStringList()) << "nothing written under another name";

    // The temporary folder cannot name these to remove them.
    ::unlink((folder + "cartell\xE0/nuovo.rkd").constData());
    ::rmdir((folder + "cartell\xE0").constData());
    ::unlink((folder + "esistent\xE8").constData());
}

TEST(SaveFile, OneSyncForTheFileSystemsOfSeveralFolders) {
    TestFolder tmp;
    QDir().mkpath(tmp.file("Allievi"));
    QDir().mkpath(tmp.file("Schede"));
    QString error;
    EXPECT_TRUE(platform::FileSystemSync({tmp.file("Allievi"), tmp.file("Schede")}).sync(&error))
        << error.toStdString();
    // One missing folder makes the whole sync fail, even with the other present, and the error
    // names the missing one.
    EXPECT_FALSE(platform::FileSystemSync({tmp.file("Schede"), tmp.file("manca")}).sync(&error));
    EXPECT_TRUE(error.contains("manca")) << error.toStdString();
}
