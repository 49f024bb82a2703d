// Clip after clip on a real display, as a student clicks through them: crossroads clips switched
// every 50 to 500 ms, lessons opened and closed, comment clips and spoken questions, all through
// the real media module. Counts the window thread's stalls over 2 s and the clips whose first
// frame never came. The number of openings: VT_SOAK_OPENINGS (1000 by default).
#include "MediaFixture.h"
#include "WindowThreadWatch.h"

#include "crossroads/model/VideoCrossPlayer.h"
#include "demo/DemoClips.h"
#include "demo/DemoCrossroads.h"
#include "engine/ClipPlayback.h"
#include "engine/ClipTable.h"
#include "platform/AudioPlayer.h"
#include "platform/MaskedClipReader.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// The beats watched for are due every 50 ms, so a gap of 2000 ms means some forty of them in a row
// were late.
constexpr int kStallLimitMs = 2000;
constexpr int kFirstFrameLimitMs = 5000;
constexpr int kCrossroadsClips = 3;

// A variable that is unset, not a number, zero or negative gives 1000. A short run such as
// VT_SOAK_OPENINGS=20 still goes through each kind of opening twice.
int openings() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("VT_SOAK_OPENINGS", &ok);
    return ok && wanted > 0 ? wanted : 1000;
}

class MediaSoak : public MediaTest {
protected:
    // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so the test can
    // rely on the clip lists, the sound file and the speaker being there.
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_TRUE(demo::ffmpegAvailable()) << "ffmpeg (scripts/install-deps) makes the clips";
        QString error;
        ASSERT_TRUE(demo::buildLessonClips(installPaths().PathVid, &error)) << error.toStdString();
        // These two values name the statement whose clip is built here. commentClip() puts the
        // same pair into its fields, so a change here reaches both sides.
        statement.blocco = QStringLiteral("0100001");
        statement.domanda = 2;
        ASSERT_TRUE(demo::buildExplanationClips(installPaths().PathVid, {statement}, &error)) << error.toStdString();
        for (int i = 0; i < kCrossroadsClips; ++i) {
            const demo::DemoCrossroads& crossroads = demo::demoCrossroads().at(i);
            ASSERT_TRUE(demo::buildCrossroadsClip(installPaths().PathCrs, crossroads, &error)) << error.toStdString();
            // File and length are appended together, so that one index in crossroads() picks both.
            crossroadsFiles << installPaths().PathCrs + QStringLiteral("Crs%1.RKA").arg(crossroads.record.Incrocio);
            crossroadsLengths << crossroads.length;
        }
        speech = folder.path() + QStringLiteral("question.ogg");
        QProcess ffmpeg;
        // The tone lasts 3 s, longer than the 500 ms of the longest linger, so a question is
        // normally cut off by the next click and not by its own end.
        ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                     {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=3",
                      "-c:a", "libvorbis", speech});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        platform::MediaBackend* media = platform::mediaBackend();
        ASSERT_NE(media, nullptr) << platform::mediaModuleError().toStdString();
        speaker = media->newAudioPlayer();
    }

    // Waits for the clip's first frame, then lets it play 50 to 500 ms before the next click.
    void firstFrameThenLinger(const std::function<bool()>& shown, QElapsedTimer& sinceClick) {
        // qWaitFor keeps handling events while it polls, which lets frames arrive and the stall
        // watch's timer beat. An opening that times out adds to the missing ones only, so the
        // times printed at the end cover just the clips that did show.
        if (QTest::qWaitFor(shown, kFirstFrameLimitMs))
            firstFrameMs << sinceClick.elapsed();
        else
            ++missing;
        // The upper bound of bounded() is exclusive, hence 501 for a longest wait of 500 ms.
        QTest::qWait(int(QRandomGenerator::global()->bounded(50, 501)));
    }

    void crossroads(VideoCrossPlayer& cross, int& frames, int turn) {
        // Two crossroads openings in a row never use the same clip: turns 3, 4 and 5 give 0, 1 and
        // 2, and turn 9, the next one after the other kinds, gives 0 again.
        const int which = turn % kCrossroadsClips;
        QString error;
        // The player's callback adds to this same counter for every clip. Without the reset, the
        // frames of the previous clip would end the wait at once.
        frames = 0;
        QElapsedTimer click;
        click.start();
        if (!cross.open(crossroadsFiles[which], error)) {
            ++missing;
            std::printf("crossroads %d: %s\n", which, qPrintable(error));
            return;
        }
        cross.seek(0);
        // Positions start at 0, so a clip of length 250 ends at 249.
        cross.setEnd(crossroadsLengths[which] - 1);
        cross.play();
        firstFrameThenLinger([&] { return frames > 0; }, click);
    }

    // The clock starts before the row is chosen, so the measured time includes selecting, opening
    // and decoding up to the first frame. A shown position of 0 or more is taken as the sign that
    // a frame is on screen.
    void lesson(TFormVideo& video, int turn) {
        QElapsedTimer click;
        click.start();
        video.ListaVideo->setCurrentRow(turn % 2);
        video.ListaVideoDblClick();
        firstFrameThenLinger([&] { return video.Player->shownFrameMs() >= 0; }, click);
        video.JfB_STOPClick();
    }

    void commentClip(TFormVideo& video) {
        TClipFields fields;
        fields.Blocco = statement.blocco;
        fields.Domanda = QString::number(statement.domanda);
        QElapsedTimer click;
        click.start();
        // playClip() hands the opened reader to the callback, which moves it on into the form. A
        // false return means that no clip started, so there is no frame to wait for and the
        // opening counts as missing straight away.
        const bool started =
            playClip(vtCommento, planClip(vtCommento, fields),
                     [&](std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, QString& reason) {
                         return video.startClip(std::move(clip), plan, {40, 60, 320, 240}, reason);
                     });
        if (started)
            firstFrameThenLinger([&] { return video.Player->shownFrameMs() >= 0; }, click);
        else
            ++missing;
        // Runs after a refused start as well, so the next turn finds the form without a clip
        // either way.
        video.closeClip();
    }

    // Sound has no picture: the moment the player reports that it is playing stands in for the
    // first frame, and its time goes into the same list as those of the clips.
    void spokenQuestion() {
        QElapsedTimer click;
        click.start();
        QString error;
        if (speaker->play(speech, error))
            firstFrameThenLinger([&] { return speaker->isPlaying(); }, click);
        else
            ++missing;
        speaker->stop();
    }

    demo::DemoStatement statement;
    QStringList crossroadsFiles;
    QList<int> crossroadsLengths;
    QString speech;
    std::unique_ptr<platform::AudioPlayer> speaker;
    // Each opening adds either one time here or one to the missing count, so the two together
    // equal the number of turns.
    QList<qint64> firstFrameMs;
    int missing = 0;
};

TEST_F(MediaSoak, EveryOpeningShowsItsFirstFrameAndTheWindowThreadNeverStalls) {
    TFormVideo video;
    TFormVfloat floating;
    video.show();
    int frames = 0;
    // A null picture adds 0, so only real frames end the wait. The counter is declared before the
    // player because the callback holds a reference to it and must not outlive it.
    VideoCrossPlayer cross([&](const QImage& picture) { frames += !picture.isNull(); });
    const int total = openings();
    // Created on the window thread, where its timer has to beat, and only once the forms are up,
    // so that building them is not counted as a stall.
    const WindowThreadWatch watch(kStallLimitMs);
    QElapsedTimer run;
    run.start();
    for (int turn = 0; turn < total; ++turn) {
        // Mostly crossroads, as a trainer session is; a lesson, a comment clip and a spoken
        // question in every ten openings.
        switch (turn % 10) {
        case 6:
            // The comment clip and the question of turns 7 and 8 run with the crossroads player
            // closed too, since only turn 9 opens it again.
            cross.close();
            lesson(video, turn);
            break;
        case 7:
            commentClip(video);
            break;
        case 8:
            spokenQuestion();
            break;
        // Turns ending in 0 to 5 and in 9 land here: of 1000 openings, 700 are crossroads and 100
        // go to each other kind.
        default:
            crossroads(cross, frames, turn);
        }
        if ((turn + 1) % 100 == 0) {
            std::printf("%d openings, %d stalls, longest gap %lld ms, %d without a first frame, %lld s\n", turn + 1,
                        watch.stalls(), watch.longestGapMs(), missing, run.elapsed() / 1000);
            // Output sent to a file or pipe is buffered in blocks; the flush keeps the progress of
            // a long run visible, even if it later hangs or crashes.
            std::fflush(stdout);
        }
    }
    cross.close();
    // Sorting lets plain indexes serve as percentiles: with 200 times, the median is item 100 and
    // the 95% mark item 190. An empty list has no last item, hence the check.
    std::sort(firstFrameMs.begin(), firstFrameMs.end());
    if (!firstFrameMs.isEmpty())
        std::printf("first frame after the click: median %lld ms, 95%% %lld ms, longest %lld ms\n",
                    firstFrameMs[firstFrameMs.size() / 2], firstFrameMs[firstFrameMs.size() * 95 / 100],
                    firstFrameMs.last());
    std::fflush(stdout);
    EXPECT_EQ(watch.stalls(), 0) << "longest gap " << watch.longestGapMs() << " ms";
    EXPECT_EQ(missing, 0);
}

} // namespace
