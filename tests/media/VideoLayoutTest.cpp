/*
 * Checks where the video goes on screen and how the play and pause sign animates. The first two
 * tests call plain functions: one turns a video size and a set of host rectangles into a layout,
 * the other turns a mode into a list of size and opacity steps. The later tests build the real
 * windows over a fake playback and check that clicks, placement and timing follow those results.
 * The windows find one another without being passed around, so all three have to exist before a
 * clip starts or a sign is shown.
 */
#include "MediaFixture.h"

#include "core/InstallPaths.h"
#include "platform/ClipMask.h"
#include "support/FakeVideoPlayback.h"
#include "video/FormPlayPause.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/PlayPauseSteps.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoLayout.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

// The rectangles are fixed so that the expected layouts can be worked out by hand. Most offsets
// differ from each other, so a layout that mixes up two hosts gives a wrong number.
VideoLayoutHosts fixedHosts() {
    VideoLayoutHosts h;
    h.formVideo = QRect(100, 50, 1024, 768);
    h.pnLeftWidth = 350;
    h.pnRight = QRect(350, 0, 674, 768);
    h.spWinVid = QRect(10, 40, 654, 560);
    h.formCross = QRect(0, 0, 1024, 768);
    h.crossPnLeftWidth = 340;
    h.crossPnRightTop = 0;
    h.spImgCrs = QRect(5, 20, 450, 360);
    h.crossSchermo = QRect(5, 5, 440, 350);
    h.figuraQuiz = QRect(400, 200, 460, 300);
    return h;
}

TEST(VideoLayout, EveryLayoutOnFixedHosts) {
    struct Case {
        TVideoSize size;
        QRect window; // the floating window; empty: the video window's own display
        QRect display;
        QRect hotspot;
        bool roundMask;
        bool roundMaskFloat;
        bool menu;
    };
    // Floating windows add up their hosts' offsets: for vsCross x is 340 + 5 + 5 = 350 and y is 0
    // + 20 + 5 = 25. The vsQuizV display overshoots its 460 × 300 window by 20 and 15 px, while
    // the vsQuizC one is centred: (460 - 352) / 2 = 54 and (300 - 280) / 2 = 10. Where there is a
    // hotspot, its height is two sevenths of the window or display it covers, rounded down: 768
    // gives 219, 480 gives 137, 490 gives 140 and 300 gives 85.
    const Case cases[] = {
        {vsAula, {}, {294, 31, 488, 368}, {}, false, false, false},
        {vsOrig, {}, {331, 43, 352, 288}, {}, false, false, false},
        {vsFull, {}, {0, 0, 1024, 768}, {0, 0, 1024, 219}, false, false, true},
        {vsVfix, {}, {364, 78, 640, 480}, {364, 78, 640, 137}, true, false, false},
        {vsVovrW, {462, 120, 651, 490}, {7, 8, 640, 480}, {0, 0, 651, 140}, true, true, false},
        {vsVovrF, {100, 50, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 219}, true, false, true},
        {vsCross, {350, 25, 440, 350}, {0, 0, 440, 350}, {}, false, false, false},
        {vsQuizV, {400, 200, 460, 300}, {-5, -7, 480, 315}, {0, 0, 460, 85}, false, false, false},
        {vsQuizC, {400, 200, 460, 300}, {54, 10, 352, 280}, {}, false, false, false},
    };
    for (const Case& c : cases) {
        const VideoLayout l = videoLayoutFor(c.size, fixedHosts());
        const std::string name = enumName(c.size).toStdString();
        EXPECT_TRUE(l.cambia) << name;
        // An empty rectangle in the table means no floating window, so one column gives both the
        // flag and the place.
        EXPECT_EQ(l.mobile, !c.window.isNull()) << name;
        if (l.mobile) {
            EXPECT_EQ(l.finestraMobile, c.window) << name;
        }
        EXPECT_EQ(l.display, c.display) << name;
        EXPECT_EQ(l.hotspot, c.hotspot) << name;
        EXPECT_EQ(l.roundMask, c.roundMask) << name;
        EXPECT_EQ(l.roundMaskMobile, c.roundMaskFloat) << name;
        EXPECT_EQ(l.menu, c.menu) << name;
        EXPECT_EQ(l.angoliArrotondati, c.size == vsVovrW) << name;
        EXPECT_EQ(l.sfondoDisplay, isClipDelQuiz(c.size) ? QColor(190, 215, 157) : QColor(Qt::white)) << name;
    }
    // These sizes ask for no change at all; the other members of the result are left unchecked.
    for (TVideoSize unchanged : {vsNone, vsRes1, vsRes2})
        EXPECT_FALSE(videoLayoutFor(unchanged, fixedHosts()).cambia);

    // The masks: white frames inside the lessons' small displays, black bars around the full ones.
    const VideoLayout aula = videoLayoutFor(vsAula, fixedHosts());
    ASSERT_TRUE(aula.maschereVideo);
    EXPECT_EQ(aula.maschereVideo->colore, QColor(Qt::white));
    // The frame lies inside the display, against its edges: 294 + 488 - 9 = 773 for the right
    // strip and 31 + 368 - 9 = 390 for the bottom one.
    EXPECT_EQ(aula.maschereVideo->destra, QRect(773, 31, 9, 368));
    EXPECT_EQ(aula.maschereVideo->sotto, QRect(294, 390, 488, 9));
    EXPECT_FALSE(videoLayoutFor(vsOrig, fixedHosts()).maschereVideo) << "left as they are";
    const VideoLayout full = videoLayoutFor(vsFull, fixedHosts());
    EXPECT_EQ(full.maschereVideo->colore, QColor(Qt::black));
    EXPECT_EQ(full.maschereVideo->sotto, QRect(0, 756, 1024, 12));
    const VideoLayout floatingFull = videoLayoutFor(vsVovrF, fixedHosts());
    EXPECT_TRUE(floatingFull.maschereMobile.visibili);
    EXPECT_EQ(floatingFull.maschereMobile.sinistra, QRect(0, 0, 20, 768));
    EXPECT_FALSE(videoLayoutFor(vsVovrW, fixedHosts()).maschereMobile.visibili) << "narrower than 1024";
    const VideoLayout crossroads = videoLayoutFor(vsQuizC, fixedHosts());
    EXPECT_EQ(crossroads.maschereMobile.colore, QColor(Qt::white));
    // The strips overlap the centred display by one pixel: it starts at x = 54 and the left strip
    // is 55 wide; it ends at 10 + 280 = 290 and the bottom strip starts at 289.
    EXPECT_EQ(crossroads.maschereMobile.sinistra, QRect(0, 0, 55, 300));
    EXPECT_EQ(crossroads.maschereMobile.sotto, QRect(0, 289, 460, 11));
    // A figure 300 px high: a display 280 high, trunc(280 × 1.258) wide.
    EXPECT_EQ(crossroads.display.size(), QSize(352, 280));
}

TEST(PlayPauseSteps, TheWaitSignStaysDimAndThePulseFadesAway) {
    // A step pairs the sign's size with its opacity. The size grows by one a step, while the
    // opacity reaches 21 × 3 = 63 at the 22nd step and is still there at the last.
    const std::vector<PlayPauseStep> wait = playPauseSteps(amWait);
    ASSERT_EQ(wait.size(), 88u);
    EXPECT_EQ(wait.front(), (PlayPauseStep{1, 0}));
    EXPECT_EQ(wait[21], (PlayPauseStep{22, 63}));
    EXPECT_EQ(wait.back(), (PlayPauseStep{88, 63}));

    for (TaniPlaymode mode : {amPlay, amPause, amStart, amStop, amFf, amRew, amMute0, amMute2, amVolp, amVolm}) {
        // The pulse rises by 3 a step to 51 × 3 = 153, then falls from there to 1 over 38 steps,
        // which is 4 a step. The last entry repeats size 90, so that the sign ends fully
        // transparent without growing further.
        const std::vector<PlayPauseStep> pulse = playPauseSteps(mode);
        ASSERT_EQ(pulse.size(), 91u) << enumName(mode).toStdString();
        EXPECT_EQ(pulse[50], (PlayPauseStep{51, 150}));
        EXPECT_EQ(pulse[51], (PlayPauseStep{52, 153}));
        EXPECT_EQ(pulse[89], (PlayPauseStep{90, 1}));
        EXPECT_EQ(pulse.back(), (PlayPauseStep{90, 0}));
    }
    EXPECT_TRUE(playPauseSteps(amNone).empty());

    // 65 is not a multiple of 4, so the fade passes through 1 and must then end on 0 exactly, not
    // below it.
    const std::vector<int> fade = playPauseFadeOut(65);
    EXPECT_EQ(fade.front(), 65);
    EXPECT_EQ(fade[fade.size() - 2], 1);
    EXPECT_EQ(fade.back(), 0);
}

// Counts the frames of a window whose every frame has a size of its own.
class ResizeCounter : public QObject {
public:
    // The counter keeps a reference to the caller's variable, which therefore has to be declared
    // before it and outlive it.
    ResizeCounter(QWidget* window, int& count) : m_count(count) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_count += event->type() == QEvent::Resize;
        // False lets the event go on to the window, so counting doesn't disturb the animation.
        return false;
    }

private:
    int& m_count;
};

// The media windows with a clip player that plays through a fake.
class MediaWindowsTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        video = std::make_unique<TFormVideo>();
        floating = std::make_unique<TFormVfloat>();
        popup = std::make_unique<TFormPlayPause>();
        video->Player->setPlaybackFactory([this](QString&) {
            auto playback = std::make_unique<FakeVideoPlayback>();
            fake = playback.get();
            return playback;
        });
        // Gives the window the same rectangle as the fixed hosts, whatever the screen would have
        // chosen.
        video->setGeometry(fixedHosts().formVideo);
    }
    void TearDown() override {
        // A global option that one of the tests switches on; put back here so that it doesn't
        // reach the next test.
        Opzioni.AlphaBlendVideo = false;
        popup.reset();
        floating.reset();
        video.reset();
        MediaTest::TearDown();
    }

    // Starts a clip as the quiz does, with the reader already open and handed over to the window.
    // The marks are in frames. The file holds only its mask and filler, as the fake plays it; the
    // error text is dropped and the caller gets just success or failure.
    bool startQuizClip(int start, int end) {
        const QString stored = installPaths().PathVid + QStringLiteral("Flm3.RKS");
        writeFile(stored, platform::clipMaskForStored(stored)->mask + QByteArray(64, 'x'));
        auto clip = std::make_unique<platform::MaskedClipReader>(stored);
        EXPECT_TRUE(clip->open(QIODevice::ReadOnly));
        TClipPlan plan;
        plan.type = vtCommento;
        plan.start = start;
        plan.end = end;
        QString error;
        return video->startClip(std::move(clip), plan, fixedHosts().figuraQuiz, error);
    }

    std::unique_ptr<TFormVideo> video;
    std::unique_ptr<TFormVfloat> floating;
    std::unique_ptr<TFormPlayPause> popup;
    FakeVideoPlayback* fake = nullptr;
};

TEST_F(MediaWindowsTest, AQuizClipNearItsEndPlaysAgainOnAClickElsePausesAndGoesOn) {
    ASSERT_TRUE(startQuizClip(5, 50));
    EXPECT_EQ(video->engine().VideoSIZE, vsQuizV);
    EXPECT_EQ(floating->geometry(), fixedHosts().figuraQuiz);
    EXPECT_EQ(floating->FloatDisplay->geometry(), QRect(-5, -7, 480, 315));
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);

    // With the end mark at 50, the last 10 frames begin around frame 40. Frame 30 lies before
    // them, so a click pauses and the next one resumes.
    fake->positionMs = 30 * 40; // frame 30: well before the end mark
    floating->FloatDisplayClick();
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInPausa);
    floating->FloatDisplayClick();
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);

    fake->positionMs = 41 * 40; // within the last 10 frames
    // Emptied so that the list below holds only what this one click sends.
    fake->commands.clear();
    floating->FloatDisplayClick();
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    // Start mark 5 × 40 ms = 200. The order counts: the clip has to be back at its start before it
    // plays on.
    EXPECT_EQ(fake->commands,
              (QStringList{QStringLiteral("seek 200"), QStringLiteral("pause"), QStringLiteral("play")}))
        << "back to the start mark and on";

    video->closeClip();
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svChiuso);
}

TEST_F(MediaWindowsTest, ThePopUpShowsOnlyWhenVideoFadesAreAllowed) {
    video->engine().VideoSIZE = vsVovrW;
    // Worked out from the window's live hosts, since the floating window is placed from where the
    // video window really is.
    const QRect windowed = videoLayoutFor(vsVovrW, video->hosts()).finestraMobile;

    Opzioni.AlphaBlendVideo = false;
    PlayPauseAni(amPlay);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(floating->geometry(), windowed) << "the floating window is placed all the same";

    Opzioni.AlphaBlendVideo = true;
    PlayPauseAni(amPlay);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !popup->isVisible(); }, 5000)) << "a pulse goes by itself";
    EXPECT_EQ(popup->PlayMode, amNone);

    // The wait sign grows over its 88 steps of 2 ms, a frame at most every display refresh.
    int frames = 0;
    // Attached before the animation starts, so the first resize is counted as well.
    ResizeCounter counter(popup.get(), frames);
    QElapsedTimer clock;
    clock.start();
    PlayPauseAni(amWait);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !popup->animating(); }, 5000));
    EXPECT_GE(clock.elapsed(), 88 * TFormPlayPause::kStepMs);
    // 88 steps of 2 ms take 176 ms, which allows 176 / 16 + 2 = 13 resizes; one for each step
    // would be 88. The bound follows the measured time, so a slow machine doesn't fail it.
    EXPECT_LE(frames, clock.elapsed() / 16 + 2) << "in " << clock.elapsed() << " ms";
    EXPECT_TRUE(popup->isVisible()) << "the wait sign stays";
    EXPECT_EQ(popup->size(), QSize(88, 88));
    EXPECT_EQ(popup->alpha(), 63);
    // One pixel is allowed because the centres of rectangles with even and odd sides can't always
    // coincide.
    EXPECT_LE((popup->geometry().center() - floating->geometry().center()).manhattanLength(), 1) << "centred";
    // Unlike a pulse, the wait sign has no end of its own and fades only on this call.
    popup->PlayPauseAniWaitClose();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !popup->isVisible(); }, 5000));
    EXPECT_EQ(popup->alpha(), 0);

    // In the full layouts the wait sign is not shown at all.
    video->engine().VideoSIZE = vsVovrF;
    PlayPauseAni(amWait);
    EXPECT_FALSE(popup->isVisible());
}

} // namespace
