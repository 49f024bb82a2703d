/*
 * Drives the video lesson window through its buttons, keys, menus and closing, with playback and
 * the system volume replaced by fakes. SetUp gives it a temporary video folder and a player
 * factory; a test writes lesson files, shows the window, opens a list entry and inspects the
 * window, the engine state and the fake. Two parameterised suites cover the keys and the display
 * menu, with a check function per case. Stored lessons are masked on disk, so several tests
 * compare checksums taken before and after playing. One suite uses real message boxes in place of
 * scripted answers, to follow the keyboard focus.
 */
#include "results/model/ResultsFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "platform/ClipMask.h"
#include "platform/MediaVolume.h"
#include "settings/Opzioni.h"
#include "support/DesktopClose.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeVideoPlayback.h"
#include "support/ScopedFake.h"
#include "video/DragBar.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoLessons.h"
#include "widgets/DialogScript.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The lesson window over clips that play through a fake, in a temporary video folder, with the
// program's volume in a fake; its boxes answered by `Boxes`.
template <class Boxes> class LessonWindowTest : public ResultsTestWith<Boxes> {
protected:
    void SetUp() override {
        // The base comes first because it provides the folder used on the next line. The this-> is
        // required, since names from a base that depends on Boxes are not found without it.
        ResultsTestWith<Boxes>::SetUp();
        installPaths().PathVid = this->folder.path() + QStringLiteral("Video/");
        QDir().mkpath(installPaths().PathVid);
        setOption("PVideoEngineCross", "DShow");
        setOption("PVideoFullScreen", "Finestra");
        setOption("PIgnoraFileExistFile", "Disabilitata");
        // Showing the window turns this value into the starting volume, 2400 x 20 = 48000.
        studentSession().InfoCustomAllievo.VolumeMMedia = 2400;
        video = std::make_unique<TFormVideo>();
        floating = std::make_unique<TFormVfloat>();
        // A clip that is opened gets a new fake. The player owns it and the raw pointer is just a
        // view of the latest one, so a test must read fake again after another lesson starts.
        // openError is looked up at that moment, which lets a test change it between two clips.
        video->Player->setPlaybackFactory([this](QString&) {
            auto playback = std::make_unique<FakeVideoPlayback>();
            playback->openError = openError;
            fake = playback.get();
            return playback;
        });
    }
    void TearDown() override {
        // The windows go before the base is torn down, because they still use what it set up.
        video.reset();
        floating.reset();
        ResultsTestWith<Boxes>::TearDown();
    }

    static void setOption(const char* name, const char* value) {
        Opzioni.Param_EBase.SetParameter(QLatin1String(name), QLatin1String(value));
    }
    // A stored lesson file: masked as its extension says, with bytes of no film after the mask.
    void writeLesson(int numero, const char* extension) {
        const QString name = videolessons::fileName(installPaths().PathVid, numero, extension);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The mask is looked up from the complete file name. An extension without one, such as
        // .MPG in these tests, gets plain bytes.
        const auto mask = platform::clipMaskForStored(name);
        file.write((mask ? mask->mask : QByteArray()) + QByteArray(256, 'x'));
    }
    // Maps each readable file's path to a hash of its bytes. Comparing two such maps therefore
    // notices changed content as well as files added, removed or renamed.
    QMap<QString, QByteArray> checksums() const {
        QMap<QString, QByteArray> sums;
        QDirIterator files(installPaths().PathVid, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                sums.insert(file.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return sums;
    }
    QString logText() {
        // The log file is chosen by the date of the fixture's clock, not by the real one, so it is
        // the file the code under test writes to.
        QFile f(logwriter::logFileFor(this->time.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void showWindow() {
        video->show();
        ASSERT_TRUE(video->isVisible());
    }
    // Selects the entry and opens it as Enter does.
    void play(int entry) {
        video->ListaVideo->setCurrentRow(entry);
        video->ListaVideoDblClick();
    }
    // Reports the left channel; tests that care about both channels read the right one from the
    // fake themselves.
    int volume() const { return volumeFake.fake.left; }
    // The right button on a display: whether the display's menu came up (it is put away again).
    bool rightClickOpensTheMenu(QWidget* display) {
        // sendEvent() delivers the event before it returns, so the menu's visibility can be read
        // on the next line without waiting. A display that offers no menu leaves it hidden.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), display->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(display, &event);
        const bool shown = video->FscrPopup->isVisible();
        video->FscrPopup->hide();
        return shown;
    }

    ScopedFake<FakeMediaVolume, platform::setMediaVolume> volumeFake;
    std::unique_ptr<TFormVideo> video;
    std::unique_ptr<TFormVfloat> floating;
    FakeVideoPlayback* fake = nullptr;
    QString openError;
};

using VideoLessonWindowTest = LessonWindowTest<DialogScript>;

TEST_F(VideoLessonWindowTest, ListsTheLessonsThatHaveAFile) {
    struct Case {
        std::vector<std::pair<int, const char*>> files;
        std::vector<int> visible;
    };
    // The list row is not the file number: lesson 21 is row 0, lesson 1 is row 1 and lesson 20 is
    // row 13.
    const Case cases[] = {
        {{{21, ".RKS"}}, {0}},
        {{{1, ".MPG"}, {20, ".RKV"}}, {1, 13}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Emptying the folder keeps the files of one case from showing up in the next.
        QDir(installPaths().PathVid).removeRecursively();
        QDir().mkpath(installPaths().PathVid);
        for (const auto& [numero, extension] : c.files)
            writeLesson(numero, extension);
        // The list is brought up to date when the window is shown, so it has to be hidden first
        // for the new files to count.
        video->hide();
        showWindow();
        std::vector<int> shown;
        // Entries without a file are hidden and not removed, which keeps row numbers the same
        // whichever files exist.
        for (int i = 0; i < video->ListaVideo->count(); ++i)
            if (!video->ListaVideo->item(i)->isHidden())
                shown.push_back(i);
        EXPECT_EQ(shown, c.visible);
        // The play button follows the selected entry's files.
        video->ListaVideo->setCurrentRow(0);
        // Row 0 needs lesson 21. That holds in the first case; in the second the first visible row
        // is 1, and in the third there is none.
        EXPECT_EQ(video->JfB_PLAY->isEnabled(), !c.visible.empty() && c.visible.front() == 0);
    }
}

TEST_F(VideoLessonWindowTest, CaptionsDropThePrescriptionWords) {
    // The word is matched with a small or a capital p, and the brackets go with it. Titles without
    // it pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Segnali di prescrizione (divieto)", "Segnali di divieto"},
        {"Segnali di Prescrizione (obbligo)", "Segnali di obbligo"},
        {"La strada", "La strada"},
        {"Limiti di velocità", "Limiti di velocità"},
    };
    for (const auto& [description, caption] : cases)
        EXPECT_EQ(videolessons::caption(QString::fromUtf8(description)), QString::fromUtf8(caption)) << description;
    writeLesson(10, ".RKS");
    showWindow();
    // Row 3 is lesson 10, whose title is one of those shortened above; the label must show the
    // short form.
    video->ListaVideo->setCurrentRow(3);
    EXPECT_EQ(video->LbSelezionato->text(), QStringLiteral("Segnali di divieto"));
}

TEST_F(VideoLessonWindowTest, TheSequenceReachesTheLastLessonAndSkipsThoseWithoutFiles) {
    const auto all = [](int) { return true; };
    // The captured list refers to an array that lives until the end of the full expression. Use
    // the result inside the call that builds it, as below, and do not keep it in a variable.
    const auto without = [](std::initializer_list<int> missing) {
        return [missing](int index) { return std::find(missing.begin(), missing.end(), index) == missing.end(); };
    };
    // The search starts after the given row, wraps from 13 to 0 and tries the given row last. From
    // 12 with 13 and 0 missing it reaches 1; if just row 4 has a file it returns 4 again, and with
    // no file at all it gives -1.
    EXPECT_EQ(videolessons::nextInSequence(12, all), 13); // after "Documenti" comes "Primo soccorso"
    EXPECT_EQ(videolessons::nextInSequence(13, all), 0);
    EXPECT_EQ(videolessons::nextInSequence(0, without({1, 2})), 3);
    EXPECT_EQ(videolessons::nextInSequence(12, without({0, 13})), 1);
    EXPECT_EQ(videolessons::nextInSequence(4, [](int index) { return index == 4; }), 4);
    EXPECT_EQ(videolessons::nextInSequence(4, [](int) { return false; }), -1);

    // At the end of "Documenti", with the sequence on, "Primo soccorso" starts once.
    writeLesson(678, ".RKS");
    writeLesson(20, ".RKV");
    showWindow();
    // Row 12 is lesson 678.
    play(12);
    ASSERT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    video->Bt_AutoSeq->setChecked(true);
    fake->reachEnd();
    // Running the event loop for a moment lets the work that follows the end of a clip take place
    // before it is checked.
    QTest::qWait(20);
    EXPECT_EQ(video->ListaVideo->currentRow(), 13);
    EXPECT_EQ(video->Tag, 13);
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    EXPECT_TRUE(video->engine().FileVideo.endsWith(QStringLiteral("Flm20.RKV")));
    // Without it the lesson closes at its end.
    video->Bt_AutoSeq->setChecked(false);
    // By now fake points to the playback of the second lesson, which the sequence opened.
    fake->reachEnd();
    QTest::qWait(20);
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svChiuso);
    EXPECT_FALSE(video->JfB_STOP->isEnabled());
}

TEST_F(VideoLessonWindowTest, VolumeStartsFromTheStudentAndStopsAtFull) {
    showWindow();
    EXPECT_EQ(volume(), 48000); // 2400 x 20
    // One step is 2048, so 64000 plus a step would be 66048, above the 16-bit limit; the level has
    // to stop at 65535.
    volumeFake.fake.left = volumeFake.fake.right = 64000;
    video->Bt_VolPiu->click();
    EXPECT_EQ(volumeFake.fake.left, 65535);
    EXPECT_EQ(volumeFake.fake.right, 65535);
    EXPECT_EQ(video->VolumeImage->fill(), video->VolumeImage->width());
    EXPECT_TRUE(video->VolumeImage->property("hint").toString().startsWith(QStringLiteral("|Volume 99% - ")));
    video->Bt_VolMeno->click();
    // Coming down starts from the capped value: 65535 - 2048 = 63487.
    EXPECT_EQ(volume(), 65535 - 2048);
    // A student whose multimedia volume is above the scale starts at full.
    studentSession().InfoCustomAllievo.VolumeMMedia = 9000;
    video->hide();
    showWindow();
    // 9000 x 20 would be 180000, so the starting volume is capped in the same way.
    EXPECT_EQ(volume(), 65535);
}

TEST_F(VideoLessonWindowTest, MuteThenDragUnmutesAtTheDraggedLevelAndTheClipFollows) {
    writeLesson(21, ".RKS");
    showWindow();
    play(0);
    video->Bt_NoAUDIO->click();
    EXPECT_TRUE(video->audioMuted());
    EXPECT_EQ(volume(), 0);
    // Muting has to reach both the system volume and the running clip, which has a level of its
    // own.
    EXPECT_FLOAT_EQ(fake->volume(), 0.0f);
    EXPECT_FALSE(video->Bt_VolPiu->isEnabled());
    const int x = video->VolumeImage->width() / 2;
    // The signal is emitted directly, which fixes the position exactly without simulating mouse
    // movement.
    emit video->VolumeImage->pressed(x);
    EXPECT_FALSE(video->audioMuted());
    EXPECT_EQ(volume(), videolessons::volumeAt(x, video->VolumeImage->width()));
    // The clip's level is the system level as a fraction of 65535; the tolerance absorbs rounding.
    EXPECT_NEAR(fake->volume(), volume() / 65535.0f, 0.001);
    EXPECT_TRUE(video->Bt_VolPiu->isEnabled());
    // Leaving while muted puts the level back.
    video->Bt_NoAUDIO->click();
    video->close();
    // Muting set the shared system volume to 0, so closing must restore the earlier level or the
    // program would stay silent after the lesson.
    EXPECT_EQ(volume(), videolessons::volumeAt(x, video->VolumeImage->width()));
}

TEST_F(VideoLessonWindowTest, EscWhilePlayingClosesAndLeavesEveryFileAsItWas) {
    // Masked and plain files lie side by side, and the comparison below covers the ones that were
    // never opened too.
    writeLesson(21, ".RKS");
    writeLesson(1, ".RKV");
    writeLesson(2, ".MPG");
    const auto before = checksums();
    showWindow();
    play(1);
    ASSERT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    EXPECT_TRUE(video->playShowsPause());
    EXPECT_TRUE(floating->isVisible());
    // A release alone is enough: the window acts on Esc when the key comes up.
    QTest::keyRelease(video.get(), Qt::Key_Escape);
    EXPECT_FALSE(video->isVisible());
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svChiuso);
    EXPECT_FALSE(video->Player->isOpen());
    // Closing in the middle of a clip must still put the played file back as it was stored.
    EXPECT_EQ(checksums(), before);
    EXPECT_TRUE(logText().contains(QStringLiteral("TFormVideo.FormClose() > Close form videolezioni")));
}

TEST_F(VideoLessonWindowTest, ALessonThatDoesNotPlayOrIsMissingLeavesTheWindowUsable) {
    writeLesson(21, ".RKS");
    writeLesson(1, ".RKS");
    const auto before = checksums();
    showWindow();
    openError = QStringLiteral("formato non riconosciuto");
    // The answer is queued before playing, because the box appears during the call and is answered
    // from this queue.
    boxes.pushAnswer(QStringLiteral("Ok"));
    play(1);
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svChiuso);
    // Row 1 was asked for, but a lesson that failed to open must not be recorded in Tag.
    EXPECT_EQ(video->Tag, 0);
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_TRUE(boxes.shownDialogs().first().text.contains(
        QStringLiteral("È avvenuto un errore durante la riproduzione del video.")));
    EXPECT_TRUE(logText().contains(
        QStringLiteral("TFormVideo.ApriVideo() > Errore player video: apertura filmato fallita - VSize: vsVovrW - "
                       "NomeFile: ") +
        installPaths().PathVid + QStringLiteral("Flm1.RKS - Eccezione: formato non riconosciuto")));
    EXPECT_EQ(checksums(), before);

    // The window still plays the next lesson.
    openError.clear();
    play(0);
    EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    // The clip is stopped so that the next part starts with nothing playing.
    video->JfB_STOPClick();

    // A lesson without files: logged, and the box unless the teacher hides them.
    const QString missing = installPaths().PathVid + QStringLiteral("Flm678.MPG");
    boxes.pushAnswer(QStringLiteral("Ok"));
    // Calls the opening step directly with a file number, because the list does not offer a lesson
    // without a file.
    video->ApriVideo(678, vsVovrW);
    EXPECT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_TRUE(boxes.shownDialogs().last().text.startsWith(QStringLiteral("È avvenuto un errore")));
    setOption("PIgnoraFileExistFile", "Abilitata");
    video->ApriVideo(678, vsVovrW);
    // The count stays at two because the option suppresses the box. The log still gains a line, so
    // the missing file is recorded twice.
    EXPECT_EQ(boxes.shownDialogs().size(), 2);
    EXPECT_EQ(logText().count(QStringLiteral("il file non esiste - VSize: vsVovrW - NomeFile: ") + missing), 2);
    EXPECT_TRUE(boxes.problems().isEmpty());
}

// --- Keys ---------------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Says whether a lesson is playing before the key goes down; otherwise row 0 is merely
    // selected.
    bool openFirst;
    // What the window shows after the key went down and up.
    std::function<void(TFormVideo&, FakeVideoPlayback*, int volume)> check;
};

// GoogleTest finds this function by argument lookup and prints the case's name, where it would
// otherwise dump the bytes of the structure.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class VideoLessonKeys : public VideoLessonWindowTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(VideoLessonKeys, ActAsTheKeyTableSays) {
    const KeyCase& c = GetParam();
    writeLesson(21, ".RKS");
    writeLesson(1, ".RKS");
    showWindow();
    // Set after showing the window, because showing applies the student's own volume and would
    // overwrite it.
    volumeFake.fake.left = volumeFake.fake.right = 30000;
    if (c.openFirst) {
        play(0);
        ASSERT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
        // Starting two seconds in leaves room to move both ways and makes a restart at 0 visible.
        // The engine counts in finer units than milliseconds, hence the factor.
        video->engine().SetCurrentPosition(2000 * VideoEngine::kUnitsPerMs);
    } else {
        video->ListaVideo->setCurrentRow(0);
    }
    // Press and release are sent separately because keys differ in which of the two they act on;
    // the check runs after both.
    QTest::keyPress(video.get(), c.key, c.modifiers);
    QTest::keyRelease(video.get(), c.key, c.modifiers);
    c.check(*video, fake, volumeFake.fake.left);
}

const auto paused = [](TFormVideo& w, FakeVideoPlayback* f, int) {
    EXPECT_TRUE(w.InPausa);
    EXPECT_FALSE(w.playShowsPause());
    EXPECT_FALSE(f->playing);
};
const auto stopped = [](TFormVideo& w, FakeVideoPlayback*, int) {
    EXPECT_EQ(w.engine().StatoVideo, VideoEngine::svChiuso);
    EXPECT_FALSE(w.JfB_STOP->isEnabled());
    // Stopping disables the button that may have had the focus, and the focus is expected on
    // HideFocus.
    EXPECT_EQ(w.focusWidget(), w.HideFocus);
};
const auto restarted = [](TFormVideo& w, FakeVideoPlayback* f, int) {
    EXPECT_EQ(f->positionMs, 0);
    EXPECT_EQ(w.engine().StatoVideo, VideoEngine::svInRiproduzione);
};
const auto muted = [](TFormVideo& w, FakeVideoPlayback*, int volume) {
    EXPECT_TRUE(w.audioMuted());
    EXPECT_TRUE(w.Bt_NoAUDIO->isChecked());
    EXPECT_EQ(volume, 0);
    // The level before muting is kept in VolumeTmp, so that unmuting can return to 30000.
    EXPECT_EQ(w.VolumeTmp, 30000);
};
// One step is 1/80 of the four-second clip: 50 ms.
const auto back = [](TFormVideo& w, FakeVideoPlayback* f, int) {
    EXPECT_EQ(f->positionMs, 1950);
    // The button is shown pressed while the key is held, so it must be up again after the release.
    EXPECT_FALSE(w.JfB_REW->isDown());
};
const auto forward = [](TFormVideo& w, FakeVideoPlayback* f, int) {
    EXPECT_EQ(f->positionMs, 2050);
    EXPECT_FALSE(w.JfB_FF->isDown());
};
const auto fullSize = [](TFormVideo& w, FakeVideoPlayback*, int) { EXPECT_EQ(w.engine().VideoSIZE, vsVovrF); };

// Keys that do the same thing share one check, so a letter and its navigation key cannot drift
// apart. A volume step is 2048: 30000 becomes 32048 or 27952. Plus acts on the volume only with
// the keypad modifier; the plain key leaves 30000 untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoLessonKeys,
    testing::Values(KeyCase{"P", Qt::Key_P, Qt::NoModifier, true, paused},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, true, paused},
                    KeyCase{"S", Qt::Key_S, Qt::NoModifier, true, stopped},
                    KeyCase{"End", Qt::Key_End, Qt::NoModifier, true, stopped},
                    KeyCase{"B", Qt::Key_B, Qt::NoModifier, true, restarted},
                    KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, true, restarted},
                    KeyCase{"M", Qt::Key_M, Qt::NoModifier, true, muted},
                    KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, true, muted},
                    KeyCase{"R", Qt::Key_R, Qt::NoModifier, true, back},
                    KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, true, back},
                    KeyCase{"F", Qt::Key_F, Qt::NoModifier, true, forward},
                    KeyCase{"Right", Qt::Key_Right, Qt::NoModifier, true, forward},
                    KeyCase{"T", Qt::Key_T, Qt::NoModifier, true, fullSize},
                    KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, true, fullSize},
                    KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, false,
                            [](TFormVideo& w, FakeVideoPlayback*, int) {
                                EXPECT_EQ(w.engine().StatoVideo, VideoEngine::svInRiproduzione);
                                EXPECT_TRUE(w.playShowsPause());
                                EXPECT_EQ(w.Tag, 0);
                            }},
                    KeyCase{"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, true,
                            [](TFormVideo&, FakeVideoPlayback*, int volume) { EXPECT_EQ(volume, 32048); }},
                    KeyCase{"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, true,
                            [](TFormVideo&, FakeVideoPlayback*, int volume) { EXPECT_EQ(volume, 27952); }},
                    KeyCase{"PlainPlusGoesToTheList", Qt::Key_Plus, Qt::NoModifier, true,
                            [](TFormVideo&, FakeVideoPlayback*, int volume) { EXPECT_EQ(volume, 30000); }},
                    KeyCase{"A", Qt::Key_A, Qt::NoModifier, true,
                            [](TFormVideo& w, FakeVideoPlayback*, int) { EXPECT_TRUE(w.Bt_AutoSeq->isChecked()); }},
                    KeyCase{"Esc", Qt::Key_Escape, Qt::NoModifier, true,
                            [](TFormVideo& w, FakeVideoPlayback*, int) {
                                EXPECT_FALSE(w.isVisible());
                                EXPECT_EQ(w.engine().StatoVideo, VideoEngine::svChiuso);
                            }},
                    KeyCase{"DownGoesToTheList", Qt::Key_Down, Qt::NoModifier, false,
                            [](TFormVideo& w, FakeVideoPlayback*, int) {
                                EXPECT_EQ(w.ListaVideo->currentRow(), 1);
                                EXPECT_EQ(w.engine().StatoVideo, VideoEngine::svChiuso);
                            }}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The desktop's close button, on the lesson window or on the display over it, leaves as "Menu"
// does: the lesson closed, its file masked again, the window gone.
TEST_F(VideoLessonWindowTest, TheDesktopsCloseLeavesAsMenuDoes) {
    writeLesson(21, ".RKS");
    const auto before = checksums();
    // Both rounds use the same window, which also shows that it can be opened and played again
    // after such a close.
    for (const bool onTheDisplay : {false, true}) {
        SCOPED_TRACE(onTheDisplay ? "display" : "lesson window");
        showWindow();
        play(0);
        ASSERT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
        ASSERT_TRUE(floating->isVisible());
        EXPECT_FALSE(closeFromDesktop(onTheDisplay ? static_cast<QWidget*>(floating.get()) : video.get()));
        // Pending events run first, so that leaving is complete before visibility and files are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(video->isVisible());
        EXPECT_FALSE(floating->isVisible());
        EXPECT_EQ(video->engine().StatoVideo, VideoEngine::svChiuso);
        EXPECT_EQ(checksums(), before);
    }
    // Two rounds give exactly two lines: a close on the display must not be logged once per
    // window.
    EXPECT_EQ(logText().count(QStringLiteral("TFormVideo.FormClose() > Close form videolezioni")), 2);
}

TEST_F(VideoLessonWindowTest, AKeyOnTheHiddenFocusGoesBackToTheList) {
    writeLesson(21, ".RKS");
    writeLesson(1, ".RKS");
    showWindow();
    play(0);
    QTest::keyPress(video->ListaVideo, Qt::Key_End);
    // End stops the clip even when the list has the focus, and must not jump to the last entry as
    // a list normally would.
    EXPECT_EQ(video->focusWidget(), video->HideFocus);
    QTest::keyClick(video->HideFocus, Qt::Key_Down);
    EXPECT_EQ(video->focusWidget(), video->ListaVideo);
    // The key that brings the focus back is not lost: it also moves the selection from row 0 to
    // row 1.
    EXPECT_EQ(video->ListaVideo->currentRow(), 1);
}

// The real boxes, waiting for a person at the keyboard.
struct PersonAtTheKeyboard {};
using LessonBoxKeysTest = LessonWindowTest<PersonAtTheKeyboard>;

// Return on the box of a lesson that does not play: the box closes as the key goes down, and the
// key comes up over the lesson window, where Return opens the selected lesson: the failing one.
TEST_F(LessonBoxKeysTest, ReturnOnTheErrorBoxDoesNotOpenTheFailingLessonAgain) {
    writeLesson(21, ".RKS");
    openError = QStringLiteral("formato non riconosciuto");
    showWindow();
    video->ListaVideo->setCurrentRow(0);
    const auto hasKeyboard = [](const QWidget* w) { return QGuiApplication::focusWindow() == w->windowHandle(); };
    video->activateWindow();
    // Focus is granted by the window system some time after it is asked for, so keys sent before
    // this wait could go nowhere.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(video.get()); }));

    // The person presses Return on the first box once it is ready for keys; a box that comes back
    // is counted and put away.
    int boxes = 0;
    // A QPointer turns null when its dialog is deleted, so a later box that happens to reuse the
    // same address is not taken for the one already seen.
    QPointer<QDialog> seen;
    QTimer person;
    // The box runs its own event loop inside the key call below, and the timer keeps firing in it.
    // That is how the test can press a key while that call has not yet returned.
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Acting too early would lose the key, so the box must be visible, be a new one, have the
        // keyboard and have a focused widget; until then the next tick tries again.
        if (!box || !box->isVisible() || box == seen || !hasKeyboard(box) || !box->focusWidget())
            return;
        seen = box;
        // Later boxes are rejected without a key, so that a box coming back is counted and does
        // not block the test forever.
        if (++boxes > 1)
            box->reject();
        else
            QTest::keyPress(box->windowHandle(), Qt::Key_Return);
    });
    person.start(5);

    // Returns once the box has been closed, so the count can be checked straight away.
    QTest::keyClick(video->windowHandle(), Qt::Key_Return); // opens the lesson: the box
    ASSERT_EQ(boxes, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(video.get()); }));
    // The box took only the press; this is the matching release, arriving at the lesson window. A
    // window that opened on any release would bring the box back.
    QTest::keyRelease(video->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(boxes, 1) << "the box came back";
    EXPECT_EQ(logText().count(QStringLiteral("apertura filmato fallita")), 1);

    // The window's own Return still opens the lesson.
    QTest::keyClick(video->windowHandle(), Qt::Key_Return);
    // A complete press and release does open the lesson. The playback error is still set, so
    // success shows as a second box.
    EXPECT_EQ(boxes, 2);
}

} // namespace

// The right button on the display at full size: the menu there and its four items.
struct MenuCase {
    const char* name;
    // A pointer to member is used because the window does not exist yet when the table is built;
    // each test applies it to its own window.
    QAction* TFormVideo::*item;
    std::function<void(TFormVideo&, FakeVideoPlayback*)> check;
};

class VideoDisplayMenu : public VideoLessonWindowTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(VideoDisplayMenu, OnlyTheFullSizeDisplayHasItAndItsItemsAct) {
    const MenuCase& c = GetParam();
    writeLesson(21, ".RKS");
    showWindow();
    play(0);
    ASSERT_EQ(video->engine().StatoVideo, VideoEngine::svInRiproduzione);
    EXPECT_FALSE(rightClickOpensTheMenu(floating->FloatDisplay)) << "windowed size: no menu";
    // A plain right click is tried as well, since mouse clicks and menu requests arrive as
    // different events.
    QTest::mouseClick(floating->FloatDisplay, Qt::RightButton);
    EXPECT_TRUE(fake->playing) << "the right button is no click on the display";
    QTest::keyClick(video.get(), Qt::Key_T);
    ASSERT_EQ(video->engine().VideoSIZE, vsVovrF);
    EXPECT_TRUE(rightClickOpensTheMenu(floating->FloatDisplay));
    // Away from the beginning, so that the item returning to the start has a visible effect.
    video->engine().SetCurrentPosition(2000 * VideoEngine::kUnitsPerMs);
    (video.get()->*c.item)->trigger();
    c.check(*video, fake);
}

// The items differ in what they do to the size: Inizio stays at full size, while Stop and Finestra
// return to the windowed one. Stop also closes the clip; Finestra keeps it playing. Pausa is one
// item for both directions, so it is triggered again to see text and check mark change back.
INSTANTIATE_TEST_SUITE_P(Table, VideoDisplayMenu,
                         testing::Values(MenuCase{"Inizio", &TFormVideo::Start1,
                                                  [](TFormVideo& w, FakeVideoPlayback* f) {
                                                      EXPECT_EQ(f->positionMs, 0);
                                                      EXPECT_EQ(w.engine().VideoSIZE, vsVovrF);
                                                  }},
                                         MenuCase{"Stop", &TFormVideo::Stop1,
                                                  [](TFormVideo& w, FakeVideoPlayback*) {
                                                      EXPECT_EQ(w.engine().VideoSIZE, vsVovrW);
                                                      EXPECT_EQ(w.engine().StatoVideo, VideoEngine::svChiuso);
                                                  }},
                                         MenuCase{"Pausa", &TFormVideo::PLAY1,
                                                  [](TFormVideo& w, FakeVideoPlayback* f) {
                                                      EXPECT_FALSE(f->playing);
                                                      EXPECT_EQ(w.PLAY1->text(), QStringLiteral("Play"));
                                                      EXPECT_TRUE(w.PLAY1->isChecked());
                                                      w.PLAY1->trigger();
                                                      EXPECT_TRUE(f->playing);
                                                      EXPECT_EQ(w.PLAY1->text(), QStringLiteral("Pause"));
                                                      EXPECT_FALSE(w.PLAY1->isChecked());
                                                  }},
                                         MenuCase{"Finestra", &TFormVideo::Finestra1,
                                                  [](TFormVideo& w, FakeVideoPlayback* f) {
                                                      EXPECT_EQ(w.engine().VideoSIZE, vsVovrW);
                                                      EXPECT_TRUE(f->playing);
                                                  }}),
                         [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(VideoLessonWindowTest, TheInWindowDisplayOffersTheMenuAtFullSizeAndTheRightButtonNeverResizes) {
    // Changed after the window was built, yet the clip opens inside the window with size vsVfix,
    // so the engine choice is not fixed at construction.
    setOption("PVideoEngineCross", "VFW");
    writeLesson(21, ".RKS");
    showWindow();
    play(0);
    ASSERT_EQ(video->engine().VideoSIZE, vsVfix);
    EXPECT_FALSE(rightClickOpensTheMenu(video->Schermo));
    QTest::mouseClick(video->Schermo, Qt::RightButton);
    EXPECT_EQ(video->engine().VideoSIZE, vsVfix);
    // The left button does change the size, which shows that the unchanged size after the right
    // button is no accident of a display ignoring clicks.
    QTest::mouseClick(video->Schermo, Qt::LeftButton);
    ASSERT_EQ(video->engine().VideoSIZE, vsFull);
    EXPECT_TRUE(rightClickOpensTheMenu(video->Schermo));
}
