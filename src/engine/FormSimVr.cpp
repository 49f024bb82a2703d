/*
 * Constructs the quiz form with two of its menu buttons and forwards the session's topic events to
 * the topics window.
 */
#include "engine/FormSimVr.h"

#include "engine/FormArgomenti.h"

#include <QPushButton>

TFormSimVr* FormSimVr = nullptr;

TFormSimVr::TFormSimVr() : TGlobalForm(FormSimVr) {
    setObjectName(QStringLiteral("FormSimVr"));
    // Passing the form as parent makes it delete the button.
    MenuGenerale = new QPushButton(this);
    MenuGenerale->setObjectName(QStringLiteral("MenuGenerale"));
    MenuOrdinamento = new QPushButton(this);
    MenuOrdinamento->setObjectName(QStringLiteral("MenuOrdinamento"));
    // The global is read at each call, so while it is null the event is simply dropped.
    m_session.hooks.topicsLoaded = [] {
        if (FormArgomenti)
            FormArgomenti->CaricaBottoni();
    };
    m_session.hooks.topicsCounted = [](TTipoSequenza kind, bool disableFull) {
        if (FormArgomenti)
            FormArgomenti->AggiornaConteggi(kind, disableFull);
    };
}
