#include "app/textfit/TextFit.h"
#include "stick/model/StickFixture.h"

#include "core/DisplayState.h"
#include "shell/CheckFilesReport.h"
#include "shell/LoginShell.h"
#include "stick/FormKey.h"
#include "stick/KeyReadingPage.h"
#include "support/FakeStick.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The stick window on a student with a written stick plugged in, on both window widths and for a
// student of each language, its status after an import, and the report of "Verifica chiavetta"
// over it.
class StickTextFitTest : public StickTest, public testing::WithParamInterface<std::tuple<TvtScreenMode, int>> {
protected:
    StickTextFitTest() {
        displayState().vtScreenMode = std::get<0>(GetParam());
        loginServices().initMasterFilesForModeQuiz = [](TModalitaQuiz) { return true; };
    }
    ~StickTextFitTest() override { loginServices().initMasterFilesForModeQuiz = {}; }

    // Opens the window for student 0002 and runs `whileOpen` once it is fully up, then closes it.
    void open(const std::function<void(TFormKey&)>& whileOpen) {
        QTimer wait;
        wait.setInterval(10);
        QObject::connect(&wait, &QTimer::timeout, [&] {
            TFormKey* w = liveForm<TFormKey>();
            if (!w || !w->isVisible() || w->windowOpacity() < 1.0)
                return;
            wait.stop();
            whileOpen(*w);
            w->close();
        });
        wait.start();
        EXPECT_TRUE(MakeCustomKey("0002", "BIANCHI", "GIULIA", "B", TLinguaggioId(std::get<1>(GetParam()))));
    }
};

TEST_P(StickTextFitTest, TheWindowAndTheCheckReport) {
    ASSERT_TRUE(writeArchive(2, {{-3, true}, {-3, false}}, 50, "4"));
    FakeStick stick(root() + "E");
    ASSERT_TRUE(stick.writeComplete());
    drives.fake.plug(root() + "E");
    open([&](TFormKey& w) {
        // Its panels are laid out once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        EXPECT_TRUE(textFits(&w, "opened"));
        // The longest status the window writes: a large import done.
        w.MostraStato(QStringLiteral("Importazione archivio completata: sono state acquisite 1999 risposte su 2999, "
                                     "di cui 1999 nuove"),
                      false);
        EXPECT_TRUE(textFits(&w, "import done"));
        auto* voci = w.findChild<QListWidget*>("IbLettura");
        emit voci->itemClicked(voci->item(KeyReadingPage::Verifica));
        ASSERT_TRUE(w.ReportKey);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.ReportKey));
        EXPECT_TRUE(textFits(w.ReportKey, "check report"));
        w.ReportKey->BtOk->click();
    });
}

INSTANTIATE_TEST_SUITE_P(ScreenModesAndLanguages, StickTextFitTest,
                         testing::Combine(testing::Values(smFilm, smNormal),
                                          testing::Values(liItaliano, liFrancese, liTedesco)),
                         screenModeAndLanguageName);

} // namespace
