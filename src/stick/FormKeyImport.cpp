// The stick window's import of a stick's answers: the reading behind its LeggiArchivioKey hook and
// the debug pop-up's check run.

#include "stick/FormKey.h"

#include "core/Globals.h"
#include "core/MessageService.h"
#include "stick/KeyAssignmentPage.h"
#include "stick/KeySummaryPanel.h"
#include "stick/KeyWritingPage.h"
#include "stick/model/StickImport.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>

void TFormKey::collegaImportazione() {
    // The stick is the selected drive's: LeggiAllievoChiavetta has just checked it.
    LeggiArchivioKey = [this](const QString&, int Modo) { return leggiArchivioKey(Modo); };
}

bool TFormKey::leggiArchivioKey(int Modo) {
    const QString unita = Drives.selezionata;
    TStickImport lettura(Stato);
    lettura.MostraStato = [this](const QString& testo, bool errore) { MostraStato(testo, errore); };
    lettura.Avanza = [this](int posizione) {
        m_scrittura->avanza(posizione);
        // "Uscita" asks to stop through the events processed here.
        QCoreApplication::processEvents();
    };
    lettura.Progresso = [this](bool visibile) { m_scrittura->mostraProgresso(visibile); };
    lettura.Capacita = [this](const TContatoriKey::PerTipo& valori, int capacita, const QString& libera) {
        m_assegnazione->mostraCapacita(valori, capacita, libera);
    };
    const bool letta = lettura.LeggiArchivioKey(Drives.cartella(unita), unita, Modo);
    m_summary->setStudent(Stato.LbAllievo(), Stato.NomeAllievo());
    MostraRiepilogo();
    return letta;
}

void TFormKey::Importazionerisultati1Click() {
    if (Stato.KeyOperation != koNone)
        return;
    const QString unita = Drives.selezionata;
    const TVerdettoKey verdetto =
        unita.isEmpty() || !Drives.DrivePronto(unita) ? TVerdettoKey() : VerificaChiavetta(unita, 0);
    if (!verdetto.ok)
        messages().vTShowMessage(this, {QStringLiteral("Read NO")});
    else if (verdetto.codice.trimmed().toInt() <= 0)
        messages().vTShowMessage(this, {QStringLiteral("Codice NO")});
    else
        LeggiAllievoChiavetta(unita, 4);
}
