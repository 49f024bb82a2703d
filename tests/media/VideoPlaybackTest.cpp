/*
 * Plays a masked clip through the real media module and checks which frame is on show after seeks
 * and at the end mark. Each test starts from a film of 2 s at 25 frames a second, made by ffmpeg
 * and then masked, so frame n starts at n × 40 ms and the film has 50 of them. Clips are opened
 * through the engine with a reader that it takes over, and frames arrive later, so the tests wait
 * for a frame instead of reading it at once. Checksums taken before playing show that it leaves
 * the files as they were.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "demo/DemoClips.h"
#include "platform/MaskedClipReader.h"
#include "support/FakeSoundCue.h"
#include "toolbox/ClipMasking.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// A crossroads clip as the program stores them: MJPEG in AVI at 25 frames a second (every frame
// a key frame, so seeks are exact), masked.
class VideoPlaybackTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The film has to be made on the spot, so without ffmpeg there is nothing to play and the
        // test is skipped.
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
        const QString playable = installPaths().PathCrs + QStringLiteral("Crs604.AVI");
        QProcess ffmpeg;
        ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                     {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc2=size=160x120:rate=25:duration=2", "-c:v", "mjpeg", "-q:v", "5", "-f", "avi", playable});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        QString error;
        // Masking turns the .AVI just made into the .RKA form that the tests open.
        ASSERT_EQ(clipmasking::convert(playable, clipmasking::Direction::Mask, {QStringLiteral(".AVI")}, error),
                  clipmasking::Outcome::Converted)
            << error.toStdString();
        stored = installPaths().PathCrs + QStringLiteral("Crs604.RKA");
        // Taken after the masking, so that only changes made by playing count.
        before = checksums(installPaths().PathCrs);
        ModoBeep = 1;
    }

    bool open(int start, int end) { return open(stored, start, end); }
    // The reader is opened here and then moved into the engine, so it can't be used afterwards.
    // The size comes from the engine's own VideoSIZE, which a test therefore sets before it calls
    // this.
    bool open(const QString& file, int start, int end) {
        auto clip = std::make_unique<platform::MaskedClipReader>(file);
        EXPECT_TRUE(clip->open(QIODevice::ReadOnly));
        QString error;
        const bool opened = engine.AvvioClip(std::move(clip), start, end, engine.VideoSIZE, error);
        EXPECT_TRUE(opened) << error.toStdString();
        return opened;
    }
    // The frame on show: a frame shown by a seek into its middle carries the seek's time.
    bool shows(qint64 frame) {
        // A time of 140 ms gives 140 / 40 = 3, so any moment inside a frame names that frame. The
        // test for a negative time is needed because -1 / 40 is 0 in integer division, and a
        // player with nothing on show would pass for frame 0.
        return QTest::qWaitFor([&] { return player.shownFrameMs() >= 0 && player.shownFrameMs() / 40 == frame; }, 5000);
    }

    QString stored;
    QMap<QString, QByteArray> before;
    VideoClipPlayer player;
    // Built on the player above, and so destroyed before it.
    VideoEngine engine{player};
};

TEST_F(VideoPlaybackTest, SeeksShowExactlyTheirFrames) {
    ASSERT_TRUE(open(0, 0));
    EXPECT_EQ(engine.DurataVideo, 2000 * VideoEngine::kUnitsPerMs);
    EXPECT_EQ(engine.FineVideo, 50);
    EXPECT_TRUE(shows(0)) << player.shownFrameMs();
    // Neighbouring frames catch a seek that is off by one; then come a step back and a long jump.
    for (qint64 frame : {1, 2, 3, 4, 5, 3, 40}) {
        engine.GotoVideo(frame);
        EXPECT_TRUE(shows(frame)) << "frame " << frame << ", on show " << player.shownFrameMs();
    }
    engine.Chiudi();
    EXPECT_EQ(checksums(installPaths().PathCrs), before);
}

// The player reads the file by a name of its own making: characters that mean something in an
// address reach it as they are.
TEST_F(VideoPlaybackTest, AClipUnderANameWithAddressCharactersPlays) {
    const QString folder = installPaths().PathCrs + QStringLiteral("Scuola è #1 %20?&/");
    // The accent, space, hash, percent sign, question mark and ampersand would each be cut off or
    // altered if the path were used as an address without escaping.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(stored, folder + QStringLiteral("Crs604.RKA")));
    ASSERT_TRUE(open(folder + QStringLiteral("Crs604.RKA"), 0, 0));
    EXPECT_TRUE(shows(0)) << player.shownFrameMs();
    engine.GotoVideo(7);
    EXPECT_TRUE(shows(7)) << player.shownFrameMs();
    engine.Chiudi();
}

TEST_F(VideoPlaybackTest, AQuizClipStopsOnItsEndMarkOnceAndStaysOpen) {
    // Set before opening, since the size decides what happens at the end: a quiz clip stops and
    // stays open.
    engine.VideoSIZE = vsQuizC;
    ASSERT_TRUE(open(10, 30));
    EXPECT_TRUE(shows(10)) << player.shownFrameMs();
    testSoundCue().played.clear();
    ASSERT_TRUE(engine.PlayVideo());
    ASSERT_TRUE(QTest::qWaitFor([this] { return engine.StatoVideo == VideoEngine::svFermo; }, 10000));
    // The end mark is inclusive: frame 30, at 1200 ms, is the one left on show.
    EXPECT_TRUE(shows(30)) << "the end mark's frame stays on show, not " << player.shownFrameMs();
    // Gives a second end report time to arrive before the tones are counted.
    QTest::qWait(300);
    EXPECT_EQ(testSoundCue().played.count(QStringLiteral("tone 1760 5")), 1) << "one end notice";
    EXPECT_TRUE(player.isOpen());
    EXPECT_FALSE(player.isPlaying());

    // Played again from its start mark, it ends there once more.
    engine.GotoVideo(engine.InizioVideo);
    ASSERT_TRUE(engine.PlayVideo());
    ASSERT_TRUE(QTest::qWaitFor([this] { return engine.StatoVideo == VideoEngine::svFermo; }, 10000));
    EXPECT_TRUE(shows(30));
    engine.Chiudi();
    EXPECT_EQ(checksums(installPaths().PathCrs), before);
}

} // namespace
