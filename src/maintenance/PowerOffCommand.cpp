/*
 * Asks the teacher how far a power-off should reach, sends the order over the network and, on the
 * wider choice, brings down this computer too. The local part is a chain of timed steps, each
 * started by the one before: close the window, end the program, switch off the machine.
 */
#include "maintenance/PowerOffCommand.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/Clock.h"
#include "shell/PowerOffSecret.h"
#include "shell/ProgramEnd.h"
#include "toolbox/TrkTools.h"

#include <QTimer>

namespace {
const QString kMetodo = QStringLiteral("TFormOpzioni.BtPowerClick()");
}

void TPowerOffCommand::BtPowerClick(QObject* owner) {
    const int risposta = messages().DialogQuery(
        owner, pmaPower,
        {QStringLiteral("Uscita e arresto di Vantorigo"),
         QStringLiteral("È stata richiesta l'uscita dall'applicazione e l'arresto dei computer della rete:<br>premendo "
                        "il tasto \"Solo clients\" si spegneranno tutte le postazioni degli<br>allievi che si trovano "
                        "sulla finestra iniziale di Login.<br>Premendo \"Tutti\" si spegnerà l'intera rete di "
                        "computers compreso il server."),
         kMetodo});
    if (risposta != MessageService::mrYes && risposta != MessageService::mrOk)
        return;
    WriteLog({}, 5, kMetodo + QStringLiteral(" > Click su POWER OFF"));
    // The order is keyed by the school's secret beside the students list, never by the teacher code.
    QString errore;
    const QByteArray ordine = poweroff::serverOrder(installPaths().PathStu, platform::clock().now(), &errore);
    // An empty order is not sent, and both calls report through the same errore. A failure is only
    // logged, so the local shutdown still follows when the answer was mrOk.
    if (ordine.isEmpty() || !sender.send(ordine, &errore))
        WriteLog({}, 2, kMetodo + QStringLiteral(" > Problemi su UDP Broadcast - Eccezione: ") + errore);
    if (risposta == MessageService::mrOk)
        QTimer::singleShot(timings.closeMs, &m_timers, [this] { spegniServer(); });
}

void TPowerOffCommand::spegniServer() {
    if (closeWindow)
        closeWindow();
    // m_timers is the context of both timers: once this object is destroyed, a pending step is
    // dropped instead of running on a dead one.
    QTimer::singleShot(timings.shutdownMs, &m_timers, [this] {
        EndProgram(QStringLiteral("spegnimento della rete richiesto dal docente"));
        // The event loops are left by now: the last wait is a plain one.
        TrkToolsText::Delay(timings.switchOffMs);
        rkTools.RkExitWindows(0);
    });
}
