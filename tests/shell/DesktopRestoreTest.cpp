/*
 * Starts the login window against a fake display and checks what goes back to the desktop when it
 * is minimised or destroyed, then how the fading covers behave. The restore tests depend on an
 * order: the fake's modes are set, saveSettings writes the options to disk, and startLogin then
 * reads them and changes the resolution. The cover tests work on the shared windowTools and
 * displayState, so their fixture puts both back after each test.
 */
#include "LoginFixture.h"

#include "core/DisplayState.h"
#include "shell/FormBlend.h"
#include "toolbox/ui/WindowTools.h"

#include <QDir>

class DesktopRestoreTest : public LoginTest {
protected:
    void writeLog(const QString& name, const QDateTime& modified) {
        QDir().mkpath(logwriter::logFolder());
        QFile file(logwriter::logFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
};

TEST_F(DesktopRestoreTest, MinimisingPutsTheDesktopBackAndDropsLogsFiveDaysOld) {
    const QDate today = time.clock.now().date();
    // The two times are two minutes apart, either side of midnight, so the age has to be counted
    // by calendar date: at noon, old.log would be less than five times 24 hours old and still has
    // to go.
    writeLog(QStringLiteral("old.log"), QDateTime(today.addDays(-5), QTime(23, 59)));
    writeLog(QStringLiteral("recent.log"), QDateTime(today.addDays(-4), QTime(0, 1)));
    // Read before the start, so that it is the desktop's own colour and not one set by the login
    // window.
    const QColor desktopHighlight = display.fake.highlight;
    displayState().AutoResumeResolution = true;
    display.fake.mode = {1920, 1080, 32};
    display.fake.accepted = {{1366, 768, 32}, {1920, 1080, 32}};
    saveSettings();
    startLogin();
    ASSERT_EQ(display.fake.mode, (platform::DisplayMode{1366, 768, 32}));
    // Forgets what the start asked for, so a "taskbar show" found below comes from the minimising.
    display.fake.requests.clear();

    login->PpMinimizzaClick();
    EXPECT_EQ(display.fake.highlight, desktopHighlight);
    EXPECT_EQ(display.fake.mode, (platform::DisplayMode{1920, 1080, 32}));
    EXPECT_TRUE(display.fake.requests.contains(QStringLiteral("taskbar show")));
    EXPECT_FALSE(QFile::exists(logwriter::logFolder() + "old.log"));
    EXPECT_TRUE(QFile::exists(logwriter::logFolder() + "recent.log"));
    EXPECT_TRUE(logHas(QStringLiteral(">STATUS: TFormLogin.RipristinaWinMods > Ripristino colori, risoluzione, "
                                      "taskbar, StartButton e cancella i log = True")));
}

TEST_F(DesktopRestoreTest, TheSavedModeStaysWhenTheSettingsDoNotAskForIt) {
    display.fake.mode = {1920, 1080, 32};
    display.fake.accepted = {{1366, 768, 32}, {1920, 1080, 32}};
    saveSettings();
    startLogin();
    // The QPointer turns null here, so the delete in the fixture's destructor does nothing.
    delete login.data();
    EXPECT_EQ(display.fake.mode, (platform::DisplayMode{1366, 768, 32}));
    EXPECT_TRUE(logHas(QStringLiteral(">STOP:   TFormLogin.FormDestroy > End application.")));
}

class BackFormTest : public LoginTest {
protected:
    BackFormTest() { displayState().BackFormAttivo = false; }
    ~BackFormTest() override {
        // Runs after the test body whatever its result, when the test's own window is already
        // gone.
        windowTools._NormalForms();
        displayState().BackFormAttivo = false;
    }
};

TEST_F(BackFormTest, CoversTheVisibleWindowsOncePerPair) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Abilitata"));
    QWidget window;
    window.show();
    ShowBackForm(true);
    const int covers = windowTools.Overlays().count();
    EXPECT_GE(covers, 1);
    ShowBackForm(true);
    EXPECT_EQ(windowTools.Overlays().count(), covers) << "a second cover would darken twice";
    EXPECT_TRUE(displayState().BackFormAttivo);
    ShowBackForm(false);
    EXPECT_EQ(windowTools.Overlays().count(), 0);
    ShowBackForm(false);
    EXPECT_FALSE(displayState().BackFormAttivo);
    // Four calls give four lines: the repeated show and the repeated hide are logged too, though
    // they change no cover.
    EXPECT_EQ(logCount(QStringLiteral(">STATUS: UfBack/ShowBackForm() > Crea back modale - Switch: ")), 4);
}

TEST_F(BackFormTest, DoesNothingWhenFadingIsOff) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
    QWidget window;
    window.show();
    ShowBackForm(true);
    EXPECT_EQ(windowTools.Overlays().count(), 0);
    EXPECT_FALSE(displayState().BackFormAttivo);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST(FormBlend, IsAWhiteSeeThroughCoverThatTakesNoInput) {
    {
        // The block ends the cover's life before the last check, which expects liveForm to find
        // none.
        TFormBlend blend;
        EXPECT_EQ(liveForm<TFormBlend>(), &blend);
        EXPECT_NEAR(blend.windowOpacity(), 120 / 255.0, 0.01);
        EXPECT_FALSE(blend.isEnabled());
        EXPECT_EQ(blend.palette().color(QPalette::Window), QColor(Qt::white));
    }
    EXPECT_EQ(liveForm<TFormBlend>(), nullptr);
}
