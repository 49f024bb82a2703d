// The stick window's reading side: the check of a stick, its detailed report, the contents it
// already holds and the reading items.

#include "core/Globals.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "platform/PathMap.h"
#include "shell/CheckFilesReport.h"
#include "stick/FormKey.h"
#include "stick/KeyAssignmentPage.h"
#include "stick/KeyReadingPage.h"
#include "stick/KeyWritingPage.h"

// An unknown or unmounted drive gives an empty string, not a bare "Vantorigo/" that would be taken
// as a path relative to the working folder.
QString TFormKey::CartellaKey(const QString& Unita) const {
    const QString mount = Drives.cartella(Unita);
    if (mount.isEmpty())
        return {};
    return platform::PathMap::withTrailingSlash(mount) + QStringLiteral("Vantorigo/");
}

// Modo 0 is the quiet check other operations run first; 2 adds the detailed report window. In
// every mode the contents choice is refreshed as a side effect, so even a quiet check can change
// Stato.ContenutiKey.
TVerdettoKey TFormKey::VerificaChiavetta(const QString& Unita, int Modo) {
    const QString mount = Drives.cartella(Unita);
    TVerdettoKey verdetto = ::PreReadCustomKey(mount, Unita);
    if (Modo == 2 && !mount.isEmpty()) {
        const WaitCursor attesa;
        auto* report = new CheckFilesReport(this, QStringLiteral("    Verifica chiavetta..."));
        ReportKey = report;
        TKeyReport rapporto;
        // The callback holds a QPointer, which turns null when the report window is destroyed:
        // later lines are then dropped.
        rapporto.riga = [report = QPointer<CheckFilesReport>(report)](const QString& html) {
            if (report)
                report->setReport(html);
        };
        // The quick verdict goes into the report and is merged with its result, so the log, the
        // status line and the caller all get the combined one.
        verdetto = withReport(verdetto, rapporto.Compila(mount, verdetto));
        if (report)
            report->finish();
        WriteLog({}, 5,
                 QStringLiteral("TFormKey.PreReadCustomKey() > Test files chiavetta = ") +
                     logtext::trueFalse(verdetto.ok) + QString::fromUtf8(" - Unità: ") + Unita);
    }
    RilevaContenutiChiavetta(CartellaKey(Unita), true);
    // The check the teacher asked for leaves its verdict, not the previous operation's, in view.
    if (Modo != 0)
        MostraStato(verdetto.testo, verdetto.errore);
    return verdetto;
}

// Contents found set ContenutiKey to 0. With none found they are offered, and only Seleziona also
// preselects the initial ones; without it the previous choice stays.
void TFormKey::RilevaContenutiChiavetta(const QString& Cartella, bool Seleziona) {
    // Contents already on the stick are shown, not offered: nothing of them is copied again.
    const TContenutiPresenti presenti = ::RilevaContenutiChiavetta(Cartella, studentSession().ModoQuiz);
    if (presenti != TContenutiPresenti::Nessuno) {
        m_scrittura->mostraPresenti(presenti == TContenutiPresenti::LibroFotoAudio);
        Stato.ContenutiKey = 0;
        return;
    }
    m_scrittura->offriContenuti();
    if (!Seleziona)
        return;
    Stato.ContenutiKey = contenuti_key::Iniziali;
    m_scrittura->abilitaAudio(ModoConAudioItaliano(studentSession().ModoQuiz));
    AggiornaSliderContenuti();
}

void TFormKey::IbLetturaClick(KeyReadingPage::Voce Voce) {
    if (Stato.KeyOperation != koNone)
        return;
    m_lettura->segna(Voce);
    const QString unita = Drives.selezionata;
    if (unita.isEmpty() || !Drives.DrivePronto(unita))
        return;
    // The two 2s are unrelated: for VerificaChiavetta it asks for the detailed report, for
    // LeggiAllievoChiavetta it is a reading mode passed on to LeggiArchivioKey.
    switch (Voce) {
    case KeyReadingPage::Importazione:
        LeggiAllievoChiavetta(unita, 3);
        break;
    case KeyReadingPage::Verifica:
        VerificaChiavetta(unita, 2);
        break;
    case KeyReadingPage::Riconoscimento:
        LeggiAllievoChiavetta(unita, 2);
        break;
    }
}

// Returns false when the check fails, the stick names no student or the student cannot be loaded.
// With no LeggiArchivioKey hook set, loading the student is enough for true.
bool TFormKey::LeggiAllievoChiavetta(const QString& Unita, int ModoLettura) {
    const TVerdettoKey verdetto = VerificaChiavetta(Unita, 0);
    if (!verdetto.ok || verdetto.codice.isEmpty())
        return false;
    if (!Stato.LoadNewAllievoCorrente(verdetto.codice, verdetto.cognome, verdetto.nome, verdetto.categoria,
                                      static_cast<TLinguaggioId>(verdetto.lingua), false)) {
        m_assegnazione->setTipoSel(Stato.LbTipoSel);
        return false;
    }
    // The caption is taken before InitInterface and put back after it, so the reset cannot leave
    // another text in its place.
    const QString annuncio = Stato.LbTipoSel;
    const QString cartella = CartellaKey(Unita);
    InitInterface(true);
    MostraRiepilogo();
    RilevaContenutiChiavetta(cartella, true);
    m_assegnazione->setTipoSel(annuncio);
    return !LeggiArchivioKey || LeggiArchivioKey(cartella, ModoLettura);
}
