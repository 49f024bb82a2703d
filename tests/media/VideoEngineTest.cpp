/*
 * Drives the video engine through a clip player whose playback objects are fakes, so states,
 * marks, end handling and failures are checked without decoding a film. A factory set up before
 * each test copies the test's chosen length and open error into every fake and keeps a bare
 * pointer to the newest one. A test sets those values first, opens a clip through the engine, then
 * reads what reached the fake or makes it report an end. The engine's hooks are replaced by
 * recorders, so a notification shows up as a string or a count.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "platform/ClipMask.h"
#include "support/FakeClock.h"
#include "support/FakeSoundCue.h"
#include "support/FakeVideoPlayback.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoEngine.h"

#include <memory>

namespace {

// The engine over a player whose every clip plays through a fake.
class VideoEngineTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // One test reads the log and another listens for the end tone, so both are switched on
        // here.
        ModoLogging = 2;
        ModoBeep = 1;
        // The lambda runs when the player asks for a playback object, not here, so it reads
        // durationMs and openError as they stand at that moment.
        player.setPlaybackFactory([this](QString&) {
            auto playback = std::make_unique<FakeVideoPlayback>();
            playback->durationMs = durationMs;
            playback->openError = openError;
            // Taken before ownership passes to the player; the next fake made replaces this
            // pointer.
            fake = playback.get();
            ++made;
            return playback;
        });
        engine.hooks.checkPlayerNotify = [this] { routed << QStringLiteral("incroci"); };
        engine.hooks.fineLezione = [this] { routed << QStringLiteral("lezione"); };
        engine.hooks.playPauseAniWaitClose = [this] { ++waitCloses; };
        clip = installPaths().PathVid + QStringLiteral("Flm1.RKS");
        // The file begins with the mask that belongs to its name, followed by 64 filler bytes. No
        // film is needed, as the fake decodes nothing.
        writeFile(clip, platform::clipMaskForStored(clip)->mask + QByteArray(64, 'x'));
    }

    // The log's name depends on the date, so it is looked up by the fake clock's day. A log that
    // can't be opened reads as empty text.
    QString logText() {
        QFile f(logwriter::logFileFor(clock.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ScopedFakeClock clock;
    // Declared before the engine, which is built on it: members are destroyed in reverse order, so
    // the engine goes first.
    VideoClipPlayer player;
    VideoEngine engine{player};
    FakeVideoPlayback* fake = nullptr;
    qint64 durationMs = 4000;
    QString openError;
    QString clip;
    QStringList routed;
    int waitCloses = 0;
    // Counts the runs of the factory, which tells a reused playback object from a new one.
    int made = 0;
};

TEST_F(VideoEngineTest, CommandsActOnlyFromTheStatesThatAllowThem) {
    struct Case {
        const char* command;
        int from;
        bool acts;
        int to;
    };
    // Play leads to state 1, pause to 3, stop and rew to 2. A refused command returns false and
    // leaves the state alone: play from 4 stays at 4, while pause and stop do act from there.
    const Case cases[] = {
        {"play", 2, true, 1},  {"play", 3, true, 1},  {"play", 4, false, 4},  {"play", 1, false, 1},
        {"pause", 1, true, 3}, {"pause", 4, true, 3}, {"pause", 2, false, 2}, {"pause", 3, false, 3},
        {"stop", 1, true, 2},  {"stop", 3, true, 2},  {"stop", 4, true, 2},   {"stop", 2, false, 2},
        {"rew", 1, true, 2},   {"rew", 3, true, 2},   {"rew", 2, false, 2},
    };
    for (const Case& c : cases) {
        engine.AvvioVideo(clip, 0, 0, vsQuizV);
        ASSERT_EQ(engine.StatoVideo, VideoEngine::svFermo);
        // Written straight into the engine, past the player, so a row starts from its state
        // without the commands that would lead there.
        engine.StatoVideo = c.from;
        const QString command = QString::fromLatin1(c.command);
        const bool acted = command == "play"    ? engine.PlayVideo()
                           : command == "pause" ? engine.PauseVideo()
                           : command == "stop"  ? engine.StopVideo()
                                                : engine.RewVideo();
        EXPECT_EQ(acted, c.acts) << c.command << " from " << c.from;
        EXPECT_EQ(engine.StatoVideo, c.to) << c.command << " from " << c.from;
        engine.Chiudi();
    }
    // Closed, nothing acts and nothing is asked of a player.
    for (auto command :
         {&VideoEngine::PlayVideo, &VideoEngine::PauseVideo, &VideoEngine::StopVideo, &VideoEngine::RewVideo})
        EXPECT_FALSE((engine.*command)());
    EXPECT_EQ(engine.StatoVideo, VideoEngine::svChiuso);
    EXPECT_EQ(engine.GetCurrentPosition(), -1);
    // Play ends the wait sign of the pop-up every time, also when nothing is open.
    EXPECT_EQ(waitCloses, 5);
}

TEST_F(VideoEngineTest, MarksSetTheStartAndTheEndOfTheClip) {
    // Marks count frames of 40 ms: 25 × 40 = 1000 ms for the start, and a length of 4000 ms gives
    // 4000 / 40 = 100 as the last mark. The second clip's marks 10 and 30 become 400 and 1200 ms
    // the same way.
    engine.AvvioVideo(clip, 25, 0, vsQuizV);
    ASSERT_TRUE(fake);
    EXPECT_EQ(engine.DurataVideo, 4000 * VideoEngine::kUnitsPerMs);
    EXPECT_EQ(engine.InizioVideo, 25);
    EXPECT_EQ(engine.FineVideo, 100) << "an end mark of 0 plays to the end";
    EXPECT_EQ(fake->positionMs, 1000) << "frame 25 is 1 s in";
    EXPECT_EQ(fake->endMs, 4000);
    EXPECT_EQ(engine.FileVideo, clip);

    engine.AvvioVideo(clip, 10, 30, vsQuizV);
    EXPECT_EQ(fake->positionMs, 400);
    EXPECT_EQ(fake->endMs, 1200);

    // Has to change before the clip opens, because the new fake copies it then. Without a length
    // no end frame can be worked out, so the end mark stays 0.
    durationMs = -1;
    engine.AvvioVideo(clip, 0, 0, vsQuizV);
    EXPECT_EQ(engine.DurataVideo, -1);
    EXPECT_EQ(engine.FineVideo, 0);
    EXPECT_EQ(fake->endMs, 0) << "an unknown length plays to the end";
}

TEST_F(VideoEngineTest, EachEndIsHandledOnceAsTheClipsOwnerWants) {
    struct Case {
        TVideoSize size;
        int state;
        bool open;
        const char* routedTo;
        bool beep;
    };
    // Quiz clips stop and sound the tone; the other two pause and pass the end on, each to its own
    // hook. The player stays open in every row.
    const Case cases[] = {
        {vsQuizV, VideoEngine::svFermo, true, "", true},
        {vsQuizC, VideoEngine::svFermo, true, "", true},
        {vsCross, VideoEngine::svInPausa, true, "incroci", false},
        {vsVovrW, VideoEngine::svInPausa, true, "lezione", false},
    };
    for (const Case& c : cases) {
        routed.clear();
        // Both records are emptied for each row, so a tone or a call from the row before can't
        // satisfy this one.
        testSoundCue().played.clear();
        engine.VideoSIZE = c.size;
        engine.AvvioVideo(clip, 0, 20, c.size);
        engine.PlayVideo();
        fake->reachEnd();
        EXPECT_EQ(engine.StatoVideo, c.state) << enumName(c.size).toStdString();
        EXPECT_EQ(player.isOpen(), c.open);
        EXPECT_EQ(routed.join(","), QString::fromLatin1(c.routedTo));
        EXPECT_EQ(testSoundCue().played.contains(QStringLiteral("tone 1760 5")), c.beep);
        // The call after this one goes through the bare pointer, so the test relies on the fake
        // outliving the closing of its clip.
        engine.Chiudi();
        fake->reachEnd(); // a late report of a closed clip changes nothing
        EXPECT_EQ(routed.size(), QString::fromLatin1(c.routedTo).isEmpty() ? 0 : 1);
    }
}

TEST_F(VideoEngineTest, AClipThatDoesNotOpenIsReportedAndLeavesNothingOpen) {
    const auto before = checksums(installPaths().PathVid);
    struct Case {
        QString file;
        QString error;
        QString expected;
    };
    // The first row names a file that isn't there; the second has a file, but its fake refuses to
    // open it, and the reason ends up in the message.
    const Case cases[] = {
        {installPaths().PathVid + QStringLiteral("Flm9.RKS"), QString(),
         QStringLiteral("Impossibile visualizzare il filmato, il file non esiste.")},
        {clip, QStringLiteral("formato del filmato non riconosciuto"),
         QStringLiteral("Impossibile visualizzare il filmato: formato del filmato non riconosciuto")},
    };
    for (const Case& c : cases) {
        openError = c.error;
        // The failure brings up a message box, whose answer has to be queued before the call.
        boxes.pushAnswer(QStringLiteral("Ok"));
        engine.AvvioVideo(c.file, 0, 0, vsVovrW);
        EXPECT_EQ(engine.StatoVideo, VideoEngine::svChiuso);
        EXPECT_FALSE(player.isOpen());
        EXPECT_TRUE(engine.FileVideo.isEmpty());
        EXPECT_TRUE(logText().contains(QStringLiteral("TFormVideo.OpenVideo() > Errore: ") + c.expected +
                                       QStringLiteral(" - Filename: ") + c.file + QStringLiteral(" - Volume: 0")))
            << logText().toStdString();
        ASSERT_FALSE(boxes.shownDialogs().isEmpty());
        EXPECT_TRUE(boxes.shownDialogs().last().text.contains(
            QStringLiteral("È avvenuto un errore durante l'apertura di un filmato.")));
    }
    // One box for each row, so neither failure was reported twice.
    EXPECT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(checksums(installPaths().PathVid), before);
}

// A player made while the lesson list is read serves the first clip; every clip after it gets one
// of its own when it opens, as always, and none is made ahead any more.
TEST_F(VideoEngineTest, APreparedPlayerServesTheFirstClipOnly) {
    player.prepare();
    player.prepare();
    ASSERT_EQ(made, 1);
    // Kept apart because `fake` moves on with the next one made; this shows that the clip opened
    // on the very object made ahead.
    FakeVideoPlayback* prepared = fake;
    engine.AvvioVideo(clip, 0, 0, vsVovrW);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(prepared->opened);
    player.prepare();
    EXPECT_EQ(made, 1) << "a player is made ahead only for the first clip";
    engine.Chiudi();
    player.prepare();
    EXPECT_EQ(made, 1);
    engine.AvvioVideo(clip, 0, 0, vsVovrW);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(fake->opened);
}

} // namespace
