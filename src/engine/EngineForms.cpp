#include "engine/EngineForms.h"

#include "engine/FormArgomenti.h"
#include "engine/FormMenu.h"
#include "engine/FormSchedaEsame.h"
#include "engine/FormSimVr.h"
#include "engine/SessionLinks.h"
#include "engine/StickCheck.h"
#include "shell/FormsRegistry.h"
#include "shell/LoginLinks.h"

#include <QPushButton>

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
    links.clickUnlockCommento = [] {
        if (FormSimVr)
            FormSimVr->ClickUnlockCommento();
    };
}
