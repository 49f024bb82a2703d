/*
 * Starts the real login window and checks what it logs, paints and shows, from its first picture
 * to a finished start. Settings are saved first, because the start reads them; then startLogin
 * opens the window, or the test builds it itself so that an event filter is in place before
 * show(). One filter keeps the state at the first paint, another collects the regions of the
 * paints that follow. The last tests work on a started window: its status line, the menu above it
 * and the touch keyboard.
 */
#include "LoginFixture.h"

#include "packages/JfPkgImages.h"
#include "quiz/FormMenu.h"
#include "settings/LoginAccess.h"
#include "shell/LoginArtwork.h"
#include "toolbox/TrkTools.h"
#include "widgets/ProgressSpinner.h"
#include "widgets/SmoothPanel.h"
#include "widgets/TouchKeyboard.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>

class LoginStartTest : public LoginTest {
protected:
    // The login in the layout forced to 4:3, `firstPaint` watching it from its first picture on.
    void showIn43Layout(QObject& firstPaint) {
        // The forced ratio is saved before the window is constructed, so the layout is known from
        // the beginning.
        saveSettings([] {
            Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PForzaAspectRatio4terzi"),
                                                QStringLiteral("4:3 forzato"));
        });
        login = new TFormLogin;
        // Installed before show(), otherwise the first paint could pass unseen.
        login->installEventFilter(&firstPaint);
        login->show();
    }
};

// A missing Signal.pim is logged as an error but does not stop the start: the closing status line
// still appears, the start is counted, audio is running and no dialog has opened.
TEST_F(LoginStartTest, StartsCountsTheStartAndGoesOnWithoutRoadSigns) {
    saveSettings();
    startLogin();
    ASSERT_TRUE(login->isStarted());
    EXPECT_TRUE(logHas(QStringLiteral(">START:  TFormLogin.FormShow() > Begin start application...")));
    EXPECT_TRUE(
        logHas(QStringLiteral(">ERRORE: TFormLogin.FormShow() - Errore: libreria segnali non trovato - File: ") +
               tmp.programDir() + QStringLiteral("Signal.pim")));
    EXPECT_TRUE(logHas(
        QStringLiteral(">STATUS: TFormLogin.FormShow() > End start application... - OperateMode: omStandAlone")));
    EXPECT_EQ(Opzioni.NumberStartApp, 1);
    EXPECT_TRUE(BassAvviato);
    EXPECT_EQ(display.fake.highlight, QColor(0, 128, 0)) << "the desktop's highlight turns green";
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

// The build written as the update checks read it from the program's file and the package names it.
TEST_F(LoginStartTest, ShowsTheBuildAsTheUpdatesAndThePackageNameIt) {
    saveSettings();
    startLogin();
    quint16 v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    const QString build = rkTools.GetBuildInfoV(QCoreApplication::applicationFilePath(), v1, v2, v3, v4);
    // Without this check an empty build would let a label that names no version pass the
    // comparison below.
    ASSERT_FALSE(build.isEmpty());
    EXPECT_EQ(login->VtVersion->text().toStdString(), "Versione " + build.toStdString());
}

TEST_F(LoginStartTest, LoadsTheRoadSignsBesideTheProgram) {
    TJfPkgImages signs;
    // This name differs from the one expected after loading, "Signal", which shows that the login
    // does not take the package name from here.
    signs.setObjectName(QStringLiteral("Segnali"));
    QString error;
    ASSERT_TRUE(signs.Images()->Add(12, &error)) << error.toStdString();
    ASSERT_TRUE(signs.SaveToFile(tmp.programDir() + QStringLiteral("Signal.pim"), &error)) << error.toStdString();
    saveSettings();
    startLogin();
    EXPECT_EQ(login->JfPkgSignal->Images()->Count(), 1);
    EXPECT_EQ(login->JfPkgSignal->PkgName(), QStringLiteral("Signal"));
    EXPECT_TRUE(logHas(QStringLiteral(">STATUS: TFormLogin.FormShow() - Libreria segnali ") + tmp.programDir() +
                       QStringLiteral("Signal.pim OK")));
}

TEST_F(LoginStartTest, AnUndefinedOperatingModeEndsTheStartWithItsMessage) {
    saveSettings([] { OperateMode = omUdefined; });
    // The answer is queued before the start because the dialog opens during it.
    script.pushAnswer(QStringLiteral("Ok"));
    // This start never reaches isStarted(), so the wait ends at the first dialog instead.
    startLogin([this] { return !script.shownDialogs().isEmpty(); });
    // Gives a start that wrongly goes on after the message the time to show itself in the checks
    // below.
    QTest::qWait(50);
    EXPECT_FALSE(login->isStarted());
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_EQ(script.shownTexts().first(),
              QStringLiteral("Applicazione non configurata correttamente, non è consentito procedere oltre."));
    EXPECT_EQ(logCount(QStringLiteral(">ERRORE: TFormLogin.FormShow() - OperateMode out of range. - OperateMode: "
                                      "omUdefined - Parametri: ")),
              1);
    EXPECT_FALSE(BassAvviato) << "nothing after the check runs";
}

TEST_F(LoginStartTest, NoMessageEndsTheStartSilently) {
    saveSettings([] { OperateMode = omNoMessage; });
    // There is no dialog to wait for in this mode, so the log line is the sign that the start has
    // ended.
    startLogin([this] { return logCount(QStringLiteral(">ERRORE: TFormLogin.FormShow() - OperateMode")) > 0; });
    QTest::qWait(50);
    EXPECT_FALSE(login->isStarted());
    EXPECT_TRUE(script.shownDialogs().isEmpty());
    EXPECT_EQ(logCount(QStringLiteral(">ERRORE: TFormLogin.FormShow() - OperateMode out of range. - OperateMode: "
                                      "omNoMessage")),
              1);
}

TEST_F(LoginStartTest, WithoutAudioOutputTheProgramRunsSilent) {
    // The device is taken away before the start, which is when the audio is checked. The start
    // reports it in one dialog, answered by the queued "Ok", and still completes.
    volume.fake.device = false;
    saveSettings();
    script.pushAnswer(QStringLiteral("Ok"));
    startLogin();
    ASSERT_TRUE(login->isStarted());
    EXPECT_FALSE(BassAvviato);
    EXPECT_EQ(script.shownTexts(), QStringList({"Errore audio - Dispositivi audio non rilevati"}));
    EXPECT_TRUE(logHas(
        QStringLiteral(">ALERTS: TFormLogin.InitAndCheckAudioDevices > Dispositivi audio error - Dispositivi audio non "
                       "rilevati")));
}

namespace {

// Notes the window's bounds and what its login panel shows when it is painted for the first time.
class FirstPicture : public QObject {
public:
    QRect bounds;
    QStringList captions;
    bool keyboard = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // `bounds` is also the mark that the first paint was seen: it is null until then, and
        // later paints leave the notes as they are.
        if (event->type() != QEvent::Paint || !bounds.isNull())
            return false;
        // The cast holds only while the filter is installed on a TFormLogin and nothing else.
        const auto* login = static_cast<TFormLogin*>(watched);
        bounds = login->geometry();
        captions = {login->SpLogin->caption(), login->Label_Cod->text(), login->Label_key->text()};
        keyboard = login->KeyBoard->isVisible();
        // False passes the event on, so the window paints as it would without the filter.
        return false;
    }
};

} // namespace

// The start waits for the window's first picture, but not for ever.
TEST_F(LoginStartTest, AWindowThatGetsNoPictureStartsAnyway) {
    saveSettings();
    FirstPicture first;
    login = new TFormLogin;
    login->installEventFilter(&first);
    // With updates off before show(), Qt sends the window no paint event. The start then has to go
    // on by its own time limit, which must lie within the 5 seconds waited below.
    login->setUpdatesEnabled(false);
    login->show();
    waitFor([&] { return login->isStarted(); }, 5000);
    EXPECT_TRUE(first.bounds.isNull()) << "the window was painted";
    EXPECT_TRUE(login->isStarted());
}

TEST_F(LoginStartTest, TheFirstPictureIsTheFinishedWindowAndTheAudioNoticeComesOverIt) {
    volume.fake.device = false;
    saveSettings();
    script.pushAnswer(QStringLiteral("Ok"));
    FirstPicture first;
    login = new TFormLogin;
    login->installEventFilter(&first);
    login->show();
    waitFor([&] { return login->isStarted(); }, 5000);
    ASSERT_TRUE(login->isStarted());
    EXPECT_EQ(first.bounds, QRect(0, 0, 1366, 768)) << "the 1366 x 768 screen's layout, from the first picture on";
    EXPECT_EQ(login->geometry(), first.bounds);

    const QStringList lines = logLines();
    // Gives the index of the first log line holding the text, or -1. A missing layout line fails
    // the check for 0, and a missing notice fails too, as -1 is never greater than the layout's
    // index.
    const auto at = [&](const QString& start) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(start))
                return i;
        return -1;
    };
    const int layout = at(QStringLiteral("TFormLogin.GetSizeInterfaccia() > vtScreenMode"));
    const int notice = at(QStringLiteral("Dispositivi audio error"));
    ASSERT_GE(layout, 0);
    EXPECT_GT(notice, layout) << "the missing sound card is reported over the finished window";
}

// The start's work comes after the first picture, which is the whole login all the same: the
// panel's captions and the touch keyboard.
TEST_F(LoginStartTest, TheFirstPictureHoldsTheLoginPanelWhole) {
    saveSettings();
    FirstPicture first;
    login = new TFormLogin;
    login->installEventFilter(&first);
    login->show();
    // Waits for the first paint only, not for the end of the start; the values compared were noted
    // by the filter inside that paint.
    ASSERT_TRUE(waitFor([&] { return !first.bounds.isNull(); }, 5000));
    EXPECT_EQ(first.captions, QStringList({"Login utente", "Codice utente", "Chiave"}));
    EXPECT_TRUE(first.keyboard);
}

// The artwork is drawn on another thread while the window is built; the first picture shows it
// in place all the same, the middle of it in a narrower layout.
TEST_F(LoginStartTest, TheFirstPictureShowsTheArtworkInPlace) {
    FirstPicture first;
    showIn43Layout(first);
    ASSERT_TRUE(waitFor([&] { return !first.bounds.isNull(); }, 5000));
    const QImage window = login->grab().toImage();
    // The artwork is drawn for the full 1366 x 768 screen while the window is 1024 wide. The
    // difference of 342 is split between the two sides, so window x matches artwork x + 171: the
    // point at 1019 on the right is compared with 1190, and the middle, 512, with 683.
    const QImage artwork = DrawnLoginPicture(QStringLiteral("Background"), QSize(1366, 768), 1);
    const int right = login->width() - 5;
    for (const QPoint at :
         {QPoint(4, 4), QPoint(right, 4), QPoint(login->width() / 2, 60), QPoint(4, 763), QPoint(right, 300)})
        EXPECT_EQ(window.pixel(at), artwork.pixel(at + QPoint(171, 0))) << at.x() << "," << at.y();
}

// A repaint of a few thin pieces (the veil's frame around the opening menu) copies only those
// pieces of the artwork, each from its own place: the same pixels as the whole window shows.
TEST_F(LoginStartTest, APartlyRepaintedWindowShowsTheArtworkAsTheWholeOne) {
    FirstPicture first;
    showIn43Layout(first);
    ASSERT_TRUE(waitFor([&] { return login->isStarted(); }, 5000));
    // Both pictures use the same format, so their pixels can be compared as plain numbers.
    const QImage whole = login->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRegion pieces;
    // This piece starts at the window's corner, so the region's bounding rectangle does too and
    // render() puts every piece at its own window coordinates.
    pieces += QRect(0, 0, login->width(), 3);
    pieces += QRect(3, 40, 6, 700);
    pieces += QRect(login->width() - 9, 40, 6, 700);
    pieces += QRect(100, 300, 250, 33);
    pieces += QRect(500, 765, 90, 3);
    QImage part(login->size(), QImage::Format_RGB32);
    // Magenta marks what render() leaves alone: a pixel outside the pieces must still have it
    // afterwards.
    part.fill(Qt::magenta);
    login->render(&part, {}, pieces);
    int wrong = 0;
    int untouched = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            // Inside the pieces, pixels that differ from the whole window are counted; outside
            // them, pixels that kept the fill.
            if (pieces.contains(QPoint(x, y)))
                wrong += part.pixel(x, y) != whole.pixel(x, y);
            else
                untouched += part.pixel(x, y) == QColor(Qt::magenta).rgb();
        }
    EXPECT_EQ(wrong, 0);
    // The rectangles of a QRegion don't overlap, so their areas can be added up. In the 1024 x 768
    // window the pieces cover 3072 + 4200 + 4200 + 8250 + 270 = 19992 pixels, which leaves 766440
    // of 786432 untouched.
    EXPECT_EQ(untouched, login->width() * login->height() - [&] {
        int area = 0;
        for (const QRect& r : pieces)
            area += r.width() * r.height();
        return area;
    }()) << "nothing painted beyond the pieces";
}

TEST_F(LoginStartTest, AForced43LayoutIsInPlaceFromTheFirstPictureToo) {
    FirstPicture first;
    showIn43Layout(first);
    waitFor([&] { return login->isStarted(); }, 5000);
    ASSERT_TRUE(login->isStarted());
    // A height of 768 at 4:3 gives a width of 1024, and (1366 - 1024) / 2 = 171 is the left edge.
    EXPECT_EQ(first.bounds, QRect(171, 0, 1024, 768)) << "centred on the 1366 x 768 screen";
    EXPECT_EQ(login->geometry(), first.bounds);
}

TEST_F(LoginStartTest, TheStatusLineSpinsShowsPicturesAndClearsItself) {
    saveSettings();
    startLogin();
    // With a time of 0 the call returns at once and leaves the text and the running indicator in
    // place.
    login->WiewOperation(QStringLiteral("Ricerca allievo..."), 0, 0);
    EXPECT_TRUE(login->CircularProgress->isVisible());
    EXPECT_TRUE(login->CircularProgress->isRunning());
    EXPECT_FALSE(login->IconOperation->isVisible());
    EXPECT_TRUE(login->LabelOperation->text().contains(QStringLiteral("Ricerca allievo...")));

    // With a negative time the picture stands in for the indicator until the line clears.
    bool pictureDuring = false;
    // The timer fires 5 ms into the 60 ms wait of the next call, which therefore has to run the
    // event loop. The flag starts false, so a timer that never fires fails the test.
    QTimer::singleShot(
        5, [&] { pictureDuring = login->IconOperation->isVisible() && !login->CircularProgress->isVisible(); });
    login->WiewOperation(QStringLiteral("Allievo non trovato"), -60, 2);
    EXPECT_TRUE(pictureDuring);
    EXPECT_FALSE(login->IconOperation->isVisible());
    EXPECT_FALSE(login->CircularProgress->isVisible());
    EXPECT_TRUE(login->LabelOperation->text().isEmpty());

    // Starts true, the opposite of what is expected, so that the check also fails if the timer
    // does not run during the wait.
    bool unknownShown = true;
    QTimer::singleShot(5, [&] { unknownShown = login->IconOperation->isVisible(); });
    login->WiewOperation(QStringLiteral("Fatto"), -60, 99);
    EXPECT_FALSE(unknownShown) << "an unknown picture shows nothing";
}

namespace {

// The regions of the window's paints, in order.
class Paints : public QObject {
public:
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The region is copied out because the event exists only while it is being delivered.
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

} // namespace

// A login attempt hides the panel and the keyboard and shows its first status at once: one paint
// takes both to the screen.
TEST_F(LoginStartTest, TheHiddenPanelLeavesInTheFirstStatusPaint) {
    saveSettings();
    startLogin();
    ASSERT_TRUE(waitFor([&] { return login->KeyBoard->isVisible(); }, 2000));
    // Lets paints still pending from the start go out, so that the first one recorded belongs to
    // the login attempt.
    QTest::qWait(50);
    const QRegion panel = QRegion(login->SpLogin->geometry()) + login->KeyBoard->geometry();
    const QRect status = login->LabelOperation->geometry();
    Paints paints;
    login->installEventFilter(&paints);
    QList<QRegion> beforeOptions;
    // Copies the paints seen up to the moment the options would open. Those that come later, when
    // the panel is shown again, must not count.
    loginServices().showOptions = [&] { beforeOptions = paints.regions; };
    login->vTLogin(QLatin1String(MasterUser), QLatin1String(MasterKey)); // the options window
    // The lambda refers to locals of this test and the services are global, so it is removed
    // before they go.
    loginServices().showOptions = {};
    login->removeEventFilter(&paints);

    ASSERT_FALSE(beforeOptions.isEmpty());
    // An empty remainder means the region is fully covered. Panel, keyboard and status line are
    // all held against the same first paint, which proves that one paint was enough for them.
    EXPECT_TRUE(panel.subtracted(beforeOptions.first()).isEmpty());
    EXPECT_TRUE(QRegion(status).subtracted(beforeOptions.first()).isEmpty());
    EXPECT_TRUE(login->SpLogin->isVisible()) << "shown again after the options window";
}

// The status line of a login lies under the menu the login opens: the menu clears it once it is
// up, or as it goes when it went before showing anything.
TEST_F(LoginStartTest, TheMenuClearsTheStatusLineOfTheLoginBelowIt) {
    saveSettings();
    startLogin();
    ASSERT_TRUE(login && login->isStarted());
    const auto statusShown = [this] {
        return login->LabelOperation->text().contains(QStringLiteral("Caricamento allievo..."));
    };
    TFormMenu menu;
    // In the first round the menu stays up until the status line clears. In the second it is
    // hidden straight after show(), with no wait between, so the line must be clear as soon as
    // hide() returns.
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "up" : "gone at once");
        login->WiewOperation(QStringLiteral("Caricamento allievo..."), 0, 0);
        menu.show();
        if (shownFirst) {
            EXPECT_TRUE(waitFor([&] { return !statusShown(); }));
        }
        menu.hide();
        EXPECT_FALSE(statusShown());
        EXPECT_FALSE(login->CircularProgress->isVisible());
    }
}

TEST_F(LoginStartTest, TheKeyboardTypesIntoTheFocusedEditInCapitals) {
    saveSettings();
    startLogin();
    waitFor([&] { return login->KeyBoard->isVisible(); }, 2000);
    ASSERT_TRUE(login->KeyBoard->isVisible()) << "shown once the window is active";
    login->EdUser->setFocus();
    TouchKeyboard* keys = login->KeyBoard;
    // The text grows to "A1", Backspace takes it back to "A", and B makes it "AB".
    for (Qt::Key key : {Qt::Key_A, Qt::Key_1, Qt::Key_Backspace, Qt::Key_B})
        keys->press(keys->indexOf(key));
    EXPECT_EQ(login->EdUser->text(), QStringLiteral("AB"));
    EXPECT_EQ(login->KeyPress, 0) << "each key down clears the index noted by its click";

    // Typed in lower case on the ordinary keyboard path, the text must still arrive in capitals.
    QTest::keyClicks(login->EdKey, QStringLiteral("abc"));
    EXPECT_EQ(login->EdKey->text(), QStringLiteral("ABC"));
    EXPECT_EQ(login->EdKey->maxLength(), 10);
}
