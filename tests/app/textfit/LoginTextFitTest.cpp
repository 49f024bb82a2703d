#include "app/textfit/TextFit.h"
#include "shell/LoginFixture.h"

#include "widgets/TouchKeyboard.h"

#include <QLabel>
#include <QTimer>

namespace {

// The login window on a PC without a sound card, in the 1366x768 layout and in the 4:3 layout
// forced on the same screen: the audio notice over it, the login panel with its captions and
// touch keyboard, and a code nobody has in the status line.
class LoginTextFitTest : public LoginTest, public testing::WithParamInterface<bool> {};

TEST_P(LoginTextFitTest, TheLoginPanelTheKeyboardAndTheAudioNotice) {
    const bool forced43 = GetParam();
    volume.fake.device = false;
    saveSettings([forced43] {
        if (forced43)
            Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PForzaAspectRatio4terzi"),
                                                QStringLiteral("4:3 forzato"));
    });
    OpenedBoxesTextFit boxes;
    script.pushAnswer(QStringLiteral("Ok"));
    startLogin();
    ASSERT_TRUE(login->isStarted());
    EXPECT_EQ(boxes.walked(), 1) << "the audio notice";
    EXPECT_TRUE(boxes.fit());
    ASSERT_TRUE(waitFor([&] { return login->KeyBoard->isVisible(); }, 2000));
    EXPECT_TRUE(textFits(login, "login panel"));

    // The status line holds its text while the window waits.
    QTimer::singleShot(5, [&] { EXPECT_TRUE(textFits(login, "student not found")); });
    login->WiewOperation(QStringLiteral("  Allievo non trovato."), -30, 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LoginTextFitTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Forced43") : std::string("Wide1366");
});

} // namespace
