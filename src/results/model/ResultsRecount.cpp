/*
 * Recounts a student's archive and gathers what the results window shows from it.
 * RicalcolaRisultati empties the samples, pauses the archive and runs the count, then reads the
 * history and builds the summary and the topic lines from the same counts. ArchivioInPausa holds
 * the archive's state for that stretch, so each way out of the block puts it back.
 */
#include "results/model/ResultsRecount.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "results/model/ResultSamples.h"

namespace {

// The archive as the recount found it: its controls stay quiet and its view is put back however
// the recount ends.
class ArchivioInPausa {
public:
    explicit ArchivioInPausa(ClientDataSet& archivio)
        : m_archivio(archivio), m_posizione(archivio.GetBookmark()), m_filtrato(archivio.Filtered()),
          m_indice(archivio.IndexName()), m_campiIndice(archivio.IndexFieldNames()) {
        m_archivio.DisableControls();
        // The count sees every record the filter would hide; the filter itself stays installed.
        if (m_filtrato)
            m_archivio.SetFiltered(false);
    }
    // Index and filter go back before the bookmark, since changing either could move the current
    // record; controls are enabled last, so they see just the final state.
    ~ArchivioInPausa() {
        if (!m_indice.isEmpty())
            m_archivio.SetIndexName(m_indice);
        else if (m_archivio.IndexFieldNames() != m_campiIndice || !m_archivio.IndexName().isEmpty())
            m_archivio.SetIndexFieldNames(m_campiIndice);
        if (m_filtrato)
            m_archivio.SetFiltered(true);
        if (m_archivio.BookmarkValid(m_posizione))
            m_archivio.GotoBookmark(m_posizione);
        m_archivio.EnableControls();
    }
    // A copy would restore the archive and enable its controls a second time.
    ArchivioInPausa(const ArchivioInPausa&) = delete;
    ArchivioInPausa& operator=(const ArchivioInPausa&) = delete;

private:
    ClientDataSet& m_archivio;
    ClientDataSet::Bookmark m_posizione;
    bool m_filtrato;
    QString m_indice;
    QString m_campiIndice;
};

} // namespace

TEsitoRicalcolo RicalcolaRisultati(ClientDataSet* archivio, ClientDataSet* storico,
                                   const TRichiestaRicalcolo& richiesta, TCampioniRisultati& campioni,
                                   const TContaDomande& conta) {
    TEsitoRicalcolo esito;
    // Leaves before the samples are emptied, so they keep their earlier content when there is no
    // open archive.
    if (!archivio || !archivio->Active())
        return esito;
    campioni.SvuotaCampioni();
    {
        ArchivioInPausa pausa(*archivio);
        TConteggiRisultati& k = esito.conteggi;
        // On failure the samples are already empty and contato stays false; the pause still ends
        // on the way out.
        if (!conta(archivio, k.c, richiesta.SogliaTimeline))
            return esito;
        k.SvolteTot = k.c.SvolteNormali + k.c.SvolteEsame + k.c.SvolteDifficili;
        k.ErrateTot = k.c.ErrateNormali + k.c.ErrateEsame + k.c.ErrateDifficili;
        // The history has to be read before the summary is made, because the summary prints both G
        // and NskInsuff.
        k.G = ReadSkEsameDaStorico(storico, richiesta.modo, k.NskInsuff, campioni);
        esito.sintesi = SintesiRisultati(k, richiesta.GrResultMode);
        if (richiesta.GrResultMode == rmStatistica) {
            const int tipo = richiesta.tipoIndice;
            // The general kind fills both groups, the normal or difficult kind its own, and the
            // exam kind neither.
            if (tipo == trAndamentoGenerale || tipo == trDomandeNormali)
                EstraiArrMedieNormali(archivio, richiesta.NumDomXScheda, richiesta.SogliaTimeline, campioni);
            if (tipo == trAndamentoGenerale || tipo == trDomandeDifficili)
                EstraiArrMedieDifficili(archivio, richiesta.NumDomXScheda, richiesta.SogliaTimeline, campioni);
        }
        esito.argomenti = RigheArgomenti(studentSession().ArrArgomenti, k.c, richiesta.tipoIndice, StatoDebug);
        // The topic counts are spent once the lines are written.
        k.c.ArgNormali.clear();
        k.c.ArgDifficili.clear();
        k.c.ArgEsame.clear();
        esito.contato = true;
    }
    if (StatoDebug != 0)
        WriteLog(QString(), 4, QStringLiteral("TFormRisultati.CreaStatistiche() > End procedura risultati"));
    return esito;
}
