/*
 * Checks a read-only device that serves a clip whose first bytes are stored masked. The reader
 * puts the standard head in place of the mask and passes the rest through, so positions and sizes
 * are those of the playable clip while the file on disk stays as it is. The first test checks the
 * bytes across reads and seeks, and the second lets the media back end play such a clip to its
 * end.
 */
#include "platform/MaskedClipReader.h"
#include "platform/ClipMask.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(MaskedClipReader, ServesTheStandardHeadAndTheRestOfTheFile) {
    TestFolder tmp;
    // After three zero bytes this gives the usual start of an MP4 file: a box size of 0x1c and the
    // type ftyp.
    const QByteArray body = "\x1c\x66\x74yp-resto-del-filmato";
    const QString clip = tmp.file("Flm7.RKS");
    // The mask stands where the three zero bytes of the head would be.
    writeFile(clip, platform::clipMaskForStored(clip)->mask + body);

    platform::MaskedClipReader reader(clip);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.size(), 3 + body.size());
    // The URL takes the extension of the real format, although no file of that name is written
    // here.
    EXPECT_EQ(reader.playableUrl().toLocalFile(), tmp.file("Flm7.MP4"));
    EXPECT_EQ(reader.read(2), QByteArray(2, '\0'));
    EXPECT_EQ(reader.read(5), QByteArray(1, '\0') + body.left(4)) << "a read across the end of the head";
    ASSERT_TRUE(reader.seek(1));
    EXPECT_EQ(reader.readAll(), QByteArray(2, '\0') + body);
    // Position 10 less the 3 bytes of the head is offset 7 in the body, which reads "esto".
    ASSERT_TRUE(reader.seek(10));
    EXPECT_EQ(reader.read(4), body.mid(7, 4));
    EXPECT_FALSE(reader.seek(reader.size() + 1));
    reader.close();
    EXPECT_EQ(readFile(clip).left(3), platform::clipMaskForStored(clip)->mask) << "the file itself is never changed";

    // A clip with this extension is served as stored, with no head put in.
    const QString plain = tmp.file("Flm8.MPG");
    writeFile(plain, "plain");
    platform::MaskedClipReader unmasked(plain);
    ASSERT_TRUE(unmasked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unmasked.readAll(), "plain");

    platform::MaskedClipReader missing(tmp.file("Manca.RKV"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.file("Coda.RKV")).constData(), 0600), 0);
    platform::MaskedClipReader fifo(tmp.file("Coda.RKV"));
    EXPECT_FALSE(fifo.open(QIODevice::ReadOnly)) << "a FIFO with no writer is refused, not waited on";
    platform::MaskedClipReader writer(clip);
    EXPECT_FALSE(writer.open(QIODevice::ReadWrite));
}

TEST(MaskedClipReader, AMaskedClipPlaysToTheEnd) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg (scripts/install-deps) makes the test clip";
    TestFolder tmp;
    const QString mpg = tmp.file("clip.mpg");
    QProcess make;
    make.start(ffmpeg, {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "1",
                        "-c:v", "mpeg1video", "-f", "mpeg", mpg});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const QByteArray original = readFile(mpg);
    // The pack header that opens an MPEG program stream; the next step stores the mask in place of
    // these four bytes.
    ASSERT_TRUE(original.startsWith(QByteArray("\x00\x00\x01\xBA", 4)));
    const QString stored = tmp.file("Flm3.RKV");
    writeFile(stored, platform::clipMaskForStored(stored)->mask + original.mid(4));

    // Declared before the player, the reader is destroyed after it, so the player never outlives
    // its source.
    platform::MaskedClipReader reader(stored);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    platform::MediaBackend* media = platform::mediaBackend();
    ASSERT_NE(media, nullptr) << platform::mediaModuleError().toStdString();
    const std::unique_ptr<platform::VideoPlayback> player = media->newVideoPlayback();
    int frames = 0;
    bool ended = false;
    QString error;
    ASSERT_TRUE(player->open(
        reader.playable(), 10000, [&](const QImage&) { ++frames; }, error))
        << error.toStdString();
    player->setEndTarget([&] { ended = true; });
    // Playback reports through callbacks, so the wait that follows has to keep the event loop
    // running.
    player->play();
    // Only a guard against a hang: the clip lasts one second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
    // One second at 25 frames a second makes about 25, so the bound tolerates dropped frames.
    EXPECT_GT(frames, 10);
    // Its last frame: one without a time of its own follows the frame before it.
    EXPECT_GT(player->position(), 800);
    player->close();
    EXPECT_EQ(readFile(stored).mid(4), original.mid(4));
    EXPECT_FALSE(QFile::exists(tmp.file("Flm3.MPG")));
}
