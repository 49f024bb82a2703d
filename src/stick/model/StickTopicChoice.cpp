/*
 * Takes one kind of a stick assignment through the topics window: its stored topics go out as the
 * starting choice, and the answer is written back with its question count cut to the maximum. The
 * order in force lives in the shared student session, so it is switched for the length of the call
 * and put back on every way out.
 */
#include "stick/model/StickTopicChoice.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "stick/model/StickAssignment.h"
#include "toolbox/TrkTools.h"

#include <stdexcept>

namespace {

constexpr quint32 kAnnullata = 1u; // the set holding only topic 0

// The destructor does the restoring, so early returns and exceptions that Scegli does not catch
// are covered too.
class OrdineSalvato {
public:
    OrdineSalvato() : m_ordine(studentSession().TipoOrdineSq) {}
    ~OrdineSalvato() { studentSession().TipoOrdineSq = m_ordine; }
    OrdineSalvato(const OrdineSalvato&) = delete;
    OrdineSalvato& operator=(const OrdineSalvato&) = delete;

private:
    TTipoOrdineSq m_ordine;
};

} // namespace

bool TStickTopicChoice::Scegli(TStickAssignment& assegnazione, TKeySeq k, int massimo) {
    const TTipoSequenza tipo = TStickAssignment::KeySeqToTipoSequenza(k);
    // Refused before anything is touched: unlike a cancelled window, this false leaves the kind's
    // topics and questions as they were.
    if (k > ksErrori || tipo == tsNulla || !MostraScelta)
        return false;
    // Must come before the assignment below, or it would save toArgKey as the order to restore.
    const OrdineSalvato ripristino;
    studentSession().TipoOrdineSq = toArgKey;
    // AssegnaNumDomParziale is not told the kind, so it is selected here, ahead of both calls.
    assegnazione.ParzialeCorrente = k;
    const auto vuota = [&] {
        assegnazione.AssegnaNumDomParziale(0, 0u);
        return false;
    };
    TArgomentiScelti scelta;
    try {
        scelta = MostraScelta(tipo, TTopicSet(assegnazione.ArrDomkeySeq[k].SetArgomentiCk & ~kAnnullata), massimo);
    } catch (const std::exception& e) {
        const QString causa = QString::fromUtf8(e.what());
        WriteLog({}, 2,
                 QStringLiteral("TFormKey.IbTipoDomandeItemClick() > Errore durante l'apertura form argomenti - ") +
                     causa);
        messages().vTShowMessage(nullptr,
                                 {QString::fromUtf8("È avvenuto un errore durante l'apertura della finestra scelta "
                                                    "argomenti."),
                                  QStringLiteral("TFormKey.IbTipoDomandeItemClick() - ") + causa});
        return vuota();
    }
    // Only {0} alone means cancelled: bits 9 ({0, 3}) go on and are stored as 8 ({3}).
    if (scelta.argomenti.bits() == kAnnullata)
        return vuota();
    // Only the count is cut: with 55 questions and a maximum of 40, 40 are assigned and the topics
    // all stay.
    if (massimo < scelta.numero) {
        scelta.numero = massimo;
        if (MostraStato)
            MostraStato(QString::fromUtf8("Gli argomenti selezionati comporterebbero un numero di domande eccessivo, "
                                          "per cui è stato applicato un taglio al massimo consentito."),
                        false);
    }
    assegnazione.AssegnaNumDomParziale(scelta.numero, scelta.argomenti.bits() & ~kAnnullata);
    return true;
}
