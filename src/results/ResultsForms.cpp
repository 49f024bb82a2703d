#include "results/ResultsForms.h"

#include "quiz/FormMenu.h"
#include "quiz/FormSimVr.h"
#include "results/FormRisultati.h"
#include "shell/LoginLinks.h"

void linkResultsWindow() {
    if (FormSimVr)
        FormSimVr->hooks.mostraRisultati = [](int entryContext) {
            QuizSession& session = FormSimVr->Session();
            MostraRisultati(session.CdsAllievo(), session.CdsStoricoSchede(), entryContext);
        };
    if (FormMenu)
        FormMenu->hooks.mostraRisultati = [] {
            if (FormSimVr)
                MostraRisultati(FormSimVr->Session().CdsAllievo(), FormSimVr->Session().CdsStoricoSchede(), 3);
        };
}

void registerResultsForms() {
    loginLinks().idle.resultsWindowVisible = [] { return FormRisultati && FormRisultati->isVisible(); };
}
