/*
 * Builds the end-of-sheet dialog as plain data and runs the student's choices through the supplied
 * actions. ComputaErrori shows what DialogoEsito builds, performs the action chosen and shows the
 * dialog again after the results window. DopoChiusuraEsame separately decides what follows the
 * closed exam window.
 */
#include "engine/ExamResultDialog.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"

TDialogoEsito DialogoEsito(int errori, const QString& esito, bool nuovaPossibile) {
    TDialogoEsito dialogo;
    dialogo.caption = tableText(Txt::SimulazioneQuizFacSimile, studentSession().IdLingua);
    dialogo.body = QStringLiteral("<FONT size=\"1\"><hr><br></FONT><FONT size=\"11\"><P align=\"center\"><b>") + esito +
                   QStringLiteral("</b><br>") + tableText(Txt::PremereCorrezione, studentSession().IdLingua) +
                   QStringLiteral(", <br>") + tableText(Txt::NuovaRisultatiUscita, studentSession().IdLingua) +
                   QStringLiteral(" </P></FONT>");
    // The order of the appends is the order of the list. With no errors and no further sheet, just
    // "Risultati" and "Uscita" remain.
    if (errori > 0)
        dialogo.buttons.append({tableText(Txt::Correzione, studentSession().IdLingua), EsitoCorrezione});
    if (nuovaPossibile)
        dialogo.buttons.append({tableText(Txt::Nuova, studentSession().IdLingua), EsitoNuova});
    dialogo.buttons.append({tableText(Txt::Risultati, studentSession().IdLingua), EsitoRisultati});
    dialogo.buttons.append({tableText(Txt::Uscita, studentSession().IdLingua), EsitoUscita});
    dialogo.fill = QColor(0xD1, 0xE7, 0xD8);
    return dialogo;
}

int ComputaErrori(int errori, const QString& esito, const TAzioniEsito& azioni) {
    auto esegui = [](const std::function<void()>& azione) {
        if (azione)
            azione();
    };
    for (;;) {
        esegui(azioni.fermaAudio);
        // Asked again on each round, as the answer may differ after the results window. A missing
        // hook counts as yes.
        const bool nuova = !azioni.nuovaPossibile || azioni.nuovaPossibile();
        // Without a dialog to run the choice is "Uscita", which ends the loop.
        int result = azioni.mostra ? azioni.mostra(DialogoEsito(errori, esito, nuova)) : EsitoUscita;
        switch (result) {
        case EsitoRisultati:
            esegui(azioni.risultati);
            // Goes back to the top of the loop, whereas break leaves just the switch and reaches
            // the return.
            continue;
        case EsitoCorrezione:
            esegui(azioni.correzione);
            break;
        case EsitoNuova:
            esegui(azioni.nuova);
            break;
        default:
            // Closed without a button: the student leaves, so the window never stays on an ended sheet.
            result = EsitoUscita;
            esegui(azioni.uscita);
            break;
        }
        return result;
    }
}

// With the internal menu on, the mode alone decides and correzioneVisibile is not looked at.
TDopoChiusuraEsame DopoChiusuraEsame(bool menuInterno, TOperateModes mode, bool correzioneVisibile) {
    if (menuInterno)
        return mode == omVtHome || mode == omCustomKey ? TDopoChiusuraEsame::Nulla : TDopoChiusuraEsame::PannelliLogin;
    return correzioneVisibile ? TDopoChiusuraEsame::Nulla : TDopoChiusuraEsame::CoperturaMenu;
}
