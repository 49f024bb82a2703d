/*
 * Runs the media module's own video and audio players on clips freshly made by ffmpeg and on
 * damaged files, and measures how long the calls hold the calling thread. A test takes a new
 * player from the shared backend, opens a file with a callback that counts pictures, and then
 * waits with qWaitFor or qWait, which keep the event loop turning so that pictures and end notices
 * can arrive. Without ffmpeg the tests are skipped.
 */
#include "MediaFixture.h"

#include "demo/DemoClips.h"
#include "platform/AudioPlayer.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"
#include "platform/PlayableClip.h"
#include "platform/SoundCue.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

// What the window thread may spend in any call of a playback.
constexpr qint64 kAtOnceMs = 200;

// The media module's own playback and spoken-audio player, with the real clips ffmpeg makes.
class DecoderRobustnessTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests can
        // use media without checking it for null.
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
        media = platform::mediaBackend();
        ASSERT_NE(media, nullptr) << platform::mediaModuleError().toStdString();
    }

    QString make(const QString& name, const QStringList& arguments) {
        const QString file = folder.path() + name;
        QProcess ffmpeg;
        // With -nostdin and -y ffmpeg neither reads the terminal nor asks before overwriting a
        // file, either of which could stall the test.
        ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                     QStringList{"-nostdin", "-loglevel", "error", "-y"} + arguments + QStringList{file});
        // An ASSERT cannot be used in a function that returns a value. After a failure the path is
        // returned all the same, and the test goes on to fail when it opens the file.
        EXPECT_TRUE(ffmpeg.waitForFinished(30000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return file;
    }
    QString crossroadsKindOfClip() {
        // Two seconds at 25 frames a second make 50 pictures, as Motion JPEG in an AVI file
        // without sound.
        return make(QStringLiteral("clip.avi"), {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2",
                                                 "-c:v", "mjpeg", "-q:v", "5", "-f", "avi"});
    }
    QString lessonKindOfClip() {
        // Unlike the crossroads clip this one carries a sound track, so pictures and sound run
        // together during playback.
        return make(QStringLiteral("lesson.mp4"), {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2",
                                                   "-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:v",
                                                   "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    }

    platform::MediaBackend* media = nullptr;
};

TEST_F(DecoderRobustnessTest, AnUnplayableClipIsRefusedAtOnceWithAReason) {
    const QString garbage = folder.path() + QStringLiteral("garbage.RKA");
    writeFile(garbage, QByteArray(64 * 1024, '\x5a'));
    const QString empty = folder.path() + QStringLiteral("empty.RKA");
    writeFile(empty, {});
    const QString fifo = folder.path() + QStringLiteral("fifo.RKA");
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here; a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A real clip's first bytes and nothing after them.
    const QByteArray whole = [&] {
        // If the clip cannot be read the result is empty, and the cut clip below would then be
        // just a second empty file.
        QFile clip(crossroadsKindOfClip());
        return clip.open(QIODevice::ReadOnly) ? clip.readAll() : QByteArray();
    }();
    const QString cut = folder.path() + QStringLiteral("cut.RKA");
    writeFile(cut, whole.left(300));
    // The second member of a clip is its head, left empty except in the last row, where 64 bytes
    // are given together with a file that is no clip.
    const struct {
        const char* what;
        platform::PlayableClip clip;
    } cases[] = {
        {"missing file", {folder.path() + QStringLiteral("none.RKA"), {}}},
        {"folder", {folder.path(), {}}},
        {"FIFO with no writer", {fifo, {}}},
        {"bytes of no clip", {garbage, {}}},
        {"empty file", {empty, {}}},
        {"clip cut after its header", {cut, {}}},
        {"head longer than any mask", {garbage, QByteArray(64, 'R')}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<platform::VideoPlayback> playback = media->newVideoPlayback();
        QString error;
        int pictures = 0;
        QElapsedTimer clock;
        clock.start();
        const bool opened = playback->open(
            c.clip, 10000, [&](const QImage&) { ++pictures; }, error);
        // The limit covers open alone and applies whether the clip was accepted or refused.
        EXPECT_LT(clock.elapsed(), 2000) << c.what;
        if (opened) {
            // A clip whose header reads but whose pictures are missing ends without one.
            bool ended = false;
            // Set before play, so that an end reached at once is not missed.
            playback->setEndTarget([&] { ended = true; });
            playback->play();
            EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000)) << c.what;
            EXPECT_EQ(pictures, 0) << c.what;
        } else {
            // A refusal has to come with a text, since that is all the caller can report.
            EXPECT_FALSE(error.isEmpty()) << c.what;
        }
    }
}

TEST_F(DecoderRobustnessTest, EveryCallReturnsAtOnceAndNoPictureFollowsTheClose) {
    const QString file = lessonKindOfClip();
    // The seeks change with the round: the first goes to 0, 300, 600, 900 and 1200 ms, the second
    // to 0, 100, 200, 300 and 400 ms, all inside the two-second clip.
    for (int round = 0; round < 5; ++round) {
        const std::unique_ptr<platform::VideoPlayback> playback = media->newVideoPlayback();
        int pictures = 0;
        QString error;
        ASSERT_TRUE(playback->open(
            {file, {}}, 10000, [&](const QImage& p) { pictures += !p.isNull(); }, error))
            << error.toStdString();
        // The clip is nominally 2000 ms long; the lower bound leaves room for rounding to whole
        // frames and sound packets.
        EXPECT_GT(playback->duration(), 1900);
        QElapsedTimer clock;
        clock.start();
        // No event loop turns between these five calls, so each is given without waiting for the
        // one before to show a picture. The limit applies to their sum.
        playback->setPosition(round * 300);
        playback->play();
        playback->pause();
        playback->setPosition(round * 100);
        playback->play();
        EXPECT_LT(clock.elapsed(), kAtOnceMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pictures > 0; }, 5000)) << "round " << round;
        clock.restart();
        playback->close();
        EXPECT_LT(clock.elapsed(), kAtOnceMs);
        // Taken straight after the close. The wait that follows lets queued events run, so a
        // picture still on its way at the close would raise the count.
        const int shown = pictures;
        QTest::qWait(300);
        EXPECT_EQ(pictures, shown) << "round " << round;
    }
}

TEST_F(DecoderRobustnessTest, SpeechPlaysForItsLengthWithoutASoundServerAndEndsByItself) {
    const QString speech =
        make(QStringLiteral("speech.ogg"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "libvorbis"});
    const std::unique_ptr<platform::AudioPlayer> player = media->newAudioPlayer();
    QString error;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(player->play(speech, error)) << error.toStdString();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->isPlaying(); }, 10000));
    // The tone lasts 1000 ms, and 900 leaves some tolerance. A player that dropped the sound for
    // want of a device would end far sooner.
    EXPECT_GE(clock.elapsed(), 900) << "the stream keeps its own time, silent";

    // The same player is used again after its first sound has ended; a failed start must give a
    // reason and not leave it marked as playing.
    EXPECT_FALSE(player->play(folder.path() + QStringLiteral("none.ogg"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(player->isPlaying());
}

// The deadlock that made the stations hang was inside GStreamer's player: the module plays
// pictures and sound without loading it at all.
TEST_F(DecoderRobustnessTest, PicturesAndSoundPlayWithoutGStreamerInTheProcess) {
    const std::unique_ptr<platform::VideoPlayback> playback = media->newVideoPlayback();
    int pictures = 0;
    QString error;
    ASSERT_TRUE(playback->open(
        {lessonKindOfClip(), {}}, 10000, [&](const QImage&) { ++pictures; }, error))
        << error.toStdString();
    playback->play();
    // Several pictures must have arrived before the process is examined, so that the libraries
    // needed for decoding are already loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures > 5; }, 5000));
    const std::unique_ptr<platform::SoundCue> cue = media->newSoundCue();
    cue->tone(440, 50);
    // On Linux this file lists what is mapped into the process, including libraries that a plugin
    // loaded at run time, which a look at the link dependencies would not show.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libgst")) << "a GStreamer library is loaded";
    // The counterpart of the check above: it fails if the list was empty or the pictures came from
    // another decoder, cases in which the absence of libgst would prove little.
    EXPECT_TRUE(mapped.contains("libavcodec"));
    playback->close();
}

} // namespace
