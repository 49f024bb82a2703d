#include "MediaFixture.h"

#include "demo/DemoClips.h"
#include "engine/ClipPlayback.h"
#include "platform/ClipMask.h"
#include "results/FormVfloat.h"
#include "results/FormVideo.h"
#include "results/VideoClipPlayer.h"

#include "results/VideoDisplay.h"
#include <QMediaPlayer>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// The video window and its floating display on a real clip of the demo kind, stored masked.
class VideoWindowTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
        demo::DemoStatement statement;
        statement.blocco = QStringLiteral("0100001");
        statement.domanda = 2;
        QString error;
        ASSERT_TRUE(demo::buildExplanationClips(PathVid, {statement}, &error)) << error.toStdString();
        fields.Blocco = statement.blocco;
        fields.Domanda = QStringLiteral("2");
        video = std::make_unique<TFormVideo>();
        floating = std::make_unique<TFormVfloat>();
    }
    void TearDown() override {
        video.reset();
        floating.reset();
        MediaTest::TearDown();
    }

    bool play(TVideoType type, const TClipPlan& plan) {
        return playClip(type, plan,
                        [this](std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& planned,
                               QString& error) { return video->startClip(std::move(clip), planned, area, error); });
    }

    TClipFields fields;
    const QRect area{40, 60, 320, 240};
    std::unique_ptr<TFormVideo> video;
    std::unique_ptr<TFormVfloat> floating;
};

TEST_F(VideoWindowTest, PlaysAMaskedClipInTheFloatingWindowAndLeavesEveryClipAsItWas) {
    // A clip that is not a film at all, stored masked next to the good one.
    const QString broken = PathVid + QStringLiteral("Flm5.RKS");
    writeFile(broken, platform::clipMaskForStored(broken)->mask + QByteArray(4096, '\x5a'));
    const auto before = checksums(PathVid);
    ASSERT_EQ(before.size(), 2);

    TClipPlan plan = planClip(vtCommento, fields);
    ASSERT_TRUE(plan.file.exists());
    plan.end = 10; // 400 ms of the two seconds
    ASSERT_TRUE(play(vtCommento, plan));
    EXPECT_TRUE(video->clipShowing());
    EXPECT_EQ(floating->geometry(), area);
    QSignalSpy frames(floating->FloatDisplay->videoSink(), &QVideoSink::videoFrameChanged);
    while (frames.isEmpty() || !frames.last().first().value<QVideoFrame>().isValid())
        ASSERT_TRUE(frames.wait(10000));
    // It stops on its end mark, well before the end of the film.
    QMediaPlayer& player = *video->Player->player();
    for (int i = 0; i < 100 && player.playbackState() == QMediaPlayer::PlayingState; ++i)
        QTest::qWait(50);
    EXPECT_EQ(player.playbackState(), QMediaPlayer::PausedState);
    EXPECT_GE(player.position(), 400);
    EXPECT_LT(player.position(), 1900);

    video->closeClip();
    EXPECT_FALSE(video->clipShowing());
    EXPECT_FALSE(video->Player->isOpen());

    TClipFields brokenFields;
    brokenFields.Video[1] = QStringLiteral("5");
    boxes.pushAnswer(QStringLiteral("Ok"));
    EXPECT_FALSE(play(vtAiuto, planClip(vtAiuto, brokenFields)));
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(
        QStringLiteral("È avvenuto un errore durante la riproduzione del video.")));
    EXPECT_FALSE(video->clipShowing());
    EXPECT_FALSE(video->Player->isOpen());

    EXPECT_EQ(checksums(PathVid), before);
    EXPECT_TRUE(boxes.problems().isEmpty());
}

} // namespace
