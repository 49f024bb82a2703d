#include "app/textfit/TextFit.h"
#include "register/model/RegisterFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "options/FormOpzioni.h"
#include "settings/Opzioni.h"
#include "support/FakeInput.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeSystemFacts.h"
#include "support/ScopedFake.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The teacher's options window on a school server's register, on both window widths: every page,
// the register's detail panel open on a student and on a new one, its search, and the question
// OK asks when a change waits for the next start.
class OptionsTextFitTest : public RegisterTest, public testing::WithParamInterface<TvtScreenMode> {
protected:
    OptionsTextFitTest() {
        displayState().vtScreenMode = GetParam();
        Opzioni.RW_Opzioni(ofmRead, "test");
        // A school server: its register and backup pages are shown too.
        OperateMode = omVtScServer;
        // Reading the settings points the folders at the program's own: back to the fixture's.
        installPaths().PathStu = folder.path() + QStringLiteral("Allievi/");
        installPaths().PathAll = folder.path() + QStringLiteral("Schede/");
        Opzioni.Param_EBase.SetParameter("PAppFileLogging", "Completo");
        Opzioni.Param_EDisplay.SetParameter("PImgsFormsFade", "Disabilitata");
        Opzioni.Param_EPath.SetParameter("PathStuFolder", installPaths().PathStu);
        Opzioni.Param_EPath.SetParameter("PathAllFolder", installPaths().PathAll);
        Opzioni.RW_Opzioni(ofmWrite, "test");
    }

    ScopedFake<FakeInput, platform::setInput> input;
    ScopedFake<FakeSystemFacts, platform::setSystemFacts> facts;
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> audio;
};

TEST_P(OptionsTextFitTest, EveryPageAndTheDetailPanelKeepTheirTextsAndTheWindowItsSize) {
    writeStudents({{"0002", "Bianchi", "Luca", "B", {1, 2}, "30/09/27"},
                   {"0001", "Rossi", "Mario", "AM", {}},
                   {"0003", "Esposito", "Anna Maria", "C1E", {3}}});
    TFormOpzioni window;
    window.Situazione.hooks.initMasterFiles = [](TModalitaQuiz) { return true; };
    window.Situazione.InitServer = true;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize size(GetParam() == smNormal ? 986 : 1200, 720);
    EXPECT_EQ(window.size(), size);
    for (int page = 0; page < window.Pager_Impostazioni->count(); ++page) {
        if (!window.Pager_Impostazioni->isTabVisible(page))
            continue;
        window.Pager_Impostazioni->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(textFits(&window, ("page " + std::to_string(page)).c_str()));
    }
    window.Pager_Impostazioni->setCurrentIndex(TFormOpzioni::kRegisterPage);
    window.TbMod->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(textFits(&window, "detail panel"));
    EXPECT_EQ(window.size(), size) << "the detail panel opened";
    window.TbKo->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), size) << "the detail panel closed";
    window.TbAdd->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(textFits(&window, "a new student"));
    window.TbKo->click();
    window.TbSearch->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(textFits(&window, "the search"));

    // OK after a change that takes effect at the next start: the question about it.
    Opzioni.RestartRequest = true;
    OpenedBoxesTextFit opened;
    script.pushAnswer(QStringLiteral("No"));
    window.BtOpzioniOk->click();
    EXPECT_EQ(opened.walked(), 1) << "the restart question";
    EXPECT_TRUE(opened.fit());
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, OptionsTextFitTest, testing::Values(smFilm, smNormal),
                         [](const testing::TestParamInfo<TvtScreenMode>& info) {
                             return info.param == smFilm ? std::string("Wide1366") : std::string("Normal1024");
                         });

} // namespace
