/*
 * Opens the results window over data sets filled by the test and works it through its buttons,
 * keys, mouse handlers and time line. The fixture makes an empty archive and history, a test adds
 * sheets and sets options, and open() hands the data to a new window before showing it. Options
 * and the session's quiz mode have to be in place by then, because the opening mode follows from
 * them. After that the tests read the window's public state: mode, visible range, labels and chart
 * axes. The last test runs the archived-sheets panel on a generated demo student.
 */
#include "results/model/ResultsFixture.h"

#include "core/StudentSession.h"
#include "demo/DemoStudentWork.h"
#include "engine/QuizSession.h"
#include "platform/ChartBackend.h"
#include "platform/ChartModule.h"
#include "platform/PlatformLog.h"
#include "results/FormRisultati.h"
#include "results/PanelStorico.h"
#include "results/TimeLine.h"
#include "settings/Opzioni.h"
#include "support/DemoTreeFixture.h"
#include "support/ScopedOption.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>

#include <memory>

namespace {

// The results window shown (not modally) over an archive and a history made by the test.
class FormRisultatiTest : public ResultsTestWith<DialogScript> {
protected:
    void SetUp() override {
        ResultsTestWith::SetUp();
        newArchive(archive);
        newHistory(history);
    }
    void TearDown() override {
        // The window goes first: it holds plain pointers to the data sets and must not outlive
        // what the base class takes down.
        form.reset();
        ResultsTestWith::TearDown();
    }

    // Without arguments the window gets the fixture's own data sets and context 3, which opens in
    // the exam style. The form keeps the pointers only, so a data set passed in must live as long
    // as the window is used. A second call builds the new window before the old one is destroyed,
    // which is why the loops below reset the form themselves.
    TFormRisultati& open(int entryContext = 3, ClientDataSet* archivio = nullptr, ClientDataSet* storico = nullptr) {
        form = std::make_unique<TFormRisultati>();
        form->DataSetRisultati = archivio ? archivio : &archive;
        form->StoricoRisultati = storico ? storico : &history;
        form->EntryContext = entryContext;
        form->show();
        // Lets the events queued by show() run, so that tests look at a window already laid out.
        QCoreApplication::processEvents();
        return *form;
    }

    // `count` sheets, one a day up to today, with `errors` each.
    void addSheets(int count, int errors = 2) {
        const QDateTime now = time.clock.now();
        // Counts down so that the oldest sheet is added first and today's last: for 3 sheets the
        // offsets are -2, -1 and 0 days.
        for (int k = count - 1; k >= 0; --k)
            addSheet(history, now.addDays(-k), errors);
    }

    // A member, so the option is set for as long as the test object lives and applies to each
    // window a test opens.
    ScopedOption fade{Opzioni.Param_EDisplay, QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata")};
    ClientDataSet archive;
    ClientDataSet history;
    // Declared after the data sets it points to, so it is also destroyed before them.
    std::unique_ptr<TFormRisultati> form;
};

TEST_F(FormRisultatiTest, OpeningModeFollowsTheOptionsTheContextAndTheStick) {
    struct Case {
        const char* openMode;
        const char* style;
        TOperateModes operate;
        int context;
        TResultModes mode;
        int kind;
    };
    // With context 1 the opening-mode option decides between the statistics and the exam view, and
    // the style option picks rmLegacy ("Schede") or rmEsame ("Tempo") for the latter. Context 3
    // goes to the exam style even when the option says "Contestuale".
    const Case cases[] = {
        {"Contestuale", "Schede", omStandAlone, 1, rmStatistica, trDomandeNormali},
        {"Generale", "Schede", omStandAlone, 1, rmStatistica, trSchedeEsame},
        {"Esame", "Schede", omCustomKey, 1, rmStatistica, trDomandeNormali}, // a stick is always contextual
        {"Contestuale", "Schede", omStandAlone, 3, rmLegacy, trSchedeEsame},
        {"Esame", "Tempo", omStandAlone, 1, rmEsame, trSchedeEsame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.openMode) + "/" + c.style + "/" + std::to_string(c.context));
        // Both options are set before the window is opened, since it settles its mode then.
        ScopedOption open(Opzioni.Param_EBase, QStringLiteral("PResultOpenMode"), QLatin1String(c.openMode));
        ScopedOption style(Opzioni.Param_EBase, QStringLiteral("PResultEsameStyle"), QLatin1String(c.style));
        OperateMode = c.operate;
        TFormRisultati& f = this->open(c.context);
        EXPECT_EQ(f.GrResultMode, c.mode);
        EXPECT_EQ(f.SCmbTipoDom->currentIndex(), c.kind);
        EXPECT_EQ(f.SCmbTipoDom->isVisible(), c.mode == rmStatistica);
        EXPECT_EQ(f.SpPercErrArg->isVisible(), c.mode == rmStatistica);
        // The time line is there in the statistics and in rmEsame; only rmLegacy, which pages
        // sheet by sheet, does without it.
        EXPECT_EQ(f.STimeLine->isVisible(), c.mode != rmLegacy);
        EXPECT_EQ(f.Lbresult->text(),
                  c.mode == rmStatistica ? "Domande selezionate" : "Conteggio schede svolte e valutazione per l'esame");
        form.reset();
    }
    // OperateMode is global and the loop has changed it, so it is put back for whatever runs next.
    OperateMode = omStandAlone;
}

TEST_F(FormRisultatiTest, ModeButtonSwitchesBetweenTheExamStyleAndStatistics) {
    TFormRisultati& f = open();
    ASSERT_EQ(f.GrResultMode, rmLegacy);
    f.btModoSt->click();
    EXPECT_EQ(f.GrResultMode, rmStatistica);
    // The caption names the mode the next click leads to, not the one on show.
    EXPECT_EQ(f.btModoSt->text(), "Valutazione per l'esame");
    f.btModoSt->click();
    EXPECT_EQ(f.GrResultMode, rmLegacy);
    EXPECT_EQ(f.btModoSt->text(), "Valutazioni statistiche");
}

TEST_F(FormRisultatiTest, EscClosesTheWindowExceptOverTheArchivedSheets) {
    addSheet(history, time.clock.now(), 1, 30, QStringLiteral("[01_1234_V_F]"));
    TFormRisultati& f = open();
    ASSERT_TRUE(f.BtStoricoEsame->isEnabled());
    f.BtStoricoEsame->click();
    ASSERT_TRUE(f.PanelStorico->isVisible());
    // The key is sent to the window, not to the panel, and must close neither of them. Only once
    // the panel has been left with its own button does the same key close the window.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.PanelStorico->isVisible());
    f.PanelStorico->BtStoricoOk->click();
    EXPECT_FALSE(f.PanelStorico->isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormRisultatiTest, FortySheetsPanSheetBySheetWithinTheSheets) {
    addSheets(40);
    TFormRisultati& f = open();
    ASSERT_EQ(f.GrResultMode, rmLegacy);
    // With 15 sheets to a page, 40 sheets make three pages. The window opens on the newest ones,
    // 40 - 15 = 25 to 40, so there is nothing further to the right.
    EXPECT_EQ(f.SlPanning->text(), "3/3");
    EXPECT_EQ(f.finestra, (TFinestraAsse{25, 40}));
    EXPECT_FALSE(f.BtPanningR->isEnabled());
    f.BtPanningL->click();
    // The button moves by one sheet and not by a page: 25 to 40 becomes 24 to 39.
    EXPECT_EQ(f.finestra, (TFinestraAsse{24, 39}));
    EXPECT_TRUE(f.BtPanningR->isEnabled());

    // A drag far to the right stops at the first sheets, far to the left at the newest.
    f.Chart_vTMouseDown(100);
    // Dragging right brings in older sheets. The range keeps its width of 15 at both ends instead
    // of shrinking, so the stops are 0 to 15 and 25 to 40.
    f.Chart_vTMouseMove(5000);
    EXPECT_EQ(f.finestra, (TFinestraAsse{0, 15}));
    EXPECT_FALSE(f.BtPanningL->isEnabled());
    // Still the same drag: the button has not been released, so this move also counts from the
    // press at 100.
    f.Chart_vTMouseMove(-5000);
    EXPECT_EQ(f.finestra, (TFinestraAsse{25, 40}));
    f.Chart_vTMouseUp();

    // The wheel sizes the pages between 10 and 30.
    struct Wheel {
        int size, delta, expected;
    };
    // Turning up (120) takes one sheet off the page and turning down adds one. At 10 and at 30 the
    // size stays put, and a size of 0 comes out as 30.
    for (const Wheel& w : {Wheel{10, 120, 10}, Wheel{10, -120, 11}, Wheel{30, -120, 30}, Wheel{0, 120, 30}}) {
        f.pagine.dimensione = w.size;
        f.MouseWheelGrafico(w.delta);
        EXPECT_EQ(f.pagine.dimensione, w.expected) << w.size << " " << w.delta;
    }
}

TEST_F(FormRisultatiTest, FewSheetsDoNotPan) {
    addSheets(10);
    TFormRisultati& f = open();
    // The range is 15 wide even with only 10 sheets, so part of it stays empty and a drag has
    // nowhere to go.
    EXPECT_EQ(f.finestra, (TFinestraAsse{0, 15}));
    f.Chart_vTMouseDown(100);
    f.Chart_vTMouseMove(400);
    EXPECT_EQ(f.finestra, (TFinestraAsse{0, 15}));
    f.Chart_vTMouseUp();
}

TEST_F(FormRisultatiTest, DroppingTheTimeLineIndicatorRecountsOnce) {
    // The "Tempo" style opens the window in rmEsame, the exam mode that has a time line.
    ScopedOption style(Opzioni.Param_EBase, QStringLiteral("PResultEsameStyle"), QStringLiteral("Tempo"));
    addSheets(20);
    TFormRisultati& f = open();
    ASSERT_EQ(f.GrResultMode, rmEsame);
    const QString before = f.LbSpGraphics->text();
    // Taken after opening, because the opening itself may count; only the difference matters from
    // here on.
    const int recounts = f.NumRicalcoli;
    TTimeLine* line = f.STimeLine;
    const int y = line->height() / 3;
    // Pressed at the middle and dragged to 30 pixels from the right edge, that is towards the
    // newer sheets, so the later threshold must shut some of the 20 out.
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(line->width() / 2, y));
    QTest::mouseMove(line, QPoint(line->width() - 30, y));
    EXPECT_EQ(f.NumRicalcoli, recounts) << "dragging only refreshes the labels";
    EXPECT_NE(f.LbSpGraphics->text(), before);
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(line->width() - 30, y));
    // One recount for the whole gesture, made on release, when the threshold takes the indicator's
    // final place.
    EXPECT_EQ(f.NumRicalcoli, recounts + 1);
    EXPECT_EQ(f.SogliaTimeline, line->indicator());
    EXPECT_LT(f.grafico.serie[srEsame].punti.size(), 20) << "older sheets are left out";
}

TEST_F(FormRisultatiTest, FullHistoryShowsTheNotice) {
    ScopedOption style(Opzioni.Param_EBase, QStringLiteral("PResultEsameStyle"), QStringLiteral("Tempo"));
    studentSession().ModoQuiz = mqAuto;
    const QDateTime now = time.clock.now();
    // Fills the history exactly to the limit of this mode, one minute apart going back from now.
    // The mode is set first because the limit depends on it.
    for (int k = 0; k < GetNumMaxFSchede(mqAuto); ++k)
        addSheet(history, now.addSecs(-60 * k), 1);
    TFormRisultati& f = open();
    EXPECT_TRUE(f.SpAvvisoSkdaResettare->isVisible());
    EXPECT_EQ(f.SpAvvisoSkdaResettare->text(), QString::fromUtf8("È stato raggiunto il numero massimo di schede"));
}

TEST_F(FormRisultatiTest, WithoutTheChartsModuleTheWindowStillCounts) {
    QStringList log;
    // The sink writes into a local list by reference, so it has to be taken out again before the
    // test ends.
    platform::setLogSink([&log](int level, const QString& text) { log << QString::number(level) + " " + text; });
    // Points the module lookup at a folder with no modules in it; this has to come before the
    // window opens.
    platform::setChartModuleFolderForTesting(folder.path() + QStringLiteral("no-modules"));
    addSheets(5);
    TFormRisultati& f = open();
    EXPECT_EQ(f.Chart_vT, nullptr);
    EXPECT_TRUE(f.LbGraficoAssente->isVisible());
    EXPECT_TRUE(f.LbGraficoAssente->text().startsWith("Modulo grafici non disponibile: "))
        << f.LbGraficoAssente->text().toStdString();
    // The sheets are counted and worded as usual although there is no chart to draw them in.
    EXPECT_TRUE(f.LbSintesi->text().contains("(5 nel grafico")) << f.LbSintesi->text().toStdString();
    // Exactly one entry, at level 2 and with the very text shown in the window: the fault is not
    // reported again by later steps.
    EXPECT_EQ(log, QStringList({"2 " + f.LbGraficoAssente->text()}));
    f.BtPanningL->click(); // paging without a chart moves nothing and breaks nothing
    // The window is closed while the test folder and the sink are still set, and both are put back
    // only afterwards.
    form.reset();
    platform::setChartModuleFolderForTesting(QString());
    platform::setLogSink({});
}

// The values the chart's value axis names: the ends of its categories, or the ticks it draws from
// an anchor at every interval, or its fixed count of them.
QList<double> namedValues(QChartView* view) {
    const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Vertical);
    QList<double> named;
    if (axes.isEmpty())
        return named;
    // Tried first because QCategoryAxis derives from QValueAxis: the cast further down would
    // accept it too, and its labels would be passed over.
    if (auto* categories = qobject_cast<QCategoryAxis*>(axes.front())) {
        for (const QString& label : categories->categoriesLabels())
            named << categories->endValue(label);
        return named;
    }
    const auto* values = qobject_cast<const QValueAxis*>(axes.front());
    if (!values)
        return named;
    // An interval of 0 would divide by zero and never move the loop on, so such an axis is treated
    // as one with a fixed count.
    if (values->tickType() == QValueAxis::TicksDynamic && values->tickInterval() > 0) {
        const double interval = values->tickInterval();
        // Starts at the first tick not below the minimum. With anchor 0, interval 5 and minimum
        // -0.5, the ceiling of -0.1 is 0, so the first value is 0 and not -5.
        for (double v = values->tickAnchor() + std::ceil((values->min() - values->tickAnchor()) / interval) * interval;
             v <= values->max(); v += interval)
            named << v;
        return named;
    }
    // Spreads the ticks evenly, both ends included: five ticks from 0 to 20 give 0, 5, 10, 15 and
    // 20. The qMax avoids a division by zero when there is a single tick.
    for (int i = 0; i < values->tickCount(); ++i)
        named << values->min() + i * (values->max() - values->min()) / qMax(1, values->tickCount() - 1);
    return named;
}

// The error axis runs from 0 to the mode's maximum: it reaches a little beyond both so that a
// marker there shows whole (and a CQC sheet capped beyond it), but names no value outside them.
TEST_F(FormRisultatiTest, TheValueAxisNamesNoValueBeyondItsMaximum) {
    struct Case {
        TModalitaQuiz mode;
        double maximum; // per cent
        int questions;
        int errors;
        double lowest; // the lowest point drawn, per cent
    };
    // The last column follows from errors over questions: 2 / 30 is 6.67 %, 1 / 20 is 5 % and 1 /
    // 60 is 1.67 %. For mqCqc1M, 8 / 70 would be 11.43 %, but the point is held at 10.74.
    const Case cases[] = {
        {mqAuto, 19.5, 30, 2, 6.67},
        {mqSuperC1, 15, 20, 1, 5},
        {mqCqc1M, 9.84, 70, 8, 10.74}, // 11.4 % is drawn a little beyond the maximum
        {mqCapB, 10, 60, 1, 1.67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        // The mode decides the axis maximum, so it is set before the window is opened.
        studentSession().ModoQuiz = c.mode;
        ClientDataSet sheets;
        newHistory(sheets);
        for (int k = 0; k < 3; ++k)
            addSheet(sheets, time.clock.now().addDays(-k), c.errors, c.questions);
        TFormRisultati& f = open(3, &archive, &sheets);
        ASSERT_TRUE(f.Chart_vT);
        auto* view = qobject_cast<QChartView*>(f.Chart_vT->widget());
        ASSERT_TRUE(view);
        const QList<double> named = namedValues(view);
        ASSERT_GE(named.size(), 3);
        // The scale must start at exactly 0 even though the axis itself begins a little below it.
        EXPECT_DOUBLE_EQ(named.front(), 0);
        for (double v : named) {
            EXPECT_GE(v, -1e-4);
            EXPECT_LE(v, c.maximum + 1e-4); // a hair beyond: the maximum is single precision
        }
        const auto* axis = qobject_cast<const QValueAxis*>(view->chart()->axes(Qt::Vertical).front());
        EXPECT_LT(axis->min(), 0);
        // The axis has to pass both the mode's maximum and the lowest point; for mqCqc1M that
        // point, 10.74, is the larger of the two.
        EXPECT_GT(axis->max(), std::max(c.maximum, c.lowest));
        // The data set is local to this turn of the loop, so the window pointing to it must go
        // first.
        form.reset();
    }
    studentSession().ModoQuiz = mqAuto;
}

TEST_F(FormRisultatiTest, HintsShowOnlyWithTheOptionWhileTheRegisterIsOpenAndLoseTheirMark) {
    TFormRisultati& f = open();
    const auto hint = [&f](QWidget* w) {
        QToolTip::hideText();
        // A tooltip does not vanish at once when hidden. Waiting for it keeps the text of an
        // earlier hint from being taken for the answer to this one.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    ScopedOption hints(Opzioni.Param_EDisplay, QStringLiteral("PHintsEnabled"), QStringLiteral("Abilitate"));
    EXPECT_EQ(hint(f.STimeLine), QString()) << "no register open";
    QWidget options;
    // The window finds the register by this object name among the open widgets, so a plain widget
    // with that name is enough to make it count as open.
    options.setObjectName(QStringLiteral("FormOpzioni"));
    options.show();
    const QString shown = hint(f.STimeLine);
    EXPECT_FALSE(shown.isEmpty());
    // The mark is the character U+00A7 at the start of the stored hint; it must not reach the
    // user.
    EXPECT_FALSE(shown.startsWith(QChar(0x00A7))) << shown.toStdString();
    ScopedOption off(Opzioni.Param_EDisplay, QStringLiteral("PHintsEnabled"), QStringLiteral("Disabilitate"));
    EXPECT_EQ(hint(f.STimeLine), QString());
    QToolTip::hideText();
}

// The demo student's history through the archived-sheets panel.
TEST_F(FormRisultatiTest, ArchivedSheetsOfTheDemoStudent) {
    DemoTreeFixture tree(folder);
    ASSERT_TRUE(tree.built()) << tree.error().toStdString();
    ASSERT_TRUE(tree.rewriteMaster(mqAuto, 700)) << tree.error().toStdString();
    QString error;
    // Uses the fixture's clock, so the sheets' dates agree with the time the window reckons with.
    ASSERT_TRUE(demo::writeStudentWork(tree.root(), 1, demo::demoStudentWork(), time.clock.now(), &error))
        << error.toStdString();
    QuizSession session;
    ASSERT_TRUE(session.ApriArchivioAllievo(1, false, mqAuto));
    TFormRisultati& f = open(3, session.CdsAllievo(), session.CdsStoricoSchede());
    // Sheet by sheet the header carries the permit expiry of the student's record.
    EXPECT_TRUE(f.LbSkInGraph->isVisible());
    // Only the day and the year are compared; the month between them is left open.
    EXPECT_TRUE(f.LbSkInGraph->text().startsWith("Scadenza del foglio rosa: 30 "))
        << f.LbSkInGraph->text().toStdString();
    EXPECT_TRUE(f.LbSkInGraph->text().endsWith(" 2027")) << f.LbSkInGraph->text().toStdString();
    f.BtStoricoEsame->click();
    TPanelStorico& p = *f.PanelStorico;
    // The list stops at 30 although the history has 40, and the caption below gives both numbers.
    ASSERT_EQ(p.SlbStorico->count(), 30);
    EXPECT_EQ(p.LbSchede->text(), "30 schede in lista\r\nsu 40 disponibili nello storico.");
    EXPECT_EQ(p.SlbStorico->currentRow(), 0);

    // Left on the newest sheet and Right on the oldest change nothing.
    QTest::keyClick(&f, Qt::Key_Left);
    EXPECT_EQ(p.SlbStorico->currentRow(), 0);
    // Forty presses over 30 rows: 29 reach the last one and the other 11 must do nothing.
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(&f, Qt::Key_Right);
    EXPECT_EQ(p.SlbStorico->currentRow(), 29);
    // Set by hand as a marker: if Right on the last row loaded the sheet again, the scroll
    // position would not stay at 2.
    p.ScrollTop = 2;
    QTest::keyClick(&f, Qt::Key_Right);
    EXPECT_EQ(p.ScrollTop, 2) << "the sheet on show stays as it is";

    // A sheet with errors: the finder brings each error to the first row, the key E as the button.
    int withErrors = -1;
    // Looks for the first sheet on which the finder is enabled, so the test does not depend on
    // where the demo data puts its errors.
    for (int row = 0; row < p.SlbStorico->count() && withErrors < 0; ++row) {
        p.SlbStorico->setCurrentRow(row);
        p.VisualizzaSchedaStorico(row);
        if (p.BtFindErr->isEnabled())
            withErrors = row;
    }
    ASSERT_GE(withErrors, 0);
    const TDomandeScheda& d = p.ArrDomandeScheda;
    int steps = 0;
    // The limit of 30 steps ends the loop even if the button never became disabled.
    while (p.BtFindErr->isEnabled() && steps < 30) {
        const int top = p.ScrollTop;
        p.BtFindErr->click();
        ASSERT_GT(p.ScrollTop, top);
        // Four questions show at a time, and ScrollTop + 1 is the number of the first. With 30
        // questions the last position is 26, showing 27 to 30; there the error may be on any of
        // the four rows, so only earlier positions are checked for the first one.
        if (p.ScrollTop < d.numero - 4) {
            EXPECT_TRUE(d.errata(p.ScrollTop + 1)) << p.ScrollTop;
            EXPECT_TRUE(p.righe[0].errore->isVisible());
        }
        ++steps;
    }
    EXPECT_GT(steps, 0);
    const int last = p.ScrollTop;
    QTest::keyClick(&f, Qt::Key_E);
    EXPECT_TRUE(p.ScrollTop == -1 || p.ScrollTop > last) << "after the last error the search starts again";

    // An unanswered question shows the error mark and no answer box.
    bool unanswered = false;
    for (int row = 0; row < p.SlbStorico->count() && !unanswered; ++row) {
        p.SlbStorico->setCurrentRow(row);
        p.VisualizzaSchedaStorico(row);
        // Goes through each position that fills the four rows, the last included; a sheet of fewer
        // than four questions would be passed over.
        for (int top = 0; top <= p.ArrDomandeScheda.numero - 4 && !unanswered; ++top) {
            p.VisualizzaDomandeScheda(top);
            for (int r = 0; r < 4; ++r) {
                // The sheet's questions count from 1 and the rows from 0, hence the + 1.
                if (p.ArrDomandeScheda[top + r + 1].Svolta.isEmpty()) {
                    unanswered = true;
                    EXPECT_FALSE(p.righe[std::size_t(r)].casellaV->isVisible());
                    EXPECT_FALSE(p.righe[std::size_t(r)].casellaF->isVisible());
                    EXPECT_TRUE(p.righe[std::size_t(r)].errore->isVisible());
                    // Leaves the rows only; the flag then ends the two loops around them, so one
                    // unanswered question is examined.
                    break;
                }
            }
        }
    }
    // Without this the test would pass even if no unanswered question had turned up and nothing
    // had been checked.
    EXPECT_TRUE(unanswered);
}

} // namespace
