/*
 * Turns a student's archive into the figures, HTML and judgement bars of the stick window.
 * LeggiArchiviAllievo counts the answers, then passes the counts to disponibiliKey for what is
 * left to do, to riepilogoHtml for the text and to giudizioKey for the bars and the average. The
 * archive's cursor and filter and the session's language are shared state, changed for a while and
 * then put back.
 */
#include "stick/model/KeySummary.h"

#include "core/AsciiCase.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "dataset/ClientDataSet.h"
#include "settings/Opzioni.h"

#include <algorithm>

namespace {

// The stick window speaks Italian to the teacher, whatever the student's language.
class ItalianoTemporaneo {
public:
    // Language 0 is Italian. The object must stay alive for as long as texts are being looked up.
    ItalianoTemporaneo() : m_lingua(studentSession().IdLingua) { studentSession().IdLingua = 0; }
    ~ItalianoTemporaneo() { studentSession().IdLingua = m_lingua; }

private:
    int m_lingua;
};

} // namespace

// Differences are cut at zero: 120 done out of 100 leaves 0, not -20.
TDisponibiliKey disponibiliKey(const TConteggioDomande& c, int domandeXScheda, int maxSchede) {
    TDisponibiliKey d;
    d.MaxNormali = std::max(0, c.TotNormali - c.SvolteNormali);
    d.MaxDifficili = std::max(0, c.TotDifficili - c.SvolteDifficili);
    // Doubtful and error questions are offered again by their wrong count, not by total minus
    // done.
    d.MaxDubbie = std::max(0, c.ErrateDubbie);
    d.MaxErrori = std::max(0, c.ErrateErrori);
    // A sheet count that doesn't convert to a number reads as 0, which leaves all of maxSchede.
    d.schedeDaSvolgere = std::max(0, maxSchede - c.NumSchede.toInt());
    // With 30 questions a sheet, a limit of 610 and 600 sheets done, 10 sheets remain and so 300
    // questions.
    d.MaxEsame = domandeXScheda * d.schedeDaSvolgere;
    return d;
}

QString riepilogoHtml(const TConteggioDomande& c, const TDisponibiliKey& d) {
    // Doubtful and error answers stay out of both sums and appear only in their own lines.
    const int svolte = c.SvolteNormali + c.SvolteEsame + c.SvolteDifficili;
    const int errate = c.ErrateNormali + c.ErrateEsame + c.ErrateDifficili;
    const auto n = [](int v) { return QString::number(v); };
    QString html;
    // The questions left here are normal plus difficult: with 50, 20 and 300 exam questions left
    // it shows 70. The exam figure has its own line, marked as approximate.
    html += QStringLiteral("<UL>Somma totale delle domande svolte: ") + n(svolte) + QStringLiteral(", Errate: ") +
            n(errate) + QStringLiteral(", da svolgere: ") + n(d.MaxNormali + d.MaxDifficili) + QStringLiteral("</UL>");
    html += QStringLiteral("<UL>Domande normali svolte: ") + n(c.SvolteNormali) + QStringLiteral(", Errate: ") +
            n(c.ErrateNormali) + QStringLiteral(", da svolgere: <B>") + n(d.MaxNormali) + QStringLiteral("</B></UL>");
    html += QStringLiteral("<UL>Domande difficili svolte: ") + n(c.SvolteDifficili) + QStringLiteral(", Errate: ") +
            n(c.ErrateDifficili) + QStringLiteral(", da svolgere: <B>") + n(d.MaxDifficili) +
            QStringLiteral("</B></UL>");
    html += QStringLiteral("<UL>Domande dubbie trovate: ") + n(c.SvolteDubbie) + QStringLiteral(", da svolgere: <B>") +
            n(d.MaxDubbie) + QStringLiteral("</B></UL>");
    html += QStringLiteral("<UL>Domande per errori da svolgere: <B>") + n(d.MaxErrori) + QStringLiteral("</B></UL>");
    html += QStringLiteral("<UL>Domande tipo esame svolte: ") + n(c.SvolteEsame) + QStringLiteral(", Errate: ") +
            n(c.ErrateEsame) + QStringLiteral(", da svolgere: circa ") + n(d.MaxEsame) + QStringLiteral("</UL>");
    html += QStringLiteral("<UL>Numero di schede esame svolte: ") + n(c.NumSchede.toInt()) +
            QStringLiteral(", da svolgere:  circa <B>") + n(d.schedeDaSvolgere) + QStringLiteral("</B></UL>");
    return html;
}

TBarreGiudizio giudizioKey(int Totale, int Svolte, int Errate, int domandeXScheda, int larghezzaBarraSvolte,
                           QString* media) {
    // Declared first so that it covers the bars' texts as well as the caption's, and undone on
    // return.
    const ItalianoTemporaneo italiano;
    TImpostazioniBarre impostazioni;
    impostazioni.PBarGiudizioMaxRelAss = Opzioni.Param_EBase.GetParameter(QStringLiteral("PBarGiudizioMaxRelAss"));
    impostazioni.larghezzaBarraSvolte = larghezzaBarraSvolte;
    impostazioni.NumDomXScheda = domandeXScheda;
    const TBarreGiudizio barre = ImpostaBarreGiudizio(Totale, Svolte, Errate, impostazioni);
    // The caller may pass null when it needs no caption. With nothing done there is no average, so
    // the caption says it can't be judged.
    if (media) {
        *media = Svolte > 0 ? tableText(Txt::MediaErroriComplessiva, 0) + barre.media
                            : tableText(Txt::MediaErrori, 0) + QLatin1Char(' ') +
                                  MinuscoleAscii(tableText(Txt::NonValutabile, 0));
    }
    return barre;
}

TRiepilogoKey LeggiArchiviAllievo(ClientDataSet* archivio, const QDateTime& adesso, int domandeXScheda, int maxSchede,
                                  int larghezzaBarraSvolte) {
    TRiepilogoKey r;
    // A missing or closed archive returns the default result, with letto false.
    if (!archivio || !archivio->Active()) {
        if (StatoDebug != 0)
            WriteLog({}, 4, QStringLiteral("TFormKey.LeggiArchiviAllievo() > End procedura risultati"));
        return r;
    }
    // Position and filter state are noted before anything moves them.
    const auto segno = archivio->GetBookmark();
    const bool filtrato = archivio->Filtered();
    archivio->DisableControls();
    // Records hidden by the current filter must be counted too.
    archivio->SetFiltered(false);
    // Calendar months: from 31 August the limit falls on the last day of February, at the same
    // time of day.
    r.letto = ConteggioDomande(archivio, r.conteggio, adesso.addMonths(-6));
    // The filter comes back before the position, so the bookmark is checked against the view it
    // was taken in.
    archivio->SetFiltered(filtrato);
    if (archivio->BookmarkValid(segno))
        archivio->GotoBookmark(segno);
    // Comes before the test of letto, so a failed count doesn't leave the controls disabled.
    archivio->EnableControls();
    if (!r.letto)
        return r;
    const TConteggioDomande& c = r.conteggio;
    r.disponibili = disponibiliKey(c, domandeXScheda, maxSchede);
    r.html = riepilogoHtml(c, r.disponibili);
    // Unlike the questions left in the summary's first line, the total here includes the exam
    // questions, to match the done and wrong sums.
    r.barre = giudizioKey(
        c.TotNormali + c.TotDifficili + c.TotEsame, c.SvolteNormali + c.SvolteEsame + c.SvolteDifficili,
        c.ErrateNormali + c.ErrateEsame + c.ErrateDifficili, domandeXScheda, larghezzaBarraSvolte, &r.media);
    if (StatoDebug != 0)
        WriteLog({}, 4, QStringLiteral("TFormKey.LeggiArchiviAllievo() > End procedura risultati"));
    return r;
}
