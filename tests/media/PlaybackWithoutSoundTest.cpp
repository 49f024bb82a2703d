#include "MediaFixture.h"

#include "crossroads/model/VideoCrossPlayer.h"
#include "demo/DemoClips.h"
#include "demo/DemoCrossroads.h"
#include "engine/ClipPlayback.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <QThread>

#include <sched.h>

#include <memory>

namespace {

constexpr int kPlays = 3;

// A school PC without a sound card, on a single processor: the sound server named is not there,
// so no sound device can be opened, and every thread of the process shares one CPU. This is where
// lessons stayed on their first frame while the window said they played.
class NoSoundOneCpu {
public:
    NoSoundOneCpu() : m_server(qgetenv("PULSE_SERVER")) {
        qputenv("PULSE_SERVER", "unix:/nonexistent/vantorigo-no-sound");
        // Threads started from here on inherit the one CPU.
        sched_getaffinity(0, sizeof(m_cpus), &m_cpus);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_cpus)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof(one), &one);
    }
    ~NoSoundOneCpu() {
        sched_setaffinity(0, sizeof(m_cpus), &m_cpus);
        if (m_server.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", m_server);
    }

private:
    QByteArray m_server;
    cpu_set_t m_cpus;
};

// The three kinds of clip, each played several times in a row, as the program plays them.
class PlaybackWithoutSoundTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
        conditions = std::make_unique<NoSoundOneCpu>();
        // The video fades and the play/pause sign on, as in a school's installation.
        Opzioni.AlphaBlendVideo = true;
    }
    void TearDown() override {
        conditions.reset();
        MediaTest::TearDown();
    }

    // The clip's pictures move on well past its start: new frames, later and later.
    static bool advances(const std::function<qint64()>& shownMs) {
        return QTest::qWaitFor([&] { return shownMs() >= 1000; }, 15000);
    }

    std::unique_ptr<NoSoundOneCpu> conditions;
};

TEST_F(PlaybackWithoutSoundTest, LessonsQuizClipsAndCrossroadsPlayOnOneCpuWithoutAnAudioSink) {
    QString error;
    ASSERT_TRUE(demo::buildLessonClips(installPaths().PathVid, &error)) << error.toStdString();
    demo::DemoStatement statement;
    statement.blocco = QStringLiteral("0100001");
    statement.domanda = 2;
    ASSERT_TRUE(demo::buildExplanationClips(installPaths().PathVid, {statement}, &error)) << error.toStdString();
    const demo::DemoCrossroads& crossroads = demo::demoCrossroads().first();
    ASSERT_TRUE(demo::buildCrossroadsClip(installPaths().PathCrs, crossroads, &error)) << error.toStdString();

    TFormVideo video;
    TFormVfloat floating;
    video.show();
    // "La strada" and "Segnali di pericolo": an MP4 and an MPEG program stream, both with sound.
    for (int play = 0; play < kPlays; ++play) {
        video.ListaVideo->setCurrentRow(play % 2);
        video.ListaVideoDblClick();
        ASSERT_EQ(video.engine().StatoVideo, VideoEngine::svInRiproduzione) << "lesson, play " << play;
        EXPECT_TRUE(advances([&] { return video.Player->shownFrameMs(); })) << "lesson, play " << play;
        EXPECT_FALSE(floating.FloatDisplay->frame().isNull());
        video.JfB_STOPClick();
    }
    video.close();

    TClipFields fields;
    fields.Blocco = statement.blocco;
    fields.Domanda = QStringLiteral("2");
    for (int play = 0; play < kPlays; ++play) {
        const bool started =
            playClip(vtCommento, planClip(vtCommento, fields),
                     [&](std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, QString& reason) {
                         return video.startClip(std::move(clip), plan, {40, 60, 320, 240}, reason);
                     });
        ASSERT_TRUE(started) << "quiz clip, play " << play;
        EXPECT_TRUE(advances([&] { return video.Player->shownFrameMs(); })) << "quiz clip, play " << play;
        video.closeClip();
    }

    int pictureNumber = -1;
    VideoCrossPlayer cross([&](const QImage& picture) { pictureNumber = demo::frameNumberOf(picture); });
    for (int play = 0; play < kPlays; ++play) {
        ASSERT_TRUE(
            cross.open(installPaths().PathCrs + QStringLiteral("Crs%1.RKA").arg(crossroads.record.Incrocio), error))
            << error.toStdString();
        cross.seek(0);
        cross.setEnd(crossroads.length - 1);
        cross.play();
        EXPECT_TRUE(advances([&] { return cross.clipPlayer().shownFrameMs(); })) << "crossroads, play " << play;
        EXPECT_GE(pictureNumber, 20) << "crossroads, play " << play;
        cross.close();
    }
    EXPECT_TRUE(boxes.problems().isEmpty());
}

TEST_F(PlaybackWithoutSoundTest, AWindowThreadBusyForASecondDoesNotHoldTheClip) {
    const demo::DemoCrossroads& crossroads = demo::demoCrossroads().first();
    QString error;
    ASSERT_TRUE(demo::buildCrossroadsClip(installPaths().PathCrs, crossroads, &error)) << error.toStdString();
    QList<int> numbers;
    VideoCrossPlayer cross([&](const QImage& picture) { numbers << demo::frameNumberOf(picture); });
    ASSERT_TRUE(cross.open(installPaths().PathCrs + QStringLiteral("Crs%1.RKA").arg(crossroads.record.Incrocio), error))
        << error.toStdString();
    cross.seek(0);
    cross.setEnd(crossroads.length - 1);
    cross.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !numbers.isEmpty() && numbers.last() >= 5; }, 10000));
    // The window thread paints, fades or converts for a second without looking at its events.
    const int lastBefore = numbers.last();
    QThread::msleep(1000);
    QCoreApplication::processEvents();
    // The clip went on meanwhile, by its clock: the picture that waited is the newest one, a good
    // part of that second's 25 frames on, not the next of a backlog.
    ASSERT_GT(numbers.size(), 0);
    EXPECT_GE(numbers.last(), lastBefore + 15) << "picture before " << lastBefore << ", after " << numbers.last();
    // Never back: a frame shown twice is the start's, given by two seeks.
    for (qsizetype i = 1; i < numbers.size(); ++i)
        EXPECT_GE(numbers[i], numbers[i - 1]) << "picture " << i;
    EXPECT_TRUE(advances([&] { return cross.clipPlayer().shownFrameMs(); }));
    cross.close();
}

} // namespace
