/*
 * Fills the arrays behind the results chart from two datasets. The student's archive is walked in
 * answer-date order and cut into groups of equal size, once for the normal and once for the
 * difficult answers, by one routine steered by a TipoCampioni record. The exam-sheet history is
 * read sheet by sheet instead, one sample per sheet. SvuotaCampioni has to run before a refill:
 * the readers overwrite entries from 1 upward and do not clear the three sample arrays, so a
 * shorter result would leave old samples behind it.
 */
#include "results/model/ResultSamples.h"

#include "dataset/ClientDataSet.h"
#include "engine/Filtri.h"
#include "engine/SessionReport.h"

namespace {

// What tells the normal groups from the difficult ones.
struct TipoCampioni {
    const char* metodo;
    const char* nomeIndice;
    // Serves twice: as the key the archive is sorted on and as the date compared with the
    // threshold.
    const char* campoData;
    const char* campoRisultato;
    QChar lettera;
    // Both texts go through QLatin1String, so they must stay plain ASCII; an accented letter in a
    // UTF-8 source would come out garbled.
    const char* tipoLog;    // "le domande normali"
    const char* tipoUtente; // "sulle domande normali"
};

constexpr TipoCampioni Normali = {"EstraiArrMedieNormali",  "Indice_dtNormali",     "dtNormali", "rsNormali", u'N',
                                  "per le domande normali", "sulle domande normali"};
constexpr TipoCampioni Difficili = {
    "EstraiArrMedieDifficili",  "Indice_dtDifficili",     "dtDifficili", "rsDifficili", u'D',
    "per le domande difficili", "sulle domande difficili"};

// Pads to three digits without cutting longer numbers: N and 7 give N007.
QString idCampione(QChar lettera, int numero) {
    return lettera + QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

// The index in force, put back when the grouping ends however it ends.
class IndiceSalvato {
public:
    explicit IndiceSalvato(ClientDataSet& archivio)
        : m_archivio(archivio), m_nome(archivio.IndexName()), m_campi(archivio.IndexFieldNames()) {}
    // An index is in force either by name or by a list of fields. The name wins when there is one;
    // otherwise the field list is put back, even if it is empty.
    ~IndiceSalvato() {
        if (!m_nome.isEmpty())
            m_archivio.SetIndexName(m_nome);
        else
            m_archivio.SetIndexFieldNames(m_campi);
    }
    // A copy would restore the index a second time, at a moment of its own.
    IndiceSalvato(const IndiceSalvato&) = delete;
    IndiceSalvato& operator=(const IndiceSalvato&) = delete;

private:
    ClientDataSet& m_archivio;
    QString m_nome;
    QString m_campi;
};

// Returns false for a missing, closed or unsortable archive; true says that the archive was read,
// not that a group was found. With groups of 30, 65 valid answers give two samples and the last 5
// are dropped.
bool estraiCampioni(ClientDataSet* archivio, int larghezza, const QDateTime& soglia, const TipoCampioni& tipo,
                    TArrCampioni<TCampione>& campioni) {
    if (!archivio || !archivio->Active())
        return false;
    const QString metodo = QLatin1String(tipo.metodo);
    // Must stand before OrdinaPer, so that the early return after a failed ordering restores the
    // index too.
    IndiceSalvato indice(*archivio);
    if (!OrdinaPer(*archivio, QLatin1String(tipo.nomeIndice), QLatin1String(tipo.campoData),
                   ClientDataSet::IndexOption::Primary)) {
        const QString errore = archivio->ErrorString();
        ReportFailure(QStringLiteral("TFormRisultati.") + metodo +
                          QStringLiteral("() > Errore di estrazione delle medie ") + QLatin1String(tipo.tipoLog) +
                          QStringLiteral(" - Eccezione: ") + errore,
                      QStringLiteral("È avvenuto un errore durante l'estrazione delle medie ") +
                          QLatin1String(tipo.tipoUtente) + QLatin1Char('.'),
                      QStringLiteral("TFormRisultati.") + metodo + QStringLiteral("() - ") + errore);
        return false;
    }
    if (larghezza < 1)
        return true; // groups of no answers hold nothing to plot
    // The two references are taken once and show the values of the current record as Next moves
    // on.
    const Field& data = archivio->FieldByName(QLatin1String(tipo.campoData));
    const Field& risultato = archivio->FieldByName(QLatin1String(tipo.campoRisultato));
    // The wall-clock scale spares a time-zone lookup per record.
    const qint64 sogliaMs = wallClockMSecs(soglia);
    int memorizzati = 0;
    int nelGruppo = 0;
    int errateNelGruppo = 0;
    for (; !archivio->Eof(); archivio->Next()) {
        // Answers never given have no date and sort first, below any threshold.
        if (data.IsNull() || data.AsWallClockMSecs() < sogliaMs)
            continue;
        ++nelGruppo;
        // An answer without a result fills a place in the group but is not counted as wrong.
        if (!risultato.IsNull() && !risultato.AsBoolean())
            ++errateNelGruppo;
        if (nelGruppo == larghezza) {
            // The counter runs on past MaxCampioni, but the store is guarded, since the array's
            // checked access would throw at 611. The earliest groups are therefore the ones kept.
            ++memorizzati;
            if (memorizzati <= MaxCampioni)
                campioni[memorizzati] = {idCampione(tipo.lettera, memorizzati), data.AsDateTime(), errateNelGruppo};
            nelGruppo = 0;
            errateNelGruppo = 0;
        }
    }
    return true;
}

void leggiErrore(ClientDataSet& storico, const QString& errore) {
    ReportFailure(QStringLiteral("TFormRisultati.ReadSkEsameDaStorico() > Errore di lettura del database storico "
                                 "schede - StoricDataSet: ") +
                      storico.FileName() + QStringLiteral(" - Eccezione: ") + errore,
                  QStringLiteral("È avvenuto un errore durante la lettura del database storico schede."),
                  QStringLiteral("TFormRisultati.ReadSkEsameDaStorico() - StoricDataSet: ") + storico.FileName() +
                      QStringLiteral(" - ") + errore);
}

} // namespace

// ArrStoricoEsame is left out because ReadSkEsameDaStorico empties it itself.
void TCampioniRisultati::SvuotaCampioni() {
    ArrMedieNormali.clear();
    ArrMedieDifficili.clear();
    ArrMedieEsame.clear();
}

TCampioniRisultati& CampioniRisultati() {
    static TCampioniRisultati campioni;
    return campioni;
}

bool EstraiArrMedieNormali(ClientDataSet* DataSetAllievo, int LarghCampione, const QDateTime& SogliaTimeline,
                           TCampioniRisultati& campioni) {
    return estraiCampioni(DataSetAllievo, LarghCampione, SogliaTimeline, Normali, campioni.ArrMedieNormali);
}

bool EstraiArrMedieDifficili(ClientDataSet* DataSetAllievo, int LarghCampione, const QDateTime& SogliaTimeline,
                             TCampioniRisultati& campioni) {
    return estraiCampioni(DataSetAllievo, LarghCampione, SogliaTimeline, Difficili, campioni.ArrMedieDifficili);
}

// Loads the newest sheets while keeping their place in the whole history: of 700 sheets 90 are
// skipped, and the 91st goes to entry 1 with the id E091.
int ReadSkEsameDaStorico(ClientDataSet* StoricDataSet, TModalitaQuiz Modo, int& NskSuff, TCampioniRisultati& campioni) {
    // Reset before the first return, so that a missing or unreadable history leaves no old sheets,
    // flag or count behind.
    campioni.StoricoEsameAbilitato = false;
    campioni.ArrStoricoEsame.clear();
    NskSuff = 0;
    if (!StoricDataSet || !StoricDataSet->Active())
        return 0;
    ClientDataSet& storico = *StoricDataSet;
    if (!storico.SetIndexFieldNames(QStringLiteral("DatScheda"))) {
        leggiErrore(storico, storico.ErrorString());
        return 0;
    }
    const int consentiti = GetNumErrsIdoneo(Modo);
    // A history may lack this column; its samples are still loaded, but the archived sheets stay
    // empty and disabled.
    const bool conLista = storico.FindField(QStringLiteral("List_IdMaster_Risp_Ok")) != nullptr;
    const Field& data = storico.FieldByName(QStringLiteral("DatScheda"));
    const Field& errori = storico.FieldByName(QStringLiteral("ErrScheda"));
    const Field& domande = storico.FieldByName(QStringLiteral("TotDomande"));
    const Field& lista = storico.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok"));
    const int schede = storico.RecordCount();
    // Every slot is used, by the newest sheets when there are more than the slots.
    const int tralasciate = qMax(0, schede - MaxCampioni);
    // MoveBy counts from the current record, so the cursor has to be on the first one.
    storico.First();
    if (tralasciate > 0)
        storico.MoveBy(tralasciate);
    for (int k = tralasciate + 1; k <= schede && !storico.Eof(); ++k, storico.Next()) {
        const int voce = k - tralasciate;
        const QString id = idCampione(QLatin1Char('E'), k);
        const QDateTime quando = data.AsDateTime();
        const int errate = errori.AsInteger();
        campioni.ArrMedieEsame[voce] = {id, quando, errate};
        if (errate > consentiti)
            ++NskSuff;
        if (conLista)
            campioni.ArrStoricoEsame[voce] = {id, quando, errate, domande.AsInteger(), lista.AsString()};
    }
    campioni.StoricoEsameAbilitato = conLista && schede > 0;
    // Counts the skipped sheets as well, so the result can exceed MaxCampioni while NskSuff covers
    // the loaded ones.
    return schede;
}
