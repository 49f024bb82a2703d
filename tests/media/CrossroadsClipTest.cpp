#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "crossroads/model/CrossEngine.h"
#include "crossroads/model/CrossTrainer.h"
#include "crossroads/model/VideoCrossPlayer.h"
#include "demo/DemoClips.h"
#include "demo/DemoCrossroads.h"
#include "support/ScopedOption.h"

#include <QTest>

#include <memory>

namespace {

// The trainer on the demo's crossroads 604, played for real.
class CrossroadsClipTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!demo::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg non installato";
        installPaths().PathPrg = folder.path() + QStringLiteral("Program/");
        QDir().mkpath(installPaths().PathPrg);
        const demo::DemoCrossroads& c = demo::demoCrossroads().first();
        length = c.length;
        QString error;
        ASSERT_TRUE(demo::writeCrossroadsTable(installPaths().PathPrg + "rk_cross.cds", {c.record}, &error))
            << error.toStdString();
        ASSERT_TRUE(demo::buildCrossroadsClip(installPaths().PathCrs, c, &error)) << error.toStdString();
        ASSERT_TRUE(table.Open(installPaths().PathPrg + "rk_cross.cds"));
        before = checksums(installPaths().PathCrs);
    }
    void TearDown() override {
        trainer.reset();
        MediaTest::TearDown();
    }
    // The frame on show, by the time the player gives it (a frame shown by a seek carries the
    // seek's time).
    bool shows(int frame) {
        return QTest::qWaitFor(
            [&] { return player.clipPlayer().shownFrameMs() >= 0 && player.clipPlayer().shownFrameMs() / 40 == frame; },
            5000);
    }
    int onShowNumber() { return int(player.clipPlayer().shownFrameMs() / 40); }

    // The picture last handed over, and the number it carries.
    int pictureNumber = -1;
    VideoCrossPlayer player{[this](const QImage& picture) { pictureNumber = demo::frameNumberOf(picture); }};
    CrossEngine engine{player};
    TCrossTable table;
    std::unique_ptr<CrossTrainer> trainer;
    QMap<QString, QByteArray> before;
    int length = 0;
};

TEST_F(CrossroadsClipTest, HoverPressAndTheRightAnimationShowTheirFrames) {
    ScopedOption option(Opzioni.Param_EBase, QStringLiteral("PAutoAvanzamentoCross"), QStringLiteral("Disabilitato"));
    trainer = std::make_unique<CrossTrainer>(table, engine);
    int notices = 0;
    int frameAtNotice = -1;
    const auto checkPlayerNotify = engine.hooks.fine;
    engine.hooks.fine = [&] {
        ++notices;
        frameAtNotice = engine.CrossEnginePosition(-1);
        checkPlayerNotify();
    };
    trainer->CaricaIncrocio(QStringLiteral("604"));
    ASSERT_FALSE(engine.CrossEngineInfo.FileName.isEmpty());
    EXPECT_EQ(engine.GetCrossEngineLength(), length);
    // A fresh player may show a later frame for a seek given while it settles after opening.
    QTest::qWait(500);
    // A pointer dwells on a vehicle; a seek given at once after another may land beside its frame.
    for (int k : {1, 2, 3}) {
        QTest::qWait(250);
        trainer->HotspotMouseMove(k);
        EXPECT_TRUE(shows(k)) << "vehicle " << k << ", on show " << onShowNumber();
    }
    QTest::qWait(250);
    trainer->HotspotMouseDown(2, true);
    EXPECT_TRUE(shows(length - 3 + 2 - 1)) << onShowNumber();
    QTest::qWait(250);
    trainer->SchermoMouseDown();
    EXPECT_TRUE(shows(0)) << onShowNumber();

    for (int k : {1, 2, 3})
        trainer->HotspotClick(k);
    trainer->SchermoClick();
    const int fine = trainer->record()->FErr1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices > 0; }, 10000));
    EXPECT_EQ(frameAtNotice, fine);
    QTest::qWait(300);
    EXPECT_EQ(notices, 1);
    // At the end the clip is rewound for the next try.
    EXPECT_TRUE(shows(4)) << onShowNumber();
    EXPECT_EQ(trainer->SetSeq, 1);

    engine.CloseCross();
    EXPECT_EQ(checksums(installPaths().PathCrs), before);
}

TEST_F(CrossroadsClipTest, PausedSeeksShowThePictureOfTheirFrame) {
    QString error;
    ASSERT_TRUE(player.open(installPaths().PathCrs + QStringLiteral("Crs604.RKA"), error)) << error.toStdString();
    // At once after opening, then in quick succession, then apart.
    const struct {
        int gapMs;
        int frame;
    } seeks[] = {{0, 5}, {0, 9}, {50, 2}, {120, 14}, {120, 7}, {200, 20}, {400, 3}, {400, 11}};
    for (const auto& s : seeks) {
        QTest::qWait(s.gapMs);
        player.seek(s.frame);
    }
    ASSERT_TRUE(shows(11)) << onShowNumber();
    QTest::qWait(500);
    EXPECT_EQ(pictureNumber, 11) << "on show " << onShowNumber();
    for (const auto& s : seeks) {
        player.seek(s.frame);
        EXPECT_TRUE(shows(s.frame)) << onShowNumber();
        QTest::qWait(300);
        EXPECT_EQ(pictureNumber, s.frame) << "asked " << s.frame << ", on show " << onShowNumber();
    }
    player.close();
}

} // namespace
