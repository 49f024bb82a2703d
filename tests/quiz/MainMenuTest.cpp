#include "MenuFixture.h"

#include "core/StudentSession.h"
#include "engine/ConteggioDomande.h"
#include "platform/Compositing.h"
#include "students/QuizFiles.h"
#include "widgets/BadgeButton.h"
#include "widgets/ExpanderPanel.h"
#include "widgets/SmoothPanel.h"
#include "widgets/WindowFade.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

// Calls `seen` whenever `watched` receives an event of `type`.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, QEvent::Type type, std::function<void()> seen) : m_type(type), m_seen(std::move(seen)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

class MainMenuTest : public MenuTest {
protected:
    // Student 1 again on a car master of `count` statements.
    void reopenOnMaster(int count) {
        ASSERT_TRUE(demoTree->rewriteMaster(mqAuto, count));
        ASSERT_TRUE(session().CreaNuovoAllievo(1, mqAuto));
        ASSERT_TRUE(session().ApriArchivioAllievo(1, true, mqAuto));
    }
    int countOf(int TConteggioDomande::*member) {
        TConteggioDomande counts;
        EXPECT_TRUE(ConteggioDomande(&archive(), counts, QDateTime::currentDateTime().addMonths(-6)));
        return counts.*member;
    }
};

TEST_F(MainMenuTest, KeysChooseNormalMixedAndBadgesShowTheCounts) {
    studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
    studentSession().InfoCustomAllievo.Nome_Allievo = QStringLiteral("Anna");
    answerTopic(QString(), QStringLiteral("Normali"), 3);
    const int left = countOf(&TConteggioDomande::TotNormali) - 3;
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    EXPECT_EQ(chooseWithKeys({Qt::Key_1, Qt::Key_6, Qt::Key_Return}, kind, order), msNormali);
    EXPECT_EQ(kind, tsNormale);
    EXPECT_EQ(order, toMista);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->baseButtons[0]->badge(), QString::number(left));
    EXPECT_EQ(menu->SpMenu->caption(), QStringLiteral("Menu generale - Rossi Anna"));
    EXPECT_EQ(menu->LbListato->text(), QStringLiteral("Listato: ") + DescrizioneModalita(mqAuto));
}

// The menu is drawn once ahead of its first showing, before anyone logs in: what it then shows
// is the student's, as in a menu that was never drawn before.
TEST_F(MainMenuTest, AMenuDrawnAheadShowsTheSameAsOneThatWasNot) {
    studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("Rossi");
    studentSession().InfoCustomAllievo.Nome_Allievo = QStringLiteral("Anna");
    answerTopic(QString(), QStringLiteral("Normali"), 3);
    const auto shownPicture = [this] {
        QImage picture;
        TTipoSequenza kind = tsNulla;
        TTipoOrdineSq order = toNulla;
        whileModal(
            menu.get(),
            [&] {
                picture = menu->grab().toImage();
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            },
            [&] { EXPECT_EQ(SelezioneMenuGenerale(kind, order), msNormali); });
        return picture;
    };
    const QImage neverDrawn = shownPicture();
    ASSERT_FALSE(neverDrawn.isNull());

    menu = std::make_unique<TFormMenu>();
    const QString student = studentSession().InfoCustomAllievo.Nome_Allievo;
    studentSession().InfoCustomAllievo.Nome_Allievo.clear(); // nobody is logged in yet
    menu->prepareFirstPicture();
    studentSession().InfoCustomAllievo.Nome_Allievo = student;
    EXPECT_EQ(shownPicture(), neverDrawn);

    // Let go while a teacher's options window stood over the login, then drawn ahead again or not.
    for (const bool again : {true, false}) {
        menu = std::make_unique<TFormMenu>();
        studentSession().InfoCustomAllievo.Nome_Allievo.clear();
        menu->prepareFirstPicture();
        menu->releaseFirstPicture();
        if (again)
            menu->prepareFirstPicture();
        studentSession().InfoCustomAllievo.Nome_Allievo = student;
        EXPECT_EQ(shownPicture(), neverDrawn) << again;
    }
}

// The menu drawn ahead makes its window where the menu opens: a window made elsewhere is moved
// on the display as it shows, and the display's answer to the move is waited for, with the
// window's frame asked anew, before the first picture.
TEST_F(MainMenuTest, TheMenuDrawnAheadMakesItsWindowWhereItOpens) {
    menu = std::make_unique<TFormMenu>();
    QPoint madeAt(-1, -1);
    EventSpy made(menu.get(), QEvent::WinIdChange, [&] {
        if (madeAt == QPoint(-1, -1))
            madeAt = menu->pos();
    });
    menu->prepareFirstPicture();
    ASSERT_NE(menu->windowHandle(), nullptr);
    QPoint shownAt;
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    whileModal(
        menu.get(),
        [&] {
            shownAt = menu->pos();
            for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                releaseKey(menu.get(), key);
        },
        [&] { EXPECT_EQ(SelezioneMenuGenerale(kind, order), msNormali); });
    EXPECT_NE(shownAt, QPoint(0, 0)) << "the menu opens in the middle of the screen";
    EXPECT_EQ(madeAt, shownAt);
}

// A practice chosen in the menu opens the quiz form: its window and picture are made ready while
// the student goes on to OK, the form still hidden. The exam opens a window of its own, and the
// quiz form's picture would only be memory held for nothing.
TEST_F(MainMenuTest, OnlyAPracticeChosenMakesTheQuizFormReady) {
    TMenuSelected afterExam = msNone;
    bool madeAfterExam = true, madeAfterPractice = false, shownAhead = true;
    QSize memorySize;
    const TMenuSelected choice = whileMenuShown([&] {
        releaseKey(menu.get(), Qt::Key_7);
        QCoreApplication::processEvents();
        afterExam = menu->menu.OutMenuSs;
        madeAfterExam = simVr->windowHandle() != nullptr;
        releaseKey(menu.get(), Qt::Key_1);
        QCoreApplication::processEvents();
        madeAfterPractice = simVr->windowHandle() != nullptr;
        shownAhead = simVr->isVisible();
        memorySize = simVr->backingStore() ? simVr->backingStore()->size() : QSize();
        for (int key : {Qt::Key_6, Qt::Key_Return})
            releaseKey(menu.get(), key);
    });
    EXPECT_EQ(choice, msNormali);
    EXPECT_EQ(afterExam, msEsame);
    EXPECT_FALSE(madeAfterExam);
    EXPECT_TRUE(madeAfterPractice);
    EXPECT_FALSE(shownAhead);
    EXPECT_EQ(memorySize, simVr->size());
}

// A see-through window where nothing composites is drawn and shown at a cost for nothing: the menu
// is see-through only where the desktop composites, and made again when a compositor came or went
// since it was made, whether drawn ahead or not.
TEST_F(MainMenuTest, TheMenuIsSeeThroughOnlyWhereTheDesktopComposites) {
    menu = std::make_unique<TFormMenu>();
    for (const bool drawnAhead : {true, false}) {
        for (const int translucency : {0, 1, 0}) {
            SCOPED_TRACE(testing::Message() << "drawn ahead " << drawnAhead << ", compositor " << translucency);
            platform::setWindowTranslucencyForTesting(translucency);
            if (drawnAhead)
                menu->prepareFirstPicture();
            TTipoSequenza kind = tsNulla;
            TTipoOrdineSq order = toNulla;
            bool seeThrough = !translucency;
            whileModal(
                menu.get(),
                [&] {
                    seeThrough = menu->windowHandle()->requestedFormat().hasAlpha();
                    for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                        releaseKey(menu.get(), key);
                },
                [&] { EXPECT_EQ(SelezioneMenuGenerale(kind, order), msNormali); });
            EXPECT_EQ(seeThrough, translucency == 1);
        }
    }
    platform::setWindowTranslucencyForTesting(-1);
}

// A fade delays what the student waits for: the menu fades in as it opens only when fades are
// chosen and the display can show them, and it is opaque from its first frame when it does not fade.
TEST_F(MainMenuTest, TheMenuFadesOnlyWhenFadesAreChosenAndShown) {
    struct Case {
        const char* setting;
        int translucency;
        bool fades;
    };
    int steps = 0;
    int risingSteps = 0; // the fade in, as the menu opens; the fade out comes as it closes
    double lastOpacity = 1;
    double firstOpacity = -1;
    setFadeStepObserver([&](QWidget* window) {
        if (window != menu.get())
            return;
        ++steps;
        risingSteps += window->windowOpacity() > lastOpacity;
        lastOpacity = window->windowOpacity();
    });
    for (const Case& c : {Case{"Disabilitata", 1, false}, Case{"Abilitata", 1, true}, Case{"Abilitata", 0, false}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.translucency ? " with" : " without") + " a compositor");
        steps = 0;
        risingSteps = 0;
        lastOpacity = 1;
        platform::setWindowTranslucencyForTesting(c.translucency);
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QLatin1String(c.setting));
        TTipoSequenza kind = tsNulla;
        TTipoOrdineSq order = toNulla;
        whileModal(
            menu.get(),
            [&] {
                firstOpacity = menu->windowOpacity();
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            },
            [&] { EXPECT_EQ(SelezioneMenuGenerale(kind, order), msNormali); });
        EXPECT_EQ(steps > 0, c.fades) << steps;
        EXPECT_EQ(risingSteps > 0, c.fades) << risingSteps;
        if (!c.fades) {
            EXPECT_DOUBLE_EQ(firstOpacity, 1.0);
        }
    }
    setFadeStepObserver(nullptr);
    platform::setWindowTranslucencyForTesting(-1);
}

// While the menu is up the windows beneath it lie under the white cover, wherever they can be
// seen: without a compositor the menu is cut to its outline and the cover may leave out only what
// the menu hides; with one the menu's corners and shadow are see-through and it fades in, so the
// cover lies whole. The cover goes with the menu.
TEST_F(MainMenuTest, TheWindowsBeneathTheMenuAreCoveredWhereverTheyShow) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Abilitata"));
    QWidget login;
    login.setGeometry(QGuiApplication::primaryScreen()->geometry());
    login.show();
    for (const int translucency : {0, 1}) {
        SCOPED_TRACE(translucency ? "with a compositor" : "without one");
        platform::setWindowTranslucencyForTesting(translucency);
        TTipoSequenza kind = tsNulla;
        TTipoOrdineSq order = toNulla;
        whileModal(
            menu.get(),
            [&] {
                const QRegion hidden =
                    menu->mask().translated(menu->mapToGlobal(QPoint(0, 0)) - login.mapToGlobal(QPoint(0, 0)));
                EXPECT_EQ(hidden.isEmpty(), translucency == 1);
                // The veils beside the menu go on after its first picture; no pixel is veiled twice.
                QRegion veiled;
                bool overlap = false;
                const bool covered = QTest::qWaitFor(
                    [&] {
                        veiled = QRegion();
                        overlap = false;
                        for (const QWidget* veil : login.findChildren<QWidget*>(QStringLiteral("FormOverlay"))) {
                            if (!veil->isVisible())
                                continue;
                            const QRegion part = veil->mask().isEmpty() ? QRegion(login.rect()) : veil->mask();
                            overlap = overlap || veiled.intersects(part);
                            veiled += part;
                        }
                        return (QRegion(login.rect()) - hidden - veiled).isEmpty();
                    },
                    5000);
                EXPECT_TRUE(covered) << "all that shows is covered";
                EXPECT_FALSE(overlap);
                const QRect menuArea = menu->geometry().translated(-login.mapToGlobal(QPoint(0, 0)));
                EXPECT_TRUE(veiled.contains(menuArea.topLeft())) << "the menu's cut corner";
                EXPECT_EQ(veiled.contains(menuArea.center()), translucency == 1);
                for (int key : {Qt::Key_1, Qt::Key_6, Qt::Key_Return})
                    releaseKey(menu.get(), key);
            },
            [&] { EXPECT_EQ(SelezioneMenuGenerale(kind, order), msNormali); });
        EXPECT_TRUE(login.findChildren<QWidget*>(QStringLiteral("FormOverlay")).isEmpty());
    }
    platform::setWindowTranslucencyForTesting(-1);
}

TEST_F(MainMenuTest, ExamButtonWaitsForTheRequiredNormalQuestions) {
    reopenOnMaster(200);
    Opzioni.Param_EBase.SetParameter(QStringLiteral("PPostBaseTypSimEs"), QStringLiteral("Normali"));
    Opzioni.Param_EBase.SetParameter(QStringLiteral("PPostBaseDomSimEs"), QStringLiteral(" 120 "));
    ASSERT_EQ(answerTopic(QString(), QStringLiteral("Normali"), 119), 119);
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    EXPECT_EQ(chooseWithKeys({Qt::Key_7, Qt::Key_1, Qt::Key_6, Qt::Key_Return}, kind, order), msNormali);
    EXPECT_FALSE(menu->examButton->isEnabled());

    answerTopic(QString(), QStringLiteral("Normali"), 120);
    EXPECT_EQ(chooseWithKeys({Qt::Key_7, Qt::Key_Return}, kind, order), msEsame);
    EXPECT_TRUE(menu->examButton->isEnabled());
    EXPECT_EQ(kind, tsEsame);
    EXPECT_EQ(order, toNulla);
}

TEST_F(MainMenuTest, EverythingDoneAndSheetLimitLocksTheMenu) {
    answerTopic(QString(), QStringLiteral("Normali"));
    answerTopic(QString(), QStringLiteral("Difficili"));
    archive().First();
    archive().Edit();
    archive().FieldByName(QStringLiteral("Data")).SetAsString(QString::number(GetNumMaxFSchede(mqAuto)));
    archive().Post();
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    whileModal(
        menu.get(),
        [this] {
            EXPECT_TRUE(menu->EpBase->isLocked());
            EXPECT_TRUE(menu->EpEsame->isLocked());
            EXPECT_TRUE(menu->EpMultimedia->isLocked());
            EXPECT_TRUE(menu->LbGroupEp->text().contains(QStringLiteral("Domande esaurite.")));
            releaseKey(menu.get(), Qt::Key_1); // a locked panel offers nothing
            EXPECT_EQ(menu->menu.OutMenuSs, msNone);
            releaseKey(menu.get(), Qt::Key_Escape);
        },
        [&] { SelezioneMenuGenerale(kind, order); });
    EXPECT_EQ(kind, tsNulla);
}

TEST_F(MainMenuTest, SchoolLogOutSavesTheLastAnswerAndClosesTheFiles) {
    ASSERT_EQ(answerTopic(QString(), QStringLiteral("Errori"), 1, false), 1);
    const int idMaster = [this] {
        archive().First();
        return archive().FieldByName(QStringLiteral("IdMaster")).AsInteger();
    }();
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    EXPECT_EQ(chooseWithKeys({Qt::Key_Escape}, kind, order), msNone);
    EXPECT_FALSE(studentSession().ArchivioAllievoAperto);
    EXPECT_FALSE(archive().Active());

    ClientDataSet onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(GetNameArkAllievo(1))) << onDisk.ErrorString().toStdString();
    ASSERT_TRUE(onDisk.Locate(QStringLiteral("IdMaster"), idMaster));
    EXPECT_FALSE(onDisk.FieldByName(QStringLiteral("dtErrori")).IsNull());
    EXPECT_FALSE(onDisk.FieldByName(QStringLiteral("rsErrori")).AsBoolean());
}

TEST_F(MainMenuTest, HomeExitClosesTheQuizFormAndReturnsNone) {
    OperateMode = omVtHome;
    boxes.pushAnswer(QStringLiteral("Si"));
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toNulla;
    whileModal(
        menu.get(),
        [this] {
            EXPECT_EQ(menu->BtLogOut->text(), QStringLiteral("Uscita"));
            releaseKey(menu.get(), Qt::Key_Escape);
        },
        [&] { EXPECT_EQ(SelezioneMenuGenerale(kind, order), msNone); });
    ASSERT_EQ(boxes.shownDialogs().size(), 1);
    EXPECT_EQ(boxes.shownDialogs()[0].caption, QStringLiteral("Uscita da Vantorigo"));
    EXPECT_TRUE(studentSession().ArchivioAllievoAperto); // the home edition leaves its files to the program's end
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join(QLatin1Char('\n')).toStdString();
}

} // namespace
