/*
 * Turns the raw counts of a student archive into the rows the results window lists, and words the
 * entry context. The count walks the caller's own data set, so its filter and position are changed
 * for a while and then put back.
 */
#include "results/RisultatiSintesi.h"

#include "dataset/ClientDataSet.h"
#include "engine/ConteggioDomande.h"

#include <QDateTime>

TSintesiRisultati SintesiRisultati(ClientDataSet* archivio) {
    TSintesiRisultati sintesi;
    if (!archivio || !archivio->Active())
        return sintesi;
    // Paired with EnableControls below, which is reached even when the count fails, because that
    // return comes after it.
    archivio->DisableControls();
    const ClientDataSet::Bookmark posizione = archivio->GetBookmark();
    const bool filtrato = archivio->Filtered();
    archivio->SetFiltered(false);
    TConteggioDomande c;
    // An invalid start date comes before every answer date: everything ever answered counts.
    sintesi.contato = ConteggioDomande(archivio, c, QDateTime());
    // The filter returns before the bookmark, so the position is restored in the same view it was
    // taken from.
    archivio->SetFiltered(filtrato);
    archivio->GotoBookmark(posizione);
    archivio->EnableControls();
    if (!sintesi.contato)
        return sintesi;
    sintesi.righe = {
        {QStringLiteral("Domande normali"), c.TotNormali, c.SvolteNormali, c.ErrateNormali},
        {QStringLiteral("Domande d'esame"), c.TotEsame, c.SvolteEsame, c.ErrateEsame},
        {QStringLiteral("Domande difficili"), c.TotDifficili, c.SvolteDifficili, c.ErrateDifficili},
        {QStringLiteral("Domande dubbie"), c.TotDubbie, c.SvolteDubbie, c.ErrateDubbie},
        {QStringLiteral("Domande per errori"), c.TotErrori, c.SvolteErrori, c.ErrateErrori},
    };
    sintesi.numSchede = c.NumSchede;
    return sintesi;
}

QString DescrizioneEntryContext(int entryContext) {
    switch (entryContext) {
    case 0:
        return QStringLiteral("esercitazione su domande dubbie o per errori");
    case 1:
        return QStringLiteral("esercitazione su domande normali");
    case 2:
        return QStringLiteral("esercitazione su domande difficili");
    default:
        return QStringLiteral("menu generale o scheda d'esame");
    }
}
