/*
 * Deletes the selected students or resets their archives, after a confirmation. Both commands turn
 * back while another operation is active, read codes and categories from the register's grid, and
 * reload the register when the work succeeds. A reset goes through resetAllievo(), which settles
 * the quiz mode and then calls either the hook or ResetArchivioAllievo(). That function works on a
 * private QuizSession, while a StatoSessione guard keeps the shared student session's facts and
 * puts them back.
 */
#include "register/model/EliminaAzzeraAllievi.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "engine/QuizSession.h"
#include "register/model/SituazioneAllievi.h"
#include "students/Allievi.h"

namespace {

using G = AllieviGrid;

// What a reset on a private session may change of the program's state, put back when it goes.
class StatoSessione {
public:
    StatoSessione()
        : m_modo(studentSession().ModoQuiz), m_argomenti(studentSession().ArrArgomenti),
          m_info(studentSession().InfoCustomAllievo), m_lingua(studentSession().IdLingua),
          m_codice(studentSession().CodiceAllievo), m_aperto(studentSession().ArchivioAllievoAperto) {}
    // Restoring in the destructor covers early returns and exceptions alike. A field that a reset
    // starts to change must be added to the constructor, here and to the members.
    ~StatoSessione() {
        studentSession().ModoQuiz = m_modo;
        studentSession().ArrArgomenti = m_argomenti;
        studentSession().InfoCustomAllievo = m_info;
        studentSession().IdLingua = m_lingua;
        studentSession().CodiceAllievo = m_codice;
        studentSession().ArchivioAllievoAperto = m_aperto;
    }
    // A copy would write the saved facts back a second time, at the end of its own life.
    StatoSessione(const StatoSessione&) = delete;
    StatoSessione& operator=(const StatoSessione&) = delete;

private:
    TModalitaQuiz m_modo;
    TArrArgomenti m_argomenti;
    TInfoCustomAllievo m_info;
    int m_lingua;
    int m_codice;
    bool m_aperto;
};

} // namespace

bool ResetArchivioAllievo(const QString& codice, TTipoSequenza tipo, TModalitaQuiz modo, bool perArgomento,
                          const TResetHooks& scelta) {
    // Declared before the session so that it is destroyed after it: whatever the session changes
    // while closing is still put back.
    const StatoSessione stato;
    QuizSession sessione;
    return ResetArkAllievo(sessione, codice, tipo, perArgomento, modo, scelta);
}

// Needs at least one code, since last() on an empty list is not allowed; TbDelClick() checks this.
// Two codes give "0001 e 0002", and with more the commas join all but the last.
QString TEliminaAzzeraAllievi::TestoNonRimossi(const QStringList& codici) {
    if (codici.size() == 1)
        return QStringLiteral("Attenzione, l'allievo con il codice ") + codici.first() +
               QStringLiteral(" non è stato rimosso.");
    return QStringLiteral("Attenzione, gli allievi ") + codici.mid(0, codici.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" e ") + codici.last() + QStringLiteral(" non sono stati rimossi.");
}

void TEliminaAzzeraAllievi::TbDelClick(const QList<int>& righe) {
    if (m_situa.OperazioniAttive(opNone) || righe.isEmpty())
        return;
    const QString domanda =
        righe.size() == 1
            ? QStringLiteral("Si desidera realmente eliminare l'allievo ") +
                  m_situa.GrAllievi.Cell(righe[0], G::ColCodice) + QLatin1Char('?')
            : QStringLiteral("Si desidera realmente eliminare i %1 allievi selezionati?").arg(righe.size());
    if (messages().DialogQuery(nullptr, pmaLeft,
                               {QStringLiteral("Rimozione allievi selezionati"), domanda,
                                QStringLiteral("Attenzione, l'operazione sarà irreversibile."),
                                QStringLiteral("TFormOpzioni.TbDelClick()")}) != MessageService::mrOk)
        return;
    QStringList nonRimossi;
    // A student who cannot be removed does not stop the others. The rows refer to the grid as it
    // was when selected, so the reload waits until the loop and the save are over.
    for (int riga : righe) {
        const QString codice = m_situa.GrAllievi.Cell(riga, G::ColCodice);
        if (!rkAllievi.CancellaAllievo(codice))
            nonRimossi << codice;
    }
    if (!nonRimossi.isEmpty())
        messages().vTShowMessage(nullptr, {TestoNonRimossi(nonRimossi)});
    // The list is saved even when some deletions failed, so that the successful ones are kept. The
    // register is reloaded only if the save works; otherwise the error is logged and shown.
    if (rkAllievi.SalvaModificheArchivio(true)) {
        m_situa.ReloadSituazione(-1);
        return;
    }
    WriteLog({}, 2, QStringLiteral("TFormOpzioni.TbDelClick() > Errore durante la cancellazione allievi."));
    messages().vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante la cancellazione allievi."),
                                       QStringLiteral("TFormOpzioni.TbDelClick()")});
}

bool TEliminaAzzeraAllievi::resetAllievo(const QString& codice, const QString& categoria, TTipoSequenza tipo,
                                         bool perArgomento) {
    TModalitaQuiz modo = ModalitaDaCodice(categoria);
    // The older professional-competence archive is built and reset on the goods master.
    if (modo == mqCqcC)
        modo = mqCqc1M;
    // The hook replaces the default reset entirely. It receives the mode after the substitution
    // above, but not the topic chooser, which only the default path is given.
    if (hooks.resetArkAllievo)
        return hooks.resetArkAllievo(codice, tipo, modo, perArgomento);
    return ResetArchivioAllievo(codice, tipo, modo, perArgomento, hooks.sceltaArgomenti);
}

bool TEliminaAzzeraAllievi::ResetArchivi(const QList<int>& righe, TTipoSequenza TipoSequenza, bool PerArgomento) {
    if (m_situa.OperazioniAttive(opNone))
        return false;
    // Starts true, so a declined question follows the success path below, reload included, and
    // returns true.
    bool result = true;
    const QString si = QStringLiteral("\"Si\"");
    const AllieviGrid& griglia = m_situa.GrAllievi;
    if (righe.size() < 2) {
        // With no selected rows the reset falls back on the register's current row.
        const int riga = righe.isEmpty() ? m_situa.RigaSelezionata : righe.first();
        const QString codice = griglia.Cell(riga, G::ColCodice);
        if (messages().DialogQuery(
                nullptr, pmaLeft,
                {QStringLiteral("Azzeramento archivi"),
                 QStringLiteral("Si intende azzerare il database dell'allievo ") + codice + QStringLiteral("? "),
                 QStringLiteral("Premendo ") + si + QStringLiteral(" i suoi errori saranno resettati."),
                 QStringLiteral("TFormOpzioni.ResetArchivi() - Reset singolo")}) == MessageService::mrOk)
            result = resetAllievo(codice, griglia.Cell(riga, G::ColCatPat), TipoSequenza, PerArgomento);
    } else if (messages().DialogQuery(
                   nullptr, pmaLeft,
                   {QStringLiteral("Azzeramento archivi"),
                    QStringLiteral("Si intende azzerare i databases dei %1 allievi selezionati?").arg(righe.size()),
                    QStringLiteral("Premendo ") + si + QStringLiteral(" i loro errori saranno resettati."),
                    QStringLiteral("TFormOpzioni.ResetArchivi() - Reset multiplo")}) == MessageService::mrOk) {
        // The first failure ends the loop. If the second of three students fails, the first stays
        // reset and the third is untouched.
        for (int i = 0; i < righe.size() && result; ++i)
            result = resetAllievo(griglia.Cell(righe[i], G::ColCodice), griglia.Cell(righe[i], G::ColCatPat),
                                  TipoSequenza, PerArgomento);
    }
    if (result) {
        PlayBeep(4);
        m_situa.ReloadSituazione(-1);
    } else {
        // The flag is set before changed() is called, so a repaint started from there already
        // finds the error colours.
        m_situa.ColoriErrore = true;
        if (m_situa.hooks.changed)
            m_situa.hooks.changed();
        PlayBeep(1);
    }
    return result;
}
