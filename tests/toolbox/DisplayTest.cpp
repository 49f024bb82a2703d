/*
 * Drives the display functions of rkTools against FakeDisplay instead of a real screen. Each test
 * sets the fake's mode, dpi, gamma ramp or list of accepted modes, makes a call and then reads the
 * fake's requests, where each attempted mode change is logged as text. The cases cover the font
 * size test, the choice of a resolution, the remembered answer to the resolution question, the way
 * back to a saved mode and the gamma ramps.
 */
#include "ToolboxFixture.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "settings/Opzioni.h"
#include "support/FakeDisplay.h"
#include "support/ScopedFake.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/DialogScript.h"

#include <QWidget>

class ToolsDisplay : public ToolboxTest {
protected:
    // GoogleTest builds a new fixture for each test, so modes, ramps and logged requests don't
    // carry over from one test to the next.
    ScopedFake<FakeDisplay, platform::setDisplay> display;
};

TEST_F(ToolsDisplay, LargeFontIsExactly120Dpi) {
    // 144 and 168 are larger than 120 and must still answer false, while the dpi found is reported
    // through size in every case.
    for (const int dpi : {96, 120, 144, 168}) {
        display.fake.dpi = dpi;
        int size = 0;
        EXPECT_EQ(rkTools.HasLargeFont(size), dpi == 120) << dpi;
        EXPECT_EQ(size, dpi);
    }
}

TEST_F(ToolsDisplay, ResolutionDecisions) {
    struct Case {
        platform::DisplayMode screen;
        int width;
        bool changeRes;
        QList<platform::DisplayMode> accepted;
        QStringList requests;
    };
    // A request is made only if changeRes is set and both width and height differ from the screen.
    // 32 bits are tried before 24, and 1365 has a second width to fall back on: 1365x768 fails at
    // both depths, then 1360x768 fails at 32 and is accepted at 24, four requests in all. 1280 has
    // no such fallback and stops after two.
    const Case cases[] = {
        {{1024, 600, 32}, 1024, true, {{1024, 768, 32}}, {}}, // same width: left alone
        {{1366, 768, 32}, 1024, true, {{1024, 768, 32}}, {}}, // same height: left alone
        {{800, 600, 32}, 1024, false, {{1024, 768, 32}}, {}},
        {{800, 600, 32}, 1024, true, {{1024, 768, 32}}, {"mode 1024x768x32 1"}},
        {{800, 600, 32}, 1024, true, {{1024, 768, 24}}, {"mode 1024x768x32 1", "mode 1024x768x24 1"}},
        {{1920, 1080, 32},
         1365,
         true,
         {{1360, 768, 24}},
         {"mode 1365x768x32 1", "mode 1365x768x24 1", "mode 1360x768x32 1", "mode 1360x768x24 1"}},
        {{800, 600, 32}, 1280, true, {}, {"mode 1280x768x32 1", "mode 1280x768x24 1"}},
    };
    for (const Case& c : cases) {
        display.fake.mode = c.screen;
        display.fake.accepted = c.accepted;
        // The fake adds to its log, so requests of the previous case would spoil the comparison
        // below.
        display.fake.requests.clear();
        bool restore = false;
        // The result is the mode found before any change, even when a new one was accepted.
        const platform::DisplayMode before = rkTools.GestisciDisplay(c.width, 768, c.changeRes, false, restore, 1);
        EXPECT_EQ(before, c.screen);
        EXPECT_EQ(display.fake.requests, c.requests) << c.width << " on " << c.screen.width;
        EXPECT_FALSE(restore);
    }
}

TEST_F(ToolsDisplay, ResolutionQuestionIsRememberedInTheOptions) {
    QWidget login;
    login.resize(400, 300);
    windowTools.setLoginWindow(&login);
    display.fake.accepted = {{1024, 768, 32}};
    struct Case {
        const char* answer;
        bool changed, restore;
        const char* autoChange;
    };
    // All three answers store "Ignora" for the notice. "Sempre" changes the mode and asks for it
    // to be restored later; "Adesso" changes it without restoring, yet also stores "Abilitato";
    // "Mai" makes no request.
    for (const Case& c : {Case{"Mai", false, false, "Disabilitato"}, Case{"Sempre", true, true, "Abilitato"},
                          Case{"Adesso", true, false, "Abilitato"}}) {
        // An accepted request becomes the fake's current mode, so without this reset the next
        // answer would start at 1024x768 and have nothing to change.
        display.fake.mode = {800, 600, 32};
        display.fake.requests.clear();
        DialogScript script;
        script.pushAnswer(c.answer);
        // Starting from the opposite value makes the test fail if the call leaves restore
        // untouched.
        bool restore = !c.restore;
        rkTools.GestisciDisplay(1024, 768, true, true, restore, 0);
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(' ').toStdString();
        EXPECT_EQ(display.fake.requests.size(), c.changed ? 1 : 0) << c.answer;
        EXPECT_EQ(restore, c.restore) << c.answer;
        EXPECT_EQ(displayState().AutoResumeResolution, c.restore) << c.answer;
        EXPECT_EQ(Opzioni.Param_EDisplay.GetParameter("PAutoChangeResolution"), c.autoChange);
        EXPECT_EQ(Opzioni.Param_EDisplay.GetParameter("PNotificaChangeRes"), "Ignora");
    }
    EXPECT_TRUE(QFile::exists(TOpzioni::settingsFileName()));
    // login is a local widget, so its pointer is withdrawn before it is destroyed. The globals and
    // options are then reset because they outlive this test and still hold the last answer.
    windowTools.setLoginWindow(nullptr);
    ResetGlobalsForTesting();
    Opzioni = TOpzioni();
}

TEST_F(ToolsDisplay, RestoreOnlyWhenTheSizeDiffers) {
    display.fake.accepted = {{1280, 1024, 24}};
    display.fake.mode = {1280, 1024, 32};
    // Only width and height are compared: a difference of 24 against 32 bits causes no request.
    // The empty mode on the next line is ignored too.
    rkTools.RipristinaDisplay({1280, 1024, 24});
    rkTools.RipristinaDisplay({});
    EXPECT_TRUE(display.fake.requests.isEmpty());
    display.fake.mode = {1024, 768, 32};
    rkTools.RipristinaDisplay({1280, 1024, 24});
    EXPECT_EQ(display.fake.requests, QStringList({"mode 1280x1024x24 1"}));
    platform::DisplayMode saved;
    // ConservaDisplay copies the current mode into its argument, which is now the 24-bit mode just
    // restored.
    rkTools.ConservaDisplay(saved);
    EXPECT_EQ(saved, (platform::DisplayMode{1280, 1024, 24}));
    // ChangeDisplay makes its request even though this mode is already set; its first argument
    // ends up last in the logged text.
    EXPECT_TRUE(rkTools.ChangeDisplay(2, 1280, 1024, 24));
    EXPECT_EQ(display.fake.requests.last(), "mode 1280x1024x24 2");
}

TEST_F(ToolsDisplay, GammaRamps) {
    EXPECT_FALSE(rkTools.GammaBoost(gmSetDefault, 0)) << "nothing kept yet: the screen must not go black";
    EXPECT_TRUE(display.fake.requests.isEmpty());

    platform::GammaRamp original;
    for (int i = 0; i < 256; ++i)
        original.red[i] = original.green[i] = original.blue[i] = static_cast<quint16>(i * 200);
    display.fake.ramp = original;
    EXPECT_TRUE(rkTools.GammaBoost(gmGetDefault, 0));

    // Each entry is i * (value + 128) / 255, rounded, capped at 255 and multiplied by 256. With
    // 255 the factor is 383 / 255, so entry 169 gives 253.8, hence 254, and entry 170 gives 255.3,
    // which is the first to reach 255.
    EXPECT_TRUE(rkTools.GammaBoost(gmSetValue, 255));
    const auto& bright = display.fake.ramp;
    EXPECT_EQ(bright.red[0], 0);
    EXPECT_EQ(bright.red[1], 2 * 256);       // 383 / 255 = 1.50.. -> 2
    EXPECT_EQ(bright.green[100], 150 * 256); // 150.19 -> 150
    EXPECT_EQ(bright.blue[169], 254 * 256);
    EXPECT_EQ(bright.red[170], 255 * 256);
    EXPECT_EQ(bright.red[255], 255 * 256);

    // 127 is the neutral value, since (127 + 128) / 255 is 1. With 0 the factor is 128 / 255,
    // which brings the last entry down to 128.
    EXPECT_TRUE(rkTools.GammaBoost(gmSetValue, 127));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(display.fake.ramp.green[i], i * 256) << i;
    EXPECT_TRUE(rkTools.GammaBoost(gmSetValue, 0));
    EXPECT_EQ(display.fake.ramp.red[255], 128 * 256);

    // The ramp kept by gmGetDefault must have survived the three gmSetValue calls in between.
    EXPECT_TRUE(rkTools.GammaBoost(gmSetDefault, 0));
    EXPECT_EQ(display.fake.ramp, original);
}

TEST_F(ToolsDisplay, ARampThatDoesNotRiseIsNeverKept) {
    platform::GammaRamp flat;
    flat.red.fill(30000);
    flat.green.fill(30000);
    flat.blue.fill(30000);
    platform::GammaRamp fallingGreen = FakeDisplay::straightRamp();
    // One falling entry in a single channel is enough to have the whole ramp refused.
    fallingGreen.green[200] = 0;
    const std::pair<const char*, platform::GammaRamp> ramps[] = {
        {"all zero", platform::GammaRamp{}}, {"flat", flat}, {"falling green", fallingGreen}};
    for (const auto& [what, ramp] : ramps) {
        SCOPED_TRACE(what);
        display.fake.ramp = ramp;
        EXPECT_FALSE(rkTools.GammaBoost(gmGetDefault, 0));
        // The refused ramp was not kept, so there is nothing to set and no request may reach the
        // screen.
        EXPECT_FALSE(rkTools.GammaBoost(gmSetDefault, 0));
        EXPECT_TRUE(display.fake.requests.isEmpty());
    }
}
