/*
 * Runs the editing or insertion of one student, from opening the detail panel to closing it.
 * Inizia() fills Campi and marks the program busy with opArkedit; the panel then changes Campi,
 * and Conferma() or Annulla() ends the operation. Both finish in chiudi(), which undoes what
 * Inizia() switched. DetailStatus, set on opening, tells Conferma() whether to update a record or
 * add one.
 */
#include "register/model/ModificaAllievo.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "register/model/DettaglioControlli.h"
#include "students/Allievi.h"

namespace {
using G = AllieviGrid;
constexpr int kNoAudio = 3;
} // namespace

bool TModificaAllievo::Inizia(TDetailmode modo) {
    if (modo == dtmDetail || modo == dtmNone || m_situa.OperazioniAttive(opArkedit))
        return false;
    const int riga = m_situa.RigaSelezionata;
    if (modo == dtmEditing) {
        // Row 0 is not a student, and RowCount() includes it: with a count of 4 the valid rows are
        // 1 to 3.
        if (riga < 1 || riga >= m_situa.GrAllievi.RowCount())
            return false;
        Campi = DettaglioDaRiga(m_situa.GrAllievi, riga);
        Caption = QStringLiteral("Modifica allievo: ") + Campi.Codice;
        LinguaQuizAttiva = !dettaglio::LinguePerCategoria(Campi.CatPat).soloItaliano;
        LinguaAudioAttiva = LinguaQuizAttiva && !IsModalitaCqcOld(studentSession().ModoQuiz);
    } else {
        Campi = DettaglioAllievo();
        // The code the new student will get, nothing written yet.
        rkAllievi.InsertNuovoAllievo(false, mqAuto, Campi);
        Caption = QStringLiteral("Inserimento nuovo allievo");
        LinguaQuizAttiva = LinguaAudioAttiva = true;
    }
    // Taken once Campi is filled in either case; salvaModifica() compares against it to notice a
    // changed category.
    CatPatAtEntry = Campi.CatPat;
    m_situa.DetailStatus = modo;
    m_situa.DetailCaption = Caption;
    m_situa.DetailHtml.clear();
    AppOperation = opArkedit;
    m_situa.EnableKeysSitua(false);
    m_situa.Comandi.TbOk = true;
    m_situa.AggiornaComandiSitua();
    if (m_situa.hooks.changed)
        m_situa.hooks.changed();
    return true;
}

void TModificaAllievo::CategoriaCambiata() {
    const dettaglio::LingueCategoria lingue = dettaglio::LinguePerCategoria(Campi.CatPat);
    if (lingue.soloItaliano) {
        Campi.LinguaQuiz = liItaliano;
        Campi.LinguaAudio = kNoAudio;
    } else if (lingue.audioItaliano) {
        Campi.LinguaAudio = liItaliano;
    }
    // A category that imposes nothing leaves the chosen languages alone and only reopens both
    // lists.
    LinguaQuizAttiva = LinguaAudioAttiva = !lingue.soloItaliano;
}

bool TModificaAllievo::salvaModifica() {
    const int riga = m_situa.RigaSelezionata;
    const QString codice = m_situa.GrAllievi.Cell(riga, G::ColCodice);
    // Starts from the category in the grid, and moves to the new one only if the teacher agrees to
    // replace the archives.
    TModalitaQuiz modo = ModalitaDaCodice(m_situa.GrAllievi.Cell(riga, G::ColCatPat));
    bool nuoviArchivi = false;
    if (CatPatAtEntry != Campi.CatPat) {
        const int risposta = messages().DialogQuery(
            nullptr, pmaLeft,
            {QStringLiteral("Sostituzione archivi incompatibili"),
             QStringLiteral("La modifica della categoria della patente comporta<br>l'adeguamento degli archivi "
                            "dell'allievo."),
             QStringLiteral("L'operazione è irreversibile, si intende procedere?"),
             QStringLiteral("TFormOpzioni.TbOKOClick()")});
        if (risposta == MessageService::mrOk) {
            modo = ModalitaDaCodice(Campi.CatPat);
            // Applied again here so that the languages the category imposes are in Campi before
            // the record is saved.
            CategoriaCambiata();
            nuoviArchivi = true;
        } else {
            // A refusal gives up only the category; the save below still goes ahead with the other
            // fields.
            Campi.CatPat = CatPatAtEntry;
        }
    }
    // The archives of a new category, the record and the save that follows land together: a
    // failure leaves the student's old archives and record in place.
    return rkAllievi.editStudent(riga, m_situa.GrAllievi.Cell(riga, G::ColRecord).toInt(), codice, modo, nuoviArchivi,
                                 Campi, m_situa.GrAllievi);
}

bool TModificaAllievo::Conferma() {
    bool ok = false;
    if (m_situa.DetailStatus == dtmEditing)
        ok = salvaModifica();
    else if (m_situa.DetailStatus == dtmInsert)
        ok = rkAllievi.addStudent(ModalitaDaCodice(Campi.CatPat), Campi) > 0;
    if (ok)
        m_situa.ReloadSituazione(-1);
    // The panel closes whether or not the save worked, so a failed edit does not stay open for
    // another try.
    chiudi();
    if (!ok) {
        // chiudi() has already announced its change, so the error colours set after it need a
        // second call to be shown.
        m_situa.ColoriErrore = true;
        PlayBeep(1);
        if (m_situa.hooks.changed)
            m_situa.hooks.changed();
    }
    return ok;
}

void TModificaAllievo::Annulla() {
    chiudi();
}

void TModificaAllievo::chiudi() {
    m_situa.Comandi.TbOk = false;
    m_situa.SwithDettaglio(dtmDetail);
    // Clears only its own operation, leaving any other value in place, and does so before the keys
    // and commands are refreshed.
    if (AppOperation == opArkedit)
        AppOperation = opNone;
    m_situa.EnableKeysSitua(true);
    m_situa.AggiornaComandiSitua();
    if (m_situa.hooks.changed)
        m_situa.hooks.changed();
}
