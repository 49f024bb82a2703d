/*
 * Plays explanation clips from plan to picture: fields are turned into a plan, the plan into an
 * open reader, and the reader goes to the video window, which shows it in the floating window. One
 * test runs a good clip and then a broken one through that path with the real media module; the
 * other starts a clip with the module's folder pointed elsewhere. In both, a failure has to leave
 * the player closed and nothing on show.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "demo/DemoClips.h"
#include "engine/ClipPlayback.h"
#include "platform/ClipMask.h"
#include "platform/MediaModule.h"
#include "toolbox/TrkTools.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"

#include <QPointer>
#include <QRect>
#include <QTest>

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
        ASSERT_TRUE(demo::buildExplanationClips(installPaths().PathVid, {statement}, &error)) << error.toStdString();
        // The same block and question that the clip was built for, so that the plan made from
        // these fields finds its file.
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

    // Goes through the program's own playClip, which opens the reader and reports failures in a
    // box; the callback only supplies the window and the place. Calling startClip directly, as the
    // last test does, hands the error text back instead.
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
    const QString broken = installPaths().PathVid + QStringLiteral("Flm5.RKS");
    // The mask is right but what follows is 4096 equal bytes, so the file gets as far as the media
    // module and fails there as a film.
    writeFile(broken, platform::clipMaskForStored(broken)->mask + QByteArray(4096, '\x5a'));
    const auto before = checksums(installPaths().PathVid);
    // The clip built in SetUp and the broken one.
    ASSERT_EQ(before.size(), 2);

    TClipPlan plan = planClip(vtCommento, fields);
    // Without the file the play below would fail for a different reason than the one under test.
    ASSERT_TRUE(plan.file.exists());
    plan.end = 10; // 400 ms of the two seconds
    ASSERT_TRUE(play(vtCommento, plan));
    EXPECT_TRUE(video->clipShowing());
    EXPECT_EQ(floating->geometry(), area);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !floating->FloatDisplay->frame().isNull(); }, 10000));
    // It stops on its end mark, well before the end of the film, and stays open.
    VideoClipPlayer& player = *video->Player;
    EXPECT_TRUE(QTest::qWaitFor([&player] { return !player.isPlaying(); }, 5000));
    EXPECT_TRUE(player.isOpen());
    // The end mark is 10 × 40 = 400 ms. The upper bound leaves room for a late stop but is still
    // short of the film's 2 s, so a clip that ran to its end fails.
    EXPECT_GE(player.positionMs(), 400);
    EXPECT_LT(player.positionMs(), 1900);
    // The clip's sound starts at the program's volume and answers the toolbox's 0..1000 scale.
    EXPECT_EQ(rkTools.GetMpVolume(player.volumeControl()), 1000);
    rkTools.SetMpVolume(player.volumeControl(), 250);
    // A value below the scale is ignored, not clamped to 0: the volume read next is still 250.
    rkTools.SetMpVolume(player.volumeControl(), -1);
    EXPECT_EQ(rkTools.GetMpVolume(player.volumeControl()), 250);

    video->closeClip();
    EXPECT_FALSE(video->clipShowing());
    EXPECT_FALSE(video->Player->isOpen());

    TClipFields brokenFields;
    // The number 5 leads to Flm5.RKS, the broken clip written above.
    brokenFields.Video[1] = QStringLiteral("5");
    boxes.pushAnswer(QStringLiteral("Ok"));
    EXPECT_FALSE(play(vtAiuto, planClip(vtAiuto, brokenFields)));
    // A single box in the whole test, so the good clip raised none.
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(
        QStringLiteral("È avvenuto un errore durante la riproduzione del video.")));
    EXPECT_FALSE(video->clipShowing());
    EXPECT_FALSE(video->Player->isOpen());

    EXPECT_EQ(checksums(installPaths().PathVid), before);
    EXPECT_TRUE(boxes.problems().isEmpty());
}

using VideoWithoutMediaModule = MediaTest;

TEST_F(VideoWithoutMediaModule, AClipFailsWithTheReasonAndIsLetGo) {
    const QString stored = installPaths().PathVid + QStringLiteral("Flm5.RKS");
    writeFile(stored, platform::clipMaskForStored(stored)->mask + QByteArray(4096, '\x5a'));
    // Points the module lookup at the test's own folder before the windows exist, so that the
    // module isn't found when the clip starts.
    platform::setMediaModuleFolderForTesting(folder.path());
    TFormVideo video;
    TFormVfloat floating;
    TClipFields fields;
    fields.Video[1] = QStringLiteral("5");
    auto clip = std::make_unique<platform::MaskedClipReader>(stored);
    ASSERT_TRUE(clip->open(QIODevice::ReadOnly));
    // Watches the reader without owning it and turns null when the reader is destroyed. Taken
    // before the move, after which `clip` is empty.
    const QPointer<platform::MaskedClipReader> reader = clip.get();

    QString error;
    EXPECT_FALSE(video.startClip(std::move(clip), planClip(vtAiuto, fields), {0, 0, 64, 48}, error));
    // The setting holds for the whole process, so it is put back right after the attempt.
    platform::setMediaModuleFolderForTesting(QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Modulo multimediale non disponibile: "))) << error.toStdString();
    // The window took the reader over and destroyed it on failure, so the file isn't kept open.
    EXPECT_TRUE(reader.isNull());
    EXPECT_FALSE(video.clipShowing());
    EXPECT_FALSE(video.Player->isOpen());
    // With no playback there is no volume to control, so callers have to expect a null pointer
    // here.
    EXPECT_EQ(video.Player->volumeControl(), nullptr);
}

} // namespace
