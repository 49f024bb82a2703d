/*
 * Turns counts of questions, done answers and errors into the values of the judgement bars and the
 * words beside them. ImpostaBarreGiudizio does the arithmetic on the counts it is given.
 * MediaErroriLast15 first reads the newest sheets through ErroriUltimeSchede, then passes their
 * number and summed error ratios to that same arithmetic. Both paths write their averages with
 * FormatoMedia and take the words for a missing judgement from the text table in the session's
 * language.
 */
#include "results/model/JudgementBars.h"

#include "core/AsciiCase.h"
#include "core/Giudizio.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "dataset/ClientDataSet.h"
#include "students/MediaErroriSchede.h"

#include <QLocale>

#include <cmath>

namespace {

// Highest share of errors that still passes, limit included: 3 errors in 30 answers give 0.1 and
// pass, 4 give 0.133 and fail.
constexpr double LimiteIdoneo = 0.1;

QString nonValutabile(int idLingua) {
    return MinuscoleAscii(tableText(Txt::NonValutabile, idLingua));
}

// A null history and a closed one get different details, and RecordCount is asked of an open
// dataset alone, with 0 logged otherwise. The log entry is written in both cases, while the
// message needs StatoDebug 2.
void segnalaStoricoMancante(ClientDataSet* storico) {
    QString dettaglio;
    if (!storico) {
        dettaglio = QStringLiteral(" - database storico non assegnato.");
    } else {
        dettaglio = QStringLiteral(" - NomeFile: ") + storico->FileName() + QStringLiteral(" - Attivo: ") +
                    (storico->Active() ? QStringLiteral("-1") : QStringLiteral("0")) +
                    QStringLiteral(" - RecordCount: ") +
                    QString::number(storico->Active() ? storico->RecordCount() : 0);
    }
    WriteLog(QString(), 2,
             QStringLiteral("TFormRisultati.MediaErroriLast15() > Errore di accesso database storico schede esame.") +
                 dettaglio);
    if (StatoDebug == 2) {
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Errore durante l'accesso al database storico schede fac-simile esame."),
                      QStringLiteral("TFormRisultati.MediaErroriLast15() - Errore di accesso database storico "
                                     "schede esame.") +
                          QString(dettaglio).replace(QStringLiteral(" - "), QStringLiteral("<br>"))});
    }
}

} // namespace

QString FormatoMedia(double rapporto, int numDomXScheda) {
    return QLocale().toString(rapporto * numDomXScheda, 'f', 1);
}

// With 40 questions, 20 done, 5 wrong and a done bar of 200 pixels, the single layout scales on 40
// and gives 25 wrong pixels; the double one scales on 20 and gives 50. Judgement and pass word
// rest on 5 / 20 = 0.25 in both.
TBarreGiudizio ImpostaBarreGiudizio(int Totale, int Svolte, double ErroriSomma,
                                    const TImpostazioniBarre& impostazioni) {
    TBarreGiudizio barre;
    barre.media = nonValutabile(studentSession().IdLingua);
    barre.doppia =
        impostazioni.PBarGiudizioMaxRelAss == QLatin1String("Doppia") && impostazioni.GrResultMode != rmLegacy;
    barre.altezzaBarre = barre.doppia ? 23 : 33;
    barre.totaleMassimo = Totale;
    barre.totalePosizione = Svolte;
    barre.svolteMassimo = barre.doppia ? Svolte : Totale;
    barre.svoltePosizione = Svolte;
    // Guards the division: with nothing done, the double layout has a scale of 0 and the wrong bar
    // keeps its width of 0.
    if (barre.svolteMassimo > 0) {
        // Halves go to the even pixel, as the bar component rounds.
        barre.larghezzaErrate =
            static_cast<int>(std::nearbyint(impostazioni.larghezzaBarraSvolte * ErroriSomma / barre.svolteMassimo));
    }
    // Without a done answer there is no ratio, so media keeps the lower-case text set above.
    if (Svolte > 0) {
        const double rapporto = ErroriSomma / Svolte;
        barre.giudizio = GetGiudizio(rapporto, true);
        barre.idoneo = MaiuscoleAscii(
            tableText(rapporto <= LimiteIdoneo ? Txt::Idoneo : Txt::NonIdoneo, studentSession().IdLingua));
        barre.media = FormatoMedia(rapporto, impostazioni.NumDomXScheda);
    } else {
        barre.giudizio = tableText(Txt::NonValutabile, studentSession().IdLingua);
        barre.idoneo = tableText(Txt::NonValutabileSigla, studentSession().IdLingua);
    }
    return barre;
}

TMediaUltimeSchede MediaErroriLast15(ClientDataSet* Storico, int MaxNumSkedeGraph,
                                     const TImpostazioniBarre& impostazioni) {
    TMediaUltimeSchede risultato;
    risultato.media = nonValutabile(studentSession().IdLingua);
    if (!Storico || !Storico->Active()) {
        segnalaStoricoMancante(Storico);
        return risultato;
    }
    TErroriUltimeSchede errori;
    // A failed read is shown whatever StatoDebug holds, and letta stays false so that the caller
    // can leave its bars as they were.
    if (!ErroriUltimeSchede(*Storico, MaxNumSkedeGraph, errori)) {
        const QString messaggio = Storico->ErrorString();
        WriteLog(QString(), 2,
                 QStringLiteral("TFormRisultati.MediaErroriLast15() > Errore di lettura database storico schede esame "
                                "- Eccezione: ") +
                     messaggio);
        messages().vTShowMessage(nullptr, {QStringLiteral("Errore durante la lettura del database storico schede "
                                                          "fac-simile esame."),
                                           QStringLiteral("TFormRisultati.MediaErroriLast15() - Errore di lettura "
                                                          "database storico schede esame. - ") +
                                               messaggio});
        return risultato;
    }
    const int numDomande = impostazioni.NumDomXScheda;
    risultato.schede = errori.schede;
    risultato.media = FormatoMedia(errori.rapporto(numDomande), numDomande);
    // Sheets take the place of questions here: 10 sheets out of 15 with ratios summing to 0.8 give
    // 0.8 / 10 = 0.08, a pass.
    risultato.barre =
        ImpostaBarreGiudizio(MaxNumSkedeGraph, errori.schede, errori.sommaRapporti(numDomande), impostazioni);
    risultato.letta = true;
    return risultato;
}
