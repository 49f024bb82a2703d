// A box that closes as a key goes down hands the keyboard back to the window under it, which then
// gets the key coming up. The windows that act on a key's release must not take it: the same key
// would work twice. Esc shows it on each of them: on the box it closes the box, on the window it
// is the window's own way out or its summary.
#include "engine/ExamSheetFixture.h"

#include "crossroads/FormCross.h"
#include "quiz/FormSchedaEsame.h"
#include "results/FormRisultati.h"
#include "simulators/FNewSim.h"
#include "simulators/FormSimCap.h"
#include "video/FormVideo.h"
#include "widgets/MessageDialog.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

class KeyOwnershipWindowsTest;

struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>(KeyOwnershipWindowsTest&)> open;
    std::function<bool(QWidget*)> actedOnEsc;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class KeyOwnershipWindowsTest : public ExamSheetTest, public testing::WithParamInterface<Case> {
public:
    // The exam window of `mode` on a fresh sheet of the student's.
    template <class Window> std::unique_ptr<QWidget> exam(TModalitaQuiz mode = mqAuto) {
        openStudent(mode);
        auto window = std::make_unique<Window>();
        window->collega(servizi, THooksSchedaEsame{});
        return window;
    }
    std::unique_ptr<QWidget> results() {
        openStudent(mqAuto);
        EXPECT_TRUE(session.OpenArchivioStorico(studentSession().CodiceAllievo));
        auto window = std::make_unique<TFormRisultati>();
        window->DataSetRisultati = session.CdsAllievo();
        window->StoricoRisultati = session.CdsStoricoSchede();
        return window;
    }

protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
    }

    static bool hasKeyboard(const QWidget* w) {
        return w->isVisible() && QGuiApplication::focusWindow() == w->windowHandle();
    }
    static bool giveKeyboard(QWidget* w) {
        w->activateWindow();
        return QTest::qWaitFor([w] { return hasKeyboard(w); });
    }
};

TEST_P(KeyOwnershipWindowsTest, EscClosingABoxDoesNotActOnTheWindowUnderIt) {
    const std::unique_ptr<QWidget> window = GetParam().open(*this);
    window->show();
    ASSERT_TRUE(giveKeyboard(window.get()));

    MessageDialog box(window.get(), QStringLiteral("Avviso"), QStringLiteral("Una domanda"), Qt::AlignCenter,
                      {{QStringLiteral("Ok"), 1}});
    box.setModal(true);
    box.show();
    ASSERT_TRUE(giveKeyboard(&box));
    QTest::keyPress(box.windowHandle(), Qt::Key_Escape);
    ASSERT_FALSE(box.isVisible()) << "the box closes as the key goes down";
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(window.get()); }));
    QTest::keyRelease(window->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(GetParam().actedOnEsc(window.get()));

    // Its own Esc, down and up, the window takes.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(GetParam().actedOnEsc(window.get()));
}

bool closed(QWidget* w) {
    return !w->isVisible();
}

INSTANTIATE_TEST_SUITE_P(
    WindowsActingOnRelease, KeyOwnershipWindowsTest,
    testing::Values(
        Case{"NewLayoutSheet", [](KeyOwnershipWindowsTest& t) { return t.exam<TFormSchedaEsame>(); },
             [](QWidget* w) { return static_cast<TFormSchedaEsame*>(w)->SpRiepilogo->isVisible(); }},
        Case{"OlderLayoutSheet", [](KeyOwnershipWindowsTest& t) { return t.exam<TFNewSim>(); },
             [](QWidget* w) { return static_cast<TFNewSim*>(w)->SpRiepilogo->isVisible(); }},
        Case{"CapBSheet", [](KeyOwnershipWindowsTest& t) { return t.exam<TFormSimCap>(mqCapB); },
             [](QWidget* w) { return static_cast<TFormSimCap*>(w)->SpRiepilogo_KB->isVisible(); }},
        Case{"Lessons", [](KeyOwnershipWindowsTest&) { return std::unique_ptr<QWidget>(new TFormVideo); }, closed},
        Case{"Crossroads", [](KeyOwnershipWindowsTest&) { return std::unique_ptr<QWidget>(new TFormCross); }, closed},
        Case{"Results", [](KeyOwnershipWindowsTest& t) { return t.results(); }, closed}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
