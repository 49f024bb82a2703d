#include "shell/PowerOffListener.h"

#include "shell/Log.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

PowerOffListener::PowerOffListener(QObject* parent) : QObject(parent) {}

void PowerOffListener::setEndpoint(const QHostAddress& address, quint16 port) {
    const bool wasActive = isActive();
    setActive(false);
    m_address = address;
    m_port = port;
    if (wasActive)
        setActive(true);
}

bool PowerOffListener::isActive() const {
    return m_socket != nullptr;
}

bool PowerOffListener::setActive(bool active) {
    if (active == isActive())
        return true;
    if (!active) {
        // Deactivation may come from a handler of the socket's own signal: it goes later.
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
        return true;
    }
    auto* socket = new QUdpSocket(this);
    // Another program of the school may listen on the same port for the same broadcasts.
    if (!socket->bind(m_address, m_port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        WriteLog({}, 3,
                 QStringLiteral("TFormLogin.IdUDPServer > Porta UDP %1 non disponibile - Errore: %2")
                     .arg(m_port)
                     .arg(socket->errorString()));
        delete socket;
        return false;
    }
    connect(socket, &QUdpSocket::readyRead, this, &PowerOffListener::readPending);
    m_socket = socket;
    return true;
}

void PowerOffListener::readPending() {
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // A datagram larger than any order is read cut short; it is no order either way.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(poweroff::MaxDatagramSize + 1);
        emit datagramReceived(datagram.data(), datagram.senderAddress());
    }
}
