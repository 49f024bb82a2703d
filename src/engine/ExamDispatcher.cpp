/*
 * Carries one exam from the shuffled chapters to the way back to the menu, reaching windows and
 * forms through hooks. The modal hook returns when its window has closed, so whatever follows it
 * runs after the exam. Preparation therefore has to come before that call.
 */
#include "engine/ExamDispatcher.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "engine/SheetComposer.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

QString NomeFinestraEsame(TFinestraEsame finestra) {
    switch (finestra) {
    case TFinestraEsame::FormSchedaEsame:
        return QStringLiteral("FormSchedaEsame");
    case TFinestraEsame::FNewSim:
        return QStringLiteral("FNewSim");
    case TFinestraEsame::FormCigSim:
        return QStringLiteral("FormCigSim");
    case TFinestraEsame::FSimCde:
        return QStringLiteral("FSimCde");
    case TFinestraEsame::FSimCqc:
        return QStringLiteral("FSimCqc");
    case TFinestraEsame::FormSimCap:
        return QStringLiteral("FormSimCap");
    case TFinestraEsame::FSimRev:
        return QStringLiteral("FSimRev");
    }
    // Reached by a value that no case names.
    return QString();
}

bool AvviaSimulazioneEsame(ExamScoring& scoring, RandomSource& random, const TDispatcherHooks& hooks) {
    scoring.IdDomandaEsame = 1;
    if (hooks.pulisciInterfaccia)
        hooks.pulisciInterfaccia();
    ShuffleArrCapitoliEsame(chapterSchemeFor(studentSession().ModoQuiz), random);
    const TFinestraEsame which = FinestraEsamePerModo(studentSession().ModoQuiz, UsaSchedaNuovoStile());
    // Without a window the exam step is skipped, but the return to the menu below still takes
    // place.
    if (QWidget* window = hooks.finestra ? hooks.finestra(which) : nullptr)
        if (hooks.mostraModale)
            hooks.mostraModale(window);
    TrkToolsText::Delay(100);
    const bool menuInterno =
        Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) == QLatin1String("Abilitata");
    // Asked after the window has closed, because the review is chosen during the exam window's
    // run.
    const bool correzione = hooks.correzioneVisibile && hooks.correzioneVisibile();
    if (!menuInterno && !correzione && hooks.gotoMenuGenerale)
        hooks.gotoMenuGenerale();
    return true;
}
