/*
 * Connects the quiz form, the main menu and the idle work to the results window through callbacks.
 * Each callback looks its forms up when it runs, so it uses the session of that moment.
 */
#include "results/ResultsForms.h"

#include "quiz/FormMenu.h"
#include "quiz/FormSimVr.h"
#include "results/FormRisultati.h"
#include "shell/LoginLinks.h"

void linkResultsWindow() {
    if (liveForm<TFormSimVr>())
        liveForm<TFormSimVr>()->hooks.mostraRisultati = [](int entryContext) {
            QuizSession& session = liveForm<TFormSimVr>()->Session();
            MostraRisultati(session.CdsAllievo(), session.CdsStoricoSchede(), entryContext);
        };
    if (liveForm<TFormMenu>())
        liveForm<TFormMenu>()->hooks.mostraRisultati = [] {
            // The menu passes context 3, which DescrizioneEntryContext words as general menu or
            // exam sheet.
            if (liveForm<TFormSimVr>())
                MostraRisultati(liveForm<TFormSimVr>()->Session().CdsAllievo(),
                                liveForm<TFormSimVr>()->Session().CdsStoricoSchede(), 3);
        };
}

void registerResultsForms() {
    loginLinks().idle.resultsWindowVisible = [] {
        return liveForm<TFormRisultati>() && liveForm<TFormRisultati>()->isVisible();
    };
}
