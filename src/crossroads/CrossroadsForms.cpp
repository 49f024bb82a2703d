#include "crossroads/CrossroadsForms.h"

#include "crossroads/FormCross.h"
#include "quiz/FormSimVr.h"
#include "widgets/ModalShow.h"

namespace {

// While the table is not open the hook stays unset and the quiz form says so.
void linkCrossroadsTable(TFormCross* form) {
    if (!FormSimVr)
        return;
    if (!form->TableCross.isOpen()) {
        FormSimVr->hooks.tabellaIncroci = nullptr;
        return;
    }
    FormSimVr->hooks.tabellaIncroci = [](const QString& incrocio, int& inizio, int& fine) {
        return FormCross && FormCross->TableCross.marks(incrocio, inizio, fine);
    };
    QObject::connect(form, &QObject::destroyed, [] {
        if (FormSimVr)
            FormSimVr->hooks.tabellaIncroci = nullptr;
    });
}

} // namespace

QWidget* makeCrossroadsWindow() {
    if (FormSimVr)
        FormSimVr->hooks.mostraIncroci = [] {
            if (FormCross)
                showModal(FormCross);
        };
    auto* form = new TFormCross;
    linkCrossroadsTable(form);
    return form;
}
