#pragma once

#include "shell/PowerOffOrder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The school server's side of the power-off order: the same datagram, three times in a row, to the
// broadcast address of every IPv4 interface that is up. A plain socket of the system, as the
// listener's: the program links no network library for it.
//
// In safe mode (tests, demo) the order never leaves the machine: it goes to the loopback broadcast
// address 127.255.255.255, where the demo's client station listens; an endpoint set with
// setEndpoint (tests: 127.0.0.1 and a free port) takes the place of both.
class PowerOffSender {
public:
    static constexpr int Repeats = 3;
    static constexpr const char* LoopbackBroadcast = "127.255.255.255";

    void setEndpoint(const QString& ipv4Address, quint16 port);
    bool hasEndpoint() const { return !m_address.isEmpty(); }
    QString endpointAddress() const { return m_address; }

    // The addresses the order goes to now: the endpoint, the loopback broadcast in safe mode, else
    // each broadcast address of the interfaces that are up. Empty, with the reason, when none.
    QStringList targets(QString* error) const;

    // Sends the datagram Repeats times to each target; false with the reason when any send failed
    // (the others are still made).
    bool send(const QByteArray& datagram, QString* error) const;

private:
    QString m_address;
    quint16 m_port = poweroff::Port;
};
