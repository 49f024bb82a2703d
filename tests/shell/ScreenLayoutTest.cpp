/*
 * Checks the choice of the window's layout at two levels. The first tests call
 * ChooseScreenLayout() and CentredLeft() with plain numbers. The others start the login window on
 * a fake display, whose mode and accepted modes they set and whose requests they read. Display and
 * settings must be in place before startLogin(), because the window is laid out while it starts.
 */
#include "LoginFixture.h"

#include "core/DisplayState.h"
#include "core/ScreenLayout.h"
#include "quiz/FormMenu.h"

struct LayoutCase {
    int width;
    int height;
    // When true, the 4:3 layout is expected whatever the screen's own ratio.
    bool forced43;
    TvtScreenMode mode;
    int windowWidth;
};

TEST(ScreenLayout, FollowsTheAspectRatioUnlessForced) {
    // The wide layout begins above 1.5, as 1440x960 at exactly 1.5 still gets smNormal while
    // 1280x800 at 1.6 gets smWide. A height of 0 has no ratio and must fall back to smNormal. The
    // two forced rows repeat screens that get another layout when not forced.
    const LayoutCase cases[] = {
        {1920, 1080, false, smFilm, 1366},  // 1.78
        {1366, 768, false, smFilm, 1366},   // 1.78
        {1280, 800, false, smWide, 1280},   // 1.6
        {1440, 960, false, smNormal, 1024}, // exactly 1.5
        {1280, 1024, false, smNormal, 1024}, {1920, 1080, true, smNormal, 1024},
        {1280, 800, true, smNormal, 1024},   {800, 0, false, smNormal, 1024},
    };
    for (const LayoutCase& c : cases) {
        const ScreenLayoutChoice choice = ChooseScreenLayout(c.width, c.height, c.forced43);
        EXPECT_EQ(choice.mode, c.mode) << c.width << "x" << c.height << " forced " << c.forced43;
        EXPECT_EQ(choice.width, c.windowWidth) << c.width << "x" << c.height << " forced " << c.forced43;
    }
}

TEST(ScreenLayout, CentresWithHalvesToEven) {
    // (1920 - 1366) / 2 is 277 exactly. The next two end in .5 and go to the even neighbour:
    // always rounding up would turn 170.5 into 171, and cutting off would turn 171.5 into 171.
    EXPECT_EQ(CentredLeft(1920, 1366), 277);
    EXPECT_EQ(CentredLeft(1365, 1024), 170); // 170.5
    EXPECT_EQ(CentredLeft(1367, 1024), 172); // 171.5
    EXPECT_EQ(CentredLeft(1366, 1366), 0);
}

// Adds nothing to LoginTest; it gives these tests a suite name of their own.
class ScreenModeTest : public LoginTest {};

TEST_F(ScreenModeTest, LaysTheWindowOutAndHidesTheTaskBarOnlyAt768) {
    struct Case {
        platform::DisplayMode screen;
        bool changeResolution;
        TvtScreenMode mode;
        int width;
        bool taskBarHidden;
    };
    // The second and third rows differ just in changeResolution: with it the 1080 screen ends up
    // 768 high and the task bar is hidden, without it the window keeps its size and the task bar
    // stays.
    const Case cases[] = {
        {{1366, 768, 32}, true, smFilm, 1366, true},
        // The display takes the requested mode: the screen is then 768 high.
        {{1920, 1080, 32}, true, smFilm, 1366, true},
        {{1920, 1080, 32}, false, smFilm, 1366, false},
        {{1280, 800, 32}, false, smWide, 1280, false},
        {{1440, 960, 32}, false, smNormal, 1024, false},
    };
    for (const Case& c : cases) {
        display.fake.mode = c.screen;
        // The fake display takes a single mode per row, the one as wide as the expected window.
        display.fake.accepted = {{c.width, 768, 32}};
        // Requests pile up, so a "taskbar hide" from an earlier row would otherwise count for this
        // one.
        display.fake.requests.clear();
        saveSettings([&] {
            Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PAutoChangeResolution"),
                                                c.changeResolution ? QStringLiteral("Abilitato")
                                                                   : QStringLiteral("Disabilitato"));
        });
        startLogin();
        ASSERT_TRUE(login && login->isStarted());
        EXPECT_EQ(displayState().vtScreenMode, c.mode) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(login->width(), c.width) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(login->height(), 768);
        EXPECT_EQ(display.fake.requests.contains(QStringLiteral("taskbar hide")), c.taskBarHidden)
            << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(displayState().ModoGrCorrente, c.screen) << "the mode found before any change is kept";
        delete login.data();
    }
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}

TEST_F(ScreenModeTest, ForcedFourThirdsAndTheRestoreLayOutAgain) {
    saveSettings([] {
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PForzaAspectRatio4terzi"), QStringLiteral("4:3 forzato"));
    });
    startLogin();
    EXPECT_EQ(displayState().vtScreenMode, smNormal);
    EXPECT_EQ(login->width(), 1024);
    // On a screen 1366 wide: (1366 - 1024) / 2 = 171.
    EXPECT_EQ(login->x(), 171);

    // Changed in memory without saving or restarting, so the new layout below can come only from
    // the restore handler reading the option again.
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PForzaAspectRatio4terzi"), QStringLiteral("Rapporto in uso"));
    login->ApplicationEventsRestore();
    EXPECT_EQ(displayState().vtScreenMode, smFilm);
    EXPECT_EQ(login->width(), 1366);
    EXPECT_TRUE(logHas(QStringLiteral(">STATUS: TFormLogin.GetSizeInterfaccia() > vtScreenMode = smFilm - Ris. "
                                      "Vantorigo: 1366x768")));
}

TEST_F(ScreenModeTest, TheMainMenuHidesTheNameAndLogoOfTheLoginWindow) {
    const TFormMenu menu;
    // The two widths at height 768 give ratios of 1.78 and 1.33, hence the widest and the
    // narrowest window.
    for (const int screenWidth : {1366, 1024}) {
        display.fake.mode = {screenWidth, 768, 32};
        saveSettings();
        startLogin();
        ASSERT_TRUE(login && login->isStarted());
        // Both windows stand centred on the same screen.
        QRect menuArea(QPoint(), menu.size());
        // The menu is never shown; its size alone is used, moved to the centre of the login
        // window's own rectangle so that it can be compared with brandArea().
        menuArea.moveCenter(login->rect().center());
        EXPECT_TRUE(menuArea.contains(login->brandArea()))
            << screenWidth << ": menu " << menuArea.top() << "-" << menuArea.bottom() << ", name and logo "
            << login->brandArea().top() << "-" << login->brandArea().bottom();
        delete login.data();
    }
}
