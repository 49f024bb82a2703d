/*
 * Runs the whole recount on a small archive and history, then checks the summaries, topic lines,
 * samples and judgement built from it. Each test starts from the same five records and twelve
 * sheets, changes the mode, kind, language or data, and calls the recount again. The counts it
 * returns are also the input of the judgement, while the samples go into an object that lives
 * through the test. The recount moves through the caller's own archive, so its filter, order and
 * cursor must be as before when it returns.
 */
#include "ResultsFixture.h"

#include "core/StudentSession.h"
#include "results/model/ResultSamples.h"
#include "results/model/ResultsJudgement.h"
#include "results/model/ResultsRecount.h"

namespace {

TArgomento topic(const QString& testo, const QString& indice) {
    TArgomento t;
    t.Testo = testo;
    t.Indice = indice;
    return t;
}

// Five questions on two topics answered since the threshold, the sheet counter at 14 and a history
// of 12 sheets, four of them with more than the 3 errors an A/B sheet allows.
class RecountTest : public ResultsTest {
protected:
    void SetUp() override {
        // The base set-up resets the program state, so it has to come before the topics are put
        // into the session.
        ResultsTest::SetUp();
        studentSession().ArrArgomenti = {
            topic(QStringLiteral("Segnali di pericolo"), QStringLiteral("B01")),
            topic(QStringLiteral("Norme sul sorpasso dei veicoli in marcia a destra"), QStringLiteral("B02"))};
        newArchive(archive);
        struct R {
            const char* indice;
            const char *normale, *esame, *difficile, *dubbia, *errore; // "V" right, "F" wrong, "" none
        };
        // Per kind this gives normal 2 done and 1 wrong, exam 2 and 1, difficult 1 and 1. Two
        // doubtful questions have one still to do, and one mistake question has none. The expected
        // figures in the tests below follow from this table, so a changed row changes many of
        // them.
        const R records[] = {
            {"B01", "V", "F", "", "", ""}, {"B01", "F", "", "", "", ""}, {"B02", "", "", "F", "F", ""},
            {"B02", "", "", "", "V", "V"}, {"B02", "", "V", "", "", ""},
        };
        const QDateTime when = threshold.addDays(1);
        for (const R& r : records) {
            archive.Append();
            archive.FieldByName(QStringLiteral("Indice")).SetAsString(QLatin1String(r.indice));
            // An empty answer leaves both the date and the result of that kind unset, which is how
            // a record shows that it was not answered there. Otherwise the two fields are written
            // together.
            const auto set = [&](const char* kind, const char* answer) {
                if (!*answer)
                    return;
                archive.FieldByName(QStringLiteral("dt") + QLatin1String(kind)).SetAsDateTime(when);
                archive.FieldByName(QStringLiteral("rs") + QLatin1String(kind)).SetAsBoolean(*answer == 'V');
            };
            set("Normali", r.normale);
            set("Esame", r.esame);
            set("Difficili", r.difficile);
            set("Dubbie", r.dubbia);
            set("Errori", r.errore);
            ASSERT_TRUE(archive.Post());
        }
        // The sheet counter is kept as text in the Data field of the first record, so the cursor
        // must go there before the edit. It is set to 14 on purpose, to differ from the 12 sheets
        // in the history.
        archive.First();
        archive.Edit();
        archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("14"));
        archive.Post();
        newHistory(history);
        // The errors run 0 to 5 twice, 30 in all. The values 4 and 5 are over the limit and occur
        // twice each, hence the 4 insufficient sheets.
        for (int i = 0; i < 12; ++i)
            addSheet(history, threshold.addDays(i), i % 6);
    }

    // Results go into the shared samples member, so a second call in the same test also shows
    // whether the earlier samples were cleared.
    TEsitoRicalcolo recount(TResultModes mode, int kind = trSchedeEsame) {
        return RicalcolaRisultati(&archive, &history, {mode, kind, threshold, mqAuto, 30}, samples);
    }

    const QDateTime threshold{QDate(2026, 1, 10), QTime(9, 0)};
    ClientDataSet archive;
    ClientDataSet history;
    TCampioniRisultati samples;
};

TEST_F(RecountTest, ExamSummaryInItalian) {
    const TEsitoRicalcolo r = recount(rmLegacy);
    ASSERT_TRUE(r.contato);
    EXPECT_EQ(r.conteggi.G, 12);
    EXPECT_EQ(r.conteggi.NskInsuff, 4);
    // The counter says 14 but the history holds 12, so the summary adds how many are in the chart.
    // The "5 in totale" is the number of archive records and is the same for each kind.
    EXPECT_EQ(r.sintesi, "<UL><FONT size=\"13\" color=\"#384D2B\">Numero di schede esame svolte: <B>14</B> </FONT><BR>"
                         "<FONT size=\"10\">(12 nel grafico di cui 4 insufficienti)</FONT></UL>"
                         "<FONT size=\"10\" color=\"113311\"></FONT><UL></UL>"
                         "<UL>Domande tipo esame svolte: <B>2</B>,  Errate: <B>1</B>   (su  5  in totale)</UL>"
                         "<UL>Domande normali svolte: <B>2</B>,  Errate: <B>1</B>   (su  5  in totale)</UL>"
                         "<UL>Domande difficili svolte: <B>1</B>,  Errate: <B>1</B>   (su  5  in totale)</UL>"
                         "<UL></UL>"
                         "<UL>Domande dubbie trovate: <B>2</B>,  da svolgere: <B>1</B></UL>"
                         "<UL>Domande per errori da svolgere: <B>0</B></UL>");
}

TEST_F(RecountTest, ExamSummaryInEnglishAndTheCounterMatchingTheHistory) {
    // Language 3 selects the English wording.
    studentSession().IdLingua = 3;
    archive.First();
    archive.Edit();
    // With the counter equal to the 12 sheets, the remark about the chart drops out and only the
    // insufficient ones are mentioned.
    archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("12"));
    archive.Post();
    EXPECT_EQ(recount(rmEsame).sintesi,
              "<UL><FONT size=\"13\" color=\"#384D2B\">Number of exam tests completed: <B>12</B> </FONT><BR>"
              "<FONT size=\"10\">(of which 4 insufficient)</FONT></UL>"
              "<FONT size=\"10\" color=\"113311\"></FONT><UL></UL>"
              "<UL>Exam-style questions done: <B>2</B>,  Wrong: <B>1</B>   (out of  5  in total)</UL>"
              "<UL>Normal questions done: <B>2</B>,  Wrong: <B>1</B>   (out of  5  in total)</UL>"
              "<UL>Difficult questions done: <B>1</B>,  Wrong: <B>1</B>   (out of  5  in total)</UL>"
              "<UL></UL>"
              "<UL>Uncertain questions found: <B>2</B>,  to do: <B>1</B></UL>"
              "<UL>Mistake review questions to do: <B>0</B></UL>");
}

TEST_F(RecountTest, StatisticsSummaryInBothLanguages) {
    // The sum of 5 done adds normal 2, difficult 1 and exam 2, and the 3 wrong are one of each.
    // Doubtful and mistake questions stay out of the sum and have their own lines.
    EXPECT_EQ(recount(rmStatistica, trAndamentoGenerale).sintesi,
              "<UL>Totale domande in archivio (per tipo): <B>5</B></UL>"
              "<UL>Somma totale delle domande svolte: <B>5</B>,  Errate: <B>3</B></UL>"
              "<UL>Domande normali svolte: <B>2</B>,  Errate: <B>1</B></UL>"
              "<UL>Domande difficili svolte: <B>1</B>,  Errate: <B>1</B></UL>"
              "<UL>Domande tipo esame svolte: <B>2</B>,  Errate: <B>1</B></UL>"
              "<UL>Domande dubbie trovate: <B>2</B>,  da svolgere: <B>1</B></UL>"
              "<UL>Domande per errori analizzate: <B>1</B>,  da svolgere: <B>0</B></UL>"
              "<UL>Numero di schede esame svolte: <B><B>14</B> </FONT><FONT size=\"10\">(12 nel grafico di cui 4 "
              "insufficienti)</B></UL>");
    studentSession().IdLingua = 3;
    EXPECT_EQ(recount(rmStatistica, trAndamentoGenerale).sintesi,
              "<UL>Total questions in the archive (by type): <B>5</B></UL>"
              "<UL>Total questions done: <B>5</B>,  Wrong: <B>3</B></UL>"
              "<UL>Normal questions done: <B>2</B>,  Wrong: <B>1</B></UL>"
              "<UL>Difficult questions done: <B>1</B>,  Wrong: <B>1</B></UL>"
              "<UL>Exam-style questions done: <B>2</B>,  Wrong: <B>1</B></UL>"
              "<UL>Uncertain questions found: <B>2</B>,  to do: <B>1</B></UL>"
              "<UL>Mistake review questions analysed: <B>1</B>,  to do: <B>0</B></UL>"
              "<UL>Number of exam tests completed: <B><B>14</B> </FONT><FONT size=\"10\">(12 in the chart of which "
              "4 insufficient)</B></UL>");
}

TEST_F(RecountTest, TopicLinesCutLongTitlesAndFollowTheKind) {
    TEsitoRicalcolo r = recount(rmStatistica, trAndamentoGenerale);
    ASSERT_EQ(r.argomenti.size(), 2);
    // The brackets hold wrong answers, then answers done. The general kind adds normal, difficult
    // and exam: B01 has two normal answers and one exam answer, two of them wrong, so 2/3. The
    // doubtful and mistake answers of B02 do not count, which leaves 1/2.
    EXPECT_EQ(r.argomenti[0].testo, "Segnali di pericolo  [2/3]");
    // The title is cut after 39 characters and three dots are added.
    EXPECT_EQ(r.argomenti[1].testo, "Norme sul sorpasso dei veicoli in marci...  [1/2]");
    EXPECT_EQ(r.argomenti[1].massimo, 2);
    EXPECT_EQ(r.argomenti[1].valore, 1);
    // Only normal answers count now. B02 has none, and its line stays in the list with 0/0.
    r = recount(rmStatistica, trDomandeNormali);
    EXPECT_EQ(r.argomenti[0].testo, "Segnali di pericolo  [1/2]");
    EXPECT_EQ(r.argomenti[1].testo, "Norme sul sorpasso dei veicoli in marci...  [0/0]");
    // In debug state the topic's Indice joins the figures and the title is cut earlier, after 35
    // characters. The exam mode counts just the one right exam answer of B02.
    StatoDebug = 1;
    r = recount(rmEsame);
    EXPECT_EQ(r.argomenti[1].testo, "Norme sul sorpasso dei veicoli in m... [B02, 0/1]");

    // Thirty-one more topics make 33 in the session. The result keeps 31 and the log names the 2
    // left out.
    for (int j = 2; j < 33; ++j)
        studentSession().ArrArgomenti.append(topic(QStringLiteral("Tema %1").arg(j), QStringLiteral("X%1").arg(j)));
    EXPECT_EQ(recount(rmStatistica).argomenti.size(), 31);
    EXPECT_TRUE(logged(QStringLiteral("Argomenti oltre il n. 31 non conteggiati: 2")));
}

TEST_F(RecountTest, EveryRecordIsCountedAndTheArchiveViewIsPutBack) {
    int filterCalls = 0;
    // The filter lets through the three B02 records, so a count that respected it would give 3
    // instead of 5.
    archive.SetOnFilterRecord([&](ClientDataSet& ds, bool& accept) {
        ++filterCalls;
        accept = ds.FieldByName(QStringLiteral("Indice")).AsString() == QLatin1String("B02");
    });
    archive.SetFiltered(true);
    archive.AddIndex(QStringLiteral("perIndice"), QStringLiteral("Indice"), ClientDataSet::IndexOption::Descending);
    archive.SetIndexName(QStringLiteral("perIndice"));
    // The cursor is parked on the last record, because a cursor left at the start after the
    // recount would otherwise go unnoticed.
    archive.Last();
    const ClientDataSet::Bookmark where = archive.GetBookmark();
    ASSERT_EQ(archive.RecordCount(), 3);

    const auto expectPutBack = [&] {
        EXPECT_TRUE(archive.Filtered());
        EXPECT_EQ(archive.IndexName(), "perIndice");
        EXPECT_EQ(archive.GetBookmark().id, where.id);
        EXPECT_FALSE(archive.ControlsDisabled());
        // The number of calls is taken just before the refresh. It can only grow if this test's
        // callback is the one that runs, so a filter replaced during the count and not restored is
        // caught.
        const int before = filterCalls;
        archive.Refresh();
        EXPECT_EQ(archive.RecordCount(), 3);
        EXPECT_GT(filterCalls, before) << "the archive's own filter callback is still installed";
    };

    const TEsitoRicalcolo r = recount(rmStatistica, trAndamentoGenerale);
    EXPECT_EQ(r.conteggi.c.TotArchivio, 5) << "the filter hides no record from the count";
    expectPutBack();

    // A count that fails half way, after moving the cursor and the order.
    const auto failing = [](ClientDataSet* ds, TConteggioDomande&, const QDateTime&) {
        ds->SetIndexFieldNames(QStringLiteral("IdMaster"));
        ds->First();
        return false;
    };
    // The recount above has already filled the exam samples, and this entry makes sure one is in
    // use. A failed count must still leave them empty, so old figures are not shown as new ones.
    samples.ArrMedieEsame[1].sIdsch = QStringLiteral("E001");
    // The last argument replaces the counting step, which lets the test force a failure after the
    // view has been changed.
    const TEsitoRicalcolo failed =
        RicalcolaRisultati(&archive, &history, {rmStatistica, 0, threshold, mqAuto, 30}, samples, failing);
    EXPECT_FALSE(failed.contato);
    EXPECT_EQ(samples.ArrMedieEsame.inUso(), 0) << "the samples of an earlier recount are gone";
    expectPutBack();

    // A closed archive and a null one both come back as not counted.
    archive.Close();
    EXPECT_FALSE(recount(rmEsame).contato);
    EXPECT_FALSE(RicalcolaRisultati(nullptr, &history, {}, samples).contato);
}

TEST_F(RecountTest, GroupsOfAnswersAreDrawnOnlyForTheKindsShown) {
    // 60 normal and 30 difficult answers more, all right: two normal groups and one difficult group.
    for (int i = 0; i < 60; ++i) {
        archive.Append();
        archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(threshold.addSecs(3600 + i));
        archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(true);
        // These 29 and the difficult answer from the set-up make 30, exactly one group. The normal
        // answers come to 62, which is two groups with two left over.
        if (i < 29) {
            archive.FieldByName(QStringLiteral("dtDifficili")).SetAsDateTime(threshold.addSecs(3600 + i));
            archive.FieldByName(QStringLiteral("rsDifficili")).SetAsBoolean(true);
        }
        archive.Post();
    }
    struct Case {
        TResultModes mode;
        int kind;
        int normal, difficult;
    };
    // Kind 0 draws both groups, kind 1 the normal ones, kind 2 the difficult one and kind 3
    // neither. The order matters too: the groups drawn for kind 0 must be gone again when later
    // kinds leave them out.
    for (const Case& c : {Case{rmEsame, 3, 0, 0}, Case{rmStatistica, 0, 2, 1}, Case{rmStatistica, 1, 2, 0},
                          Case{rmStatistica, 2, 0, 1}, Case{rmStatistica, 3, 0, 0}}) {
        recount(c.mode, c.kind);
        EXPECT_EQ(samples.ArrMedieNormali.inUso(), c.normal) << c.mode << "/" << c.kind;
        EXPECT_EQ(samples.ArrMedieDifficili.inUso(), c.difficult) << c.mode << "/" << c.kind;
        EXPECT_EQ(samples.ArrMedieEsame.inUso(), 12);
    }
}

TEST_F(RecountTest, JudgementWordsFollowTheModeAndTheKind) {
    const TImpostazioniBarre bars{QStringLiteral("Singola"), rmStatistica, 200, 30};
    const TConteggiRisultati counts = recount(rmStatistica, trAndamentoGenerale).conteggi;

    // The maximum is 5 records times three kinds, 15. The average is scaled to a sheet of 30
    // questions: 3 wrong of 5 gives 3 / 5 x 30 = 18,0.
    TGiudizioRisultati g = GiudizioRisultati(counts, &history, {rmStatistica, 0, smFilm, 15, 12}, bars);
    EXPECT_EQ(g.barre.totaleMassimo, 15) << "the three kinds' questions";
    EXPECT_EQ(g.barre.svoltePosizione, 5);
    EXPECT_EQ(g.barre.giudizio, "INSUFFICIENTE");
    EXPECT_EQ(g.LbMedia, "Media errori: 18,0 (nel periodo selezionato)");
    EXPECT_EQ(g.LbGiudizio, "Giudizio sul periodo selezionato: ");
    EXPECT_EQ(g.hintGiudizio, "Giudizio complessivo sugli errori commessi su tutte le domande nel periodo selezionato");

    g = GiudizioRisultati(counts, &history, {rmStatistica, 1, smNormal, 15, 12}, bars);
    // The same scaling gives 1 / 2 x 30 = 15,0.
    EXPECT_EQ(g.LbMedia, "Media errori: 15,0") << "1 of 2 normal answers wrong, no room for the period";
    EXPECT_EQ(g.LbGiudizio, " ");

    g = GiudizioRisultati(counts, &history, {rmEsame, 1, smNormal, 15, 12}, bars);
    EXPECT_EQ(g.barre.svoltePosizione, 2) << "over time the exam answers are judged, whatever the kind";
    EXPECT_EQ(g.LbGiudizio, "Giudizio sulla base delle schede fac-simile esame:");

    // Here whole sheets are judged instead of single answers: 30 errors over 12 sheets give 2,5.
    g = GiudizioRisultati(counts, &history, {rmLegacy, 3, smNormal, 15, 12}, bars);
    EXPECT_TRUE(g.barreImpostate);
    EXPECT_EQ(g.barre.svoltePosizione, 12);
    EXPECT_EQ(g.LbMedia, "Media errori sulle ultime 12 schede fac-simile esame: 2,5");
    EXPECT_EQ(g.LbGiudizio, "Giudizio sulle ultime 12 schede fac-simile esame:");
    // Without a history and with no sheets there is nothing to judge, so the bars are reported as
    // not set.
    EXPECT_FALSE(GiudizioRisultati(counts, nullptr, {rmLegacy, 3, smNormal, 15, 0}, bars).barreImpostate);
}

} // namespace
