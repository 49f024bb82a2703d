/*
 * Plays generated lesson clips through the real lesson window and media module, and checks that
 * the automatic sequence moves from one lesson to the next. A double click on the list starts the
 * first lesson; from then on the test only waits for each end and watches the window's tag, the
 * file in the engine and the log. A helper confirms that picture and elapsed time are moving
 * before each wait, so a stalled clip is told apart from a sequence that doesn't go on.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "demo/DemoClips.h"
#include "platform/MediaVolume.h"
#include "support/FakeClock.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The demo's lessons played by the lesson window on the real media module.
class VideoLessonMediaTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Skipping here keeps the test body from running, but TearDown still runs; resetting the
        // two empty pointers there does nothing.
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
        ModoLogging = 2;
        studentSession().InfoCustomAllievo.VolumeMMedia = 2400;
        QString error;
        // The clips have to be in the video folder before the windows are made and the test picks
        // from the list.
        ASSERT_TRUE(demo::buildLessonClips(installPaths().PathVid, &error)) << error.toStdString();
        video = std::make_unique<TFormVideo>();
        floating = std::make_unique<TFormVfloat>();
    }
    void TearDown() override {
        video.reset();
        floating.reset();
        // The program's volume outlives the window: the next test starts at full again.
        platform::mediaVolume().setWaveVolume(0xFFFF, 0xFFFF);
        MediaTest::TearDown();
    }

    QString logText() {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Lets the lesson on show run to its end, from `fromEndMs` before it when it can seek, with the
    // elapsed line moving.
    void playToTheEnd(qint64 fromEndMs) {
        // Returns as soon as the elapsed line has moved, not at the end itself, which the caller
        // waits for. A failed ASSERT in here leaves only this helper, not the test.
        VideoEngine& engine = video->engine();
        ASSERT_EQ(engine.StatoVideo, VideoEngine::svInRiproduzione);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !floating->FloatDisplay->frame().isNull(); }, 10000));
        ASSERT_GT(engine.DurataVideo, 5000 * VideoEngine::kUnitsPerMs);
        // Zero means no seek: the first lesson is watched from its start, the second jumps to 3.5
        // s before its end.
        if (fromEndMs > 0)
            engine.SetCurrentPosition(engine.DurataVideo - fromEndMs * VideoEngine::kUnitsPerMs);
        // Cleared so that a line left by the previous lesson can't be taken for the first reading.
        video->LbDurata->clear();
        QString first;
        ASSERT_TRUE(QTest::qWaitFor(
            [this, &first] {
                const QString line = video->LbDurata->text();
                if (!line.contains(QStringLiteral("Durata visione")) || !line.contains(QStringLiteral(" / 00:")))
                    return false;
                // The first complete line is only remembered; a later one that differs proves that
                // time is passing.
                if (first.isEmpty())
                    first = line;
                return line != first;
            },
            5000))
            << video->LbDurata->text().toStdString();
    }

    ScopedFakeClock time;
    std::unique_ptr<TFormVideo> video;
    std::unique_ptr<TFormVfloat> floating;
};

TEST_F(VideoLessonMediaTest, TheLessonsPlayToTheirEndAndTheSequenceGoesOn) {
    const auto before = checksums(installPaths().PathVid);
    // Guards the final comparison, which would prove little over an empty folder.
    ASSERT_EQ(before.size(), 4);
    video->show();
    video->Bt_AutoSeq->setChecked(true);
    // "Segnali di pericolo", the program stream stored masked, then "Documenti".
    video->ListaVideo->setCurrentRow(1);
    video->ListaVideoDblClick();
    playToTheEnd(0);
    // Nobody touches the window here: the tag changes because the end of the first lesson opened
    // the next one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return video->Tag == 12; }, 12000));
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    EXPECT_TRUE(video->engine().FileVideo.endsWith(QStringLiteral("Flm678.RKS")));
    playToTheEnd(3500);
    ASSERT_TRUE(QTest::qWaitFor([this] { return video->Tag == 13; }, 8000));
    EXPECT_TRUE(video->engine().FileVideo.endsWith(QStringLiteral("Flm20.RKS")));
    // Leaves time for a second report of the same end, which would open a lesson too many and show
    // in the counts below.
    QTest::qWait(300);
    // Each end was handled once: every lesson opened once.
    const QString log = logText();
    // The space after the number keeps a longer number with the same beginning from being counted.
    EXPECT_EQ(log.count(QStringLiteral("Apertura filmato - Numero: 678 ")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Apertura filmato - Numero: 20 ")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("Errore player video")));
    video->close();
    EXPECT_FALSE(video->Player->isOpen());
    EXPECT_EQ(checksums(installPaths().PathVid), before);
    EXPECT_TRUE(boxes.problems().isEmpty());
}

} // namespace
