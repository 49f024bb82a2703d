#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "demo/DemoClips.h"
#include "engine/ClipTable.h"
#include "platform/ClipMask.h"
#include "platform/MaskedClipReader.h"

#include <QMediaPlayer>
#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

class DemoClipsTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
    }
};

TEST_F(DemoClipsTest, ClipIsStoredMaskedAndPlaysThroughTheReader) {
    demo::DemoStatement statement;
    statement.blocco = QStringLiteral("0100001");
    statement.domanda = 2;
    QString error;
    ASSERT_TRUE(demo::buildExplanationClips(installPaths().PathVid, {statement}, &error)) << error.toStdString();
    EXPECT_EQ(QDir(installPaths().PathVid + QStringLiteral("Explain")).entryList(QDir::Files),
              QStringList({QStringLiteral("0100001_2_00.RKS")}));

    TClipFields fields;
    fields.Blocco = statement.blocco;
    fields.Domanda = QStringLiteral("2");
    const TClipPlan plan = planClip(vtCommento, fields);
    ASSERT_TRUE(plan.file.exists());
    QFile stored(plan.file.existing);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.read(3).startsWith(platform::clipMaskForStored(plan.file.existing)->mask));

    // The player gets a real clip: it shows frames.
    platform::MaskedClipReader clip(plan.file.existing);
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoSink(&sink);
    QSignalSpy frames(&sink, &QVideoSink::videoFrameChanged);
    player.setSourceDevice(&clip, clip.playableUrl());
    player.play();
    while (frames.isEmpty() || !frames.last().first().value<QVideoFrame>().isValid())
        ASSERT_TRUE(frames.wait(10000)) << player.errorString().toStdString();
    player.stop();
}

} // namespace
