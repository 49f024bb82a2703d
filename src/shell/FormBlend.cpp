/*
 * Builds the translucent cover window and switches the covering of the windows on and off.
 * ShowBackForm compares the wanted state with displayState().BackFormAttivo, leaves the drawing to
 * windowTools and records the new state only once that has returned. A std::exception on the way
 * is logged and shown as a message instead of reaching the caller.
 */
#include "shell/FormBlend.h"

#include "core/DisplayState.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "settings/Opzioni.h"
#include "toolbox/ui/WindowTools.h"

#include <exception>

TFormBlend::TFormBlend() : RegisteredForm() {
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setObjectName(QStringLiteral("FormBlend"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEnabled(false);
    setWindowOpacity(120 / 255.0);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    publishForm();
}

void ShowBackForm(bool Switch, const QRegion& spared, QWidget* opening) {
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) != QLatin1String("Abilitata"))
        return;
    // Keeps this wording when the drawing throws, so the log and the message tell that the
    // recorded state did not change.
    QString stato = QStringLiteral("non modificato");
    try {
        // Calls are not counted: two True calls draw one cover, and a single False then takes it
        // away. A call that asks for the present state draws nothing and only writes the log line.
        if (Switch && !displayState().BackFormAttivo)
            windowTools._GrayForms(spared, opening);
        else if (!Switch && displayState().BackFormAttivo)
            windowTools._NormalForms();
        displayState().BackFormAttivo = Switch;
        stato = Switch ? QStringLiteral("attivato") : QStringLiteral("disattivato");
        WriteLog({}, 5,
                 QStringLiteral("UfBack/ShowBackForm() > Crea back modale - Switch: ") +
                     (Switch ? QStringLiteral("True") : QStringLiteral("False")));
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        WriteLog({}, 2,
                 QStringLiteral("UfBack/ShowBackForm() > Errore: back modale ") + stato + QStringLiteral(" - ") +
                     message);
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante le operazioni di disegno "
                                     "dell'interfaccia."),
                      QStringLiteral("UfBack/ShowBackForm() - Errore di ") + stato + QStringLiteral(" - ") + message});
    }
}
