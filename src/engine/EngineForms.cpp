/*
 * Connects the engine's windows to the shell: the form registry gets one factory for each
 * long-lived form, and the login window gets callbacks that ask about the quiz form or act on it.
 * The quiz form's factory also ties the form's session to the login and to the stick check. The
 * callbacks read the global FormSimVr when they run, not when they are registered, so each tests
 * it first.
 */
#include "engine/EngineForms.h"

#include "engine/FormArgomenti.h"
#include "engine/FormMenu.h"
#include "engine/FormSchedaEsame.h"
#include "engine/FormSimVr.h"
#include "engine/SessionLinks.h"
#include "engine/StickCheck.h"
#include "shell/FormsRegistry.h"
#include "shell/LoginLinks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QPushButton>

void registerEngineForms() {
    FormsRegistry& forms = formsRegistry();
    forms.setFactory(LongLivedForm::SimVr, [] {
        auto* form = new TFormSimVr;
        linkSessionToLogin(form->Session());
        installStickCheck(form->Session());
        // The session is reached through the form, so the link has to end when the form is
        // destroyed.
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
        // childAt wants coordinates relative to the form, hence mapFromGlobal. Over bare form
        // area, or over a child that is not a button, the result is null and the press goes
        // through.
        const auto* button =
            qobject_cast<const QAbstractButton*>(FormSimVr->childAt(FormSimVr->mapFromGlobal(QCursor::pos())));
        if (button && button->isEnabled())
            return;
        FormSimVr->ClickUnlockCommento();
    };
}
