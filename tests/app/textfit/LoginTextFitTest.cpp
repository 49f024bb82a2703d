#include "app/textfit/TextFit.h"
#include "shell/LoginFixture.h"

#include "core/StudentSession.h"
#include "widgets/TouchKeyboard.h"

#include <QLabel>
#include <QTimer>

namespace {

// The login window on a PC without a sound card, in the 1366x768 layout and in the 4:3 layout
// forced on the same screen, in the language of each kind of student (the one who logged out
// last): the audio notice over it, the login panel with its captions and touch keyboard, and a code
// nobody has in the status line.
class LoginTextFitTest : public LoginTest, public testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(LoginTextFitTest, TheLoginPanelTheKeyboardAndTheAudioNotice) {
    const bool forced43 = std::get<0>(GetParam());
    const int language = std::get<1>(GetParam());
    studentSession().IdLingua = language;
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
    if (language != liItaliano) {
        EXPECT_TRUE(shownInLanguage(login, language, "login panel"));
    }

    // The status line holds its text while the window waits.
    QTimer::singleShot(5, [&] { EXPECT_TRUE(textFits(login, "student not found")); });
    login->WiewOperation(QStringLiteral("  Allievo non trovato."), -30, 2);
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndLanguages, LoginTextFitTest,
                         testing::Combine(testing::Bool(), testing::Values(liItaliano, liFrancese, liTedesco)),
                         [](const testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Forced43_" : "Wide1366_") +
                                    languageName(std::get<1>(info.param));
                         });

} // namespace
