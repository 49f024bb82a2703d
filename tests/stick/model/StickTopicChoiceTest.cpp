/*
 * Runs the topic choice for one kind of question with the topics window replaced by a callback.
 * The callback records what it was opened with and hands back a prepared answer; the choice then
 * stores topics and question count in the kind's entry of the assignment, or empties the entry on
 * a cancel or an exception. The tests read that entry, the total, the status messages and the
 * session's question order, which has to come back unchanged.
 */
#include "StickFixture.h"

#include "core/StudentSession.h"
#include "stick/model/StickAssignment.h"
#include "stick/model/StickTopicChoice.h"

#include <stdexcept>

namespace {

TTopicSet argomenti(std::initializer_list<int> numeri) {
    TTopicSet set;
    for (int n : numeri)
        set.include(n);
    return set;
}

class StickTopicChoiceTest : public StickTest {
protected:
    StickTopicChoiceTest() {
        assegnazione.disponibili = {300, 200, 20, 10, 900};
        scelta.MostraStato = [this](const QString& t, bool) { stati << t; };
    }

    // The topics window answers `risposta`; what it was opened with is kept.
    void risponde(TArgomentiScelti risposta) {
        // The answer is captured by value because the parameter is gone by the time the window is
        // asked. TipoOrdineSq is read inside the call, since Scegli puts the old order back before
        // it returns.
        scelta.MostraScelta = [this, risposta](TTipoSequenza tipo, TTopicSet iniziali, int massimo) {
            aperta = {tipo, iniziali, massimo, studentSession().TipoOrdineSq};
            return risposta;
        };
    }

    // A window that was not opened leaves tsNulla here, which is how the exam-sheet test tells.
    struct Apertura {
        TTipoSequenza tipo = tsNulla;
        TTopicSet iniziali;
        int massimo = 0;
        TTipoOrdineSq ordine = toNulla;
    };
    TStickAssignment assegnazione;
    TStickTopicChoice scelta;
    Apertura aperta;
    QStringList stati;
};

TEST_F(StickTopicChoiceTest, ChosenTopicsAndTheirQuestionsGoToTheKind) {
    studentSession().TipoOrdineSq = toMista;
    assegnazione.ArrDomkeySeq[ksDifficili].SetArgomentiCk = argomenti({4}).bits();
    risponde({argomenti({2, 5}), 80});
    EXPECT_TRUE(scelta.Scegli(assegnazione, ksDifficili, 200));
    EXPECT_EQ(aperta.tipo, tsDifficile);
    EXPECT_EQ(aperta.iniziali, argomenti({4})) << "the window starts from the kind's topics";
    EXPECT_EQ(aperta.massimo, 200);
    EXPECT_EQ(aperta.ordine, toArgKey) << "the window counts what the stick can take";
    EXPECT_EQ(studentSession().TipoOrdineSq, toMista);
    EXPECT_EQ(assegnazione.ArrDomkeySeq[ksDifficili].NumeroDomande, 80);
    EXPECT_EQ(assegnazione.ArrDomkeySeq[ksDifficili].SetArgomentiCk, argomenti({2, 5}).bits());
    EXPECT_EQ(assegnazione.NumDomXkeyTot, 80);
    EXPECT_TRUE(stati.isEmpty());
    // One character per position from 1 to 6, the topic's number if it is in the set and a dash if
    // not: - 2 - - 5 -.
    EXPECT_EQ(TStickAssignment::ArgomentiToStr(assegnazione.ArrDomkeySeq[ksDifficili].SetArgomentiCk, 6), "[-2--5-]");
}

TEST_F(StickTopicChoiceTest, TooManyQuestionsAreCutToTheTrackBarsMaximum) {
    risponde({argomenti({1, 2, 3}), 260});
    // 260 questions against a maximum of 250: the choice still succeeds, with 250 stored and a
    // status line to say so.
    EXPECT_TRUE(scelta.Scegli(assegnazione, ksNormali, 250));
    EXPECT_EQ(assegnazione.ArrDomkeySeq[ksNormali].NumeroDomande, 250);
    EXPECT_EQ(stati, QStringList{QString::fromUtf8("Gli argomenti selezionati comporterebbero un numero di domande "
                                                   "eccessivo, per cui è stato applicato un taglio al massimo "
                                                   "consentito.")});
}

TEST_F(StickTopicChoiceTest, ACancelledOrFailedWindowEmptiesTheKind) {
    for (const bool fallita : {false, true}) {
        studentSession().TipoOrdineSq = toArgomentoMista;
        assegnazione.ArrDomkeySeq[ksDubbie] = {15, argomenti({3}).bits()};
        assegnazione.ParzialeCorrente = ksDubbie;
        // Brings the total up to the 15 questions set above, so the 0 expected afterwards shows
        // that Scegli recomputed it.
        assegnazione.AssegnaNumDomTotale();
        if (fallita)
            scelta.MostraScelta = [](TTipoSequenza, TTopicSet, int) -> TArgomentiScelti {
                throw std::runtime_error("nessuna finestra");
            };
        else
            risponde({argomenti({0}), 0});
        EXPECT_FALSE(scelta.Scegli(assegnazione, ksDubbie, 20)) << fallita;
        EXPECT_EQ(assegnazione.ArrDomkeySeq[ksDubbie].NumeroDomande, 0) << fallita;
        EXPECT_EQ(assegnazione.ArrDomkeySeq[ksDubbie].SetArgomentiCk, 0u) << fallita;
        EXPECT_EQ(assegnazione.NumDomXkeyTot, 0) << fallita;
        EXPECT_EQ(studentSession().TipoOrdineSq, toArgomentoMista) << fallita;
    }
    // Two rounds, one box: the cancelled window ends quietly, the exception is caught in Scegli
    // and reported.
    EXPECT_EQ(script.shown.size(), 1);
    EXPECT_TRUE(script.shown.value(0).lines.join('\n').startsWith(
        QString::fromUtf8("È avvenuto un errore durante l'apertura della finestra scelta argomenti.")));
}

TEST_F(StickTopicChoiceTest, ExamSheetsHaveNoTopics) {
    risponde({argomenti({1}), 30});
    EXPECT_FALSE(scelta.Scegli(assegnazione, ksEsame, 900));
    EXPECT_EQ(aperta.tipo, tsNulla) << "the window never opens";
    EXPECT_EQ(assegnazione.ArrDomkeySeq[ksEsame].SetArgomentiCk, 0u);
}

} // namespace
