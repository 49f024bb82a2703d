/*
 * Opens the crossroads trainer, the video lesson window and the textbook viewer and checks, after
 * each step a student could take, that the texts on screen fit and are in the student's language.
 * Each test first puts its folders, files, options or fakes in place, then builds the window and
 * hands walk() a list of views. The views run in list order on one window, so each starts from the
 * state the one before left; moving or dropping one changes what the later ones check.
 */
#include "app/textfit/TextFit.h"
#include "results/model/ResultsFixture.h"
#include "textbook/model/BookFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "crossroads/FormCross.h"
#include "platform/ClipMask.h"
#include "settings/Opzioni.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeCrossPlayer.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeVideoPlayback.h"
#include "support/ScopedFake.h"
#include "support/ScopedOption.h"
#include "textbook/FormLibro.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoLessons.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One thing a person does in a window, and what it then shows.
struct View {
    const char* showing;
    std::function<void()> action;
};

// sendEvent delivers straight to the window and returns when it is handled, so the window needs no
// keyboard focus. Events posted in answer, such as repaints, wait for processEvents, which lets a
// check follow at once.
void typeKey(QWidget* window, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
    QCoreApplication::processEvents();
}

// The media windows keep their own size whatever the screen's layout, so each is walked once in
// each language a student reads: the views the screenshot scripts take, one after the other.
class MediaWindowsTextFitTest : public ResultsTestWith<DialogScript>, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ResultsTestWith::SetUp();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
        studentSession().IdLingua = GetParam();
    }

    // Acts first, then checks. textFits measures again for up to about 15 seconds while the faults
    // keep changing, so a layout that settles late is not reported. EXPECT lets the walk go on
    // after a fault.
    static void walk(QWidget* window, const std::vector<View>& views) {
        for (const View& view : views) {
            view.action();
            EXPECT_TRUE(textFits(window, view.showing));
            if (GetParam() != liItaliano) {
                EXPECT_TRUE(shownInLanguage(window, GetParam(), view.showing));
            }
        }
    }
};

TEST_P(MediaWindowsTextFitTest, TheCrossroadsTrainer) {
    DemoTreeFixture tree(folder);
    ASSERT_TRUE(tree.built()) << tree.error().toStdString();
    installPaths().PathPrg = tree.root() + QStringLiteral("Program/");
    installPaths().PathCrs = tree.root() + QStringLiteral("Cross/");
    QDir().mkpath(installPaths().PathCrs);
    QFile clip(installPaths().PathCrs + QStringLiteral("Crs604.RKA"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece it would read \xA7Ac, which does not fit a char. Split, the escape ends at A7 and
    // "Aclip" follows as text.
    clip.write("VT\xA7"
               "Aclip");
    clip.close();
    studentSession().ModoQuiz = mqAuto;
    ClientDataSet master;
    ASSERT_TRUE(master.LoadFromFile(tree.masterFile(mqAuto)));
    // Null until the form calls the factory, then the latest fake made. The unique_ptr returned
    // there passes ownership on, so this pointer only observes and must not be deleted.
    FakeCrossPlayer* player = nullptr;
    TFormCross::playerFactory = [&](auto) {
        auto fake = std::make_unique<FakeCrossPlayer>();
        player = fake.get();
        return fake;
    };
    ScopedOption limit(Opzioni.Param_EBase, "PLimiteSoloCrossQuiz", "Disabilitata");
    ScopedOption advance(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
    {
        TFormCross form;
        form.trainer().hooks.master = [&] { return &master; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.trainer().IncExtract.isEmpty(); }, 20000));
        // Each letter goes out with the same key code, Key_A, and differs only in the event's
        // text: "b" is Key_A with the text "b". A form that went by the key code would see three
        // equal keys.
        const auto order = [&](std::initializer_list<const char*> letters) {
            for (const char* letter : letters)
                typeKey(&form, Qt::Key_A, QLatin1String(letter));
        };
        walk(&form, {
                        {"crossroads 604 at rest",
                         [&] {
                             form.trainer().IncrocioCorrente = QStringLiteral("604");
                             form.trainer().CaricaIncrocio(QStringLiteral("604"));
                         }},
                        {"the strip filled",
                         [&] {
                             order({"a", "b", "c"});
                         }},
                        {"the right order played",
                         [&] {
                             typeKey(&form, Qt::Key_Return);
                             player->tick(1000);
                             QCoreApplication::processEvents();
                         }},
                        {"a wrong order played",
                         [&] {
                             order({"b", "a", "c"});
                             typeKey(&form, Qt::Key_Return);
                             player->tick(1000);
                             QCoreApplication::processEvents();
                         }},
                        {"the help line", [&] { typeKey(&form, Qt::Key_F8); }},
                        {"the true statements",
                         [&] {
                             typeKey(&form, Qt::Key_F8);
                             typeKey(&form, Qt::Key_F10);
                         }},
                    });
    }
    // The factory is static and its lambda refers to the local player, so it is cleared before
    // that local goes out of scope, and after the form is gone.
    TFormCross::playerFactory = nullptr;
}

TEST_P(MediaWindowsTextFitTest, TheVideoLessonWindow) {
    installPaths().PathVid = folder.path() + QStringLiteral("Video/");
    QDir().mkpath(installPaths().PathVid);
    ScopedOption engine(Opzioni.Param_EBase, "PVideoEngineCross", "DShow");
    ScopedOption window(Opzioni.Param_EBase, "PVideoFullScreen", "Finestra");
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> volume;
    // Every lesson has a file, so the list shows all its captions.
    for (int numero : {21, 1, 2, 10, 13, 15, 16, 17, 18, 19, 14, 22, 678, 20}) {
        QFile file(videolessons::fileName(installPaths().PathVid, numero, ".RKS"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Where a mask exists for this file name, its bytes come first and 256 filler bytes
        // follow; otherwise the filler stands alone. The QFile closes at the end of each turn, so
        // the contents are on disk before the window is built.
        const auto mask = platform::clipMaskForStored(file.fileName());
        file.write((mask ? mask->mask : QByteArray()) + QByteArray(256, 'x'));
    }
    TFormVideo video;
    TFormVfloat floating;
    video.Player->setPlaybackFactory([](QString&) { return std::make_unique<FakeVideoPlayback>(); });
    video.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&video));
    std::vector<View> views;
    for (int row = 0; row < video.ListaVideo->count(); ++row) {
        // The action runs later, inside walk(), when the loop variable is gone, so row is captured
        // by value. Hidden rows get no view, and the visible ones share a label, so a failure
        // message does not tell which lesson was chosen.
        if (!video.ListaVideo->item(row)->isHidden())
            views.push_back({"a lesson chosen", [&video, row] { video.ListaVideo->setCurrentRow(row); }});
    }
    // Runs after the lesson views, so the last visible row is the one selected when the double
    // click is handled.
    views.push_back({"the lesson playing", [&] { video.ListaVideoDblClick(); }});
    views.push_back({"the lesson over the whole window", [&] { typeKey(&video, Qt::Key_T); }});
    walk(&video, views);
}

TEST_P(MediaWindowsTextFitTest, TheTextbookAndItsLens) {
    // Declared before the viewer, which is given its address, so that it is destroyed after it.
    TJfPkgImages book;
    makeFixtureBook(book, folder.path() + QStringLiteral("BKM2013.PIM"));
    TFormLibro viewer(&book, 2);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    walk(&viewer, {
                      {"a page", [] {}},
                      {"the next page", [&] { typeKey(&viewer, Qt::Key_Right); }},
                      {"the lens",
                       [&] {
                           QTest::mouseClick(viewer.FiComLibro, Qt::RightButton, {}, QPoint(200, 200));
                           QCoreApplication::processEvents();
                       }},
                  });
}

// Three tests in three languages make nine cases. The lambda ends each name with the language, as
// in TheVideoLessonWindow/French, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Languages, MediaWindowsTextFitTest, testing::Values(liItaliano, liFrancese, liTedesco),
                         [](const testing::TestParamInfo<int>& info) { return languageName(info.param); });

} // namespace
