/*
 * Checks how the student state behind the stick window follows a stick: the limits a licence kind
 * brings, when another student is taken over, and what the summary then says. The state tests
 * write a small archive, replace the hook that loads the master files, call LoadNewAllievoCorrente
 * and read back labels, record count and riepilogo. The session is global and shared, so one test
 * sets a mode first to make the change visible, and another proves that TKeyGlobalsGuard puts the
 * old values back.
 */
#include "StickFixture.h"

#include "core/StudentSession.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/KeyGlobalsGuard.h"
#include "stick/model/KeyLimits.h"
#include "stick/model/KeySummary.h"
#include "students/RecAll.h"
#include "support/OneStudentRegister.h"

#include <QFile>

#include <stdexcept>

namespace {

TEST(KeyLimitsTest, RowsOfTheLicenceKinds) {
    const struct {
        // modo is the kind asked for, usato the kind whose limits come back: mqNone and mqAdr end
        // up with those of mqAuto, 30 questions a sheet and 610 sheets.
        TModalitaQuiz modo;
        TModalitaQuiz usato;
        int domande;
        int schede;
        const char* etichetta;
    } righe[] = {
        {mqNone, mqAuto, 30, 610, "FOTO e LIBRO"},
        {mqAdr, mqAuto, 30, 610, "FOTO e LIBRO"},
        {mqCig, mqCig, 30, 112, "FOTO"},
        {mqCapB, mqCapB, 60, 25, "FOTO"},
        {mqRevAb, mqRevAb, 30, 160, "FOTO e LIBRO"},
        {mqSuperC0, mqSuperC0, 10, 90, "FOTO"},
    };
    for (const auto& r : righe) {
        const TLimitiKey l = limitiKey(r.modo);
        EXPECT_EQ(l.modo, r.usato) << r.modo;
        EXPECT_EQ(l.domandeXScheda, r.domande) << r.modo;
        EXPECT_EQ(l.maxSchede, r.schede) << r.modo;
        EXPECT_EQ(l.etichetta, r.etichetta) << r.modo;
    }
    // Only whole sheets count: 2000 questions at 30 a sheet make 66 sheets, with 20 questions left
    // over.
    EXPECT_EQ(testoTotaleConsentito(2000, 30), "Numero di domande da scrivere sulla chiavetta (totale consentito 2000 "
                                               "corrispondente a 66 schede)");
    EXPECT_EQ(msgSchedeInsufficienti(60),
              QString::fromUtf8("Impossibile selezionare schede tipo esame perchè non sono disponibili almeno 60 "
                                "domande."));
}

TEST_F(StickTest, UnknownCategorySetsTheCarModeAndItsMaster) {
    studentSession().ModoQuiz = mqCig;
    QList<TModalitaQuiz> caricati;
    TKeyAllievo stato;
    stato.hooks.initMasterFiles = [&](TModalitaQuiz m) {
        caricati << m;
        return true;
    };
    stato.ImpostaModoKey(ModalitaDaCodice(QStringLiteral("??")));
    EXPECT_EQ(studentSession().ModoQuiz, mqAuto);
    EXPECT_EQ(caricati, QList<TModalitaQuiz>({mqAuto}));
    EXPECT_EQ(stato.NumMaxFSchede, 610);
    EXPECT_EQ(stato.StepDfNumDomKey, 30);
    // The same mode again loads nothing.
    stato.ImpostaModoKey(mqAuto);
    EXPECT_EQ(caricati.size(), 1);
}

TEST_F(StickTest, LoadNewAllievoCorrente) {
    ASSERT_TRUE(writeArchive(2, {}, 10));
    ASSERT_TRUE(writeArchive(3, {}, 12));
    TKeyAllievo stato;
    stato.hooks.initMasterFiles = [](TModalitaQuiz) { return true; };
    ASSERT_TRUE(stato.LoadNewAllievoCorrente("0002", "BIANCHI", "GIULIA", "B", liFrancese, true));
    EXPECT_EQ(stato.AllievoCorrenteCod, 2);
    EXPECT_EQ(stato.LbAllievo(), "Allievo 0002:");
    EXPECT_EQ(stato.DataSetKey()->RecordCount(), 10);

    // The rows share one state and run in order: student 2 stays current through the refusals and
    // its own stick, and the last row moves to student 3. A row added after it would start from
    // student 3.
    const struct {
        const char* codice;
        bool risultato;
        int corrente;
        const char* testo;
        int archivio;
    } casi[] = {
        {"0", false, 2, "Codice allievo non valido, cambio allievo impossibile.", 10},
        {"abc", false, 2, "Codice allievo non valido, cambio allievo impossibile.", 10},
        {"2", true, 2, "Chiavetta appartenente all'allievo corrente.", 10},
        {"0003", true, 3, "Selezionare il tipo e il numero di domande da caricare...", 12},
    };
    for (const auto& c : casi) {
        // A value other than zero goes in before each call, so that a reset shows as 0 and a kept
        // assignment as 90.
        stato.Assegnazione.ArrDomkeySeq[ksNormali].NumeroDomande = 90;
        EXPECT_EQ(stato.LoadNewAllievoCorrente(c.codice, "ROSSI", "ANNA", "B", liItaliano, false), c.risultato)
            << c.codice;
        EXPECT_EQ(stato.AllievoCorrenteCod, c.corrente) << c.codice;
        EXPECT_EQ(stato.LbTipoSel, c.testo) << c.codice;
        EXPECT_EQ(stato.DataSetKey()->RecordCount(), c.archivio) << c.codice;
        // Another student's stick resets the assignment; the same student keeps it.
        EXPECT_EQ(stato.Assegnazione.ArrDomkeySeq[ksNormali].NumeroDomande, c.corrente == 3 ? 0 : 90) << c.codice;
    }
    EXPECT_TRUE(script.shown.isEmpty());

    // A missing or empty archive: a box, and the current student stays.
    ASSERT_TRUE(writeArchive(4, {}, 0));
    // Student 9 has no archive and student 4 has one without records; both codes are valid, so the
    // failure comes from the archive and must leave student 3 in place.
    for (const char* codice : {"0009", "0004"}) {
        EXPECT_FALSE(stato.LoadNewAllievoCorrente(codice, "VERDI", "LUCA", "B", liItaliano, false));
        EXPECT_EQ(stato.AllievoCorrenteCod, 3);
    }
    ASSERT_EQ(script.shown.size(), 2);
    EXPECT_TRUE(script.shown.at(0).lines.join('\n').contains(
        QString::fromUtf8("È avvenuto un errore durante la lettura dell'archivio dell'allievo.")));
}

// A stick spells the name in capitals; the window keeps the register's spelling of the same name.
TEST_F(StickTest, TheNameKeepsTheRegistersSpelling) {
    ASSERT_TRUE(writeArchive(2, {}, 10));
    TKeyAllievo stato;
    stato.hooks.initMasterFiles = [](TModalitaQuiz) { return true; };
    writeRegisterOfStudent2("Bianchi", "Giulia");
    ASSERT_TRUE(stato.LoadNewAllievoCorrente("0002", "BIANCHI", "GIULIA", "B", liItaliano, true));
    EXPECT_EQ(stato.NomeAllievo(), "Bianchi Giulia");
    // Another name in the register is no spelling of this one: the stick's stays.
    writeRegisterOfStudent2("Bianchi", "Anna");
    // Student 2 is already current, but with true as the last argument the load works the name out
    // again instead of stopping at the same-student answer.
    ASSERT_TRUE(stato.LoadNewAllievoCorrente("0002", "BIANCHI", "GIULIA", "B", liItaliano, true));
    EXPECT_EQ(stato.NomeAllievo(), "BIANCHI GIULIA");
}

TEST_F(StickTest, SummaryCountsTheLastSixMonths) {
    const QDateTime now = time.clock.now();
    const QDateTime limite = now.addMonths(-6);
    // Six months are not a fixed number of days, so the limit is counted from the test clock's
    // date; a constant would miss the boundary on some dates.
    const int giorniLimite = static_cast<int>(limite.daysTo(now));
    // 100 answers inside the six months, 10 wrong; one exactly at the limit; two older ones.
    QList<Risposta> risposte;
    for (int i = 0; i < 99; ++i)
        risposte << Risposta{-1, i >= 10};
    // The right answer on the limit day brings the count to 100, with 10 wrong (i from 0 to 9).
    // The two older ones are both wrong, so counting either would raise ErrateNormali as well as
    // SvolteNormali.
    risposte << Risposta{-giorniLimite, true} << Risposta{-giorniLimite - 1, false} << Risposta{-400, false};
    ASSERT_TRUE(writeArchive(5, risposte, 300, "12"));

    TKeyAllievo stato;
    stato.hooks.initMasterFiles = [](TModalitaQuiz) { return true; };
    ASSERT_TRUE(stato.LoadNewAllievoCorrente("5", "NERI", "PIA", "B", liItaliano, true));
    const TRiepilogoKey& r = stato.riepilogo;
    ASSERT_TRUE(r.letto);
    EXPECT_EQ(r.conteggio.SvolteNormali, 100);
    EXPECT_EQ(r.conteggio.ErrateNormali, 10);
    // Questions answered before the limit are available again: 300 in the archive less the 100
    // counted leave 200.
    EXPECT_EQ(r.disponibili.MaxNormali, 200);
    // The 12 sheets done are taken from the limit of 610; the 598 left, at 30 questions each, make
    // 17940.
    EXPECT_EQ(r.disponibili.MaxEsame, 30 * (610 - 12));
    EXPECT_EQ(r.barre.idoneo, "IDONEO");
    EXPECT_EQ(r.barre.giudizio, "SUFFICIENTE");
    // 10 wrong in 100 answers are 3 in a sheet of 30; the text uses a decimal comma.
    EXPECT_EQ(r.media, "Media errori complessiva: 3,0");
    EXPECT_TRUE(r.html.startsWith("<UL>Somma totale delle domande svolte: 100, Errate: 10, da svolgere: 500</UL>"))
        << r.html.toStdString();
    EXPECT_TRUE(r.html.endsWith("<UL>Numero di schede esame svolte: 12, da svolgere:  circa <B>598</B></UL>"));
}

TEST_F(StickTest, SummaryOfNothingDoneAndOfTooManySheets) {
    // 700 sheets done against a limit of 610 would leave -90 by plain subtraction.
    ASSERT_TRUE(writeArchive(6, {}, 40, "700"));
    TKeyAllievo stato;
    stato.hooks.initMasterFiles = [](TModalitaQuiz) { return true; };
    ASSERT_TRUE(stato.LoadNewAllievoCorrente("6", "GIALLI", "EVA", "B", liItaliano, true));
    const TRiepilogoKey& r = stato.riepilogo;
    EXPECT_EQ(r.barre.idoneo, "N.V.");
    EXPECT_EQ(r.barre.giudizio, "Non valutabile");
    EXPECT_EQ(r.media, "Media errori:  non valutabile");
    EXPECT_EQ(r.disponibili.MaxNormali, 40);
    // Past the sheet limit nothing is left, never a negative count.
    EXPECT_EQ(r.disponibili.MaxEsame, 0);
    EXPECT_TRUE(r.html.contains("da svolgere:  circa <B>0</B>"));
}

TEST_F(StickTest, GlobalsComeBackOnEveryWayOut) {
    studentSession().ModoQuiz = mqCig;
    studentSession().TipoSequenza = tsErrore;
    studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("LOGGATO");
    QList<TModalitaQuiz> caricati;
    const auto carica = [&](TModalitaQuiz m) {
        caricati << m;
        return true;
    };
    // The guard takes its copy when it is built, before the changes, and the throw leaves the
    // block through its destructor; a plain restore at the end of the block would be skipped here.
    try {
        const TKeyGlobalsGuard guard(carica);
        studentSession().ModoQuiz = mqAuto;
        studentSession().TipoSequenza = tsNormale;
        studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("ALTRO");
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(studentSession().ModoQuiz, mqCig);
    EXPECT_EQ(studentSession().TipoSequenza, tsErrore);
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "LOGGATO");
    // The mode had become mqAuto, so putting mqCig back also loads its master: the loader gets the
    // restored mode, once.
    EXPECT_EQ(caricati, QList<TModalitaQuiz>({mqCig}));
    { const TKeyGlobalsGuard guard(carica); }
    EXPECT_EQ(caricati.size(), 1) << "the mode did not change: nothing to load";
}

} // namespace
