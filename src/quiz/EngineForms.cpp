#include "quiz/EngineForms.h"

#include "core/MessageService.h"
#include "engine/ExamDispatcher.h"
#include "engine/StickCheck.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormMenu.h"
#include "quiz/FormSchedaEsame.h"
#include "quiz/FormSimVr.h"
#include "quiz/SessionLinks.h"
#include "shell/FormsRegistry.h"
#include "shell/LoginLinks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QPushButton>

namespace {

QWidget* finestraEsameFatta(TFinestraEsame finestra) {
    const QString name = NomeFinestraEsame(finestra);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return widget;
    return nullptr;
}

LongLivedForm finestraDelRegistro(TFinestraEsame finestra) {
    switch (finestra) {
    case TFinestraEsame::FormSchedaEsame:
        return LongLivedForm::SchedaEsame;
    case TFinestraEsame::FNewSim:
        return LongLivedForm::NewSim;
    case TFinestraEsame::FormCigSim:
        return LongLivedForm::CigSim;
    case TFinestraEsame::FSimCde:
        return LongLivedForm::SimCde;
    case TFinestraEsame::FSimCqc:
        return LongLivedForm::SimCqc;
    case TFinestraEsame::FormSimCap:
        return LongLivedForm::SimCap;
    case TFinestraEsame::FSimRev:
        return LongLivedForm::SimRev;
    }
    return LongLivedForm::SchedaEsame;
}

} // namespace

QWidget* finestraEsameDiProgramma(TFinestraEsame finestra) {
    if (QWidget* window = finestraEsameFatta(finestra))
        return window;
    FormsRegistry& forms = formsRegistry();
    const LongLivedForm form = finestraDelRegistro(finestra);
    if (!forms.hasFactory(form))
        return nullptr;
    QWidget* window = forms.ensureOrNull(form);
    if (!window)
        messages().vTShowMessage(nullptr, {QStringLiteral("Non è stato possibile aprire la scheda d'esame.")});
    return window;
}

QList<QWidget*> finestreEsameDiProgramma() {
    QList<QWidget*> windows;
    for (const TFinestraEsame finestra :
         {TFinestraEsame::FormSchedaEsame, TFinestraEsame::FNewSim, TFinestraEsame::FormCigSim, TFinestraEsame::FSimCde,
          TFinestraEsame::FSimCqc, TFinestraEsame::FormSimCap, TFinestraEsame::FSimRev})
        if (QWidget* window = finestraEsameFatta(finestra))
            windows << window;
    return windows;
}

void registerEngineForms() {
    FormsRegistry& forms = formsRegistry();
    forms.setFactory(LongLivedForm::SimVr, [] {
        auto* form = new TFormSimVr;
        linkSessionToLogin(form->Session());
        installStickCheck(form->Session());
        QObject::connect(form, &QObject::destroyed, [] { unlinkSessionFromLogin(); });
        return form;
    });
    forms.setFactory(LongLivedForm::Menu, [] { return new TFormMenu; });
    forms.setFactory(LongLivedForm::Argomenti, [] { return new TFormArgomenti; });
    forms.setFactory(LongLivedForm::SchedaEsame, [] { return new TFormSchedaEsame; });

    LoginLinks& links = loginLinks();
    links.isQuizMenuButton = [](const QObject* target) {
        return FormSimVr && target && (target == FormSimVr->MenuGenerale || target == FormSimVr->MenuOrdinamento);
    };
    links.isQuizFormWindow = [](const QObject* target) { return FormSimVr && target == FormSimVr; };
    // A press moves a correction on, except where it belongs to something else: an enabled button
    // of the quiz form (the correction's "Video" and "Libro" act on it) or a modal window.
    links.clickUnlockCommento = [] {
        if (!FormSimVr)
            return;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != FormSimVr)
            return;
        // A press on a window laid over the quiz form (the clip of the correction) is that window's.
        const QWidget* under = QApplication::widgetAt(QCursor::pos());
        if (under && under->window() != FormSimVr)
            return;
        const auto* button =
            qobject_cast<const QAbstractButton*>(FormSimVr->childAt(FormSimVr->mapFromGlobal(QCursor::pos())));
        if (button && button->isEnabled())
            return;
        FormSimVr->ClickUnlockCommento();
    };
}
