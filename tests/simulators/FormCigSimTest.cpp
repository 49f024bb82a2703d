/*
 * Tests the CIG exam window in its two kinds: moped sheets, where thirty statements form ten
 * questions of three, and AM sheets, where each statement stands alone. The kind comes from the
 * student opened before apri, and it decides the text colours, the audio and which of two
 * summaries appears. The tests act through keys and clicks and check widgets, hook calls, stored
 * history and log. Audio hooks record a word and play nothing, so the order of stop and play can
 * be compared.
 */
#include "engine/ExamSheetFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "engine/CigSheet.h"
#include "platform/Clock.h"
#include "shell/FormBlend.h"
#include "simulators/CigSummary.h"
#include "simulators/FormCigSim.h"
#include "simulators/FourRowSummary.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/SkinColours.h"
#include "students/QuizFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// Follows the test clock's day, so lines written under another date are not found.
QString todayLog() {
    QFile file(logwriter::logFolder() + platform::clock().now().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The colours of the page's text, run by run.
QList<TTextRun> runs(const QTextEdit* edit) {
    // A fragment is a stretch of text with one character format, so a change of colour inside a
    // paragraph starts a new entry. Paragraphs are walked in turn.
    QList<TTextRun> found;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                found.append({it.fragment().text(), it.fragment().charFormat().foreground().color()});
    return found;
}

class FormCigSimTest : public ExamSheetTest {
protected:
    void SetUp() override {
        ExamSheetTest::SetUp();
        ModoLogging = 2;
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        // The moped kind is the default here. Tests of the AM kind open another student before
        // calling apri.
        openStudent(mqCig);
    }

    void apri() {
        form = std::make_unique<TFormCigSim>();
        THooksSchedaEsame hooks;
        hooks.clearInterfaccia = [this] { calls << QStringLiteral("clear"); };
        hooks.correzione = [this] { calls << QStringLiteral("correzione"); };
        // The language handed over is dropped, because the tests check whether and when audio is
        // asked for, not in which language.
        hooks.suonaAudio = [this](TLinguaggioId) { calls << QStringLiteral("audio"); };
        hooks.fermaAudio = [this] { calls << QStringLiteral("stop"); };
        form->collega(servizi, hooks);
        form->show();
    }

    SchedaEsameModel& sheet() { return *form->modello(); }
    int history() { return session.CdsStoricoSchede()->RecordCount(); }
    void key(int k) { QTest::keyClick(form.get(), Qt::Key(k)); }
    // Answers the statement shown, right or wrong, with the keys.
    void answerShown(bool right = true) { key(rightAnswer(sheet().IndiceDomSim) == right ? Qt::Key_V : Qt::Key_F); }
    // Moves the archive's cursor to the statement at that position. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QString blocco(int q) {
        ClientDataSet& archive = *session.CdsAllievo();
        EXPECT_TRUE(archive.Locate(QStringLiteral("IdMaster"), session.ArrDomandeEsame()[q].IdMaster));
        return archive.FieldByName(QStringLiteral("Blocco")).AsString();
    }

    std::unique_ptr<TFormCigSim> form;
    QStringList calls;
};

TEST_F(FormCigSimTest, MopedPageShowsStemAndStatementOfTheTriplet) {
    apri();
    EXPECT_EQ(form->LbTimeCig->text(), "25:00");
    EXPECT_FALSE(form->BtAudio->isVisible()) << "no audio button for the moped statements";
    // Each statement must share its Blocco with the first one of its question. Position 8 belongs
    // to question 3, whose first statement is at 7, so 7, 8 and 9 agree. Positions 1 and 4 fall in
    // different questions and must differ.
    for (int q = 1; q <= 30; ++q)
        EXPECT_EQ(blocco(q), blocco(cig::Posizione(cig::DomandaDi(q), 1))) << q;
    EXPECT_NE(blocco(1), blocco(4));

    // Position 8 is the middle of its triplet, so one step to the right stays inside the same
    // question and changes only the statement.
    QTest::mouseClick(form->SpNavigator->posizione(8), Qt::LeftButton);
    ASSERT_EQ(sheet().IndiceDomSim, 8);
    // The page holds two runs: the common stem in black, ending with a space that separates it,
    // then the statement in dark blue.
    const QList<TTextRun> shown = runs(form->MemoDom);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].color, QColor(Qt::black));
    EXPECT_EQ(shown[1].color, QColor(0, 0, 0x80));
    EXPECT_TRUE(shown[0].text.endsWith(' ') && !shown[0].text.trimmed().isEmpty());
    const QString stem = shown[0].text;
    key(Qt::Key_Right);
    EXPECT_EQ(sheet().IndiceDomSim, 9);
    EXPECT_EQ(runs(form->MemoDom).value(0).text, stem) << "the triplet shares its stem";
    EXPECT_NE(runs(form->MemoDom).value(1).text, shown[1].text);

    calls.clear();
    // The click is sent to the viewport, because that is the part of a text edit that receives
    // mouse events.
    QTest::mouseClick(form->MemoDom->viewport(), Qt::LeftButton);
    key(Qt::Key_D);
    EXPECT_TRUE(calls.isEmpty()) << "a click on the text plays nothing in the moped kind";
    const QString log = todayLog();
    EXPECT_TRUE(log.contains("TFormCigSim.FormShow() > Show form simulazione esame CIG")) << log.toStdString();
}

TEST_F(FormCigSimTest, AmPageShowsTheWholeTextAndItsAudio) {
    openStudent(mqAm);
    // Folder and language are prepared before apri, since the page is built while the window is
    // being shown.
    installPaths().PathAud = folder.path() + QStringLiteral("Audio/");
    ASSERT_TRUE(QDir().mkpath(installPaths().PathAud));
    studentSession().InfoCustomAllievo.LinguaCommnt = liItaliano;
    apri();
    EXPECT_EQ(form->LbTimeCig->text(), "25:00");
    EXPECT_TRUE(form->BtAudio->isVisible());
    const QList<TTextRun> shown = runs(form->MemoDom);
    // An AM statement has no separate stem, so the whole text is one dark blue run.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].color, QColor(0, 0, 0x80));
}

// Moving on stops the question audio only in the AM kind; the automatic audio is asked for in
// both (the quiz form plays nothing for a moped statement).
TEST_F(FormCigSimTest, NavigationStopsTheAudioOnlyForAmStatements) {
    ScopedBaseOption autoplay(QStringLiteral("PAutoAudioPlaySimEs"), QStringLiteral("Abilitata"));
    for (const TModalitaQuiz mode : {mqCig, mqAm}) {
        SCOPED_TRACE(enumName(mode).toStdString());
        openStudent(mode);
        studentSession().InfoCustomAllievo.LinguaCommnt = liItaliano;
        apri();
        // Opening the window may already have asked for audio, so the list is emptied to leave
        // only what the step to the right causes.
        calls.clear();
        key(Qt::Key_Right);
        EXPECT_EQ(calls, mode == mqCig ? QStringList{"audio"} : QStringList({"stop", "audio"}));
    }
}

TEST_F(FormCigSimTest, MopedSheetOfTwoErrorsIsStoredStatementByStatement) {
    boxes->pushAnswer(QStringLiteral("Uscita"));
    apri();
    const int before = history();
    // Positions 5 and 29 get the wrong key on purpose. They lie in different questions, and the
    // count of 2 shows that errors are taken statement by statement.
    for (int q = 1; q <= 30; ++q)
        answerShown(q != 5 && q != 29);
    ASSERT_TRUE(sheet().SchedaSimEsameCompletata);
    key(Qt::Key_Escape);
    // The kind of sheet picks the summary: the CG panel must appear and the AM one stay hidden.
    ASSERT_TRUE(form->SpRiepilogo_CG->isVisible());
    EXPECT_FALSE(form->SpRiepilogo_AM->isVisible());
    key(Qt::Key_Return);
    ASSERT_EQ(boxes->shownDialogs().size(), 1);
    EXPECT_TRUE(boxes->shownDialogs().front().text.contains("Hai commesso 2 errori."));
    EXPECT_EQ(history(), before + 1);
    EXPECT_FALSE(form->isVisible());
    // Audio calls are recorded in the same list, so they are filtered out before counting the
    // clean-up.
    EXPECT_EQ(calls.filter(QStringLiteral("clear")), QStringList{"clear"});

    ClientDataSet stored;
    ASSERT_TRUE(stored.LoadFromFile(GetNameArkStorico(studentSession().CodiceAllievo)));
    stored.Last();
    EXPECT_EQ(stored.FieldByName("ErrScheda").AsInteger(), 2);
    EXPECT_EQ(stored.FieldByName("TotDomande").AsInteger(), 30);
    const QString list = stored.FieldByName("List_IdMaster_Risp_Ok").AsString();
    QString expected;
    for (int q = 1; q <= 30; ++q) {
        // The array still holds the finished sheet here, because Uscita starts no new one.
        const TDomandaEsame& d = session.ArrDomandeEsame()[q];
        // An entry holds the position in two digits, the last four digits of IdMaster, the answer
        // given and whether it was right. An IdMaster of 12345 at position 5, answered V, gives
        // [05_2345_V_F].
        expected += QStringLiteral("[%1_%2_%3_%4]")
                        .arg(q, 2, 10, QLatin1Char('0'))
                        .arg(d.IdMaster % 10000, 4, 10, QLatin1Char('0'))
                        .arg(d.Svolta, q == 5 || q == 29 ? QStringLiteral("F") : QStringLiteral("V"));
    }
    EXPECT_EQ(list, expected);
    const QString log = todayLog();
    EXPECT_TRUE(log.contains("TFormCigSim.StoreSchedaEsame() - Begin accesso allo storico schede..."));
    // This line carries the TFNewSim prefix in this window as well, unlike the line that begins
    // the storing.
    EXPECT_TRUE(log.contains("TFNewSim.StoreSchedaEsame() - End accesso allo storico schede = True"));
    EXPECT_TRUE(log.contains("TFormCigSim.FormShow() > Close form simulazione esame CIG"));
}

TEST_F(FormCigSimTest, SummaryClosesAsTheRuleAllows) {
    struct Case {
        int answered;
        const char* option;
        bool ends;
        int errors;
    };
    // Open positions count as errors: 30 with nothing answered, and 30 - 7 = 23 after seven right
    // answers. The refused case shows no message, so its last number is not used.
    const Case cases[] = {{0, "Abilitato", true, 30}, {7, "Abilitato", false, 0}, {7, "Disabilitato", true, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answered) + " " + c.option);
        ScopedBaseOption option(QStringLiteral("PDisableExitSimEs"), QString::fromLatin1(c.option));
        boxes->pushAnswer(QStringLiteral("Uscita"));
        apri();
        for (int q = 0; q < c.answered; ++q)
            answerShown();
        const int before = history();
        key(Qt::Key_Escape);
        EXPECT_EQ(form->BtConferma->isEnabled(), c.ends);
        key(Qt::Key_Return);
        EXPECT_EQ(history(), before + (c.ends ? 1 : 0));
        if (c.ends) {
            // Asking for the first dialog by value gives an empty one if none was shown, so a
            // missing dialog fails the check without crashing.
            EXPECT_TRUE(
                boxes->shownDialogs().value(0).text.contains(QStringLiteral("Hai commesso %1 errori.").arg(c.errors)));
        }
        boxes.reset();
        boxes = std::make_unique<DialogScript>();
    }
}

TEST_F(FormCigSimTest, MopedSummaryPagesAndItsStatementsLeadBack) {
    apri();
    answerShown();
    key(Qt::Key_Escape);
    CigSummary* summary = form->ScrollScheda_CG;
    // Which of the two labels is coloured depends on whether the right answer to statement 1 is
    // true or false, so either one will do.
    EXPECT_EQ(summary->findChild<QLabel*>("v1_1")->styleSheet().contains(skin::colore("sbSimC").name()) ||
                  summary->findChild<QLabel*>("f1_1")->styleSheet().contains(skin::colore("sbSimC").name()),
              true);
    EXPECT_FALSE(form->BtUp_CG->isEnabled());
    // Here an arrow turns a whole page, not a row. There are two pages, so after one step the
    // lower button is already disabled.
    key(Qt::Key_Down);
    EXPECT_EQ(summary->pagina(), 1);
    EXPECT_TRUE(form->BtUp_CG->isEnabled());
    EXPECT_FALSE(form->BtDown_CG->isEnabled());
    // The label names question and statement: (10 - 1) * 3 + 3 = 30.
    QLabel* statement = summary->findChild<QLabel*>("a10_3");
    ASSERT_TRUE(statement);
    QTest::mouseClick(statement, Qt::LeftButton);
    EXPECT_FALSE(form->SpRiepilogo_CG->isVisible());
    EXPECT_EQ(sheet().IndiceDomSim, 30);
    key(Qt::Key_Escape);
    key(Qt::Key_Up);
    EXPECT_EQ(summary->pagina(), 0);
    // A click on a question goes to its first statement: (3 - 1) * 3 + 1 = 7.
    QTest::mouseClick(summary->findChild<QLabel*>("d3"), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 7);
}

TEST_F(FormCigSimTest, AmSummaryShowsFiveStatementsAndScrollsToTheLast) {
    openStudent(mqAm);
    apri();
    answerShown();
    key(Qt::Key_Escape);
    ASSERT_TRUE(form->SpRiepilogo_AM->isVisible());
    FourRowSummary* rows = form->ScrollScheda_AM;
    EXPECT_EQ(rows->findChild<QLabel*>("L5_1")->text(), "1");
    // The label to look at depends on the answer just given, because the random sheet may call for
    // V or F. Row 1 must show it in blue.
    EXPECT_TRUE(rows->findChild<QLabel*>(QStringLiteral("%1_1").arg(sheet().svolta(1) == "V" ? "VV5" : "FF5"))
                    ->styleSheet()
                    .contains(skin::colore("Blu").name()));
    for (int step = 0; step < 40; ++step)
        key(Qt::Key_Down);
    // Five rows fit here, so scrolling ends at 30 - 5 = 25 and the rows show 26 to 30. The third
    // one is 25 + 3 = 28.
    EXPECT_EQ(form->ScrollTop, 25);
    EXPECT_EQ(rows->findChild<QLabel*>("L5_1")->text(), "26");
    EXPECT_EQ(rows->findChild<QLabel*>("L5_5")->text(), "30");
    EXPECT_FALSE(form->BtDown_AM->isEnabled());
    QTest::mouseClick(rows->area(3), Qt::LeftButton);
    EXPECT_EQ(sheet().IndiceDomSim, 28);
    // The summary is closed by now, so the key must leave its scroll position alone.
    key(Qt::Key_Down);
    EXPECT_EQ(form->ScrollTop, 25) << "the arrows scroll only a summary on screen";
}

TEST_F(FormCigSimTest, InternalMenuLeavesNoCoverAfterUscita) {
    ScopedOption fade(Opzioni.Param_EDisplay, QStringLiteral("PImgsFormsFade"), QStringLiteral("Abilitata"));
    for (const char* internalMenu : {"Abilitata", "Disabilitata"}) {
        SCOPED_TRACE(internalMenu);
        ScopedOption menu(Opzioni.Param_EDisplay, QStringLiteral("PEnableMenuInterno"),
                          QString::fromLatin1(internalMenu));
        // The cover is shared state outside the window, so it is cleared before and after each
        // pass. Otherwise one pass could decide the result of the next.
        ShowBackForm(false); // whatever an earlier window left
        boxes->pushAnswer(QStringLiteral("Uscita"));
        apri();
        key(Qt::Key_Escape);
        key(Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(displayState().BackFormAttivo, QString::fromLatin1(internalMenu) == "Disabilitata")
            << "the cover only before the main menu, which takes it away";
        ShowBackForm(false);
        boxes.reset();
        boxes = std::make_unique<DialogScript>();
    }
}

TEST_F(FormCigSimTest, SheetThatCannotBeComposedClosesTheWindow) {
    // A chapter without Blocchi of three: the composer refuses the sheet and says why.
    ClientDataSet& archive = *session.CdsAllievo();
    archive.SetFiltered(false);
    // The loop has no step of its own. After a delete the cursor is taken to rest on the following
    // record, and a further Next would skip that one.
    for (archive.First(); !archive.Eof();) {
        if (archive.FieldByName(QStringLiteral("Capitolo")).AsString() == QLatin1String("03") &&
            archive.FieldByName(QStringLiteral("nRec")).AsInteger() > 7)
            ASSERT_TRUE(archive.Delete());
        else
            archive.Next();
    }
    archive.SetFiltered(true);
    const int before = history();
    apri();
    // The window closes from the event loop after show has returned, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 20000));
    EXPECT_FALSE(form->TimerCig->isActive());
    // A sheet that never started leaves no trace in the history, but the interface is still
    // cleared, and just once.
    EXPECT_EQ(history(), before);
    ASSERT_FALSE(boxes->shownDialogs().isEmpty());
    EXPECT_TRUE(boxes->shownDialogs().front().text.contains("Impossibile avviare la scheda d'esame"));
    EXPECT_EQ(calls.filter(QStringLiteral("clear")), QStringList{"clear"});
}

} // namespace
