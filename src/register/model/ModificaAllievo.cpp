#include "register/model/ModificaAllievo.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "register/model/DettaglioControlli.h"
#include "students/Allievi.h"
#include "students/QuizFiles.h"

#include <QFile>

namespace {
using G = AllieviGrid;
constexpr int kNoAudio = 3;
} // namespace

bool TModificaAllievo::Inizia(TDetailmode modo) {
    if (modo == dtmDetail || modo == dtmNone || m_situa.OperazioniAttive(opArkedit))
        return false;
    const int riga = m_situa.RigaSelezionata;
    if (modo == dtmEditing) {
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
    LinguaQuizAttiva = LinguaAudioAttiva = !lingue.soloItaliano;
}

bool TModificaAllievo::salvaModifica() {
    const int riga = m_situa.RigaSelezionata;
    const QString codice = m_situa.GrAllievi.Cell(riga, G::ColCodice);
    TModalitaQuiz modo = ModalitaDaCodice(m_situa.GrAllievi.Cell(riga, G::ColCatPat));
    bool archiviSostituiti = false;
    if (CatPatAtEntry != Campi.CatPat) {
        const int risposta = messages().DialogQuery(
            nullptr, pmaLeft,
            {QStringLiteral("Sostituzione archivi incompatibili"),
             QStringLiteral("La modifica della categoria della patente comporta<br>l'adeguamento degli archivi "
                            "dell'allievo."),
             QStringLiteral("L'operazione è irreversibile, si intende procedere?"),
             QStringLiteral("TFormOpzioni.TbOKOClick()")});
        if (risposta == MessageService::mrOk) {
            const int numero = codice.toInt();
            for (const QString& nome : {GetNameArkAllievo(numero), GetNameArkStorico(numero)})
                QFile::remove(nome);
            modo = ModalitaDaCodice(Campi.CatPat);
            CategoriaCambiata();
            archiviSostituiti = true;
        } else {
            Campi.CatPat = CatPatAtEntry;
        }
    }
    rkAllievi.CheckAndMakeAllievo(codice, modo);
    const bool ok = rkAllievi.EditRecordAllievo(riga, m_situa.GrAllievi.Cell(riga, G::ColRecord).toInt(), codice, modo,
                                                Campi, m_situa.GrAllievi);
    if (!ok && archiviSostituiti) {
        // The archives of the new category are already in place: the list must not pretend otherwise.
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.TbOKOClick() > Incongruenza: archivi dell'allievo ") + codice +
                     QStringLiteral(" sostituiti per la categoria ") + Campi.CatPat +
                     QStringLiteral(", elenco allievi non aggiornato (categoria ") + CatPatAtEntry + QLatin1Char(')'));
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Attenzione, gli archivi dell'allievo ") + codice +
                          QStringLiteral(" sono già stati sostituiti per la categoria ") + Campi.CatPat +
                          QStringLiteral(",<br>ma l'elenco degli allievi non è stato aggiornato e riporta ancora la "
                                         "categoria ") +
                          CatPatAtEntry + QStringLiteral(": ripetere la modifica."),
                      QStringLiteral("TFormOpzioni.TbOKOClick()")});
    }
    return ok;
}

bool TModificaAllievo::Conferma() {
    bool ok = false;
    if (m_situa.DetailStatus == dtmEditing)
        ok = salvaModifica() && rkAllievi.SalvaModificheArchivio(true);
    else if (m_situa.DetailStatus == dtmInsert)
        ok = rkAllievi.addStudent(ModalitaDaCodice(Campi.CatPat), Campi) > 0;
    if (ok)
        m_situa.ReloadSituazione(-1);
    chiudi();
    if (!ok) {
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
    if (AppOperation == opArkedit)
        AppOperation = opNone;
    m_situa.EnableKeysSitua(true);
    m_situa.AggiornaComandiSitua();
    if (m_situa.hooks.changed)
        m_situa.hooks.changed();
}
