/*
 * These tests drive the exam windows of the older layout (FSimCde, FSimCqc, FSimRev) end to end,
 * along with the helper functions that place their tabs, pick their pictures and name their log
 * prefixes. The fixture opens a student in a mode, lets the program's own routing choose the
 * window, and then works it with simulated keys and clicks. Results are read back from the sheet
 * model, the visible widgets, the recorded dialogs, the stored history and the day's log file. The
 * countdown and duplicate checks run on the model and on a bare array instead, without a window.
 */
#include "engine/ExamSheetFixture.h"

#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/ExamDispatcher.h"
#include "engine/SheetDiagnostics.h"
#include "platform/Clock.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/SkinColours.h"
#include "students/QuizFiles.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The file name takes its date from the platform clock, not the system one, so it follows whatever
// clock the tests have installed. A log that cannot be opened reads as an empty string, which
// makes a later contains() check fail rather than crash.
QString todayLog() {
    QFile file(logwriter::logFolder() + platform::clock().now().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An unknown name gives null, which apri() turns into a test failure.
std::unique_ptr<SingleStatementExamWindow> nuovaFinestra(const QString& nome) {
    if (nome == QLatin1String("FSimCde"))
        return std::make_unique<TFSimCde>();
    if (nome == QLatin1String("FSimCqc"))
        return std::make_unique<TFSimCqc>();
    if (nome == QLatin1String("FSimRev"))
        return std::make_unique<TFSimRev>();
    return nullptr;
}

// Holds one window at a time over the student, services and recorded dialogs of the base fixture.
// As a member of the derived class the window is destroyed before the base fixture's own members,
// so it never outlives what it was connected to there.
class OlderLayoutWindowsTest : public ExamSheetTest {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        // Both settings come after the base SetUp(), so they win over whatever it puts in place.
        // The log must be written for the tests that read it back through todayLog().
        ModoLogging = 2;
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
    }

    // The student in `mode` and the window the older layout sends that mode to, showing its first sheet.
    void apri(TModalitaQuiz mode) {
        // A test may call this several times, so the earlier window is closed and destroyed before
        // the student is opened again in another mode.
        if (form)
            form->close();
        form.reset();
        openStudent(mode);
        form = nuovaFinestra(NomeFinestraEsame(FinestraEsamePerModo(mode, false)));
        // A null window ends apri() here, before anything is called on it; the message names the
        // mode that had no window.
        ASSERT_TRUE(form) << enumName(mode).toStdString();
        THooksSchedaEsame hooks;
        // The hook only records that it ran, so a test can check both that it was called and how
        // many times. The list is not emptied between calls of apri().
        hooks.clearInterfaccia = [this] { calls << QStringLiteral("clear"); };
        // Services and hooks are connected before show(), because the tests expect a shown window
        // to have its sheet already running.
        form->collega(servizi, hooks);
        form->show();
    }

    // The reference belongs to the current window and is good only until the next apri().
    SchedaEsameModel& sheet() { return *form->modello(); }
    NavigatorWidget& navigatore() { return *form->SpNavigator; }
    // Without a history dataset the count is -1, which keeps that case apart from an existing but
    // empty history.
    int history() { return session.CdsStoricoSchede() ? session.CdsStoricoSchede()->RecordCount() : -1; }
    void key(int k) { QTest::keyClick(form.get(), Qt::Key(k)); }
    QLabel* etichetta(const QString& name) { return form->findChild<QLabel*>(name); }
    // Gives the left edges of the tabs in use, in group order. isVisible() is true only when the
    // parents are shown too, so this needs a window that has been through show().
    QList<int> schedeVisibili() {
        QList<int> lefts;
        for (int g = 0; g < NavigatorWidget::MaxGruppi; ++g)
            if (navigatore().scheda(g)->isVisible())
                lefts << navigatore().scheda(g)->x();
        return lefts;
    }
    // Positions count from 1 while tabs count from 0. The texts are what the buttons show for the
    // current group, so they change when another tab is clicked.
    QStringList numeriPosizioni() {
        QStringList numbers;
        for (int k = 1; k <= NavigatorWidget::PerGruppo; ++k)
            numbers << navigatore().posizione(k)->findChild<QLabel*>()->text().trimmed();
        return numbers;
    }
    // Highlighting is recognised by the selection colour appearing in the label's style sheet. The
    // label must exist, as the pointer is used unchecked.
    bool evidenziata(const QString& label) {
        return etichetta(label)->styleSheet().contains(skin::colore(QStringLiteral("SelectCol")).name());
    }
    // Ends the sheet from the summary; the result dialog is answered "Uscita".
    void chiudiScheda() {
        // The answer is queued before the keys are sent, since the dialog opens while the Return
        // key is still being handled.
        boxes->pushAnswer(QStringLiteral("Uscita"));
        key(Qt::Key_Escape);
        key(Qt::Key_Return);
    }

    std::unique_ptr<SingleStatementExamWindow> form;
    QStringList calls;
};

TEST_F(OlderLayoutWindowsTest, EveryModeRoutedHereOpensItsWindowWithTheModesSheet) {
    struct Case {
        TModalitaQuiz mode;
        const char* finestra;
        int domande;
        const char* tempo;
        // The first value at which proseguiAutomatica() says no: with 140, the call with 139 is
        // true and the one with 140 is false.
        int cap;
        // Expected left edges of the visible tabs, one for each ten questions: 20 questions give
        // two edges, 70 give seven.
        QList<int> schede;
        ChapterScheme schema;
        const char* parolaLog;
    };
    const QList<int> cde2 = {27, 457}, cde4 = {27, 241, 457, 673}, rev3 = {135, 350, 566};
    const QList<int> cqc30 = {272, 395, 520}, cqc70 = {25, 148, 272, 395, 519, 642, 766};
    const Case cases[] = {
        {mqSuperC1, "FSimCde", 20, "20:00", 140, cde2, ChapterScheme::S1, "CDE"},
        {mqSuperC0, "FSimCde", 10, "20:00", 90, {27}, ChapterScheme::S2, "CDE"},
        {mqSuperC, "FSimCde", 40, "40:00", 210, cde4, ChapterScheme::S3, "CDE"},
        {mqSuperCx, "FSimCde", 20, "20:00", 170, cde2, ChapterScheme::S4, "CDE"},
        {mqSuperD1, "FSimCde", 20, "20:00", 130, cde2, ChapterScheme::S5, "CDE"},
        {mqSuperD, "FSimCde", 40, "40:00", 210, cde4, ChapterScheme::S6, "CDE"},
        {mqSuperDx, "FSimCde", 20, "20:00", 160, cde2, ChapterScheme::S7, "CDE"},
        {mqOld1M, "FSimCqc", 70, "90:00", 120, cqc70, ChapterScheme::Q1, "CQC"},
        {mqOld2P, "FSimCqc", 70, "90:00", 120, cqc70, ChapterScheme::Q2, "CQC"},
        {mqOld3M, "FSimCqc", 30, "40:00", 80, cqc30, ChapterScheme::Q3, "CQC"},
        {mqOld4P, "FSimCqc", 30, "40:00", 80, cqc30, ChapterScheme::Q4, "CQC"},
        {mqCqc1M, "FSimCqc", 70, "90:00", 120, cqc70, ChapterScheme::C1, "CQC"},
        {mqCqc2P, "FSimCqc", 70, "90:00", 120, cqc70, ChapterScheme::C2, "CQC"},
        {mqCqc3M, "FSimCqc", 30, "40:00", 80, cqc30, ChapterScheme::C3, "CQC"},
        {mqCqc4P, "FSimCqc", 30, "40:00", 80, cqc30, ChapterScheme::C4, "CQC"},
        {mqCqc5B, "FSimCqc", 40, "50:00", 90, {210, 334, 458, 582}, ChapterScheme::C5, "CQC"},
        {mqRevAm, "FSimRev", 20, "20:00", 150, cde2, ChapterScheme::RA, "Revisioni"},
        {mqRevAb, "FSimRev", 30, "30:00", 160, rev3, ChapterScheme::RB, "Revisioni"},
        {mqRevC0, "FSimRev", 30, "30:00", 110, rev3, ChapterScheme::R0, "Revisioni"},
        {mqRevC, "FSimRev", 30, "30:00", 110, rev3, ChapterScheme::RC, "Revisioni"},
        {mqRevD, "FSimRev", 30, "30:00", 110, rev3, ChapterScheme::RD, "Revisioni"},
        {mqRevM, "FSimRev", 40, "40:00", 190, cde4, ChapterScheme::RM, "Revisioni"},
        {mqRevP, "FSimRev", 40, "40:00", 190, cde4, ChapterScheme::RP, "Revisioni"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        apri(c.mode);
        ASSERT_EQ(form->objectName(), c.finestra);
        EXPECT_EQ(sheet().NumDomXSkd_Sim, c.domande);
        EXPECT_EQ(form->LbTimeSim->text(), c.tempo);
        // Both sides of the limit are tried, so a limit off by one in either direction fails.
        EXPECT_TRUE(sheet().proseguiAutomatica(c.cap - 1));
        EXPECT_FALSE(sheet().proseguiAutomatica(c.cap));
        EXPECT_EQ(schedeVisibili(), c.schede);
        // The last question has a cell and the next number has none, which pins the navigator to
        // the exact sheet size.
        ASSERT_TRUE(navigatore().cella(c.domande));
        EXPECT_FALSE(navigatore().cella(c.domande + 1));
        EXPECT_FALSE(form->variante().scheda.schema.has_value()) << "the mode's own scheme";
        EXPECT_EQ(chapterSchemeFor(c.mode), c.schema);
        // This comparison relies on the order of the enum: the revision modes in the table must
        // not come before mqRevAm, and the other modes must. Only the revision window logs its
        // opening under its own name.
        const QString mostra = c.mode >= mqRevAm ? QStringLiteral("TFSimRev") : QStringLiteral("TFNewSim");
        EXPECT_TRUE(todayLog().contains(mostra + QStringLiteral(".FormShow() > Show form simulazione esame ") +
                                        QLatin1String(c.parolaLog)));
    }
}

TEST_F(OlderLayoutWindowsTest, NavigatorFollowsTheSheetsSize) {
    // Ten questions: one tab across the navigator, no next button on the last one.
    apri(mqSuperC0);
    EXPECT_EQ(navigatore().scheda(0)->width(), 862);
    // The sheet opens on question 1, so one step right gives 2.
    key(Qt::Key_Right);
    EXPECT_EQ(sheet().IndiceDomSim, 2);
    QTest::mouseClick(navigatore().posizione(10), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 10);
    EXPECT_FALSE(form->BtAvanti->isVisible());
    // On the last question the key has no effect: the index neither passes 10 nor wraps to 1.
    key(Qt::Key_Right);
    EXPECT_EQ(sheet().IndiceDomSim, 10);

    // Forty: the fourth tab numbers its buttons 31..40, and a button keeps to the group shown.
    apri(mqSuperC);
    // Tab index 3 covers questions 31 to 40, so position 5 in it is 3 * 10 + 5 = 35.
    QTest::mouseClick(navigatore().scheda(3), Qt::LeftButton);
    QTest::mouseClick(navigatore().posizione(5), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 35);
    EXPECT_TRUE(evidenziata(QStringLiteral("Select_D1")));
    EXPECT_FALSE(evidenziata(QStringLiteral("Select_C1")));
    EXPECT_EQ(numeriPosizioni().first(), "31");
    EXPECT_EQ(numeriPosizioni().last(), "40");

    // Seventy: the seventh tab.
    apri(mqCqc1M);
    // The same sum for the last tab: 6 * 10 + 5 = 65.
    QTest::mouseClick(navigatore().scheda(6), Qt::LeftButton);
    QTest::mouseClick(navigatore().posizione(5), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 65);
    EXPECT_TRUE(evidenziata(QStringLiteral("Select_G2")));
    EXPECT_EQ(numeriPosizioni().first(), "61");
    EXPECT_EQ(numeriPosizioni().last(), "70");
    // simplified() folds the run of blanks between the two numbers into one, so the check does not
    // depend on the spacing, which varies by language.
    EXPECT_EQ(etichetta(QStringLiteral("Select_G3"))->text().simplified(), "61 70");
}

TEST_F(OlderLayoutWindowsTest, TabLabelsByLanguageAndPicturesBySize) {
    struct Case {
        int lingua;
        int cdeSecondaA, cdeSecondaD; // 40 questions
        int cqcSecondaA, cqcSecondaG; // 70 questions
        int cqcSpaziA;
    };
    // Sums are written as tab left edge plus offset inside the tab. Language 2 pulls the second
    // labels 10 pixels left on the 40-question sheet (87 to 77, 78 to 68). On the 70-question
    // sheet languages 2 and 3 both pull them 9 left (42 to 33, 792 to 783).
    const Case cases[] = {{0, 27 + 87, 673 + 78, 25 + 42, 792, 1},
                          {1, 27 + 87, 673 + 78, 25 + 42, 792, 1},
                          {2, 27 + 77, 673 + 68, 25 + 33, 783, 2},
                          {3, 27 + 87, 673 + 78, 25 + 33, 783, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lingua);
        const QList<TNavigatorTab> cde = SchedeCdeRev(40, false, c.lingua);
        EXPECT_EQ(cde[0].label2, c.cdeSecondaA);
        EXPECT_EQ(cde[3].label2, c.cdeSecondaD);
        EXPECT_EQ(cde[0].label1, 32) << "only the second labels move";
        const QList<TNavigatorTab> cqc = SchedeCqc(70, c.lingua);
        EXPECT_EQ(cqc[0].label2, c.cqcSecondaA);
        EXPECT_EQ(cqc[6].label2, c.cqcSecondaG);
        // Variante() takes no language argument and reads it from the session, so it must be set
        // before the call.
        studentSession().IdLingua = c.lingua;
        EXPECT_EQ(TFSimCqc::Variante().spaziDaA(0), c.cqcSpaziA);
    }
    openStudent(mqRevAb);
    // Set after the student is opened and before the window is built, so that the labels are laid
    // out for this language.
    studentSession().IdLingua = 2;
    form = std::make_unique<TFSimRev>();
    form->collega(servizi, {});
    form->show();
    // The second label shows the 10-pixel shift, 135 + 87 - 10 = 212, while the first label of the
    // next tab stays at its plain offset, 350 + 5 = 355.
    EXPECT_EQ(etichetta(QStringLiteral("Select_A2"))->x(), 135 + 87 - 10);
    EXPECT_EQ(etichetta(QStringLiteral("Select_B1"))->x(), 350 + 5);

    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Rev, 30), "Navigatore30");
    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Rev, 40), "Navigatore40");
    // Sizes without a picture of their own, 20 here and 10 below, fall back to the one for 40.
    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Rev, 20), "Navigatore40");
    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Cde, 10), "Navigatore40");
    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Cqc, 30), "Navigatore30");
    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Cqc, 40), "Navigatore40");
    EXPECT_EQ(SfondoNavigatore(TFinestraVariante::Cqc, 70), "Navigatore70");
}

// The model is driven directly with a clock moved by hand, so each expected text follows from the
// time added so far. Minutes run past 59 with no hours field: 90:00 less 29 minutes is 61:00.
TEST_F(OlderLayoutWindowsTest, LongSheetCountsDownThroughTheHour) {
    openStudent(mqCqc1M);
    SchedaEsameModel model(servizi, TFSimCqc::Variante().scheda);
    model.AvviaSchedaEsame();
    EXPECT_EQ(model.testoCountdown(), "90:00");
    clock.clock.advanceMs(29 * 60 * 1000);
    EXPECT_EQ(model.tick(), "61:00");
    clock.clock.advanceMs(1000);
    EXPECT_EQ(model.tick(), "60:59");
    clock.clock.advanceMs(59 * 1000);
    EXPECT_EQ(model.tick(), "60:00");
    clock.clock.advanceMs(1000);
    EXPECT_EQ(model.tick(), "59:59");
    EXPECT_TRUE(testSoundCue().played.isEmpty());
    // At 59:59, taking off 59 minutes 48 seconds leaves 11 seconds, the last value before the cue
    // starts.
    clock.clock.advanceMs((59 * 60 + 48) * 1000);
    EXPECT_EQ(model.tick(), "00:11");
    EXPECT_TRUE(testSoundCue().played.isEmpty());
    clock.clock.advanceMs(1000);
    EXPECT_EQ(model.tick(), "00:10");
    EXPECT_FALSE(testSoundCue().played.isEmpty()) << "the cue from 00:10 on";
    // Half a second left shows "00:00" but is not the end yet.
    clock.clock.advanceMs(9500);
    EXPECT_EQ(model.tick(), "00:00");
    EXPECT_FALSE(model.TempoScaduto);
    // This second takes the remaining half second past zero. The text stays at 00:00 instead of
    // going negative, and only now is the time marked as expired.
    clock.clock.advanceMs(1000);
    EXPECT_EQ(model.tick(), "00:00");
    EXPECT_TRUE(model.TempoScaduto);
}

TEST_F(OlderLayoutWindowsTest, SheetsEndWithTheirWindowsPrefixes) {
    apri(mqSuperC);
    // Read before the sheet ends, because storing it adds one record to the same history.
    const int before = history();
    chiudiScheda();
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_EQ(history(), before + 1);
    const QString log = todayLog();
    EXPECT_TRUE(log.contains("TFNewSim.FormShow() > Show form simulazione esame CDE"));
    // The CDE window writes the begin and end lines of one store under two different prefixes, so
    // each is checked with its own text.
    EXPECT_TRUE(log.contains("TFSimCde.StoreSchedaEsame() - Begin accesso allo storico schede..."));
    EXPECT_TRUE(log.contains("TFNewSim.StoreSchedaEsame() - End accesso allo storico schede = True"));
    EXPECT_TRUE(log.contains("TFNewSim.FormShow() > Close form simulazione esame CDE"));
    // Comparing the whole list shows that the hook ran exactly once.
    EXPECT_EQ(calls, QStringList{"clear"});

    const TPrefissiFinestra cqc = PrefissiFinestra(TFinestraVariante::Cqc);
    EXPECT_EQ(cqc.mostra, "TFNewSim");
    EXPECT_EQ(cqc.scheda.conteggio, "TFSimCqc");
    EXPECT_EQ(cqc.scheda.storico, "TFNewSim");
    // The revision window uses its own name for all five log prefixes but TFNewSim for the three
    // message ones.
    const TPrefissiFinestra rev = PrefissiFinestra(TFinestraVariante::Rev);
    EXPECT_EQ(
        QStringList({rev.mostra, rev.scheda.conteggio, rev.scheda.storico, rev.scheda.risposta, rev.scheda.lettura}),
        QStringList(5, QStringLiteral("TFSimRev")));
    EXPECT_EQ(QStringList({rev.scheda.storicoMessaggio, rev.scheda.rispostaMessaggio, rev.scheda.letturaMessaggio}),
              QStringList(3, QStringLiteral("TFNewSim")));
}

// Histories written before the answer list existed still take the sheet, without the list.
TEST_F(OlderLayoutWindowsTest, RevisionSheetOnAnOlderHistoryIsStoredWithoutItsList) {
    openStudent(mqRevAb);
    ASSERT_TRUE(session.CreaNuovoStorico(studentSession().CodiceAllievo)); // leaves the history closed
    // A history with only these five fields is written over the one just created, so the window
    // finds a file lacking the answer list field.
    ClientDataSet older;
    older.AddFieldDef(QStringLiteral("RecScheda"), FieldKind::AutoInc);
    older.AddFieldDef(QStringLiteral("TypScheda"), FieldKind::Byte);
    older.AddFieldDef(QStringLiteral("NumScheda"), FieldKind::SmallInt);
    older.AddFieldDef(QStringLiteral("DatScheda"), FieldKind::DateTime);
    older.AddFieldDef(QStringLiteral("ErrScheda"), FieldKind::Byte);
    ASSERT_TRUE(older.CreateDataSet());
    ASSERT_TRUE(older.SaveToFile(GetNameArkStorico(studentSession().CodiceAllievo)));

    // Built by hand rather than through apri(), which would open the student again after the file
    // has been replaced.
    form = std::make_unique<TFSimRev>();
    form->collega(servizi, {});
    form->show();
    // The counter is read before the sheet ends; the stored sheet must then take the next number.
    const int counter = sheet().StoreSchedaEsame(rwRead, 0);
    chiudiScheda();
    ASSERT_EQ(boxes->shownDialogs().size(), 1) << "the result dialog only";
    // No question was answered, so all 30 count as errors.
    EXPECT_TRUE(boxes->shownDialogs().front().text.contains("30 errori"));
    EXPECT_EQ(sheet().StoreSchedaEsame(rwRead, 0), counter + 1);

    ClientDataSet stored;
    ASSERT_TRUE(stored.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
    EXPECT_EQ(stored.RecordCount(), 1);
    // Storing must not add the missing field to the old file.
    EXPECT_FALSE(stored.FindField(QStringLiteral("List_IdMaster_Risp_Ok")));
    stored.First();
    EXPECT_EQ(stored.FieldByName(QStringLiteral("NumScheda")).AsInteger(), counter + 1);
    EXPECT_TRUE(todayLog().contains(QStringLiteral("TFSimRev.StoreSchedaEsame() - End accesso allo storico schede = "
                                                   "True - Mode: rwWrite Result: %1")
                                        .arg(counter + 1)));
}

// Record 10 stands at 1, 3 and 6, record 11 at 2 and 5. Each is reported once, at its first
// repetition and with the position it repeats: 3 with 1, 5 with 2. The third 10, at 6, adds no
// line, hence 2 and not 3.
TEST(DuplicateCheck, ListsEachRecordMetTwiceOnce) {
    TArrDomandeEsame sheet;
    const int records[] = {10, 11, 10, 12, 11, 10};
    // Questions are numbered from 1, so the plain array is read one place lower.
    for (int q = 1; q <= 6; ++q) {
        sheet[q].nRecAl = records[q - 1];
        sheet[q].IdMaster = 100 + records[q - 1];
        sheet[q].Blocco = QStringLiteral("B%1").arg(q);
    }
    const TAvvisoDoppie avviso = AvvisoDoppie(sheet, 6, mqSuperC);
    EXPECT_EQ(avviso.caption, "Domande doppie mqSuperC");
    EXPECT_EQ(avviso.text, "2 doppie su 6 domande.\r\n\r\n"
                           "[3]  \t B: B3  I: 110  R: 10\t  [1]  \t B: B1  I: 110  R: 10\r\n"
                           "[5]  \t B: B5  I: 111  R: 11\t  [2]  \t B: B2  I: 111  R: 11\r\n");
    // The first two positions hold 10 and 11, so there is nothing to report and the caption comes
    // back empty.
    EXPECT_TRUE(AvvisoDoppie(sheet, 2, mqSuperC).caption.isEmpty()) << "positions beyond N do not count";
    // A block name that looks like a placeholder or a tag must come through unchanged, so it may
    // not pass through a later arg() substitution.
    sheet[1].Blocco = QStringLiteral("%1<b>");
    EXPECT_TRUE(AvvisoDoppie(sheet, 6, mqSuperC).text.contains("[1]  \t B: %1<b>  I: 110")) << "taken as it is";
}

TEST_F(OlderLayoutWindowsTest, SummaryLabelShowsTheDuplicatesOfTheSheet) {
    apri(mqSuperC);
    // A reference to the session's own array, not a copy: the change below reaches the window, and
    // the new draw at the end can be read through the same name.
    TArrDomandeEsame& composed = session.ArrDomandeEsame();
    composed[7] = composed[2];
    boxes->pushAnswer(QStringLiteral("OK"));
    QTest::mouseClick(form->Label_rp, Qt::LeftButton);
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_EQ(boxes->shownDialogs().front().caption, "Domande doppie mqSuperC");
    EXPECT_TRUE(boxes->shownDialogs().front().text.startsWith("1 doppie su 40 domande.\n\n[7]"))
        << boxes->shownDialogs().front().text.toStdString();

    // Ctrl+Alt composes the sheet again first: a fresh draw holds no record twice.
    QTest::mouseClick(form->Label_rp, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    // The count is still the one from the first click: without duplicates no second dialog opens,
    // so no answer is queued for it.
    EXPECT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_NE(composed[7].nRecAl, composed[2].nRecAl);
}

} // namespace
