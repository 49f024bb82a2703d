/*
 * Builds an explanation clip for one statement, checks the name and the masked first bytes it is
 * stored with, then plays it. planClip finds the stored file again from the statement's fields,
 * and MaskedClipReader hands the media backend a readable stream of it. The build has to come
 * first, since the later steps read the file it leaves.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "demo/DemoClips.h"
#include "engine/ClipTable.h"
#include "platform/ClipMask.h"
#include "platform/MaskedClipReader.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"

#include <QImage>
#include <QTest>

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
    // Block, question and a two-digit suffix make the name: 0100001 and 2 give 0100001_2_00.RKS.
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

    // The media module gets a real clip: it shows frames.
    platform::MaskedClipReader clip(plan.file.existing);
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    platform::MediaBackend* media = platform::mediaBackend();
    ASSERT_NE(media, nullptr) << platform::mediaModuleError().toStdString();
    const std::unique_ptr<platform::VideoPlayback> player = media->newVideoPlayback();
    int frames = 0;
    ASSERT_TRUE(player->open(
        clip.playable(), 10000, [&](const QImage& frame) { frames += !frame.isNull(); }, error))
        << error.toStdString();
    player->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 10000));
    // frames is declared after player and so destroyed before it; the player is closed while the
    // counter its callback writes to still exists.
    player->close();
}

} // namespace
