/*
 * Checks the gamma correction first as a bare decision, from option text to action and value, then
 * through the login window on a fake display. The window tests prepare the fake's ramp before
 * startLogin, because activation already applies the option, and after close they look at the ramp
 * or at the list of requests.
 */
#include "LoginFixture.h"

#include "toolbox/GammaSetting.h"

TEST(GammaSetting, DecidesFromTheOptionWord) {
    using A = GammaDecision::Action;
    struct Case {
        const char* word;
        bool fromWindow;
        A action;
        int value;
    };
    // A number is added to the neutral 128 after trimming: " 6 " gives 134, and -128 and 127 reach
    // the byte's ends, 0 and 255. Text that is no number counts as 0 and gives 128. "Disabilitata"
    // does nothing from the window, but otherwise applies the neutral 128.
    const Case cases[] = {
        {" 6 ", true, A::Apply, 134},
        {" -6 ", true, A::Apply, 122},
        {"Disabilitata", true, A::Nothing, 0},
        {"Disabilitata", false, A::Apply, 128},
        {"127", true, A::Apply, 255},
        {"-128", true, A::Apply, 0},
        {"300", true, A::Disable, 0},
        {"-255", false, A::Disable, 0},
        // Out of the byte's range after a hand edit: switched off, never wrapped round.
        {"128", true, A::Disable, 0},
        {"-129", true, A::Disable, 0},
        {"abc", true, A::Apply, 128},
        {"", true, A::Apply, 128},
    };
    for (const Case& c : cases) {
        const GammaDecision d = DecideGamma(QString::fromUtf8(c.word), c.fromWindow);
        EXPECT_EQ(d.action, c.action) << c.word << " from window " << c.fromWindow;
        // The value counts only when something is applied; for the other actions the 0 in the
        // table is not compared.
        if (c.action == A::Apply) {
            EXPECT_EQ(d.value, c.value) << c.word;
        }
    }
}

using GammaWindowTest = LoginTest;

TEST_F(GammaWindowTest, KeepsTheDesktopRampFromBeforeTheFirstChangeAndPutsItBackAtClose) {
    const platform::GammaRamp desktop = FakeDisplay::straightRamp();
    display.fake.ramp = desktop;
    saveSettings();
    startLogin();
    ASSERT_NE(display.fake.ramp, desktop) << "the default correction (6) is applied on activation";
    // Every activation applies the option again; the ramp kept must still be the desktop's.
    login->GammaCorrection(login);
    login->GammaCorrection(login);
    login->close();
    EXPECT_EQ(display.fake.ramp, desktop);
}

TEST_F(GammaWindowTest, AnOutOfRangeOptionIsSwitchedOffAndNothingIsTouched) {
    saveSettings(
        [] { Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PGammaCorrection"), QStringLiteral("300")); });
    startLogin();
    // The file held 300, so this shows that the start rewrites the option itself and does not
    // merely pass over it.
    EXPECT_EQ(Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGammaCorrection")), QStringLiteral("Disabilitata"));
    login->close();
    EXPECT_FALSE(display.fake.requests.contains(QStringLiteral("gamma")));
}

TEST_F(GammaWindowTest, AnUnreadableRampIsNeverReplaced) {
    // Without a ramp to keep there would be nothing to put back at close, so no change may be made
    // either.
    display.fake.gammaReadable = false;
    saveSettings();
    startLogin();
    login->close();
    EXPECT_FALSE(display.fake.requests.contains(QStringLiteral("gamma")));
}

TEST_F(GammaWindowTest, AnAllZeroRampIsNeitherCorrectedNorWrittenBackAtExit) {
    display.fake.ramp = platform::GammaRamp{};
    saveSettings();
    startLogin();
    login->GammaCorrection(login); // a later activation asks nothing more
    login->close();
    EXPECT_FALSE(display.fake.requests.contains(QStringLiteral("gamma")));
    EXPECT_EQ(logLines().filter(QStringLiteral(">STATUS: UrkUtils/GammaBoost > Il display non offre")).size(), 1)
        << "a display without a ramp is noted once, as information";
    EXPECT_TRUE(logLines().filter(QStringLiteral(">ERRORE: UrkUtils/GammaBoost")).isEmpty());
}
