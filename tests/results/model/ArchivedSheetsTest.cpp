/*
 * Checks how a stored answer list becomes the rows of an archived sheet, and how a student's
 * archived sheets are listed and captioned. LeggiListaRisposte turns the text into a
 * TDomandeScheda indexed from 1; VisualizzaDomandeScheda takes that plus the count of questions
 * above the first row and returns a view of four rows with button states. ProssimoErrore yields
 * the next such count, so its result goes straight back into the view. The list tests work on
 * TStoricoEsame arrays instead and take their periods from ImpostaTimeRangeStorico.
 */
#include "ResultsFixture.h"

#include "core/StudentSession.h"
#include "results/model/ArchivedSheets.h"

#include <algorithm>

namespace {

class ArchivedSheetsTest : public ResultsTest {
protected:
    // A list of n answered items, right except the positions in `wrong`, ids 1000 + position.
    static QString answeredList(int n, std::initializer_list<int> wrong = {}) {
        // An item holds position, id, given answer and whether it was right, so position 5 marked
        // wrong gives [05_1005_V_F]. The given answer is V throughout; only the last letter
        // varies.
        QString list;
        for (int p = 1; p <= n; ++p) {
            const bool ok = std::find(wrong.begin(), wrong.end(), p) == wrong.end();
            list += QStringLiteral("[%1_%2_V_%3]").arg(p, 2, 10, QChar('0')).arg(1000 + p).arg(ok ? 'V' : 'F');
        }
        return list;
    }
};

TEST_F(ArchivedSheetsTest, AnswerListsAreReadItemByItemAndBadItemsLeaveTheirRowEmpty) {
    struct Case {
        const char* what;
        QString list;
        int totDomande;
        int numero;
        QList<int> lette;   // positions read
        bool tutte = false; // every position read
    };
    // The expected positions show how the reader recovers: it drops a bad item and picks up again
    // at the next opening bracket. In [01_1234_V[02_0087_F_V] the first item is lost but position
    // 2 is still read. An X or a lower-case v spoils its item.
    const Case cases[] = {
        {"answered and unanswered", QStringLiteral("[01_1234_V_V][02_0087__F]"), 2, 2, {1, 2}},
        {"a five-digit id of an earlier version", QStringLiteral("[01_12345_V_V][02_0087_F_V]"), 2, 2, {1, 2}},
        {"an id past four digits", QStringLiteral("[01_A234_V_V][02_Z999_F_V]"), 2, 2, {1, 2}},
        {"an id with letters", QStringLiteral("[01_12a4_V_V][02_a234_F_V][03_0087_F_V]"), 3, 3, {3}},
        {"a truncated last item", QStringLiteral("[01_1234_V_V][02_0087_F"), 2, 2, {1}},
        {"an item broken off by the next", QStringLiteral("[01_1234_V[02_0087_F_V]"), 2, 2, {2}},
        {"a repeated position keeps the first", QStringLiteral("[01_1234_V_V][01_0087_F_F]"), 2, 2, {1}},
        {"a position past the sheet", QStringLiteral("[01_1234_V_V][03_0087_F_V]"), 2, 2, {1}},
        {"garbage around the items", QStringLiteral("xx]][01_1234_V_V]zz[[02_0087_F_V]yy[03_"), 2, 2, {1, 2}},
        {"a bad answer letter", QStringLiteral("[01_1234_X_V][02_0087_F_v]"), 2, 2, {}},
        {"70 items", answeredList(70), 70, 70, {}, true},
        {"more positions than a sheet has", answeredList(70), 120, 70, {}, true},
        {"no positions", answeredList(3), 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDomandeScheda d = LeggiListaRisposte(c.list, c.totDomande);
        // numero follows the requested count up to 70, not the items found: 120 gives 70, and 2
        // stays 2 when only one item could be read.
        EXPECT_EQ(d.numero, c.numero);
        for (int p = 1; p <= d.numero; ++p)
            EXPECT_EQ(d[p].letta, c.tutte || c.lette.contains(p)) << p;
    }
    const TDomandeScheda d = LeggiListaRisposte(QStringLiteral("[01_1234_V_V][02_0087__F]"), 2);
    EXPECT_EQ(d[1].IdMaster, 1234);
    EXPECT_EQ(d[1].Svolta, "V");
    EXPECT_TRUE(d[1].ok);
    EXPECT_EQ(d[2].IdMaster, 87);
    EXPECT_EQ(d[2].Svolta, "");
    EXPECT_FALSE(d[2].ok);
    EXPECT_TRUE(d.errata(2));
    // In a four-character id a leading A stands for 10, so A234 is 10234. The five-digit id before
    // it shows that items are not read at fixed offsets.
    EXPECT_EQ(LeggiListaRisposte(QStringLiteral("[01_12345_V_V][02_A234_F_V]"), 2)[2].IdMaster, 10234);

    // Items past the field's 1024 characters are not read.
    const QString padded = QString(1020, QLatin1Char('-')) + QStringLiteral("[01_1234_V_V]");
    // The item starts at character 1021 and needs 13, so only its first four characters fall
    // within the limit.
    EXPECT_FALSE(LeggiListaRisposte(padded, 30)[1].letta);
}

TEST_F(ArchivedSheetsTest, ErrorFinderGoesFromErrorToErrorThenStartsAgain) {
    const TDomandeScheda d = LeggiListaRisposte(answeredList(30, {5, 17}), 30);
    const auto noBank = [](int, QString&, QString&) { return false; };
    TVistaDomande v = VisualizzaDomandeScheda(d, 0, false, noBank);
    EXPECT_TRUE(v.BtFindErr);
    EXPECT_FALSE(v.BtScrollUp);
    EXPECT_TRUE(v.BtScrollDw);
    // The result counts the questions above the new first row: an error at 5 gives 4, which puts
    // question 5 on top. An error already on top is passed over, so from 16 the search finds
    // nothing and returns -1; the view takes -1 as the start of the sheet.
    int top = ProssimoErrore(d, 0);
    EXPECT_EQ(top, 4) << "questions 5-8";
    top = ProssimoErrore(d, top);
    EXPECT_EQ(top, 16) << "questions 17-20";
    v = VisualizzaDomandeScheda(d, top, false, noBank);
    EXPECT_EQ(v.righe[0].numero, 17);
    EXPECT_TRUE(v.righe[0].segnoErrore);
    EXPECT_FALSE(v.BtFindErr) << "no further error";
    top = ProssimoErrore(d, top);
    EXPECT_EQ(top, -1);
    v = VisualizzaDomandeScheda(d, top, false, noBank);
    EXPECT_EQ(v.righe[0].numero, 1);
    EXPECT_TRUE(v.BtFindErr);
    EXPECT_EQ(ProssimoErrore(d, top), 4);

    const TDomandeScheda first = LeggiListaRisposte(answeredList(30, {1}), 30);
    v = VisualizzaDomandeScheda(first, 0, false, noBank);
    EXPECT_TRUE(v.righe[0].segnoErrore);
    EXPECT_FALSE(v.BtFindErr) << "the only error is already on show";

    const TDomandeScheda last = LeggiListaRisposte(answeredList(30, {30}), 30);
    // Question 30 cannot be the top row, since that would leave three rows blank; 26 shows
    // questions 27-30.
    EXPECT_EQ(ProssimoErrore(last, 0), 26) << "at most the last four rows";
}

TEST_F(ArchivedSheetsTest, RowsShowTextFigureAnswerAndMarks) {
    const QString list = QStringLiteral("[01_0010_V_V][02_0011_F_F][03_0012__F][04_9999_V_V]");
    // Five questions are asked for but the list has four items, which leaves row 5 present but
    // unread.
    const TDomandeScheda d = LeggiListaRisposte(list, 5);
    const auto bank = [](int id, QString& testo, QString& figura) {
        if (id == 9999)
            return false;
        testo = QStringLiteral("Domanda %1").arg(id);
        figura = id == 10 ? QStringLiteral(" 42 ") : QString();
        return true;
    };
    const TVistaDomande v = VisualizzaDomandeScheda(d, 0, false, bank);
    const TRigaDomanda& right = v.righe[0];
    EXPECT_EQ(right.testo, "Domanda 10");
    EXPECT_TRUE(right.conFigura);
    EXPECT_EQ(right.figura, 42);
    EXPECT_TRUE(right.casellaV);
    EXPECT_FALSE(right.casellaF);
    EXPECT_EQ(right.coloreV, ColoreGiusta);
    EXPECT_FALSE(right.segnoErrore);

    const TRigaDomanda& wrong = v.righe[1];
    EXPECT_FALSE(wrong.conFigura);
    EXPECT_TRUE(wrong.casellaF);
    EXPECT_EQ(wrong.coloreF, ColoreSbagliata);
    EXPECT_TRUE(wrong.segnoErrore);

    const TRigaDomanda& unanswered = v.righe[2];
    EXPECT_FALSE(unanswered.casellaV || unanswered.casellaF) << "no answer was given";
    EXPECT_TRUE(unanswered.segnoErrore) << "the sheet counted it as an error";

    EXPECT_TRUE(v.righe[3].testo.isEmpty()) << "an id the bank does not hold";
    EXPECT_EQ(v.righe[3].numero, 4);
    EXPECT_TRUE(v.BtScrollDw) << "five questions: one more row below";

    const TVistaDomande lower = VisualizzaDomandeScheda(d, 1, false, bank);
    EXPECT_EQ(lower.righe[3].numero, 5);
    EXPECT_FALSE(lower.righe[3].segnoErrore || lower.righe[3].casellaV) << "position 5 is not in the list";
    EXPECT_FALSE(lower.BtScrollDw);
}

TEST_F(ArchivedSheetsTest, CapBTripletWithOneWrongStatementCountsAsOneError) {
    QString list;
    for (int p = 1; p <= 60; ++p) {
        // Questions 4, 5 and 6 form one triplet: 4 is rightly V, 5 wrongly V, 6 rightly F. The
        // other items are right, so question 7 shows that the mark stops at the triplet's end.
        const char* item = p == 4 ? "V_V" : p == 5 ? "V_F" : "F_V";
        list += QStringLiteral("[%1_%2_%3]").arg(p, 2, 10, QChar('0')).arg(2000 + p).arg(QLatin1String(item));
    }
    const TDomandeScheda d = LeggiListaRisposte(list, 60);
    const auto bank = [](int id, QString& testo, QString&) {
        // The broken bar separates theme from statement in the bank text and must not reach the
        // row.
        testo = QStringLiteral("Tema %1").arg(id) + QChar(0x00A6) + QStringLiteral("affermazione");
        return true;
    };
    const TVistaDomande v = VisualizzaDomandeScheda(d, 3, true, bank);
    EXPECT_EQ(v.righe[0].numero, 4);
    EXPECT_EQ(v.righe[0].testo, "Tema 2004affermazione");
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(v.righe[r].segnoErrore) << r;
    EXPECT_EQ(v.righe[0].coloreV, ColoreTerzinaErrata) << "right, but its triplet is wrong";
    EXPECT_EQ(v.righe[1].coloreV, ColoreSbagliata);
    EXPECT_EQ(v.righe[2].coloreF, ColoreGiusta);
    EXPECT_FALSE(v.righe[3].segnoErrore);

    const TVistaDomande plain = VisualizzaDomandeScheda(d, 3, false, bank);
    EXPECT_FALSE(plain.righe[0].segnoErrore) << "single statements are judged one by one";
}

TEST_F(ArchivedSheetsTest, ListOfAPeriodNewestFirst) {
    TArrCampioni<TStoricoEsame> sheets;
    const QDateTime now = time.clock.now();
    // The sheets lie two days apart, with number 45 dated now and number 1 dated 88 days back. A
    // list entry's tag is the index in this array, which still identifies the sheet after the
    // newest-first ordering.
    for (int k = 1; k <= 45; ++k)
        sheets[k] = {QStringLiteral("E%1").arg(k, 3, 10, QChar('0')), now.addDays(-2 * (45 - k)), k % 4, 30, {}};
    sheets[46] = {QStringLiteral("E046"), now, 0, 0, {}}; // a sheet of an older layout: not listed

    TListaStorico list = CaricaSchedeStorico(sheets, ImpostaTimeRangeStorico(0, now));
    ASSERT_EQ(list.voci.size(), 30);
    EXPECT_EQ(list.totale, 45);
    EXPECT_EQ(list.voci[0].caption, "E045");
    EXPECT_EQ(list.voci[0].tag, 45);
    EXPECT_EQ(list.voci[0].info, "15-mar-26");
    EXPECT_EQ(list.voci[2].progresso, 10) << "E043: 3 errors of 30";
    EXPECT_EQ(list.LbSchede, "30 schede in lista\r\nsu 45 disponibili nello storico.");

    list = CaricaSchedeStorico(sheets, ImpostaTimeRangeStorico(3, now));
    EXPECT_EQ(list.voci.size(), 4) << "the last week: today and 2, 4 and 6 days ago";
    list = CaricaSchedeStorico(sheets, ImpostaTimeRangeStorico(7, now));
    EXPECT_EQ(list.voci.size(), 45);
    EXPECT_EQ(ImpostaTimeRangeStorico(7, now).str, "Dall'inizio a oggi");
    EXPECT_EQ(ImpostaTimeRangeStorico(9, now).numSk, 30);

    // Eight months back lies outside period 7, so the sheet is dropped and the empty-list text
    // appears.
    TArrCampioni<TStoricoEsame> old;
    old[1] = {QStringLiteral("E001"), now.addMonths(-8), 1, 30, {}};
    list = CaricaSchedeStorico(old, ImpostaTimeRangeStorico(7, now));
    EXPECT_TRUE(list.voci.isEmpty());
    EXPECT_EQ(list.LbSchede, "Nessuna scheda disponibile\r\nnell'intervallo impostato.");
}

TEST_F(ArchivedSheetsTest, SheetCaptionNamesErrorsAndQuestions) {
    // The wording has separate forms for one error, none and several, hence the changes to Errate
    // below. NumeroScheda drops the letter and the leading zeros, so E012 gives 12.
    TStoricoEsame sheet{QStringLiteral("E012"), QDateTime(QDate(2025, 2, 3), QTime(10, 41)), 1, 30, {}};
    EXPECT_EQ(DidascaliaScheda(sheet),
              "Scheda E012 del 03-02-2025 ore 10:41 - un errore commesso su 30 domande svolte");
    EXPECT_EQ(NumeroScheda(sheet), 12);
    sheet.Errate = 0;
    EXPECT_EQ(DidascaliaScheda(sheet),
              "Scheda E012 del 03-02-2025 ore 10:41 - nessun errore commesso su 30 domande svolte");
    sheet.Errate = 4;
    studentSession().IdLingua = 3;
    EXPECT_EQ(DidascaliaScheda(sheet), "Test E012 on 03-02-2025 at 10:41 - 4 mistakes out of 30 questions done");
}

} // namespace
