/*
 * Creates the trainer window and ties it to a live quiz form through two hooks, one showing the
 * window modally and one answering mark lookups from its table, with both lambdas looking the
 * forms up again at call time.
 */
#include "crossroads/CrossroadsForms.h"

#include "crossroads/FormCross.h"
#include "quiz/FormSimVr.h"
#include "widgets/ModalShow.h"

namespace {

// While the table is not open the hook stays unset and the quiz form says so.
void linkCrossroadsTable(TFormCross* form) {
    if (!liveForm<TFormSimVr>())
        return;
    if (!form->TableCross.isOpen()) {
        liveForm<TFormSimVr>()->hooks.tabellaIncroci = nullptr;
        return;
    }
    liveForm<TFormSimVr>()->hooks.tabellaIncroci = [](const QString& incrocio, int& inizio, int& fine) {
        return liveForm<TFormCross>() && liveForm<TFormCross>()->TableCross.marks(incrocio, inizio, fine);
    };
    // The hook goes back to unset once the trainer is destroyed, provided the quiz form is still
    // alive.
    QObject::connect(form, &QObject::destroyed, [] {
        if (liveForm<TFormSimVr>())
            liveForm<TFormSimVr>()->hooks.tabellaIncroci = nullptr;
    });
}

} // namespace

QWidget* makeCrossroadsWindow() {
    if (liveForm<TFormSimVr>())
        liveForm<TFormSimVr>()->hooks.mostraIncroci = [] {
            if (liveForm<TFormCross>())
                showModal(liveForm<TFormCross>());
        };
    auto* form = new TFormCross;
    linkCrossroadsTable(form);
    return form;
}
