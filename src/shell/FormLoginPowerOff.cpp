// The login window as a school station: the power-off secret, the orders it hears and the
// question it asks before switching off.
#include "core/InstallPaths.h"
#include "shell/FormLogin.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "platform/Clock.h"
#include "platform/NetworkFolder.h"
#include "shell/PowerOffListener.h"
#include "shell/PowerOffQuestion.h"
#include "shell/PowerOffSecret.h"
#include "toolbox/TrkTools.h"

#include <QTimer>

namespace {

// The answer of the power-off question that puts the order off.
constexpr int kRimanda = 3;

} // namespace

void TFormLogin::prepareServerSecret() {
    QString error;
    bool made = false;
    if (poweroff::ensureSecret(installPaths().PathStu, &error, &made).isEmpty())
        WriteLog({}, 2, QStringLiteral("TFormLogin.FormShow() - Chiave di spegnimento non creata - Errore: ") + error);
    else if (made)
        WriteLog({}, 5,
                 QStringLiteral("TFormLogin.FormShow() > Chiave di spegnimento creata - File: ") +
                     poweroff::secretFile(installPaths().PathStu));
}

void TFormLogin::startPowerOffListener() {
    // Read at every activation: a client hears the server as soon as the server has made the key.
    QString error;
    const QByteArray secret = poweroff::readSecret(installPaths().PathStu, &error);
    // The server cut off for a while leaves the station with the key it read before: it still
    // hears the order (a station whose answers wait on it is switched off like the others).
    const bool keptOverCut = secret.isEmpty() && !m_powerOffSecret.isEmpty() &&
                             platform::networkFolderUnreachable(poweroff::secretFile(installPaths().PathStu));
    if (!keptOverCut)
        m_powerOffSecret = secret;
    if (m_powerOffSecret.isEmpty()) {
        IdUDPServer->setActive(false);
        if (!m_secretMissingLogged)
            WriteLog({}, 2,
                     QStringLiteral("TFormLogin.FormActivate() - Ascolto dell'ordine di spegnimento disattivato: "
                                    "chiave di spegnimento assente - Errore: ") +
                         error);
        m_secretMissingLogged = true;
        return;
    }
    m_secretMissingLogged = false;
    IdUDPServer->setActive(true);
}

void TFormLogin::logRefusal(int level, const QString& reason, const QString& sender) {
    const int count = m_refusals.note(sender, platform::clock().tickCount());
    if (count > 0)
        WriteLog({}, level,
                 QStringLiteral("TFormLogin.IdUDPServerUDPRead() > %1 - Mittente: %2 - Rifiuti: %3")
                     .arg(reason, sender)
                     .arg(count));
}

void TFormLogin::IdUDPServerUDPRead(const QByteArray& datagram, const QString& sender) {
    using poweroff::Verdict;
    switch (m_orderGuard.check(datagram, m_powerOffSecret, platform::clock().now())) {
    case Verdict::Accepted:
        WriteLog({}, 5,
                 QStringLiteral("TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento dal server - Mittente: ") +
                     sender);
        if (!m_orderGuard.saveError().isEmpty())
            WriteLog({}, 2,
                     QStringLiteral("TFormLogin.IdUDPServerUDPRead() > Ordine di spegnimento non registrato: dopo un "
                                    "riavvio una sua ripetizione non sarebbe riconosciuta - File: ") +
                         poweroff::acceptedOrdersFile() + QStringLiteral(" - Errore: ") + m_orderGuard.saveError());
        TimerPowerOff->start(powerOffTimings.orderDelayMs);
        return;
    case Verdict::BadMac:
        logRefusal(3, QStringLiteral("Ordine di spegnimento rifiutato: firma non valida"), sender);
        return;
    case Verdict::Stale:
        logRefusal(3, QStringLiteral("Ordine di spegnimento rifiutato: orario non valido"), sender);
        return;
    case Verdict::Repeated:
        logRefusal(5, QStringLiteral("Ordine di spegnimento già ricevuto"), sender);
        return;
    case Verdict::NotAnOrder:
        return;
    }
}

void TFormLogin::TimerPowerOffTimer() {
    activateWindow();
    TimerPowerOff->stop();
    TimeDialogResult = AskPowerOffQuestion(this, powerOffTimings.questionMs);
    if (TimeDialogResult == kRimanda)
        return;
    terminate(QStringLiteral("spegnimento richiesto dal server"));
    TrkToolsText::Delay(powerOffTimings.exitDelayMs);
    rkTools.RkExitWindows(0);
}
