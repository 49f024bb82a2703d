/*
 * Checks how the questions of a stick are shared out among five kinds under one common limit, 2000
 * for sheets of 30 and 1500 in the case with sheets of 60. The object is used in steps: set what
 * is available, choose the current kind, then assign its number, with the total following along.
 * Rounding to whole exam sheets, the slider's range, the presets and the texts all start from
 * those same counts.
 */
#include "stick/model/StickAssignment.h"

#include <gtest/gtest.h>

namespace {

// The five numbers go in the order of the ks constants, which also index the assigned counts. The
// slider's step is set to the size of a sheet.
TStickAssignment conDisponibili(int normali, int difficili, int dubbie, int errori, int esame,
                                int domandeXScheda = 30) {
    TStickAssignment a;
    a.disponibili = {normali, difficili, dubbie, errori, esame};
    a.NumDomXScheda = domandeXScheda;
    a.StepDfNumDomKey = domandeXScheda;
    return a;
}

TEST(StickAssignmentTest, CountsAreCappedByWhatIsAvailableAndByTheStick) {
    TStickAssignment a = conDisponibili(120, 3000, 0, 40, 18300);
    EXPECT_EQ(a.DomandeDisponibili(ksNormali), 120);
    // 3000 are available, but one kind cannot exceed the whole stick.
    EXPECT_EQ(a.DomandeDisponibili(ksDifficili), 2000);
    a.ParzialeCorrente = ksDifficili;
    a.AssegnaNumDomParziale(1900, std::nullopt);
    EXPECT_EQ(a.NumDomXkeyTot, 1900);
    // 120 are available, yet 2000 - 1900 leaves room for 100. For ksNone the answer is that room
    // alone.
    EXPECT_EQ(a.DomandeDisponibili(ksNormali), 100);
    EXPECT_EQ(a.DomandeDisponibili(ksNone), 100);
    // Past the total, a kind gets what is left of the stick.
    a.ParzialeCorrente = ksNormali;
    a.AssegnaNumDomParziale(100, std::nullopt);
    a.ParzialeCorrente = ksErrori;
    // A negative number counts as 0, while the topics given with it are still stored.
    a.AssegnaNumDomParziale(-5, 0b110u);
    EXPECT_EQ(a.ArrDomkeySeq[ksErrori].NumeroDomande, 0);
    EXPECT_EQ(a.ArrDomkeySeq[ksErrori].SetArgomentiCk, 0b110u);
    a.AssegnaNumDomParziale(7, std::nullopt);
    EXPECT_EQ(a.ArrDomkeySeq[ksErrori].SetArgomentiCk, 0b110u) << "no topics given: the set stays";
    // An excess of 7 over 2000 is left standing. The 30 tried next is not: the kind is cut to what
    // is left, 2000 - 2000 = 0.
    EXPECT_EQ(a.NumDomXkeyTot, 2007);
    a.AssegnaNumDomParziale(30, std::nullopt);
    EXPECT_EQ(a.ArrDomkeySeq[ksErrori].NumeroDomande, 0);
    EXPECT_EQ(a.NumDomXkeyTot, 2000);
}

TEST(StickAssignmentTest, TrackBarOfAKind) {
    const struct {
        int disponibili;
        int giaAltrove;
        int corrente;
        int massimo;
        double passo;
        bool abilitato;
    } casi[] = {
        {500, 0, 0, 500, 30, true},      {20, 0, 0, 20, 1, true},         {1, 0, 0, 1, 1, true},
        {0, 0, 0, 2000, 30, false},      {-30, 0, 0, 2000, 30, false},    {500, 1990, 0, 10, 1, true},
        {500, 1700, 100, 300, 30, true}, {100, 1900, 100, 100, 30, true},
    };
    for (const auto& c : casi) {
        TStickAssignment a = conDisponibili(c.disponibili, 5000, 0, 0, 0);
        // The assignment goes to the current kind, so this must be set before each call. The 5000
        // difficult questions let the number held elsewhere reach its value uncapped.
        a.ParzialeCorrente = ksDifficili;
        a.AssegnaNumDomParziale(c.giaAltrove, std::nullopt);
        a.ParzialeCorrente = ksNormali;
        a.AssegnaNumDomParziale(c.corrente, std::nullopt);
        const TCaricaParziale p = a.CaricaParziale(ksNormali);
        EXPECT_EQ(p.massimo, c.massimo) << c.disponibili << ' ' << c.giaAltrove;
        EXPECT_EQ(p.passo, c.passo) << c.disponibili << ' ' << c.giaAltrove;
        EXPECT_EQ(p.abilitato, c.abilitato) << c.disponibili << ' ' << c.giaAltrove;
        EXPECT_EQ(p.posizione, c.corrente);
    }
}

TEST(StickAssignmentTest, ExamQuestionsInWholeSheets) {
    TStickAssignment a = conDisponibili(0, 0, 0, 0, 18300);
    a.ParzialeCorrente = ksEsame;
    // 95 is cut to three sheets of 30. The same number for another kind is left alone.
    EXPECT_EQ(a.ArrotondaSchedeEsame(95, ksEsame), 90);
    EXPECT_EQ(a.ArrotondaSchedeEsame(95, ksNormali), 95);
    QString stato;
    EXPECT_EQ(a.NumeroDigitato(95, 2000, &stato), 90);
    EXPECT_TRUE(stato.isEmpty());
    // A number over the maximum is cut to it and explained, whereas rounding 95 to 90 above was
    // silent.
    EXPECT_EQ(a.NumeroDigitato(2500, 1999, &stato), 1999);
    EXPECT_TRUE(stato.startsWith(QString::fromUtf8("Il numero di domande immesso è superiore")));

    // Near the end of the stick a last sheet cannot be completed.
    a.AssegnaNumDomParziale(1980, std::nullopt);
    stato.clear();
    // Starts as true so that the false below proves the method wrote it: an incomplete last sheet
    // is told, but is no error.
    bool errore = true;
    // 1980 is 66 sheets. One more would need 2010 questions, over the limit of 2000.
    EXPECT_EQ(a.ArrotondaSchedeEsame(1995, ksEsame, &stato, &errore), 1980);
    EXPECT_TRUE(stato.startsWith("Impossibile completare l'ultima scheda esame"));
    EXPECT_FALSE(errore);

    // CAP-B: 25 sheets of 60 at most.
    TStickAssignment capB = conDisponibili(0, 0, 0, 0, 60 * 25, 60);
    capB.Preimpostata(0);
    EXPECT_EQ(capB.ArrDomkeySeq[ksEsame].NumeroDomande, 1500);
}

TEST(StickAssignmentTest, PresetsOverTheAvailabilities) {
    // Both arrays go by kind: normal, difficult, doubtful, wrong, exam. In the "exam short" row
    // each half would be 1000, exam has 600, and the missing 400 go to the wrong ones, giving
    // 1400.
    const struct {
        int indice;
        std::array<int, 5> disponibili;
        std::array<int, 5> attesi;
    } casi[] = {
        {1, {0, 0, 0, 0, 18000}, {0, 0, 0, 0, 0}},          // a new student: no errors to review
        {2, {0, 0, 0, 0, 18000}, {0, 0, 0, 0, 2000}},       // errors short: all exam
        {2, {0, 0, 0, 1500, 18000}, {0, 0, 0, 1000, 1000}}, // both enough
        {2, {0, 0, 0, 1500, 600}, {0, 0, 0, 1400, 600}},    // exam short
        {3, {0, 0, 200, 300, 0}, {0, 0, 200, 300, 0}},      // both short
        {5, {5000, 0, 0, 900, 0}, {1503, 0, 0, 500, 0}},    // 75 % is N / 1.33: 2003 in all
        {6, {0, 5000, 100, 0, 0}, {0, 1900, 100, 0, 0}},    {0, {0, 0, 0, 0, 18000}, {0, 0, 0, 0, 2000}},
    };
    for (const auto& c : casi) {
        // A new object for each row, so no count is carried over from the preset before.
        TStickAssignment a;
        a.disponibili = c.disponibili;
        a.Preimpostata(c.indice);
        for (int k = 0; k < kNumKeyKinds; ++k)
            EXPECT_EQ(a.ArrDomkeySeq[k].NumeroDomande, c.attesi[k]) << c.indice << " kind " << k;
    }
}

TEST(StickAssignmentTest, TextsAndMonitor) {
    TStickAssignment a = conDisponibili(120, 0, 0, 0, 0);
    EXPECT_EQ(a.MostraTipoSelezionato(ksNormali, false), "Numero di domande NORMALI in ordine misto (max 120)");
    EXPECT_EQ(a.MostraTipoSelezionato(ksErrori, true), "Numero di domande tipo ERRORI per argomento (max 0)");
    // Exam questions come in sheets, so the "by topic" flag does not change their text.
    EXPECT_EQ(a.MostraTipoSelezionato(ksEsame, true), "Numero di domande per schede tipo ESAME (max 0)");
    // Bit n stands for topic n and bit 0 is not shown. Five places are written, with a dash for a
    // topic left out.
    EXPECT_EQ(TStickAssignment::ArgomentiToStr((1u << 1) | (1u << 3), 5), "[1-3--]");
    EXPECT_EQ(TStickAssignment::KeySeqToTipoSequenza(ksDubbie), tsDubbia);
    EXPECT_EQ(TStickAssignment::KeySeqToTipoSequenza(ksCustom), tsNulla);
    a.ParzialeCorrente = ksNormali;
    a.AssegnaNumDomParziale(60, std::nullopt);
    // The lines are read by position, so a line added to the monitor moves the indexes below.
    // Counts are padded to four digits, and the 2 gives the two topic places in "[--]".
    const QStringList righe = a.MonitorAssegnazione("AssegnaNumDomTotale", 60, 120, 2).split('\n');
    EXPECT_EQ(righe.at(0), "===== AssegnaNumDomTotale =====");
    EXPECT_EQ(righe.at(2), "ParzialeCorrente: ksNormali");
    EXPECT_EQ(righe.at(3), "   NumDomXkeyTot: 0060");
    EXPECT_EQ(righe.at(6), "  NORMALI: 0060 [--]  (max: 0120)");
    EXPECT_EQ(righe.at(12), " TbNumDom: 0060 / 0120");
}

} // namespace
