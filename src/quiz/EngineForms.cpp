/*
 * Ties the quiz windows to the forms registry and to the login window. registerEngineForms
 * installs the factories for the long-lived windows and fills the callbacks of loginLinks, which
 * look the live form up at each call and so do nothing, or answer false, while it does not exist.
 * The exam window functions search the existing top-level widgets by object name; of these, only
 * finestraEsameDiProgramma goes on to have the registry make a missing window.
 */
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

// The search covers hidden windows too, so a window that was made and then hidden is found and not
// made twice. It depends on each window bearing exactly the name NomeFinestraEsame gives.
QWidget* finestraEsameFatta(TFinestraEsame finestra) {
    const QString name = NomeFinestraEsame(finestra);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return widget;
    return nullptr;
}

ProgramForm finestraDelRegistro(TFinestraEsame finestra) {
    switch (finestra) {
    case TFinestraEsame::FormSchedaEsame:
        return ProgramForm::SchedaEsame;
    case TFinestraEsame::FNewSim:
        return ProgramForm::NewSim;
    case TFinestraEsame::FormCigSim:
        return ProgramForm::CigSim;
    case TFinestraEsame::FSimCde:
        return ProgramForm::SimCde;
    case TFinestraEsame::FSimCqc:
        return ProgramForm::SimCqc;
    case TFinestraEsame::FormSimCap:
        return ProgramForm::SimCap;
    case TFinestraEsame::FSimRev:
        return ProgramForm::SimRev;
    }
    // Reached only by a value outside the listed enumerators; the switch has no default.
    return ProgramForm::SchedaEsame;
}

} // namespace

QWidget* finestraEsameDiProgramma(TFinestraEsame finestra) {
    if (QWidget* window = finestraEsameFatta(finestra))
        return window;
    FormsRegistry& forms = formsRegistry();
    const ProgramForm form = finestraDelRegistro(finestra);
    // A window nobody registered gives null without a word. A registered one that could not be
    // made gives null as well, but the user is told.
    if (!forms.hasFactory(form))
        return nullptr;
    QWidget* window = forms.ensureOrNull(form);
    if (!window)
        messages().vTShowMessage(nullptr, {QStringLiteral("Non è stato possibile aprire la scheda d'esame.")});
    return window;
}

// Makes no window: kinds not yet made are left out, so the list can be empty.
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
    forms.setFactory(ProgramForm::SimVr, [] {
        auto* form = new TFormSimVr;
        linkSessionToLogin(form->Session());
        installStickCheck(form->Session());
        // Undoes the link when the form goes, so the login is not left tied to the session of a
        // destroyed form.
        QObject::connect(form, &QObject::destroyed, [] { unlinkSessionFromLogin(); });
        return form;
    });
    forms.setFactory(ProgramForm::Menu, [] { return new TFormMenu; });
    forms.setFactory(ProgramForm::Argomenti, [] { return new TFormArgomenti; });
    forms.setFactory(ProgramForm::SchedaEsame, [] { return new TFormSchedaEsame; });

    LoginLinks& links = loginLinks();
    links.prepareMenu = [] {
        if (liveForm<TFormMenu>())
            liveForm<TFormMenu>()->prepareFirstPicture();
    };
    links.releaseMenu = [] {
        if (liveForm<TFormMenu>())
            liveForm<TFormMenu>()->releaseFirstPicture();
    };
    links.isQuizMenuButton = [](const QObject* target) {
        // The test of target keeps a null one from matching a button pointer that is itself null.
        return liveForm<TFormSimVr>() && target &&
               (target == liveForm<TFormSimVr>()->MenuGenerale || target == liveForm<TFormSimVr>()->MenuOrdinamento);
    };
    links.isQuizFormWindow = [](const QObject* target) {
        return liveForm<TFormSimVr>() && target == liveForm<TFormSimVr>();
    };
    // A press moves a correction on, except where it belongs to something else: an enabled button
    // of the quiz form (the correction's "Video" and "Libro" act on it) or a modal window.
    links.clickUnlockCommento = [] {
        if (!liveForm<TFormSimVr>())
            return;
        const QWidget* modal = QApplication::activeModalWidget();
        // The quiz form may itself be the active modal window; only another one keeps the press
        // for itself.
        if (modal && modal != liveForm<TFormSimVr>())
            return;
        // A press on a window laid over the quiz form (the clip of the correction) is that window's.
        const QWidget* under = QApplication::widgetAt(QCursor::pos());
        // widgetAt gives null where no window of the program lies under the pointer; the press
        // then passes on to the button test.
        if (under && under->window() != liveForm<TFormSimVr>())
            return;
        // childAt gives the innermost child under the pointer, in the form's own coordinates. The
        // cast gives null for anything that is not a button, so a press on a label, on bare form
        // or on a disabled button moves the correction on.
        const auto* button = qobject_cast<const QAbstractButton*>(
            liveForm<TFormSimVr>()->childAt(liveForm<TFormSimVr>()->mapFromGlobal(QCursor::pos())));
        if (button && button->isEnabled())
            return;
        liveForm<TFormSimVr>()->ClickUnlockCommento();
    };
}
